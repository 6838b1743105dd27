#include "platform/fdt/CommunicationDocuments.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <ranges>
#include <span>

#include "platform/xml/Characters.h"
#include "platform/xml/Document.h"
#include "platform/xml/Namespaces.h"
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

// A decimal number in [lo, hi]; no sign, nothing after it. Its type collapses the blanks around it.
std::optional<int> decimal(std::string_view text, int lo, int hi) {
    text = xml::collapsed(text);
    int v = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    auto [p, ec] = std::from_chars(b, e, v);
    if (text.empty() || text[0] == '-' || ec != std::errc() || p != e || v < lo || v > hi) return std::nullopt;
    return v;
}

// Hexadecimal bytes as a bin.hex value: its type collapses the blanks around it.
std::optional<std::vector<uint8_t>> hexBytes(std::string_view text) { return fromHex(xml::collapsed(text)); }

// The data types' elements: in their namespace, or in none as the earlier shape writes every name.
constexpr xml::Space kDataTypes = xml::schemaOrNone(xml::schema::kDataTypes);

// The element's own attributes: unprefixed, so in no namespace.
std::optional<std::string_view> plainAttribute(const xml::Node& node, const char* name) {
    return xml::attribute(node, "", name);
}

std::optional<int> number(const xml::Node& node, const char* name, int lo, int hi, bool required) {
    auto text = plainAttribute(node, name);
    if (!text) {
        if (required) refuse(std::string("<") + node.name() + "> lacks the attribute " + name);
        return std::nullopt;
    }
    const auto v = decimal(*text, lo, hi);
    if (!v)
        refuse(std::string("attribute ") + name + "=\"" + std::string(*text) + "\" is not a number from " +
               std::to_string(lo) + " to " + std::to_string(hi));
    return v;
}

std::vector<uint8_t> hexAttribute(const xml::Node& node, const char* name) {
    auto text = plainAttribute(node, name);
    if (!text) return {};
    auto bytes = hexBytes(*text);
    if (!bytes) refuse(std::string("attribute ") + name + " is not hexadecimal bytes");
    return *bytes;
}

std::string textAttribute(const xml::Node& node, const char* name) {
    return std::string(plainAttribute(node, name).value_or(""));
}

// The attributes read of each element, all in no namespace.
constexpr std::string_view kKindAttributes[] = {
    "communicationReference", "busAddress", "api", "slot", "index", "reason"};
constexpr std::string_view kResponseAttributes[] = {"communicationReference", "slot", "index", "errorCode"};
constexpr std::string_view kDataAttributes[] = {"byteArray"};
constexpr std::string_view kErrorAttributes[] = {"communicationError", "tag", "errorCode", "descriptor"};
// The attributes read of an element of that kind.
std::span<const std::string_view> kindAttributes(DocumentKind kind) {
    if (kind == DocumentKind::CommunicationError) return kErrorAttributes;
    if (isTransactionResponse(kind)) return kResponseAttributes;
    return kKindAttributes;
}
// The names of attributes that carry a failure or data, in any letter case: read only where the
// reader reads them, else they would make a failure a success or data no bytes.
constexpr std::string_view kCarriers[] = {"errorcode", "communicationerror", "bytearray"};

// Where a name stands, said in a refusal.
std::string spaceOf(std::string_view uri) {
    return uri.empty() ? std::string("no namespace") : "the namespace " + std::string(uri);
}

// Read for every attribute of every answer: names shorter or longer than every carrier's are passed
// at once.
struct Lengths {
    size_t min, max;
};
constexpr Lengths carrierLengths() {
    Lengths lengths{kCarriers[0].size(), kCarriers[0].size()};
    for (std::string_view carrier : kCarriers) {
        lengths.min = std::min(lengths.min, carrier.size());
        lengths.max = std::max(lengths.max, carrier.size());
    }
    return lengths;
}
constexpr Lengths kCarrierLengths = carrierLengths();
inline bool isCarrier(std::string_view name) {
    if (name.size() < kCarrierLengths.min || name.size() > kCarrierLengths.max) return false;
    const auto same = [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; };
    return std::ranges::any_of(kCarriers, [&](std::string_view carrier) {
        return name.size() == carrier.size() && std::equal(name.begin(), name.end(), carrier.begin(), same);
    });
}

