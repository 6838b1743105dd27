#include "platform/runtime/CommDocuments.h"

#include <charconv>

#include "platform/runtime/RuntimeXml.h"
#include "platform/xml/Node.h"

namespace PXKRT02::commdoc {

namespace {

struct KindName {
    Kind kind;
    const char* name;
};

constexpr KindName kResponses[] = {
    {Kind::Connect, "ConnectResponse"},
    {Kind::Disconnect, "DisconnectResponse"},
    {Kind::Read, "ReadResponse"},
    {Kind::Write, "WriteResponse"},
    {Kind::Abort, "Abort"},
};

std::string hex(const std::vector<uint8_t>& bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string s;
    s.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        s += digits[b >> 4];
        s += digits[b & 0xF];
    }
    return s;
}

std::optional<std::vector<uint8_t>> unhex(std::string_view text) {
    if (text.size() % 2) return std::nullopt;
    std::vector<uint8_t> bytes(text.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        auto [p, ec] = std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, bytes[i], 16);
        if (ec != std::errc() || p != text.data() + 2 * i + 2) return std::nullopt;
    }
    return bytes;
}

std::optional<int> byteNumber(const xml::Node& node, std::string_view name) {
    auto text = xml::attribute(node, name);
    if (!text || text->empty()) return std::nullopt;
    int v = 0;
    auto [p, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
    if (ec != std::errc() || p != text->data() + text->size() || v < 0 || v > 255) return std::nullopt;
    return v;
}

std::string document(std::string_view element, const std::vector<std::pair<const char*, std::string>>& attrs,
                     const std::vector<std::pair<const char*, std::string>>& dataAttrs = {},
                     bool data = false) {
    xml::Document doc;
    xml::Node node = xml::addElement(rtxml::newFdtDocument(doc), element);
    for (const auto& [name, value] : attrs)
        if (!value.empty()) xml::setAttribute(node, name, value);
    if (data) {
        xml::Node d = xml::addElement(node, "fdt:CommunicationData");
        for (const auto& [name, value] : dataAttrs) xml::setAttribute(d, name, value);
    }
    return xml::toString(doc);
}

}  // namespace

std::string connectRequest(std::string_view systemTag) {
    return document("ConnectRequest", {{"systemTag", std::string(systemTag)}});
}

std::string disconnectRequest(std::string_view reference) {
    return document("DisconnectRequest", {{"communicationReference", std::string(reference)}});
}

std::string readRequest(std::string_view reference, uint8_t slot, uint8_t index) {
    return document("ReadRequest", {{"communicationReference", std::string(reference)}},
                    {{"slot", std::to_string(slot)}, {"index", std::to_string(index)}}, true);
}

std::string writeRequest(std::string_view reference, uint8_t slot, uint8_t index,
                         const std::vector<uint8_t>& data) {
    return document("WriteRequest", {{"communicationReference", std::string(reference)}},
                    {{"slot", std::to_string(slot)}, {"index", std::to_string(index)}, {"data", hex(data)}},
                    true);
}

std::optional<Response> parseResponse(std::string_view text) {
    xml::Document doc;
    if (!xml::loadText(doc, text)) return std::nullopt;
    xml::Node root = rtxml::fdtRoot(doc);
    if (!root) return std::nullopt;
    xml::Node node = root.first_child();
    while (node && node.type() != pugi::node_element) node = node.next_sibling();
    if (!node) return std::nullopt;

    Response r;
    bool known = false;
    for (const auto& k : kResponses)
        if (std::string_view(node.name()) == k.name) {
            r.kind = k.kind;
            known = true;
        }
    if (!known) return std::nullopt;
    r.reference = xml::attribute(node, "communicationReference").value_or("");

    if (r.kind == Kind::Connect) {
        r.manufacturerId = xml::attribute(node, "manufacturerId");
        r.deviceType = xml::attribute(node, "deviceType").value_or("");
    }
    if (r.kind == Kind::Read || r.kind == Kind::Write) {
        xml::Node data = rtxml::findElement(node, "CommunicationData");
        if (!data) return std::nullopt;
        auto slot = byteNumber(data, "slot");
        auto index = byteNumber(data, "index");
        if (!slot || !index) return std::nullopt;
        r.slot = *slot;
        r.index = *index;
        if (auto bytes = xml::attribute(data, "data")) {
            auto decoded = unhex(*bytes);
            if (!decoded) return std::nullopt;
            r.data = std::move(*decoded);
        }
    }
    if (xml::Node error = rtxml::findElement(node, "CommunicationError")) {
        r.failed = true;
        r.reason = xml::attribute(error, "reason").value_or("");
        if (auto bytes = xml::attribute(error, "errorData")) {
            auto decoded = unhex(*bytes);
            if (!decoded) return std::nullopt;
            r.errorData = std::move(*decoded);
        }
    }
    return r;
}

}  // namespace PXKRT02::commdoc
