#include "pages/tools/TransactionLine.h"

#include "platform/xml/Characters.h"
#include "platform/xml/Namespaces.h"

namespace QDV730DTM {

namespace {

// The responses are the DP-V1 schema's elements, their data and failures the data types' (each in
// no namespace in the earlier shape).
constexpr xml::Space kResponses = xml::schemaOrNone(xml::schema::kDpv1Communication);
constexpr xml::Space kTypes = xml::schemaOrNone(xml::schema::kDataTypes);

// The document's own attributes are unprefixed: in no namespace.
bool has(const xml::Node& node, std::string_view name) { return xml::attribute(node, "", name).has_value(); }

// A value of the document becomes part of one log line: a control character (also one written
// as "&#10;") would break or forge lines, so it shows as a blank.
std::string attr(const xml::Node& node, std::string_view name) {
    std::string value(xml::attribute(node, "", name).value_or(""));
    for (char& c : value)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return value;
}

// An attribute of the response, else of its part that carries it in this frame's documents.
std::string attrOr(const xml::Node& node, std::string_view name, const xml::Node& part, std::string_view partName) {
    if (has(node, name)) return attr(node, name);
    return attr(part, partName);
}

std::string addressFields(const xml::Node& response, const xml::Node& data) {
    return "  slot=" + attrOr(response, "slot", data, "slot") + "  index=" + attrOr(response, "index", data, "index");
}

// Only an address written as plain decimal digits (the blanks around it collapsed, as its type
// does) can be told apart from a secret one; any other spelling ("+0", "0x48", "72.0", none at
// all) might name one.
bool plainDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string errorCode(const xml::Node& response) {
    return attrOr(response, "errorCode", xml::child(response, kTypes, "CommunicationError"), "errorData");
}

std::string connectionLine(const char* label, const xml::Node& response) {
    return std::string(label) + "  api=" + attr(response, "api") + "  busaddress=" + attr(response, "busAddress") +
           "  errcode=" + errorCode(response);
}

}  // namespace

std::string TransactionResponseLine(std::string_view response, const MonitorKinds& kinds,
                                    const SecretAddress& secret) noexcept {
    try {
        if (response.size() > kMaxResponseSize) return {};
        xml::Document doc;
        if (!xml::loadText(doc, response)) return {};
        const xml::Node root = xml::rootElement(doc, kResponses, "FDT");
        if (!root) return {};
        const auto answer = [&root](std::string_view local) { return xml::child(root, kResponses, local); };

        if (xml::Node n = answer("ConnectResponse"); n && kinds.connect) return connectionLine("ConnResp", n);
        if (xml::Node n = answer("DisconnectResponse"); n && kinds.disconnect) return connectionLine("DiscResp", n);
        if (xml::Node n = answer("ReadResponse"); n && kinds.read) {
            const xml::Node data = xml::child(n, kTypes, "CommunicationData");
            std::string line = "ReadResp" + addressFields(n, data) + "  errcode=" + errorCode(n) + "  Bytes=";
            // The bytes belong to the data part's address where it names one, which the line may
            // not show: either address being secret, or not readable as one, hides them.
            const auto unsafe = [&](const std::string& slotText, const std::string& indexText) {
                const std::string_view slot = xml::collapsed(slotText), index = xml::collapsed(indexText);
                return !plainDigits(slot) || !plainDigits(index) ||
                       (secret && secret(std::string(slot), std::string(index)));
            };
            const bool hidden =
                unsafe(attrOr(n, "slot", data, "slot"), attrOr(n, "index", data, "index")) ||
                ((has(data, "slot") || has(data, "index")) && unsafe(attr(data, "slot"), attr(data, "index")));
            if (hidden)
                line += "<hidden>";
            else
                line += has(data, "byteArray") ? attr(data, "byteArray") : attr(data, "data");
            return line;
        }
        if (xml::Node n = answer("WriteResponse"); n && kinds.write)
            return "WritResp" + addressFields(n, xml::child(n, kTypes, "CommunicationData")) +
                   "  errcode=" + errorCode(n);
        if (xml::Node n = answer("Abort"); n && kinds.abort) return "--Abort--";
        if (xml::Node n = xml::child(root, kTypes, "CommunicationError"); n && kinds.commError)
            return "CommErr   commError=" + attrOr(n, "communicationError", n, "reason") + "  tag=" + attr(n, "tag") +
                   "  errcode=" + attrOr(n, "errorCode", n, "errorData") +
                   "  descriptor=" + attrOr(n, "descriptor", n, "description");
        return {};
    } catch (...) {
        return {};
    }
}

}  // namespace QDV730DTM