// The element's attributes are those the reader reads there (names, without a prefix) or none that
// could carry a failure or data: one of names written with a prefix is another namespace's
// attribute, and a failure or data written where the reader does not read it (an errorCode on the
// root, an ErrorCode) would, read as absent, make a failure a success or data no bytes. Others
// (namespace declarations, xsi:type, a frame's own) say nothing the reader would miss.
void refuseUnread(const xml::Node& element, std::span<const std::string_view> names) {
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        const std::string_view name = a.name();
        const std::string_view prefix = xml::prefixOf(name);
        if (name == "xmlns" || prefix == "xmlns") continue;
        const std::string_view local = xml::localName(name);
        const bool read = std::ranges::find(names, local) != names.end();
        if (read && !prefix.empty())
            refuse("<" + std::string(element.name()) + "> carries the attribute " + std::string(name) + " in " +
                   spaceOf(xml::namespaceOf(element, prefix).value_or("")) + "; its " + std::string(local) +
                   " is written without a prefix");
        if (!read && isCarrier(local))
            refuse("<" + std::string(element.name()) + "> carries the attribute " + std::string(name) +
                   ", which is not read there: it may hold a failure or data");
    }
}

// An element the reader does not know where it stands, named with its namespace and, when it
// wraps others, the first of them: what a reader that looked no further would miss.
[[noreturn]] void refuseUnknown(const xml::Node& element, const xml::Node& parent) {
    std::string why = std::string("unknown element <") + element.name() + "> in " +
                      spaceOf(xml::namespaceUri(element)) + " inside <" + parent.name() + ">";
    for (xml::Node c = element.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) {
            why += std::string(", around <") + c.name() + ">";
            break;
        }
    refuse(why);
}

// The documents hold elements alone: text in one is nothing the reader knows.
void refuseText(const xml::Node& node, const xml::Node& parent) {
    const bool text = node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
    if (text && !xml::collapsed(node.value()).empty())
        refuse(std::string("<") + parent.name() + "> holds text, where it holds elements alone");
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

namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// The root every document is written with: it binds the prefixes the plain reader compares names by.
const std::string kWrittenRoot = xml::fdtStartTag(xml::schema::kDpv1Communication);

// What a document writes: its element's attributes in order and the data part.
struct Written {
    struct Attribute {
        const char* name;
        std::string value;
    };
    const char* element = "";
    Attribute attributes[6];
    size_t count = 0;
    std::optional<std::string> byteArray;

    void add(const char* name, std::string value) { attributes[count++] = {name, std::move(value)}; }
};

Written written(const CommunicationDocument& doc) {
    Written w;
    w.element = elementName(doc.kind);
    if (doc.kind == DocumentKind::CommunicationError) {
        const CommunicationError error = doc.error.value_or(CommunicationError{});
        w.add("communicationError", error.communicationError);
        if (!error.tag.empty()) w.add("tag", error.tag);
        if (!error.errorCode.empty()) w.add("errorCode", toHex(error.errorCode));
        if (!error.descriptor.empty()) w.add("descriptor", error.descriptor);
        return w;
    }
    if (doc.kind == DocumentKind::ConnectRequest) w.add("api", std::to_string(doc.api));
    if (!doc.communicationReference.empty()) w.add("communicationReference", doc.communicationReference);
    if (carriesBusAddress(doc.kind) && doc.busAddress) w.add("busAddress", std::to_string(*doc.busAddress));
    if (doc.kind == DocumentKind::ConnectRequest && !doc.systemTag.empty()) w.add("fdt:systemTag", doc.systemTag);
    if (doc.kind == DocumentKind::Abort && !doc.reason.empty()) w.add("reason", doc.reason);
    if (isTransaction(doc.kind)) {
        w.add("slot", std::to_string(doc.slot));
        w.add("index", std::to_string(doc.index));
    }
    if (isTransactionResponse(doc.kind) && !doc.errorCode.empty())
        w.add("errorCode", toHex(doc.errorCode));
    else if (carriesData(doc.kind))
        w.byteArray = toHex(doc.data);
    return w;
}

// Printable ASCII that XML takes as it stands, inside an attribute or out.
bool plainText(std::string_view text) {
    for (const char c : text)
        if (c < 0x20 || c > 0x7E || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'') return false;
    return true;
}

// The text the XML writer makes of these documents, written straight when every value is plain
// (a transaction's always are).
std::optional<std::string> plainXml(const Written& w) {
    for (size_t k = 0; k < w.count; ++k)
        if (!plainText(w.attributes[k].value)) return std::nullopt;
    std::string out;
    out.reserve(256);
    out.append(kDeclaration).append(kWrittenRoot).append("<").append(w.element);
    for (size_t k = 0; k < w.count; ++k)
        out.append(" ").append(w.attributes[k].name).append("=\"").append(w.attributes[k].value).append("\"");
    if (w.byteArray)
        out.append("><")
            .append(kData)
            .append(" byteArray=\"")
            .append(*w.byteArray)
            .append("\"/></")
            .append(w.element)
            .append(">");
    else
        out.append("/>");
    out.append("</FDT>");
    return out;
}

}  // namespace

