#include "platform/runtime/ProfibusChannelParameter.h"

#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/com/Error.h"
#include "platform/os/Guid.h"
#include "platform/runtime/RuntimeXml.h"
#include "platform/xml/Characters.h"
#include "platform/xml/Namespaces.h"
#include "platform/xml/Node.h"

namespace PXKRT02 {

namespace {
constexpr int32_t kByteArray = static_cast<int32_t>(com::VarType::Array) | static_cast<int32_t>(com::VarType::Byte);

// Where an item lives in the channel document.
enum class Home { Channel, DpAddress, DpV1Address, StatusInformation, Extension };
// The FDT type of its attribute.
enum class Form { Text, Uuid, Boolean, Number, Logic, Own };

struct ItemShape {
    Home home;
    std::string_view attribute;  // local name of the attribute at home
    bool dataTypes;              // the attribute is the FDT data types' (else in no namespace)
    Form form;
    com::VarType kind;           // the kind the FDT form stands for
    int32_t max = 0;             // Number: the largest value the attribute takes
    std::string_view extension;  // name in the runtime's own namespace when the value has no FDT form
};

constexpr int32_t kUi1 = 255;
constexpr int32_t kInteger = std::numeric_limits<int16_t>::max();
constexpr int32_t kLong = std::numeric_limits<int32_t>::max();

// Items 1 to 23. What FDT has a place for goes there; the DTM's own items, and any value that the
// FDT form cannot carry (another kind, out of range), go into the runtime's own namespace, which an XDR
// schema's open content allows beside its own attributes.
constexpr std::array<ItemShape, kChannelItemCount> kShapes{{
    {Home::Channel, "gatewayBusCategory", false, Form::Uuid, com::VarType::String, 0, "gatewayBusCategory"},
    {Home::Channel, "statusChannel", false, Form::Boolean, com::VarType::Boolean, 0, "statusChannel"},
    {Home::Channel, "tag", true, Form::Text, com::VarType::String, 0, "tag"},
    {Home::Extension, "", false, Form::Own, com::VarType::String, 0, "dtmVendor"},
    {Home::Extension, "", false, Form::Own, com::VarType::String, 0, "dtmVersion"},
    {Home::Extension, "", false, Form::Own, com::VarType::Date, 0, "dtmDate"},
    {Home::Extension, "", false, Form::Own, com::VarType::String, 0, "dtmDescriptor"},
    {Home::Channel, "frameApplicationTag", false, Form::Text, com::VarType::String, 0, "frameApplicationTag"},
    {Home::Channel, "id", true, Form::Text, com::VarType::String, 0, "id"},
    {Home::Channel, "protectedByChannelAssignment", false, Form::Boolean, com::VarType::Boolean, 0,
     "protectedByChannelAssignment"},
    {Home::Channel, "number", false, Form::Number, com::VarType::Long, kLong, "number"},
    {Home::Extension, "", false, Form::Own, com::VarType::Long, 0, "valueFlag"},
    {Home::Extension, "", false, Form::Own, com::VarType::Long, 0, "direction"},
    {Home::Channel, "descriptor", true, Form::Text, com::VarType::String, 0, "descriptor"},
    {Home::DpAddress, "bitPosition", false, Form::Number, com::VarType::Integer, kInteger, "bitPosition"},
    {Home::DpAddress, "bitLength", false, Form::Number, com::VarType::Integer, kInteger, "bitLength"},
    {Home::DpV1Address, "api", false, Form::Number, com::VarType::Integer, kUi1, "api"},
    {Home::DpV1Address, "slotNumber", false, Form::Number, com::VarType::Integer, kUi1, "slotNumber"},
    {Home::DpV1Address, "index", false, Form::Number, com::VarType::Integer, kUi1, "index"},
    {Home::StatusInformation, "logic", false, Form::Logic, com::VarType::Long, 0, "logic"},
    {Home::StatusInformation, "invalidBit", false, Form::Number, com::VarType::Byte, kUi1, "invalidBit"},
    {Home::StatusInformation, "simulationBit", false, Form::Number, com::VarType::Byte, kUi1, "simulationBit"},
    {Home::StatusInformation, "substituteValueBit", false, Form::Number, com::VarType::Byte, kUi1,
     "substituteValueBit"},
}};

struct Part {
    Home home;
    std::string_view element;
    std::array<int, 3> required;  // item numbers the element cannot be written without (0: none)
};
// The parts below FDTChannel, in the order they are written.
constexpr std::array<Part, 3> kParts{{
    {Home::DpAddress, "DpAddress", {15, 16, 0}},
    {Home::DpV1Address, "DpV1Address", {17, 18, 19}},
    {Home::StatusInformation, "StatusInformation", {20, 0, 0}},
}};

constexpr std::string_view kChannelElement = "FDTChannel";
constexpr std::string_view kOwnPrefix = "rt";
constexpr std::string_view kOwnNamespace = xml::kChannelExtension;
// The shape written before channels took the FDT one; old projects hold it.
constexpr std::string_view kEarlierElement = "ProfibusChannel";

// A uuid as the item keeps it: the text as written, without the braces the system registry writes
// around one.
std::optional<std::string_view> uuidText(std::string_view t) {
    if (!os::guidFromString(t)) return std::nullopt;
    return t.starts_with('{') ? t.substr(1, t.size() - 2) : t;
}

int64_t wholeValue(const com::Variant& v) {
    switch (v.type()) {
        case com::VarType::Byte:
            return v.asByte();
        case com::VarType::Integer:
            return v.asInteger();
        default:
            return v.asLong();
    }
}

// The item's text in its FDT attribute, or nullopt when the FDT form cannot carry the value.
std::optional<std::string> fdtText(const ItemShape& shape, const com::Variant& item) {
    if (shape.form == Form::Own || item.type() != shape.kind) return std::nullopt;
    switch (shape.form) {
        case Form::Text:
            return item.asString();
        case Form::Uuid:
            // Braces are no part of the attribute's form: such a text is kept as written.
            if (item.asString().starts_with('{') || !uuidText(item.asString())) return std::nullopt;
            return item.asString();
        case Form::Boolean:
            return std::string(rtxml::booleanText(item.asBool()));
        case Form::Number: {
            const int64_t v = wholeValue(item);
            if (v < 0 || v > shape.max) return std::nullopt;
            return std::to_string(v);
        }
        case Form::Logic:
            if (item.asLong() == 0) return std::string("positive");
            if (item.asLong() == 1) return std::string("negative");
            return std::nullopt;
        case Form::Own:
            break;
    }
    return std::nullopt;
}

// The value of an FDT attribute; nullopt when the text is not of the attribute's type.
std::optional<com::Variant> fdtValue(const ItemShape& shape, const std::string& text) {
    switch (shape.form) {
        case Form::Text:
            return com::Variant(text);
        case Form::Uuid:
            if (const auto uuid = uuidText(text)) return com::Variant(std::string(*uuid));
            return std::nullopt;
        case Form::Boolean:
            if (auto b = rtxml::booleanText(text)) return com::Variant(*b);
            return std::nullopt;
        case Form::Number: {
            // A number's type collapses the blanks around it.
            const std::string_view number = xml::collapsed(text);
            auto v = rtxml::typedValue(number, com::VarType::Long);
            if (!v || v->asLong() < 0 || v->asLong() > shape.max) return std::nullopt;
            return rtxml::typedValue(number, shape.kind);
        }
        case Form::Logic:
            if (text == "positive") return com::Variant(int32_t{0});
            if (text == "negative") return com::Variant(int32_t{1});
            return std::nullopt;
        case Form::Own:
            break;
    }
    return std::nullopt;
}

// A value with its kind code from the fixed text form; nullopt for an unreadable pair.
std::optional<com::Variant> keptValue(const std::string& text, const std::optional<std::string>& kindText,
                                      com::VarType usual) {
    com::VarType type = usual;
    if (kindText) {
        auto code = rtxml::typedValue(*kindText, com::VarType::Long);
        if (!code) return std::nullopt;
        type = static_cast<com::VarType>(code->asLong());
        if (code->asLong() == kByteArray)
            type = com::VarType::Array;
        else if (type == com::VarType::Array)
            return std::nullopt;  // only byte arrays have a text form
    } else if (type == com::VarType::Variant) {
        type = com::VarType::String;
    }
    return rtxml::typedValue(text, type);
}

constexpr xml::Space kChannelSchema = xml::schemaOrNone(xml::schema::kProfibusChannelParameter);

xml::Space spaceOf(const ItemShape& shape) { return shape.dataTypes ? xml::schema::kDataTypes : ""; }

// The namespace of an attribute of element with that local name that is in none of the spaces the
// document may place it in; nullopt when there is none. A prefix bound to nothing names nothing.
std::optional<std::string_view> misplacedAttribute(const xml::Node& element, std::string_view local,
                                                   const xml::Space& expected) {
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        const std::string_view name = a.name();
        if (xml::localName(name) != local) continue;
        const std::string_view prefix = xml::prefixOf(name);
        if (prefix.empty() || prefix == "xmlns") continue;  // in none, or a declaration
        const auto uri = xml::namespaceOf(element, prefix);
        if (uri && !expected.holds(*uri) && *uri != kOwnNamespace) return uri;
    }
    return std::nullopt;
}

// The namespace of a child of parent with that local name in another namespace than the
// schema's or none; nullopt when there is none. A prefix bound to nothing names nothing.
std::optional<std::string_view> misplacedChild(const xml::Node& parent, std::string_view local) {
    for (xml::Node c = parent.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element || xml::localName(c) != local) continue;
        const auto uri = xml::namespaceOf(c, xml::prefixOf(c.name()));
        if (uri && !kChannelSchema.holds(*uri)) return uri;
    }
    return std::nullopt;
}

