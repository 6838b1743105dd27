#include "platform/runtime/DeviceIdentity.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "platform/com/Error.h"
#include "platform/com/PropertyBag.h"
#include "platform/runtime/RuntimeXml.h"
#include "platform/xml/Namespaces.h"

namespace PXKRT02 {

namespace {

// Where each property comes from in a device-type element, and its key in the bag.
struct Field {
    std::string_view key;
    bool onVersionInformation;
    std::string_view attribute;
};
constexpr std::array<Field, 9> kFields{{
    {"ManufacturerId", false, "manufacturerId"},
    {"DeviceTypeId", false, "deviceTypeId"},
    {"SubDeviceType", false, "subDeviceType"},
    {"DeviceName", true, "name"},
    {"Vendor", true, "vendor"},
    {"Version", true, "version"},
    {"Date", true, "date"},
    {"Descriptor", false, "descriptor"},
    {"ClassificationId", false, "classificationId"},
}};

std::string idText(const com::Variant& v) {
    if (v.isEmpty() || v.isNull()) return "";
    return com::trim(v.isString() ? v.asString() : v.toString());
}

std::optional<long long> wholeNumber(const std::string& t) {
    long long n = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), n);
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
    return n;
}

bool sameId(const com::Variant& a, const com::Variant& b) {
    std::string x = idText(a), y = idText(b);
    auto nx = wholeNumber(x), ny = wholeNumber(y);
    if (nx && ny) return *nx == *ny;
    return com::lcase(x) == com::lcase(y);
}

}  // namespace

bool DeviceIdentity::ReadDeviceType(const xml::Node& deviceType) {
    std::array<com::Variant, kCount> v;
    const xml::Node version = xml::child(deviceType, xml::schema::kDataTypes, "VersionInformation");
    for (size_t i = 0; i < kFields.size(); ++i) {
        const xml::Node& from = kFields[i].onVersionInformation ? version : deviceType;
        if (auto a = from ? xml::attribute(from, "", kFields[i].attribute) : std::nullopt)
            v[i] = com::Variant(std::string(*a));
    }
    if (idText(v[kManufacturerId]).empty() || idText(v[kDeviceTypeId]).empty()) return false;
    values_ = std::move(v);
    return true;
}

bool DeviceIdentity::SetDeviceType(const std::string& deviceType, const IDTMContextPtr&) {
    xml::Document doc;
    if (!xml::loadText(doc, deviceType)) return false;
    // A frame takes the type from our information and wraps it in a root of its choice: that
    // schema's, the data types' (a default namespace) or none.
    const xml::Node root = doc.document_element();
    if (!xml::isElement(root, xml::schemaOrNone(xml::schema::kInformation), "FDT") &&
        !xml::isElement(root, xml::schema::kDataTypes, "FDT"))
        return false;
    const xml::Node type = xml::descendant(root, xml::schema::kDataTypes, "DtmDeviceType");
    return type && ReadDeviceType(type);
}

std::shared_ptr<IDeviceIdentity> DeviceIdentity::FindSupportedType(const IDTMContextPtr& context) const {
    const auto doc = rtxml::cachedDocument(rtxml::dataFile(context, "DTMInformation"));
    if (!doc) return nullptr;
    for (const xml::Node& type : rtxml::deviceTypes(*doc)) {
        auto candidate = std::make_shared<DeviceIdentity>();
        if (!candidate->ReadDeviceType(type)) continue;
        if (!sameId(candidate->ManufacturerId(), ManufacturerId()) ||
            !sameId(candidate->DeviceTypeId(), DeviceTypeId()))
            continue;
        if (!idText(SubDeviceType()).empty() && !idText(candidate->SubDeviceType()).empty() &&
            !sameId(candidate->SubDeviceType(), SubDeviceType()))
            continue;
        return candidate;
    }
    return nullptr;
}

bool DeviceIdentity::InitNew(const com::ObjectPtr& source) {
    if (!source) {
        values_ = {};
        return true;
    }
    auto other = com::query<IDeviceIdentity>(source);
    if (!other) return false;
    values_ = {other->ManufacturerId(), other->DeviceTypeId(), other->SubDeviceType(),
               other->DeviceName(),     other->Vendor(),       other->Version(),
               other->Date(),           other->Descriptor(),   other->ClassificationId()};
    return true;
}

bool DeviceIdentity::ReadFromPropBag(com::PropertyBag& bag) {
    for (size_t i = 0; i < kFields.size(); ++i) {
        com::Variant v = bag.ReadProperty("DeviceIdentity." + std::string(kFields[i].key));
        values_[i] = (v.isString() || v.isNumber() || v.type() == com::VarType::Date) ? v : com::Variant();
    }
    return true;
}

bool DeviceIdentity::WriteToPropBag(com::PropertyBag& bag) {
    for (size_t i = 0; i < kFields.size(); ++i)
        bag.WriteProperty("DeviceIdentity." + std::string(kFields[i].key), values_[i]);
    return true;
}

}  // namespace PXKRT02