std::string toXml(const CommunicationDocument& doc, Shape shape) {
    const Written w = written(doc);
    const bool fdt = shape == Shape::Fdt;
    if (fdt)
        if (auto plain = plainXml(w)) return std::move(*plain);
    // The earlier shape binds no prefix: its names are the local ones.
    const auto named = [fdt](std::string_view name) {
        const size_t colon = name.find(':');
        return fdt || colon == std::string_view::npos ? name : name.substr(colon + 1);
    };
    xml::Document d;
    xml::Node root = fdt ? xml::newFdtDocument(d, xml::schema::kDpv1Communication) : xml::addElement(d, "FDT");
    xml::Node e = xml::addElement(root, named(w.element));
    for (size_t k = 0; k < w.count; ++k) xml::setAttribute(e, named(w.attributes[k].name), w.attributes[k].value);
    if (w.byteArray) xml::setAttribute(xml::addElement(e, named(kData)), "byteArray", *w.byteArray);
    return xml::toString(d);
}

namespace {

// A document in the very form the writer gives (declaration or none, no blanks between the
// elements, attributes in double quotes with plain values), read without building a tree. It
// takes only what the full reading would take the same way; anything else is left to that.
class PlainReader {
  public:
    struct Element {
        std::string_view name;
        std::pair<std::string_view, std::string_view> attributes[8];
        size_t count = 0;

        std::optional<std::string_view> attribute(std::string_view n) const {
            for (size_t k = 0; k < count; ++k)
                if (attributes[k].first == n) return attributes[k].second;
            return std::nullopt;
        }
    };

    explicit PlainReader(std::string_view text) : rest_(text) {}

    std::optional<CommunicationDocument> read() {
        if (rest_.starts_with(kDeclaration)) rest_.remove_prefix(kDeclaration.size());
        Element root, e, data;
        bool open = false, dataOpen = false;
        // Only the writer's own root: it binds the prefixes the names below are compared with.
        if (!rest_.starts_with(kWrittenRoot)) return std::nullopt;
        root.name = "FDT";
        rest_.remove_prefix(kWrittenRoot.size());
        if (!start(e, open)) return std::nullopt;
        if (open) {
            if (!start(data, dataOpen) || dataOpen || data.name != kData) return std::nullopt;
            if (!end(e.name)) return std::nullopt;
        }
        if (!end(root.name) || !rest_.empty()) return std::nullopt;
        return document(e, open ? &data : nullptr);
    }

