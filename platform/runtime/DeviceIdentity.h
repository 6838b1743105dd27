#pragma once
// The identity of an instance's device type; also persisted with the instance data under
// "DeviceIdentity.<property>".

#include <array>

#include "platform/runtime/IDeviceIdentity.h"
#include "platform/runtime/IPersistComponent.h"
#include "platform/xml/Document.h"

namespace PXKRT02 {

class DeviceIdentity : public IDeviceIdentity, public IPersistComponent {
  public:
    com::Variant ManufacturerId() const override { return values_[kManufacturerId]; }
    void ManufacturerId(const com::Variant& v) override { values_[kManufacturerId] = v; }
    com::Variant DeviceTypeId() const override { return values_[kDeviceTypeId]; }
    void DeviceTypeId(const com::Variant& v) override { values_[kDeviceTypeId] = v; }
    com::Variant SubDeviceType() const override { return values_[kSubDeviceType]; }
    void SubDeviceType(const com::Variant& v) override { values_[kSubDeviceType] = v; }
    com::Variant DeviceName() const override { return values_[kDeviceName]; }
    void DeviceName(const com::Variant& v) override { values_[kDeviceName] = v; }
    com::Variant Vendor() const override { return values_[kVendor]; }
    void Vendor(const com::Variant& v) override { values_[kVendor] = v; }
    com::Variant Version() const override { return values_[kVersion]; }
    void Version(const com::Variant& v) override { values_[kVersion] = v; }
    com::Variant Date() const override { return values_[kDate]; }
    void Date(const com::Variant& v) override { values_[kDate] = v; }
    com::Variant Descriptor() const override { return values_[kDescriptor]; }
    void Descriptor(const com::Variant& v) override { values_[kDescriptor] = v; }
    com::Variant ClassificationId() const override { return values_[kClassificationId]; }
    void ClassificationId(const com::Variant& v) override { values_[kClassificationId] = v; }

    bool SetDeviceType(const std::string& deviceType, const IDTMContextPtr& context) override;
    std::shared_ptr<IDeviceIdentity> FindSupportedType(const IDTMContextPtr& context) const override;

    // Copies every property of source (an IDeviceIdentity); nullptr clears them. False for
    // another kind of object.
    bool InitNew(const com::ObjectPtr& source) override;
    // Properties missing from the bag, or stored as anything but a text or number, read as Empty.
    bool ReadFromPropBag(com::PropertyBag& bag) override;
    bool WriteToPropBag(com::PropertyBag& bag) override;
    std::string typeName() const override { return "DeviceIdentity"; }

    // Fills the identity from an fdt:DtmDeviceType element; false (nothing changed) without
    // both ids.
    bool ReadDeviceType(const xml::Node& deviceType);

  private:
    enum Index {
        kManufacturerId,
        kDeviceTypeId,
        kSubDeviceType,
        kDeviceName,
        kVendor,
        kVersion,
        kDate,
        kDescriptor,
        kClassificationId,
        kCount
    };
    std::array<com::Variant, kCount> values_;
};

}  // namespace PXKRT02