std::string inNamespace(std::string_view what, std::string_view uri) {
    return std::string(what) + " is in the namespace " + std::string(uri);
}

std::string unreadable(std::string_view name, std::string_view text) {
    return "its item " + std::string(name) + "=\"" + std::string(text) + "\" cannot be read";
}

using Items = std::array<com::Variant, kChannelItemCount>;

// Whether two values of item i are one value: the bus category is a GUID (letter case and braces
// aside), the others are one in kind and value.
bool sameItem(size_t i, const com::Variant& a, const com::Variant& b) {
    if (kShapes[i].form == Form::Uuid && a.isString() && b.isString()) return os::sameGuid(a.asString(), b.asString());
    return a.same(b);
}

constexpr size_t kNumberItem = 10;  // item 11, the channel's number

// The number a channel element carries, in whichever shape it is written, with its text; nullopt
// when it carries none that can be read.
std::optional<std::pair<com::Variant, std::string_view>> numberOf(const xml::Node& channel) {
    const ItemShape& shape = kShapes[kNumberItem];
    const com::VarType kind = kChannelItems[kNumberItem].type;
    if (const auto text = xml::attribute(channel, spaceOf(shape), shape.attribute))
        if (auto value = fdtValue(shape, std::string(*text))) return std::pair(std::move(*value), *text);
    for (const auto& [space, name] : {std::pair<std::string_view, std::string_view>{kOwnNamespace, shape.extension},
                                      {"", kChannelItems[kNumberItem].attribute}})
        if (const auto text = xml::attribute(channel, space, name)) {
            const auto kindText = xml::attribute(channel, space, std::string(name) + "Type");
            if (auto value = keptValue(std::string(*text),
                                       kindText ? std::optional<std::string>(*kindText) : std::nullopt, kind))
                return std::pair(std::move(*value), *text);
        }
    return std::nullopt;
}

