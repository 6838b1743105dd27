#include "platform/xml/Document.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>

#include "platform/com/CodePage.h"

namespace xml {
namespace {

// Entities are never expanded beyond the predefined five; a DOCTYPE is parsed only so that it
// can be refused.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_doctype;

LoadResult refuseDoctype(Document& doc, std::ptrdiff_t offset, const std::string& where) {
    doc.reset();
    LoadResult out;
    out.offset = offset;
    out.message = "XML document refused" + where + " at offset " + std::to_string(offset) +
                  ": document type declarations (DTD) are not allowed";
    return out;
}

Node nextElement(Node n) {
    while (n && n.type() != pugi::node_element) n = n.next_sibling();
    return n;
}

// The first element (document order) at a depth past limit, the root being at depth 1; walked
// without recursion.
Node deeperThan(const Node& root, int limit) {
    int depth = 1;
    Node n = root;
    for (;;) {
        if (Node c = nextElement(n.first_child())) {
            if (++depth > limit) return c;
            n = c;
            continue;
        }
        for (;;) {
            if (n == root) return Node();
            if (Node s = nextElement(n.next_sibling())) {
                n = s;
                break;
            }
            n = n.parent();
            --depth;
        }
    }
}

LoadResult check(Document& doc, const pugi::xml_parse_result& r, const std::string& where, bool bounded = true) {
    LoadResult out;
    // A declaration the parser cannot place is refused as one, not reported as a mere syntax error.
    if (r.status == pugi::status_bad_doctype) return refuseDoctype(doc, r.offset, where);
    if (!r) {
        doc.reset();
        out.message = "XML parse error" + where + " at offset " + std::to_string(r.offset) + ": " + r.description();
        out.offset = r.offset;
        return out;
    }
    for (Node n = doc.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_doctype) return refuseDoctype(doc, n.offset_debug(), where);
    }
    if (!doc.document_element()) {
        doc.reset();
        out.message = "XML parse error" + where + ": no root element";
        return out;
    }
    // Readers walk what they load; a bound here keeps every walk of an outside document shallow,
    // on a small stack as on a large one.
    if (Node deep = bounded ? deeperThan(doc.document_element(), kMaxDepth) : Node()) {
        out.offset = deep.offset_debug();
        doc.reset();
        out.message = "XML document refused" + where + " at offset " + std::to_string(out.offset) +
                      ": elements nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return out;
    }
    out.ok = true;
    return out;
}

struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool allowedInXml(uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Length of the well-formed UTF-8 sequence at text[pos] and its code point; 0 when it is not one.
size_t utf8Sequence(std::string_view text, size_t pos, uint32_t& code) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[pos + k]); };
    const unsigned char lead = byte(0);
    size_t length;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (pos + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(k) & 0x3Fu);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are no characters.
    static constexpr uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kShortest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return length;
}

// A character reference the writer made for a control character ("&#1;") stays a reference in
// the output; its length when it names a character XML 1.0 cannot carry, else 0.
size_t forbiddenReference(std::string_view text, size_t pos) {
    if (text.compare(pos, 2, "&#") != 0) return 0;
    size_t end = pos + 2;
    uint32_t code = 0;
    while (end < text.size() && end - pos < 10 && text[end] >= '0' && text[end] <= '9')
        code = code * 10 + static_cast<uint32_t>(text[end++] - '0');
    if (end == pos + 2 || end >= text.size() || text[end] != ';') return 0;
    return allowedInXml(code) ? 0 : end + 1 - pos;
}

// Bytes that need a closer look: '&' (a character reference may follow), control characters
// other than tab, line feed and carriage return, and every byte of a multi-byte sequence.
constexpr auto kAttention = [] {
    std::array<bool, 256> t{};
    for (int b = 0; b < 0x20; ++b) t[b] = b != 0x9 && b != 0xA && b != 0xD;
    t['&'] = true;
    for (int b = 0x80; b < 0x100; ++b) t[b] = true;
    return t;
}();

// Position of the first byte at or after pos that needs a closer look, text.size() when none.
// Written text is nearly all plain ASCII, so it is passed over eight bytes at a time.
size_t plainRun(std::string_view text, size_t pos) {
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHighs = 0x8080808080808080u;
    const size_t size = text.size();
    for (;;) {
        while (pos + 8 <= size) {
            uint64_t word;
            std::memcpy(&word, text.data() + pos, 8);
            // A high bit set in a byte of the sum: a byte >= 0x80, < 0x20 or '&' (or a false alarm
            // next to one of them, which the byte loop below settles).
            const uint64_t amp = word ^ (kOnes * '&');
            if ((word | (word - kOnes * 0x20) | (amp - kOnes)) & kHighs) break;
            pos += 8;
        }
        const size_t end = std::min(size, pos + 8);
        for (; pos < end; ++pos)
            if (kAttention[static_cast<unsigned char>(text[pos])]) return pos;
        if (pos == size) return size;
    }
}

// Length of the sequence at pos, a byte that needs a closer look; faulty when XML cannot carry it.
size_t sequenceAt(std::string_view text, size_t pos, bool& faulty) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead == '&') {
        const size_t reference = forbiddenReference(text, pos);
        faulty = reference != 0;
        return faulty ? reference : 1;
    }
    if (lead < 0x80) {  // a control character
        faulty = true;
        return 1;
    }
    uint32_t code = 0;
    const size_t length = utf8Sequence(text, pos, code);
    faulty = length == 0 || !allowedInXml(code);
    return length == 0 ? 1 : length;
}