  private:
    // What each byte may be: the first of a name, in a name, in a plain value.
    enum : uint8_t { kNameStart = 1, kName = 2, kValue = 4 };
    static constexpr auto kClasses = [] {
        std::array<uint8_t, 256> t{};
        for (int c = 0x20; c <= 0x7E; ++c)
            if (c != '&' && c != '<' && c != '"') t[c] |= kValue;
        for (int c = 'A'; c <= 'Z'; ++c) t[c] |= kNameStart | kName;
        for (int c = 'a'; c <= 'z'; ++c) t[c] |= kNameStart | kName;
        for (int c = '0'; c <= '9'; ++c) t[c] |= kName;
        for (const char c : {'_', ':'}) t[static_cast<uint8_t>(c)] |= kNameStart | kName;
        for (const char c : {'-', '.'}) t[static_cast<uint8_t>(c)] |= kName;
        return t;
    }();
    static bool is(char c, uint8_t what) { return (kClasses[static_cast<uint8_t>(c)] & what) != 0; }

    std::string_view name() {
        size_t n = 0;
        if (!rest_.empty() && is(rest_[0], kNameStart))
            for (n = 1; n < rest_.size() && is(rest_[n], kName);) ++n;
        const std::string_view taken = rest_.substr(0, n);
        rest_.remove_prefix(n);
        return taken;
    }

    // <name attr="value" ...> or .../>; open tells which.
    bool start(Element& e, bool& open) {
        if (!rest_.starts_with('<')) return false;
        rest_.remove_prefix(1);
        e.name = name();
        if (e.name.empty()) return false;
        while (rest_.starts_with(' ')) {
            rest_.remove_prefix(1);
            const std::string_view n = name();
            // A declaration could bind a prefix anew, and a prefixed name is another namespace's,
            // which may be one the tree refuses (fdt:errorCode) or no name at all: all are the
            // tree's to read, but for the system tag a connect request is written with.
            const bool plainName = n.find(':') == std::string_view::npos || n == "fdt:systemTag";
            if (n.empty() || n.starts_with("xmlns") || !plainName || !rest_.starts_with("=\"") ||
                e.count == std::size(e.attributes) || e.attribute(n))
                return false;
            rest_.remove_prefix(2);
            size_t close = 0;
            while (close < rest_.size() && is(rest_[close], kValue)) ++close;
            if (close == rest_.size() || rest_[close] != '"') return false;
            e.attributes[e.count++] = {n, rest_.substr(0, close)};
            rest_.remove_prefix(close + 1);
        }
        if (rest_.starts_with("/>")) {
            rest_.remove_prefix(2);
            open = false;
            return true;
        }
        if (!rest_.starts_with('>')) return false;
        rest_.remove_prefix(1);
        open = true;
        return true;
    }

    bool end(std::string_view n) {
        if (!rest_.starts_with("</") || rest_.substr(2, n.size()) != n || rest_.substr(2 + n.size(), 1) != ">")
            return false;
        rest_.remove_prefix(n.size() + 3);
        return true;
    }