// What a document gives each item, from every place that gives it. A document may write a thing
// twice (two channels, two parts of one channel) but give each item one value.
class Given {
  public:
    // "" when value is the item's first or agrees with it, else why the document is refused.
    // element is where text stands, in channel.
    std::string offer(size_t i, com::Variant value, std::string_view text, const xml::Node& channel,
                      std::string_view element, std::string_view attribute) {
        Entry& first = given_[i];
        if (!first.value) {
            first = {std::move(value), std::string(text), channel};
            return {};
        }
        if (sameItem(i, *first.value, value)) return {};
        const std::string values = ": \"" + first.text + "\" and \"" + std::string(text) + "\"";
        if (first.channel == channel)  // the part of the one channel written twice
            return "its " + std::string(element) + " is written twice with different " + std::string(attribute) +
                   values;
        // Two channels that disagree: a number names one channel of the instance, so two that carry
        // one number are two channels given one number; else the one channel is written twice.
        const auto number = numberOf(first.channel), other = numberOf(channel);
        if (number && other && sameItem(kNumberItem, number->first, other->first))
            return "two channels are given the number " + std::string(number->second) + " (their " +
                   std::string(attribute) + " differs" + values + ")";
        return "its " + std::string(xml::localName(channel)) + " is written twice with different " +
               std::string(attribute) + values;
    }
    void into(Items& items) {
        for (size_t i = 0; i < items.size(); ++i)
            if (given_[i].value) items[i] = std::move(*given_[i].value);
    }

