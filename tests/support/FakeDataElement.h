#pragma once
// A data element that holds only its name, value and status flags: for the platform's own tests,
// which have no data model.

#include <string>

#include "platform/runtime/IPrivateDataElement.h"

namespace testsupport {

struct FakeDataElement : PXKRT02::IPrivateDataElement {
    FakeDataElement() = default;
    explicit FakeDataElement(std::string n, com::Variant v = {}) : name(std::move(n)), value(std::move(v)) {}

    std::string name;
    int32_t flags = 0;
    com::Variant value;

    const std::string& Name() const override { return name; }
    void Name(const std::string& v) override { name = v; }
    int32_t ValueType() const override { return 14; }
    void ValueType(int32_t) override {}
    int32_t ValueTypeLength() const override { return 0; }
    void ValueTypeLength(int32_t) override {}
    int32_t StatusFlags() const override { return flags; }
    void StatusFlags(int32_t v) override { flags = v; }
    int32_t ElementMode() const override { return 0; }
    void ElementMode(int32_t) override {}
    com::Variant TransientValue() const override { return value; }
    void TransientValue(const com::Variant& v) override { value = v; }
    com::Variant PersistentValue() const override { return {}; }
    void PersistentValue(const com::Variant&) override {}
    com::Variant DeviceValue() const override { return {}; }
    void DeviceValue(const com::Variant&) override {}
    bool InitNew(const PXKRT02::IDTMContextPtr&) override { return true; }
    bool ReadFromPropBag(com::PropertyBag&, const PXKRT02::IDTMContextPtr&) override { return true; }
    bool WriteToPropBag(com::PropertyBag&, const PXKRT02::IDTMContextPtr&) override { return true; }
    bool ReadFromDtmVariable(xml::Node, const PXKRT02::IDTMContextPtr&) override { return false; }
    bool WriteToDtmVariable(xml::Node, const PXKRT02::IDTMContextPtr&) override { return false; }
    bool WriteToDocVariable(xml::Node, const PXKRT02::IDTMContextPtr&) override { return false; }
    bool IsUploadParam(const PXKRT02::IDTMContextPtr&) override { return false; }
    bool IsDownloadParam(const PXKRT02::IDTMContextPtr&) override { return false; }
    bool IsDeviceCommand(const PXKRT02::IDTMContextPtr&) override { return false; }
    int32_t NestProcessLevel() const override { return 0; }
    void NestProcessLevel(int32_t) override {}
};

}  // namespace testsupport