    static std::optional<CommunicationDocument> document(const Element& e, const Element* data) {
        // Under the writer's root a kind's name is exactly as the writer gives it.
        static const auto kNames = [] {
            std::array<std::string_view, std::size(kKinds)> names;
            for (size_t k = 0; k < names.size(); ++k) names[k] = elementName(kKinds[k]);
            return names;
        }();
        const auto* found = std::find(kNames.begin(), kNames.end(), e.name);
        if (found == kNames.end()) return std::nullopt;
        CommunicationDocument doc;
        doc.kind = kKinds[static_cast<size_t>(found - kNames.begin())];
        // A failure or data where it is not read is the tree's to refuse.
        if (!readsEvery(e, doc.kind) || (data && data->count != 1)) return std::nullopt;
        auto text = [&](std::string_view n) { return std::string(e.attribute(n).value_or("")); };
        auto hex = [](std::optional<std::string_view> t) -> std::optional<std::vector<uint8_t>> {
            return t ? hexBytes(*t) : std::vector<uint8_t>{};
        };
        auto numberOf = [&](std::string_view n, int lo, int hi) -> std::optional<int> {
            const auto t = e.attribute(n);
            return t ? decimal(*t, lo, hi) : std::nullopt;
        };
        if (doc.kind == DocumentKind::CommunicationError) {
            if (data) return std::nullopt;
            CommunicationError error;
            error.communicationError = text("communicationError");
            error.tag = text("tag");
            auto code = hex(e.attribute("errorCode"));
            if (!code) return std::nullopt;
            error.errorCode = std::move(*code);
            error.descriptor = text("descriptor");
            doc.error = std::move(error);
            return doc;
        }
        doc.communicationReference = text("communicationReference");
        if (carriesBusAddress(doc.kind) && e.attribute("busAddress")) {
            doc.busAddress = numberOf("busAddress", 0, 126);
            if (!doc.busAddress) return std::nullopt;
        } else if (doc.kind == DocumentKind::ConnectRequest) {
            return std::nullopt;
        }
        if (doc.kind == DocumentKind::ConnectRequest) {
            if (e.attribute("api")) {
                const auto api = numberOf("api", 0, 255);
                if (!api) return std::nullopt;
                doc.api = *api;
            }
            // Both forms given: the tree takes whichever is written first.
            const auto prefixed = e.attribute("fdt:systemTag"), plain = e.attribute("systemTag");
            if (prefixed && plain) return std::nullopt;
            doc.systemTag = std::string(prefixed.value_or(plain.value_or("")));
        }
        if (doc.kind == DocumentKind::Abort) doc.reason = text("reason");
        if (isTransaction(doc.kind)) {
            const auto slot = numberOf("slot", 0, 255), index = numberOf("index", 0, 255);
            if (!slot || !index) return std::nullopt;
            doc.slot = *slot;
            doc.index = *index;
        }
        if (isTransactionResponse(doc.kind)) {
            auto code = hex(e.attribute("errorCode"));
            if (!code) return std::nullopt;
            doc.errorCode = std::move(*code);
        }
        if (data && !carriesData(doc.kind)) return std::nullopt;
        const auto byteArray = data ? data->attribute("byteArray") : std::nullopt;
        if ((data || doc.kind == DocumentKind::WriteRequest) && !byteArray) return std::nullopt;
        if (carriesData(doc.kind)) {
            auto bytes = hex(byteArray);
            if (!bytes) return std::nullopt;
            doc.data = std::move(*bytes);
        }
        return doc;
    }

    // Every attribute of e that could carry a failure or data is one of those read of its kind.
    static bool readsEvery(const Element& e, DocumentKind kind) {
        for (size_t k = 0; k < e.count; ++k)
            if (isCarrier(e.attributes[k].first) &&
                std::ranges::find(kindAttributes(kind), e.attributes[k].first) == kindAttributes(kind).end())
                return false;
        return true;
    }