  private:
    struct Entry {
        std::optional<com::Variant> value;
        std::string text;
        xml::Node channel;
    };
    std::array<Entry, kChannelItemCount> given_;
};

// Each reader offers what the channel carries; "" when every item it carries could be read and
// agrees with what came before, else why not.
std::string readEarlierShape(const xml::Node& channel, Given& given) {
    for (size_t i = 0; i < kChannelItems.size(); ++i) {
        const auto& info = kChannelItems[i];
        auto value = xml::attribute(channel, "", info.attribute);
        if (!value) continue;  // not carried
        const auto kind = xml::attribute(channel, "", std::string(info.attribute) + "Type");
        auto kept = keptValue(std::string(*value), kind ? std::optional<std::string>(*kind) : std::nullopt, info.type);
        if (!kept) return unreadable(info.attribute, *value);
        if (auto why = given.offer(i, std::move(*kept), *value, channel, xml::localName(channel), info.attribute);
            !why.empty())
            return why;
    }
    return {};
}

std::string readFdtShape(const xml::Node& channel, Given& given) {
    // Each part's elements found once: a lookup by namespace costs more than one by name.
    std::array<std::vector<xml::Node>, kParts.size()> parts;
    for (size_t p = 0; p < kParts.size(); ++p) {
        parts[p] = xml::children(channel, kChannelSchema, kParts[p].element);
        if (parts[p].empty())
            if (const auto uri = misplacedChild(channel, kParts[p].element))
                return inNamespace("its " + std::string(kParts[p].element), *uri);
    }
    for (size_t i = 0; i < kShapes.size(); ++i) {
        const auto& shape = kShapes[i];
        // The elements the item's FDT attribute stands on.
        std::span<const xml::Node> homes;
        if (shape.home == Home::Channel) homes = {&channel, 1};
        for (size_t p = 0; p < kParts.size(); ++p)
            if (kParts[p].home == shape.home) homes = parts[p];
        bool carried = false;
        for (const xml::Node& home : homes) {
            if (auto text = xml::attribute(home, spaceOf(shape), shape.attribute)) {
                auto value = fdtValue(shape, std::string(*text));
                if (!value) return unreadable(shape.attribute, *text);
                if (auto why = given.offer(i, std::move(*value), *text, channel, xml::localName(home), shape.attribute);
                    !why.empty())
                    return why;
                carried = true;
            } else if (const auto uri = misplacedAttribute(home, shape.attribute, spaceOf(shape))) {
                return inNamespace("its item " + std::string(shape.attribute), *uri);
            }
        }
        if (carried) continue;
        auto text = xml::attribute(channel, kOwnNamespace, shape.extension);
        if (!text) continue;  // not carried
        const auto kind = xml::attribute(channel, kOwnNamespace, std::string(shape.extension) + "Type");
        auto kept = keptValue(std::string(*text), kind ? std::optional<std::string>(*kind) : std::nullopt,
                              kChannelItems[i].type);
        const std::string name = std::string(kOwnPrefix) + ":" + std::string(shape.extension);
        if (!kept) return unreadable(name, *text);
        if (auto why = given.offer(i, std::move(*kept), *text, channel, xml::localName(channel), name); !why.empty())
            return why;
    }
    return {};
}

}  // namespace