// Position of the first sequence XML cannot carry, text.size() when none.
size_t firstFault(std::string_view text) {
    for (size_t pos = plainRun(text, 0); pos < text.size();) {
        bool faulty = false;
        const size_t length = sequenceAt(text, pos, faulty);
        if (faulty) return pos;
        pos = plainRun(text, pos + length);
    }
    return text.size();
}

// text well-formed, where first is the first sequence XML cannot carry.
std::string repaired(std::string_view text, size_t first) {
    std::string out;
    out.reserve(text.size() + 16);
    out.append(text.data(), first);
    for (size_t pos = first; pos < text.size();) {
        bool faulty = false;
        const size_t length = sequenceAt(text, pos, faulty);
        if (faulty) {
            out += kReplacement;
        } else {
            out.append(text.data() + pos, length);
        }
        const size_t next = plainRun(text, pos + length);
        out.append(text.data() + pos + length, next - pos - length);
        pos = next;
    }
    return out;
}

// The same as wellFormedText, taking over the text when it is well-formed already (as it nearly
// always is).
std::string wellFormed(std::string&& text) {
    const size_t first = firstFault(text);
    return first == text.size() ? std::move(text) : repaired(text, first);
}

}  // namespace

std::string wellFormedText(std::string_view text) {
    const size_t first = firstFault(text);
    return first == text.size() ? std::string(text) : repaired(text, first);
}

namespace {

std::unique_ptr<Document> orThrow(std::unique_ptr<Document> doc, const LoadResult& r) {
    if (!r) throw com::Error(kParseError, "xml", r.message);
    return doc;
}

}  // namespace

namespace {

// The encoding an ASCII-compatible document names in its declaration; "" when it names none (or
// does not start in ASCII: a byte order mark or UTF-16 tell the parser themselves).
std::string_view declaredEncoding(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (!text.starts_with("<?xml") || text.size() < 6 || !std::strchr(" \t\r\n", text[5])) return {};
    const std::string_view declaration = text.substr(0, text.find("?>"));
    size_t at = declaration.find("encoding");
    if (at == std::string_view::npos) return {};
    at += 8;
    const auto skipBlanks = [&] {
        while (at < declaration.size() && std::strchr(" \t\r\n", declaration[at])) ++at;
    };
    skipBlanks();
    if (at >= declaration.size() || declaration[at] != '=') return {};
    ++at;
    skipBlanks();
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\'')) return {};
    const size_t end = declaration.find(declaration[at], at + 1);
    if (end == std::string_view::npos) return {};
    return declaration.substr(at + 1, end - at - 1);
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool oneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::any_of(names.begin(), names.end(), [name](std::string_view n) { return sameName(name, n); });
}

// Parses text as the encoding it declares: UTF-8 (or its ASCII part), ISO-8859-1 and Windows-1252
// are read; any other encoding is refused by name, never taken for UTF-8.
LoadResult load(Document& doc, std::string_view text, const std::string& where, bool bounded) {
    doc.reset();
    const std::string_view declared = declaredEncoding(text);
    pugi::xml_encoding encoding = pugi::encoding_auto;
    std::string decoded;
    if (declared.empty() || oneOf(declared, {"UTF-8", "UTF8", "US-ASCII", "ASCII"})) {
    } else if (oneOf(declared, {"ISO-8859-1", "ISO_8859-1", "latin1", "L1"})) {
        encoding = pugi::encoding_latin1;
    } else if (oneOf(declared, {"windows-1252", "cp1252"})) {
        decoded = com::windows1252ToUtf8(text);
        text = decoded;
        encoding = pugi::encoding_utf8;
    } else {
        LoadResult out;
        out.message = "XML document refused" + where + ": it declares the encoding \"" + std::string(declared) +
                      "\", which is not read";
        return out;
    }
    return check(doc, doc.load_buffer(text.data(), text.size(), kParseOptions, encoding), where, bounded);
}

}  // namespace

LoadResult loadText(Document& doc, std::string_view text) { return load(doc, text, "", true); }

LoadResult loadTextReadAtFixedDepth(Document& doc, std::string_view text) { return load(doc, text, "", false); }

LoadResult loadFile(Document& doc, const std::string& path) {
    doc.reset();
    const std::string where = " in \"" + path + "\"";
    std::ifstream in(path, std::ios::binary);
    std::string text;
    if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        LoadResult out;
        out.message = "XML document" + where + " cannot be read";
        return out;
    }
    return load(doc, text, where, true);
}

std::unique_ptr<Document> parseText(std::string_view text) {
    auto doc = std::make_unique<Document>();
    LoadResult r = loadText(*doc, text);
    return orThrow(std::move(doc), r);
}

std::unique_ptr<Document> parseFile(const std::string& path) {
    auto doc = std::make_unique<Document>();
    LoadResult r = loadFile(*doc, path);
    return orThrow(std::move(doc), r);
}

std::string toString(const Node& node, WriteOptions options) {
    StringWriter w;
    if (options.declaration) {
        w.out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
        if (options.indent) w.out += '\n';
    }
    unsigned flags = pugi::format_no_declaration | (options.indent ? pugi::format_indent : pugi::format_raw);
    node.print(w, "  ", flags, pugi::encoding_utf8);
    // Values keep whatever bytes they hold; the text that leaves is always well-formed.
    return wellFormed(std::move(w.out));
}

}  // namespace xml