    std::string_view rest_;
};

// Any document, read as a tree.
CommunicationDocument readTree(std::string_view text) {
    xml::Document d;
    xml::LoadResult loaded = xml::loadText(d, text);
    if (!loaded) refuse(loaded.message);
    // The schema's namespace, or none: the earlier shape without namespaces.
    std::string why;
    const xml::Node root = xml::rootElement(d, xml::schemaOrNone(xml::schema::kDpv1Communication), "FDT", &why);
    if (!root) refuse(why);
    // The kinds are in the root's namespace.
    const std::string_view space = xml::namespaceUri(root);

    CommunicationDocument doc;
    // A failure reported anywhere in the document is the answer, whatever else it holds.
    if (xml::Node e = xml::descendant(root, kDataTypes, "CommunicationError")) {
        refuseUnread(e, kErrorAttributes);
        CommunicationError error;
        error.communicationError = textAttribute(e, "communicationError");
        error.tag = textAttribute(e, "tag");
        error.errorCode = hexAttribute(e, "errorCode");
        error.descriptor = textAttribute(e, "descriptor");
        doc.kind = DocumentKind::CommunicationError;
        doc.error = std::move(error);
        return doc;
    }

    // Below the root, and inside the one element there, stands only what the reader knows: a
    // failure or data it would not see refuses the document instead of making it a success.
    refuseUnread(root, {});
    xml::Node e;
    for (xml::Node n = root.first_child(); n; n = n.next_sibling()) {
        refuseText(n, root);
        if (n.type() != pugi::node_element) continue;
        const auto* kind = std::find_if(std::begin(kKinds), std::end(kKinds), [&](DocumentKind k) {
            return k != DocumentKind::CommunicationError && xml::isElement(n, space, elementName(k));
        });
        if (kind == std::end(kKinds)) refuseUnknown(n, root);
        if (e) refuse("<FDT> holds more than one element");
        e = n;
        doc.kind = *kind;
    }
    if (!e) refuse("<FDT> is empty");
    refuseUnread(e, kindAttributes(doc.kind));

    std::vector<xml::Node> data;
    for (xml::Node n = e.first_child(); n; n = n.next_sibling()) {
        refuseText(n, e);
        if (n.type() != pugi::node_element) continue;
        if (!xml::isElement(n, kDataTypes, "CommunicationData")) refuseUnknown(n, e);
        if (!carriesData(doc.kind)) refuse(std::string("<") + e.name() + "> cannot carry data");
        refuseUnread(n, kDataAttributes);
        for (xml::Node inner = n.first_child(); inner; inner = inner.next_sibling()) {
            refuseText(inner, n);
            if (inner.type() == pugi::node_element) refuseUnknown(inner, n);
        }
        if (!plainAttribute(n, "byteArray"))
            refuse(std::string("<") + e.name() + "> carries <" + n.name() + "> without its byteArray");
        data.push_back(n);
    }

    doc.communicationReference = textAttribute(e, "communicationReference");
    if (carriesBusAddress(doc.kind))
        doc.busAddress = number(e, "busAddress", 0, 126, doc.kind == DocumentKind::ConnectRequest);
    if (doc.kind == DocumentKind::ConnectRequest) {
        doc.api = number(e, "api", 0, 255, false).value_or(0);
        doc.systemTag = std::string(xml::attribute(e, kDataTypes, "systemTag").value_or(std::string_view()));
    }
    if (doc.kind == DocumentKind::Abort) doc.reason = textAttribute(e, "reason");
    if (isTransaction(doc.kind)) {
        doc.slot = *number(e, "slot", 0, 255, true);
        doc.index = *number(e, "index", 0, 255, true);
    }
    if (isTransactionResponse(doc.kind)) doc.errorCode = hexAttribute(e, "errorCode");
    if (doc.kind == DocumentKind::WriteRequest && data.empty()) refuse("<WriteRequest> carries no data");
    if (!data.empty()) {
        auto bytes =
            xml::sameInEvery(data, [](const xml::Node& n) { return std::optional(hexAttribute(n, "byteArray")); });
        if (!bytes) refuse(std::string("<") + e.name() + "> carries two CommunicationData that differ");
        doc.data = std::move(*bytes);
    }
    return doc;
}

}  // namespace

CommunicationDocument parseCommunicationDocument(std::string_view text) {
    if (auto plain = PlainReader(text).read()) return std::move(*plain);
    return readTree(text);
}

std::optional<CommunicationDocument> tryParseCommunicationDocument(std::string_view text) {
    try {
        return parseCommunicationDocument(text);
    } catch (const com::Error&) {
        return std::nullopt;
    }
}

}  // namespace FDT