std::string ProfibusChannelParameter::Read(const std::string& text) {
    xml::Document doc;
    if (const xml::LoadResult loaded = xml::loadText(doc, text); !loaded) return loaded.message;
    std::string why;
    const xml::Node root = xml::rootElement(doc, kChannelSchema, "FDT", &why);
    if (!root) return why;
    Given given;
    if (const auto channels = xml::children(root, kChannelSchema, kChannelElement); !channels.empty()) {
        for (const xml::Node& channel : channels)
            if (!(why = readFdtShape(channel, given)).empty()) break;
    } else if (const auto earlier = xml::descendants(root, xml::schema::kDataTypes, kEarlierElement);
               !earlier.empty()) {
        for (const xml::Node& channel : earlier)
            if (!(why = readEarlierShape(channel, given)).empty()) break;
    } else if (const auto uri = misplacedChild(root, kChannelElement)) {
        why = inNamespace("its " + std::string(kChannelElement), *uri);
    } else {
        why = "it holds no " + std::string(kChannelElement);
    }
    if (why.empty()) given.into(items_);
    return why;
}

namespace {

size_t slot(int32_t n) {
    if (n < 1 || n > kChannelItemCount)
        throw com::Error(com::err::SubscriptOutOfRange, "PXKRT02.ProfibusChannelParameter");
    return static_cast<size_t>(n - 1);
}
}  // namespace

com::Variant ProfibusChannelParameter::Item(int32_t n) const { return items_[slot(n)]; }

void ProfibusChannelParameter::Item(int32_t n, const com::Variant& value) { items_[slot(n)] = value; }

void ProfibusChannelParameter::ReadXml(const std::string& text, const IDTMContextPtr&, bool& ok) {
    ok = Read(text).empty();
}

std::string channelDocumentFault(const std::string& text) { return ProfibusChannelParameter().Read(text); }

void ProfibusChannelParameter::ToXml(const IDTMContextPtr&, std::string& text) const {
    xml::Document doc;
    xml::Node root = xml::newFdtDocument(doc, xml::schema::kProfibusChannelParameter);
    xml::Node channel = xml::addElement(root, kChannelElement);

    // The value of each item in its FDT attribute where it has one that can carry it.
    std::array<std::optional<std::string>, kChannelItemCount> fdt;
    for (size_t i = 0; i < items_.size(); ++i)
        if (!items_[i].isEmpty()) fdt[i] = fdtText(kShapes[i], items_[i]);
    // A part is written only with its required attributes; else its items go to our namespace.
    std::array<bool, kParts.size()> written{};
    for (size_t p = 0; p < kParts.size(); ++p) {
        written[p] = true;
        for (int n : kParts[p].required)
            if (n && !fdt[static_cast<size_t>(n - 1)]) written[p] = false;
    }
    auto partOf = [&](Home home) -> std::optional<size_t> {
        for (size_t p = 0; p < kParts.size(); ++p)
            if (kParts[p].home == home) return p;
        return std::nullopt;
    };

    std::vector<size_t> own;  // written after FDT's attributes
    std::array<xml::Node, kParts.size()> parts;
    for (size_t i = 0; i < items_.size(); ++i) {
        const auto& item = items_[i];
        if (item.isEmpty()) continue;
        const auto& shape = kShapes[i];
        const auto part = partOf(shape.home);
        if (fdt[i] && (!part || written[*part])) {
            xml::Node home = channel;
            if (part) {
                if (!parts[*part]) parts[*part] = xml::addElement(channel, kParts[*part].element);
                home = parts[*part];
            }
            xml::setAttribute(
                home, shape.dataTypes ? "fdt:" + std::string(shape.attribute) : std::string(shape.attribute), *fdt[i]);
            continue;
        }
        own.push_back(i);
    }
    if (!own.empty()) xml::setAttribute(root, "xmlns:" + std::string(kOwnPrefix), kOwnNamespace);
    for (size_t i : own) {
        const auto& item = items_[i];
        const std::string name = std::string(kOwnPrefix) + ":" + std::string(kShapes[i].extension);
        xml::setAttribute(channel, name, rtxml::valueText(item));
        // A value given in another kind than the item's usual one says so.
        if (item.type() != kChannelItems[i].type)
            xml::setAttribute(channel, name + "Type", std::to_string(item.vartype()));
    }
    text = rtxml::toText(doc);
}

}  // namespace PXKRT02
