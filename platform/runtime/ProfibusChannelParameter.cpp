#include "platform/runtime/ProfibusChannelParameter.h"

#include <charconv>

#include "platform/com/Error.h"
#include "platform/runtime/RuntimeXml.h"
#include "platform/xml/Node.h"

namespace PXKRT02 {

namespace {
constexpr std::string_view kElement = "fdt:ProfibusChannel";
constexpr int32_t kByteArray = static_cast<int32_t>(com::VarType::Array) | static_cast<int32_t>(com::VarType::Byte);

// The document is also how channels are saved with the project, so a real number is written
// with every digit it needs to read back as the same value.
std::string itemText(const com::Variant& item) {
    char buf[64];
    std::to_chars_result r{};
    if (item.type() == com::VarType::Single)
        r = std::to_chars(buf, buf + sizeof buf, item.asSingle());
    else if (item.type() == com::VarType::Double)
        r = std::to_chars(buf, buf + sizeof buf, item.asDouble());
    else
        return rtxml::valueText(item);
    return std::string(buf, r.ptr);
}

size_t slot(int32_t n) {
    if (n < 1 || n > kChannelItemCount)
        throw com::Error(com::err::SubscriptOutOfRange, "PXKRT02.ProfibusChannelParameter");
    return static_cast<size_t>(n - 1);
}
}  // namespace

com::Variant ProfibusChannelParameter::Item(int32_t n) const { return items_[slot(n)]; }

void ProfibusChannelParameter::Item(int32_t n, const com::Variant& value) { items_[slot(n)] = value; }

void ProfibusChannelParameter::ReadXml(const std::string& text, const IDTMContextPtr&, bool& ok) {
    ok = false;
    xml::Document doc;
    if (!xml::loadText(doc, text)) return;
    xml::Node root = rtxml::fdtRoot(doc);
    xml::Node channel = root ? rtxml::findElement(root, "ProfibusChannel") : xml::Node();
    if (!channel) return;

    std::array<com::Variant, kChannelItemCount> items;
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& info = kChannelItems[i];
        auto value = xml::attribute(channel, info.attribute);
        if (!value) continue;  // never set
        com::VarType type = info.type;
        if (auto kind = xml::attribute(channel, std::string(info.attribute) + "Type")) {
            auto code = rtxml::typedValue(*kind, com::VarType::Long);
            if (!code) return;
            type = static_cast<com::VarType>(code->asLong());
            if (code->asLong() == kByteArray)
                type = com::VarType::Array;
            else if (type == com::VarType::Array)
                return;  // only byte arrays have a text form
        } else if (type == com::VarType::Variant) {
            type = com::VarType::String;
        }
        auto typed = rtxml::typedValue(*value, type);
        if (!typed) return;
        items[i] = std::move(*typed);
    }
    items_ = std::move(items);
    ok = true;
}

void ProfibusChannelParameter::ToXml(const IDTMContextPtr&, std::string& text) const {
    xml::Document doc;
    xml::Node channel = xml::addElement(rtxml::newFdtDocument(doc), kElement);
    for (size_t i = 0; i < items_.size(); ++i) {
        const auto& item = items_[i];
        if (item.isEmpty()) continue;
        const std::string name(kChannelItems[i].attribute);
        xml::setAttribute(channel, name, itemText(item));
        // Items given in another kind than their usual one say so.
        if (item.type() != kChannelItems[i].type)
            xml::setAttribute(channel, name + "Type", std::to_string(item.vartype()));
    }
    text = rtxml::toText(doc);
}

}  // namespace PXKRT02
