#include "platform/fdt/CommunicationDocuments.h"

#include <charconv>
#include <cstdio>

#include "platform/xml/Document.h"
#include "platform/xml/Node.h"

namespace FDT {

namespace {

constexpr const char* kSource = "FDT.CommunicationDocuments";
constexpr const char* kData = "fdt:CommunicationData";
constexpr const char* kError = "fdt:CommunicationError";

constexpr DocumentKind kKinds[] = {
    DocumentKind::ConnectRequest,     DocumentKind::ConnectResponse,
    DocumentKind::DisconnectRequest,  DocumentKind::DisconnectResponse,
    DocumentKind::ReadRequest,        DocumentKind::ReadResponse,
    DocumentKind::WriteRequest,       DocumentKind::WriteResponse,
    DocumentKind::CommunicationError, DocumentKind::Abort,
};

[[noreturn]] void refuse(const std::string& why) {
    throw com::Error(kMalformedDocument, kSource, "Malformed communication document: " + why);
}

bool isTransaction(DocumentKind k) {
    return k == DocumentKind::ReadRequest || k == DocumentKind::ReadResponse || k == DocumentKind::WriteRequest ||
           k == DocumentKind::WriteResponse;
}

bool isTransactionResponse(DocumentKind k) {
    return k == DocumentKind::ReadResponse || k == DocumentKind::WriteResponse;
}

bool carriesData(DocumentKind k) { return k == DocumentKind::WriteRequest || k == DocumentKind::ReadResponse; }

bool carriesBusAddress(DocumentKind k) {
    return k == DocumentKind::ConnectRequest || k == DocumentKind::ConnectResponse ||
           k == DocumentKind::DisconnectResponse;
}

// The name without its prefix: a reader takes whatever prefix the writer bound.
std::string_view localName(const xml::Node& node) {
    std::string_view name = node.name();
    if (const size_t colon = name.find(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
    return name;
}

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

xml::Node childNamed(const xml::Node& node, std::string_view name) {
    for (xml::Node c : node.children())
        if (c.type() == pugi::node_element && localName(c) == name) return c;
    return {};
}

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
        case DocumentKind::CommunicationError:
            return kError;
        case DocumentKind::Abort:
            return "Abort";
    }
    return "";
}

std::string communicationReference(uint64_t number) {
    char text[40];
    std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012llx",
                  static_cast<unsigned long long>(number & 0xFFFFFFFFFFFFull));
    return text;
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
    xml::setAttribute(root, "xmlns", kDpv1CommunicationNamespace);
    xml::setAttribute(root, "xmlns:fdt", kDataTypesNamespace);
    xml::Node e = xml::addElement(root, elementName(doc.kind));
    if (doc.kind == DocumentKind::CommunicationError) {
        const CommunicationError error = doc.error.value_or(CommunicationError{});
        xml::setAttribute(e, "communicationError", error.communicationError);
        if (!error.tag.empty()) xml::setAttribute(e, "tag", error.tag);
        if (!error.errorCode.empty()) xml::setAttribute(e, "errorCode", toHex(error.errorCode));
        if (!error.descriptor.empty()) xml::setAttribute(e, "descriptor", error.descriptor);
        return xml::toString(d);
    }
    if (doc.kind == DocumentKind::ConnectRequest) xml::setAttribute(e, "api", std::to_string(doc.api));
    if (!doc.communicationReference.empty()) xml::setAttribute(e, "communicationReference", doc.communicationReference);
    if (carriesBusAddress(doc.kind) && doc.busAddress)
        xml::setAttribute(e, "busAddress", std::to_string(*doc.busAddress));
    if (doc.kind == DocumentKind::ConnectRequest && !doc.systemTag.empty())
        xml::setAttribute(e, "fdt:systemTag", doc.systemTag);
    if (doc.kind == DocumentKind::Abort && !doc.reason.empty()) xml::setAttribute(e, "reason", doc.reason);
    if (isTransaction(doc.kind)) {
        xml::setAttribute(e, "slot", std::to_string(doc.slot));
        xml::setAttribute(e, "index", std::to_string(doc.index));
    }
    if (isTransactionResponse(doc.kind) && !doc.errorCode.empty())
        xml::setAttribute(e, "errorCode", toHex(doc.errorCode));
    else if (carriesData(doc.kind))
        xml::setAttribute(xml::addElement(e, kData), "byteArray", toHex(doc.data));
    return xml::toString(d);
}

CommunicationDocument parseCommunicationDocument(std::string_view text) {
    xml::Document d;
    xml::LoadResult loaded = xml::loadText(d, text);
    if (!loaded) refuse(loaded.message);
    xml::Node root = d.document_element();
    if (localName(root) != "FDT") refuse(std::string("root element <") + root.name() + "> is not <FDT>");

    xml::Node e;
    for (xml::Node n = root.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) continue;
        if (e) refuse("<FDT> holds more than one element");
        e = n;
    }
    if (!e) refuse("<FDT> is empty");

    CommunicationDocument doc;
    bool known = false;
    for (DocumentKind k : kKinds) {
        std::string_view name = elementName(k);
        if (name.starts_with("fdt:")) name.remove_prefix(4);
        if (localName(e) == name) {
            doc.kind = k;
            known = true;
        }
    }
    if (!known) refuse(std::string("unknown element <") + e.name() + ">");

    if (doc.kind == DocumentKind::CommunicationError) {
        CommunicationError error;
        error.communicationError = textAttribute(e, "communicationError");
        error.tag = textAttribute(e, "tag");
        error.errorCode = hexAttribute(e, "errorCode");
        error.descriptor = textAttribute(e, "descriptor");
        doc.error = std::move(error);
        return doc;
    }
    doc.communicationReference = textAttribute(e, "communicationReference");
    if (carriesBusAddress(doc.kind))
        doc.busAddress = number(e, "busAddress", 0, 126, doc.kind == DocumentKind::ConnectRequest);
    if (doc.kind == DocumentKind::ConnectRequest) {
        doc.api = number(e, "api", 0, 255, false).value_or(0);
        doc.systemTag = xml::attribute(e, "fdt:systemTag").value_or(textAttribute(e, "systemTag"));
    }
    if (doc.kind == DocumentKind::Abort) doc.reason = textAttribute(e, "reason");
    if (isTransaction(doc.kind)) {
        doc.slot = *number(e, "slot", 0, 255, true);
        doc.index = *number(e, "index", 0, 255, true);
    }
    if (isTransactionResponse(doc.kind)) doc.errorCode = hexAttribute(e, "errorCode");
    xml::Node data = childNamed(e, "CommunicationData");
    if (data && !carriesData(doc.kind)) refuse(std::string("<") + e.name() + "> cannot carry data");
    if (doc.kind == DocumentKind::WriteRequest && !xml::attribute(data, "byteArray"))
        refuse("<WriteRequest> carries no data");
    if (carriesData(doc.kind)) doc.data = hexAttribute(data, "byteArray");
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
