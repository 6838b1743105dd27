#include "platform/fdt/CommunicationDocuments.h"

#include <charconv>

#include "platform/xml/Document.h"
#include "platform/xml/Node.h"

namespace FDT {

namespace {

constexpr const char* kSource = "FDT.CommunicationDocuments";
constexpr const char* kDataTypesNamespace = "x-schema:FDTDataTypesSchema.xml";
constexpr const char* kData = "fdt:CommunicationData";
constexpr const char* kError = "fdt:CommunicationError";

constexpr DocumentKind kKinds[] = {
    DocumentKind::ConnectRequest,     DocumentKind::ConnectResponse, DocumentKind::DisconnectRequest,
    DocumentKind::DisconnectResponse, DocumentKind::ReadRequest,     DocumentKind::ReadResponse,
    DocumentKind::WriteRequest,       DocumentKind::WriteResponse,   DocumentKind::Abort,
};

[[noreturn]] void refuse(const std::string& why) {
    throw com::Error(kMalformedDocument, kSource, "Malformed communication document: " + why);
}

bool isTransaction(DocumentKind k) {
    return k == DocumentKind::ReadRequest || k == DocumentKind::ReadResponse || k == DocumentKind::WriteRequest ||
           k == DocumentKind::WriteResponse;
}

bool isResponse(DocumentKind k) {
    return k == DocumentKind::ConnectResponse || k == DocumentKind::DisconnectResponse ||
           k == DocumentKind::ReadResponse || k == DocumentKind::WriteResponse;
}

bool carriesData(DocumentKind k) { return k == DocumentKind::WriteRequest || k == DocumentKind::ReadResponse; }

// A decimal number in [lo, hi]; no sign, no blanks, nothing after it.
std::optional<int> number(const xml::Node& node, const char* name, int lo, int hi, bool required) {
    auto text = xml::attribute(node, name);
    if (!text) {
        if (required) refuse(std::string("<") + node.name() + "> lacks the attribute " + name);
        return std::nullopt;
    }
    int v = 0;
    const char* b = text->data();
    const char* e = b + text->size();
    auto [p, ec] = std::from_chars(b, e, v);
    if (text->empty() || (*text)[0] == '-' || ec != std::errc() || p != e || v < lo || v > hi)
        refuse(std::string("attribute ") + name + "=\"" + *text + "\" is not a number from " + std::to_string(lo) +
               " to " + std::to_string(hi));
    return v;
}

std::vector<uint8_t> hexAttribute(const xml::Node& node, const char* name) {
    auto text = xml::attribute(node, name);
    if (!text) return {};
    auto bytes = fromHex(*text);
    if (!bytes) refuse(std::string("attribute ") + name + " is not hexadecimal bytes");
    return *bytes;
}

std::string textAttribute(const xml::Node& node, const char* name) { return xml::attribute(node, name).value_or(""); }

}  // namespace

const char* elementName(DocumentKind kind) {
    switch (kind) {
        case DocumentKind::ConnectRequest:
            return "ConnectRequest";
        case DocumentKind::ConnectResponse:
            return "ConnectResponse";
        case DocumentKind::DisconnectRequest:
            return "DisconnectRequest";
        case DocumentKind::DisconnectResponse:
            return "DisconnectResponse";
        case DocumentKind::ReadRequest:
            return "ReadRequest";
        case DocumentKind::ReadResponse:
            return "ReadResponse";
        case DocumentKind::WriteRequest:
            return "WriteRequest";
        case DocumentKind::WriteResponse:
            return "WriteResponse";
        case DocumentKind::Abort:
            return "Abort";
    }
    return "";
}

std::string toHex(const std::vector<uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out(bytes.size() * 2, '0');
    for (size_t k = 0; k < bytes.size(); ++k) {
        out[2 * k] = kDigits[bytes[k] >> 4];
        out[2 * k + 1] = kDigits[bytes[k] & 0xF];
    }
    return out;
}

std::optional<std::vector<uint8_t>> fromHex(std::string_view text) {
    if (text.size() % 2) return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::vector<uint8_t> out(text.size() / 2);
    for (size_t k = 0; k < out.size(); ++k) {
        int hi = digit(text[2 * k]), lo = digit(text[2 * k + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out[k] = static_cast<uint8_t>(hi << 4 | lo);
    }
    return out;
}

std::string toXml(const CommunicationDocument& doc) {
    xml::Document d;
    xml::Node root = xml::addElement(d, "FDT");
    xml::setAttribute(root, "xmlns:fdt", kDataTypesNamespace);
    xml::Node e = xml::addElement(root, elementName(doc.kind));
    if (!doc.communicationReference.empty()) xml::setAttribute(e, "communicationReference", doc.communicationReference);
    switch (doc.kind) {
        case DocumentKind::ConnectRequest:
            if (doc.busAddress) xml::setAttribute(e, "busAddress", std::to_string(*doc.busAddress));
            if (!doc.systemTag.empty()) xml::setAttribute(e, "systemTag", doc.systemTag);
            break;
        case DocumentKind::ConnectResponse:
            if (doc.busAddress) xml::setAttribute(e, "busAddress", std::to_string(*doc.busAddress));
            if (doc.manufacturerId) xml::setAttribute(e, "manufacturerId", *doc.manufacturerId);
            if (!doc.deviceType.empty()) xml::setAttribute(e, "deviceType", doc.deviceType);
            break;
        case DocumentKind::Abort:
            if (!doc.reason.empty()) xml::setAttribute(e, "reason", doc.reason);
            break;
        default:
            break;
    }
    if (isTransaction(doc.kind)) {
        xml::Node data = xml::addElement(e, kData);
        xml::setAttribute(data, "slot", std::to_string(doc.slot));
        xml::setAttribute(data, "index", std::to_string(doc.index));
        if (doc.kind == DocumentKind::ReadRequest && doc.length)
            xml::setAttribute(data, "length", std::to_string(*doc.length));
        if (carriesData(doc.kind)) xml::setAttribute(data, "data", toHex(doc.data));
    }
    if (doc.error && isResponse(doc.kind)) {
        xml::Node err = xml::addElement(e, kError);
        if (!doc.error->errorData.empty()) xml::setAttribute(err, "errorData", toHex(doc.error->errorData));
        if (!doc.error->reason.empty()) xml::setAttribute(err, "reason", doc.error->reason);
        if (!doc.error->description.empty()) xml::setAttribute(err, "description", doc.error->description);
    }
    return xml::toString(d);
}

CommunicationDocument parseCommunicationDocument(std::string_view text) {
    xml::Document d;
    xml::LoadResult loaded = xml::loadText(d, text);
    if (!loaded) refuse(loaded.message);
    xml::Node root = d.document_element();
    if (std::string_view(root.name()) != "FDT") refuse(std::string("root element <") + root.name() + "> is not <FDT>");

    xml::Node e;
    for (xml::Node n = root.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) continue;
        if (e) refuse("<FDT> holds more than one element");
        e = n;
    }
    if (!e) refuse("<FDT> is empty");

    CommunicationDocument doc;
    bool known = false;
    for (DocumentKind k : kKinds)
        if (std::string_view(e.name()) == elementName(k)) {
            doc.kind = k;
            known = true;
        }
    if (!known) refuse(std::string("unknown element <") + e.name() + ">");

    doc.communicationReference = textAttribute(e, "communicationReference");
    switch (doc.kind) {
        case DocumentKind::ConnectRequest:
            doc.busAddress = number(e, "busAddress", 0, 126, false);
            doc.systemTag = textAttribute(e, "systemTag");
            break;
        case DocumentKind::ConnectResponse:
            doc.busAddress = number(e, "busAddress", 0, 126, false);
            doc.manufacturerId = xml::attribute(e, "manufacturerId");
            doc.deviceType = textAttribute(e, "deviceType");
            break;
        case DocumentKind::Abort:
            doc.reason = textAttribute(e, "reason");
            break;
        default:
            break;
    }
    if (isTransaction(doc.kind)) {
        xml::Node data = e.child(kData);
        if (!data) refuse(std::string("<") + e.name() + "> lacks <" + kData + ">");
        doc.slot = *number(data, "slot", 0, 255, true);
        doc.index = *number(data, "index", 0, 255, true);
        if (doc.kind == DocumentKind::ReadRequest) doc.length = number(data, "length", 1, 240, false);
        if (doc.kind == DocumentKind::WriteRequest && !xml::attribute(data, "data"))
            refuse("<WriteRequest> carries no data");
        if (carriesData(doc.kind)) doc.data = hexAttribute(data, "data");
    }
    if (xml::Node err = e.child(kError)) {
        if (!isResponse(doc.kind)) refuse(std::string("<") + e.name() + "> cannot carry an error");
        CommunicationError ce;
        ce.errorData = hexAttribute(err, "errorData");
        ce.reason = textAttribute(err, "reason");
        ce.description = textAttribute(err, "description");
        doc.error = std::move(ce);
    }
    return doc;
}

std::optional<CommunicationDocument> tryParseCommunicationDocument(std::string_view text) {
    try {
        return parseCommunicationDocument(text);
    } catch (const com::Error&) {
        return std::nullopt;
    }
}

}  // namespace FDT
