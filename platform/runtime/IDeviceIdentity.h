#pragma once
// Identity of the device type an instance stands for. The ids and texts are Variants: Empty
// while not known, else the text the device-type document gave.
//
// Device-type document (the frame's, and each entry of XMLData/DTMInformation.xml):
//   <FDT xmlns:fdt={xml::schema::kDataTypes}> ... <fdt:DtmDeviceType manufacturerId="42"
//       deviceTypeId="7" subDeviceType="" classificationId="" descriptor="...">
//     <fdt:VersionInformation name="..." vendor="..." version="..." date="2024-01-31"/>
//   </fdt:DtmDeviceType> ... </FDT>
// The first fdt:DtmDeviceType below the root is taken.
//
// The details a supported type supplies beyond the ids: DeviceName, Vendor, Descriptor and
// Date.
// Properties follow the get/let pattern: X() reads, X(value) writes.

#include <memory>
#include <string>

#include "platform/com/Object.h"
#include "platform/com/Variant.h"
#include "platform/runtime/RuntimeFwd.h"

namespace PXKRT02 {

struct IDeviceIdentity : virtual com::Object {
    virtual com::Variant ManufacturerId() const = 0;
    virtual void ManufacturerId(const com::Variant& v) = 0;
    virtual com::Variant DeviceTypeId() const = 0;
    virtual void DeviceTypeId(const com::Variant& v) = 0;
    virtual com::Variant SubDeviceType() const = 0;
    virtual void SubDeviceType(const com::Variant& v) = 0;
    virtual com::Variant DeviceName() const = 0;
    virtual void DeviceName(const com::Variant& v) = 0;
    virtual com::Variant Vendor() const = 0;
    virtual void Vendor(const com::Variant& v) = 0;
    virtual com::Variant Version() const = 0;
    virtual void Version(const com::Variant& v) = 0;
    virtual com::Variant Date() const = 0;
    virtual void Date(const com::Variant& v) = 0;
    virtual com::Variant Descriptor() const = 0;
    virtual void Descriptor(const com::Variant& v) = 0;
    virtual com::Variant ClassificationId() const = 0;
    virtual void ClassificationId(const com::Variant& v) = 0;

    // Takes the identity from a device-type document. False, identity unchanged, when the
    // document does not parse or lacks a manufacturer id or device type id.
    virtual bool SetDeviceType(const std::string& deviceType, const IDTMContextPtr& context) = 0;
    // The entry of XMLData/DTMInformation.xml (under the context's DataPath) whose ids match this
    // identity (ids compare as numbers when both are whole numbers; sub device types only when
    // both are given); nullptr when none matches or the file cannot be read.
    virtual std::shared_ptr<IDeviceIdentity> FindSupportedType(const IDTMContextPtr& context) const = 0;
};

}  // namespace PXKRT02
