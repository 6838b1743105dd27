#include "platform/xml/Document.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/com/CodePage.h"
#include "platform/xml/Namespaces.h"

namespace xml {
namespace {

// Entities are never expanded beyond the predefined five; a DOCTYPE is parsed only so that it
// can be refused. A declaration is parsed so that one inside an element is an error of the parse
// and one after the root is found at the document's level.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_doctype | pugi::parse_declaration;
// A document from outside is checked by the walk over its tree, which reads its references (the
// parser would cut a value at "&#0;" and keep an unknown "&foo;" as text) and sees its comments and
// the text at the document's level, which the parser would drop unseen.
constexpr unsigned kCheckedParseOptions =
    (kParseOptions & ~pugi::parse_escapes) | pugi::parse_comments | pugi::parse_fragment;

constexpr const char* kDeclarationNotFirst = "a declaration may stand only at the very start of the document";

LoadResult refused(const std::string& where, std::ptrdiff_t offset, const std::string& why) {
    LoadResult out;
    out.offset = offset;
    out.message =
        "XML document refused" + where + (offset >= 0 ? " at offset " + std::to_string(offset) : "") + ": " + why;
    return out;
}

LoadResult refuseDoctype(Document& doc, std::ptrdiff_t offset, const std::string& where) {
    doc.reset();
    return refused(where, offset, "document type declarations (DTD) are not allowed");
}

bool allowedInXml(uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

std::string codePoint(uint32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;

// What a byte of a value is to the check of its characters. Nearly every byte is plain.
enum class Byte : uint8_t { Plain, End, Reference, Control, LeadOfEF };

constexpr std::array<Byte, 256> kBytes = [] {
    std::array<Byte, 256> bytes{};
    bytes[0] = Byte::End;
    for (int c = 1; c < 0x20; ++c)
        if (c != '\t' && c != '\n' && c != '\r') bytes[c] = Byte::Control;
    bytes['&'] = Byte::Reference;
    bytes[0xEF] = Byte::LeadOfEF;  // U+FFFE, U+FFFF
    return bytes;
}();

// A reference as written at its '&': the character it gives and its length, or why it is none.
struct Reference {
    uint32_t character = 0;
    size_t length = 0;
    std::string fault;
};

Reference referenceAt(const char* text) {
    constexpr std::string_view kNoReference = "an \"&\" starts no reference (an ampersand is written \"&amp;\")";
    // A reference ends at its ';', which follows within a few characters.
    constexpr size_t kLongest = 40;
    size_t end = 1;
    while (end < kLongest && text[end] != '\0' && text[end] != ';') ++end;
    Reference out;
    if (text[end] != ';') {
        out.fault = kNoReference;
        return out;
    }
    out.length = end + 1;
    const std::string_view body(text + 1, end - 1);
    const auto named = [&](const char* what) {
        return std::string(what) + " \"" + std::string(text, out.length) + "\"";
    };
    if (body.starts_with('#')) {
        const bool hex = body.starts_with("#x");
        const std::string_view digits = body.substr(hex ? 2 : 1);
        const uint32_t base = hex ? 16 : 10;
        uint32_t c = 0;
        bool number = !digits.empty();
        for (const char d : digits) {
            const int v = d >= '0' && d <= '9'          ? d - '0'
                          : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                          : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                        : -1;
            if (v < 0) {
                number = false;
                break;
            }
            c = std::min<uint32_t>(c * base + static_cast<uint32_t>(v), 0x110000);  // past every character
        }
        if (!number)
            out.fault = named("the character reference") + " is not well-formed";
        else if (!allowedInXml(c))
            out.fault = named("the character reference") + " is no XML character";
        else
            out.character = c;
        return out;
    }
    static constexpr std::pair<std::string_view, char> kPredefined[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [name, c] : kPredefined)
        if (body == name) {
            out.character = static_cast<unsigned char>(c);
            return out;
        }
    if (body.empty() || body.find_first_of(" \t\r\n&<\"'") != std::string_view::npos)
        out.fault = kNoReference;
    else
        out.fault = named("the reference") + " names an entity never declared (only amp, lt, gt, quot and apos are)";
    return out;
}

bool plainBytes(const char* bytes, size_t size) {
    for (size_t k = 0; k < size; ++k)
        if (kBytes[static_cast<unsigned char>(bytes[k])] != Byte::Plain) return false;
    return true;
}

// Whether value holds plain bytes alone, as nearly every value does: nothing to read or refuse.
// Passed over eight bytes at a time; a block with a control byte, an '&' or a byte past ASCII is
// looked at byte by byte.
bool plain(const char* value) {
    const size_t size = std::strlen(value);
    size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        uint64_t word;
        std::memcpy(&word, value + at, sizeof word);
        const uint64_t amp = word ^ (kOnes * '&');
        const uint64_t below20 = (word - kOnes * 0x20) & ~word, ampersand = (amp - kOnes) & ~amp;
        if (((below20 | ampersand | word) & kHighs) != 0 && !plainBytes(value + at, 8)) return false;
    }
    return plainBytes(value + at, size - at);
}

// Why the value of holder (an attribute or a node) holds what XML does not allow; "" when nothing
// does. With references, they are read on the way and the value set to the characters they give,
// built in scratch.
template <class Holder>
std::string characterFault(Holder holder, bool references, std::string& scratch) {
    const char* const value = holder.value();
    const char* p = value;
    bool read = false;  // a reference was read: scratch holds the value up to p
    for (;;) {
        const char* const run = p;
        while (kBytes[static_cast<unsigned char>(*p)] == Byte::Plain) ++p;
        if (read) scratch.append(run, p);
        switch (kBytes[static_cast<unsigned char>(*p)]) {
            case Byte::End:
                if (read) holder.set_value(scratch.data(), scratch.size());
                return {};
            case Byte::Control:
                return "it holds the character " + codePoint(static_cast<unsigned char>(*p)) +
                       ", which XML does not allow";
            case Byte::LeadOfEF:
                if (p[1] == '\xBF' && (p[2] == '\xBE' || p[2] == '\xBF'))
                    return "it holds the character " + codePoint(p[2] == '\xBE' ? 0xFFFE : 0xFFFF) +
                           ", which XML does not allow";
                break;
            case Byte::Reference:
                if (references) {
                    const Reference r = referenceAt(p);
                    if (!r.fault.empty()) return r.fault;
                    if (!read) scratch.assign(value, p);
                    read = true;
                    com::appendUtf8(scratch, r.character);
                    p += r.length;
                    continue;
                }
                break;
            case Byte::Plain:
                break;
        }
        if (read) scratch += *p;
        ++p;
    }
}

// Why a comment is not well-formed: "--" may only close it. "" when it is. plainText: the
// document holds no character to look at closer (Scanned).
std::string commentFault(const Node& comment, bool plainText, std::string& scratch) {
    const std::string_view text = comment.value();
    if (text.find("--") != std::string_view::npos || text.ends_with('-'))
        return "a comment holds \"--\" before its end";
    if (plainText) return {};
    const std::string why = characterFault(comment, false, scratch);
    return why.empty() ? why : "a comment is not well-formed: " + why;
}

// An attribute's name and the local part of it.
struct LocalName {
    const char* name;
    const char* local;
};

LocalName localNameOf(const char* name) {
    const char* colon = std::strchr(name, ':');
    return {name, colon ? colon + 1 : name};
}

// The same text: prefixes are a few letters, compared without a call.
bool sameText(std::string_view x, std::string_view y) {
    if (x.size() != y.size()) return false;
    for (size_t k = 0; k < x.size(); ++k)
        if (x[k] != y[k]) return false;
    return true;
}

bool sameLocal(const LocalName& x, const LocalName& y) {
    return x.local[0] == y.local[0] && std::strcmp(x.local, y.local) == 0;
}

// Whether two attributes of element, of one local name, are one attribute: the same name, or two
// prefixes bound to one namespace.
bool oneAttribute(const Node& element, const LocalName& x, const LocalName& y) {
    if (std::strcmp(x.name, y.name) == 0) return true;
    const std::string_view px = prefixOf(x.name), py = prefixOf(y.name);
    if (px.empty() || py.empty()) return false;
    const auto ux = namespaceOf(element, px), uy = namespaceOf(element, py);
    return ux && uy && *ux == *uy;
}

using Repeated = std::optional<std::pair<const char*, const char*>>;

// The names of two of element's attributes (names, in the order they are written) that are one, in
// that order. A few are compared each with those before it; many are sorted by local name first, so
// that only those of one local name are compared.
Repeated repeatedAttribute(const Node& element, std::vector<LocalName>& names) {
    constexpr size_t kFew = 16;
    if (names.size() <= kFew) {
        for (size_t j = 1; j < names.size(); ++j)
            for (size_t k = 0; k < j; ++k)
                if (sameLocal(names[k], names[j]) && oneAttribute(element, names[k], names[j]))
                    return std::pair(names[k].name, names[j].name);
        return std::nullopt;
    }
    // Stable: the attributes of one local name stay in the order they are written.
    std::stable_sort(names.begin(), names.end(),
                     [](const LocalName& x, const LocalName& y) { return std::strcmp(x.local, y.local) < 0; });
    for (size_t i = 0; i + 1 < names.size(); ++i)
        for (size_t j = i + 1; j < names.size() && sameLocal(names[i], names[j]); ++j)
            if (oneAttribute(element, names[i], names[j])) return std::pair(names[i].name, names[j].name);
    return std::nullopt;
}

// The prefixes declared on the way down to the element walked, the nearest last.
class Scope {
  public:
    // Forgets what the elements at depth and below declared: the walk has left them.
    void enter(size_t depth) {
        while (!declared_.empty() && declared_.back().depth >= depth) {
            declared_.pop_back();
            known_ = {};
        }
    }
    // An empty URI binds the prefix to nothing.
    void declare(std::string_view prefix, bool binds, size_t depth) {
        declared_.push_back({prefix, binds, depth});
        known_ = {};
    }
    bool binds(std::string_view prefix) {
        for (auto d = declared_.rbegin(); d != declared_.rend(); ++d)
            if (sameText(d->prefix, prefix)) {
                if (d->binds) known_ = d->prefix;
                return d->binds;
            }
        return sameText(prefix, "xml") || sameText(prefix, "xmlns");
    }
    // Whether name begins with the prefix last found bound, and its colon: most names of a
    // document share one prefix, which is looked up once while the declarations stay.
    bool boundPrefixOf(const char* name) const {
        if (known_.empty()) return false;
        for (size_t k = 0; k < known_.size(); ++k)
            if (name[k] != known_[k]) return false;
        return name[known_.size()] == ':';
    }

  private:
    struct Declared {
        std::string_view prefix;
        bool binds;
        size_t depth;
    };
    std::vector<Declared> declared_;
    std::string_view known_;
};

// One walk over the tree at and below a root, in document order and without recursion; the way
// back up is kept, not asked of the parser. It reads the references of every value as it goes and
// drops the comments once checked, so that readers see the tree they always saw.
class TreeWalk {
  public:
    // plainText: the document holds no character to look at closer (Scanned).
    explicit TreeWalk(bool plainText) : plainText_(plainText) {}

    // The first fault, in document order: an element nested past limit levels (the root at level
    // 1), one that carries an attribute twice, a prefix no declaration binds, a character or a
    // reference XML does not allow, a comment holding "--"; "" when none.
    std::string fault(const Node& root, int limit, std::ptrdiff_t& offset) {
        path_.clear();
        Node n = root;
        for (;;) {
            if (std::string why = elementFault(n, path_.size() + 1); !why.empty()) {
                offset = n.offset_debug();
                return why;
            }
            std::string why;
            if (Node c = n.first_child(); toElement(c, why, offset)) {
                if (path_.size() + 1 == static_cast<size_t>(limit)) {
                    offset = c.offset_debug();
                    return "elements nested deeper than " + std::to_string(limit) + " levels";
                }
                path_.push_back(n);
                n = c;
                continue;
            }
            // Back up to the next element to walk; the root is the one at level 1.
            for (;;) {
                if (!why.empty()) return why;
                if (path_.empty()) return {};
                if (Node s = n.next_sibling(); toElement(s, why, offset)) {
                    n = s;
                    break;
                }
                if (!why.empty()) return why;
                n = path_.back();
                path_.pop_back();
            }
        }
    }

    std::string& scratch() { return scratch_; }
    bool plainText() const { return plainText_; }

  private:
    std::string elementFault(const Node& element, size_t depth) {
        scope_.enter(depth);
        names_.clear();
        bool prefixed = false;  // an attribute's name has a prefix
        // Names and values are asked once each, and the walk ends at the empty name the parser gives
        // past the last attribute: every accessor of the parser is a call.
        pugi::xml_attribute a = element.first_attribute();
        for (const char* name = a.name(); *name; name = (a = a.next_attribute()).name()) {
            const LocalName& named = names_.emplace_back(localNameOf(name));
            prefixed = prefixed || named.local != name;
            if (name[0] == 'x' && std::strncmp(name, "xmlns:", 6) == 0)
                scope_.declare(name + 6, *a.value() != '\0', depth);
            if (plainText_ || plain(a.value())) continue;
            if (std::string why = characterFault(a, true, scratch_); !why.empty())
                return "the attribute \"" + std::string(name) + "\" of the element \"" + element.name() +
                       "\" is not well-formed: " + why;
        }
        const char* const name = element.name();
        if (const char* colon = scope_.boundPrefixOf(name) ? nullptr : std::strchr(name, ':');
            colon && !scope_.binds({name, static_cast<size_t>(colon - name)}))
            return "no declaration binds the prefix \"" + std::string(name, colon) + "\" of the element \"" + name +
                   "\"";
        for (const LocalName& attribute : names_) {
            if (!prefixed) break;
            if (attribute.local == attribute.name) continue;
            const std::string_view prefix(attribute.name, static_cast<size_t>(attribute.local - attribute.name - 1));
            if (prefix != "xmlns" && !scope_.binds(prefix))
                return "no declaration binds the prefix \"" + std::string(prefix) + "\" of the attribute \"" +
                       attribute.name + "\" on the element \"" + name + "\"";
        }
        if (const auto repeated = names_.size() < 2 ? std::nullopt : repeatedAttribute(element, names_)) {
            const std::string first = repeated->first, second = repeated->second;
            const std::string said = "the element \"" + std::string(name) + "\" carries the attribute \"";
            if (first == second) return said + first + "\" twice";
            return said + std::string(localName(first)) + "\" of one namespace twice, as \"" + first + "\" and \"" +
                   second + "\"";
        }
        return {};
    }

    // Moves n on to the first element among it and its next siblings, checking the text and the
    // comments it passes; false when there is none, or at a fault (why says it). Nearly always n is
    // an element or none, settled here without a further call.
    bool toElement(Node& n, std::string& why, std::ptrdiff_t& offset) {
        const pugi::xml_node_type type = n.type();
        return type == pugi::node_element || (type != pugi::node_null && pastOthers(n, type, why, offset));
    }

    // The same for n of type, neither an element nor none.
    bool pastOthers(Node& n, pugi::xml_node_type type, std::string& why, std::ptrdiff_t& offset) {
        for (;; type = n.type()) {
            switch (type) {
                case pugi::node_element:
                    return true;
                case pugi::node_null:
                    return false;
                case pugi::node_pcdata:
                case pugi::node_cdata:
                    if (plainText_ || plain(n.value())) break;
                    if (std::string fault = characterFault(n, n.type() == pugi::node_pcdata, scratch_); !fault.empty())
                        why = "the text of the element \"" + std::string(n.parent().name()) +
                              "\" is not well-formed: " + fault;
                    break;
                case pugi::node_comment: {
                    why = commentFault(n, plainText_, scratch_);
                    if (!why.empty()) break;
                    const Node next = n.next_sibling();
                    n.parent().remove_child(n);
                    n = next;
                    continue;
                }
                default:
                    break;
            }
            if (!why.empty()) {
                offset = n.offset_debug();
                return false;
            }
            n = n.next_sibling();
        }
    }

    std::vector<LocalName> names_;
    std::vector<Node> path_;  // the elements on the way down to the one walked, the root first
    Scope scope_;
    std::string scratch_;
    bool plainText_;
};

// Why a declaration is not well-formed: its version first, then its encoding and whether it stands
// alone, each at most once. "" when it is.
std::string declarationFault(const Node& declaration) {
    static constexpr std::string_view kOrder[] = {"version", "encoding", "standalone"};
    constexpr size_t kPlaces = std::size(kOrder);
    size_t next = 0;
    for (pugi::xml_attribute a = declaration.first_attribute(); a; a = a.next_attribute()) {
        const std::string_view name = a.name(), value = a.value();
        size_t k = next;
        while (k < kPlaces && kOrder[k] != name) ++k;
        if (next == 0 && k != 0) break;
        if (k == kPlaces)
            return "its declaration is not well-formed: it gives \"" + std::string(name) +
                   "\" where only version, encoding and standalone stand, once each and in that order";
        if (k == 0 && !(value.starts_with("1.") && value.size() > 2 &&
                        value.find_first_not_of("0123456789", 2) == std::string_view::npos))
            return "its declaration gives the version \"" + std::string(value) + "\", not 1.0";
        if (k == 2 && value != "yes" && value != "no")
            return "its declaration gives standalone=\"" + std::string(value) +
                   "\", which is neither \"yes\" nor \"no\"";
        next = k + 1;
    }
    if (next == 0) return "its declaration does not begin with its version";
    return {};
}

LoadResult check(Document& doc, const pugi::xml_parse_result& r, const std::string& where, bool whole, bool plainText) {
    LoadResult out;
    // A declaration the parser cannot place is refused as one, not reported as a mere syntax error.
    if (r.status == pugi::status_bad_doctype) return refuseDoctype(doc, r.offset, where);
    if (!r) {
        doc.reset();
        out.message = "XML parse error" + where + " at offset " + std::to_string(r.offset) + ": " + r.description();
        out.offset = r.offset;
        return out;
    }
    const auto refuse = [&](std::ptrdiff_t at, const std::string& why) {
        doc.reset();
        return refused(where, at, why);
    };
    // The document's own level: one root element, and a declaration only as its very first thing
    // (the text before the root is checked before the parse, so one found here came later); after
    // the root only comments, processing instructions and blanks.
    TreeWalk walk(plainText);
    Node root, declaration;
    for (Node n = doc.first_child(), first = n; n;) {
        const Node next = n.next_sibling();
        switch (n.type()) {
            case pugi::node_doctype:
                return refuseDoctype(doc, n.offset_debug(), where);
            case pugi::node_declaration:
                if (n != first) return refuse(n.offset_debug(), kDeclarationNotFirst);
                if (const std::string why = declarationFault(n); !why.empty())
                    return refuse(std::max<std::ptrdiff_t>(n.offset_debug() - 2, 0), why);
                declaration = n;
                break;
            case pugi::node_element:
                if (root)
                    return refuse(n.offset_debug(), "it holds a second root element \"" + std::string(n.name()) + "\"");
                root = n;
                break;
            case pugi::node_pcdata:
            case pugi::node_cdata:
                return refuse(n.offset_debug(),
                              root ? "it holds text after its root element" : "it holds text before its root element");
            case pugi::node_comment:
                if (const std::string why = commentFault(n, walk.plainText(), walk.scratch()); !why.empty())
                    return refuse(n.offset_debug(), why);
                doc.remove_child(n);
                break;
            default:
                break;
        }
        n = next;
    }
    if (!root) {
        doc.reset();
        out.message = "XML parse error" + where + ": no root element";
        return out;
    }
    // The declaration has been read where it stands; readers and writers see the root alone.
    if (declaration) doc.remove_child(declaration);
    // Readers walk what they load; a bound here keeps every walk of an outside document shallow,
    // on a small stack as on a large one. The parser keeps both of an attribute written twice,
    // where a reader would take the first: the same walk refuses it.
    if (const std::string fault = whole ? walk.fault(root, kMaxDepth, out.offset) : ""; !fault.empty())
        return refuse(out.offset, fault);
    out.ok = true;
    return out;
}

struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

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

// What the pass over a document's bytes before the parse finds.
struct Scanned {
    size_t nonUtf8 = std::string_view::npos;  // the first byte that starts no well-formed UTF-8 sequence
    // No '&', no control character but tab, line feed and carriage return, no U+FFFE or U+FFFF: no
    // value needs its characters read, as in nearly every document.
    bool plain = true;
};

// The high bit of each of eight ASCII bytes that is c; exact, as no byte carries into the next.
constexpr uint64_t bytesOf(uint64_t word, char c) { return ~((word ^ (kOnes * c)) + kOnes * 0x7F) & kHighs; }

// The same of each that is not plain: '&' or a control character other than a blank.
constexpr uint64_t notPlain(uint64_t word) {
    const uint64_t below20 = ~(word + kOnes * 0x60) & kHighs;
    if (below20 != 0)
        return (below20 & ~(bytesOf(word, '\t') | bytesOf(word, '\n') | bytesOf(word, '\r'))) | bytesOf(word, '&');
    return bytesOf(word, '&');
}

// Whether 32 bytes are printable ASCII without '&', as nearly all of a document is: sixteen at a
// time in the vectors the compiler gives (SSE2 on x86-64). A byte past ASCII is negative here.
bool printableChunk(const char* bytes) {
    using Bytes16 = signed char __attribute__((vector_size(16)));
    Bytes16 v0, v1;
    std::memcpy(&v0, bytes, sizeof v0);
    std::memcpy(&v1, bytes + 16, sizeof v1);
    const Bytes16 other = (v0 < 0x20) | (v0 == '&') | (v1 < 0x20) | (v1 == '&');
    uint64_t low, high;
    std::memcpy(&low, &other, sizeof low);
    std::memcpy(&high, reinterpret_cast<const char*>(&other) + sizeof low, sizeof high);
    return (low | high) == 0;
}

// Printable chunks are passed over; the others are looked at eight bytes at a time.
Scanned scanned(std::string_view text) {
    const char* const data = text.data();
    const size_t size = text.size();
    Scanned out;
    for (size_t pos = 0; pos < size;) {
        while (pos + 32 <= size && printableChunk(data + pos)) pos += 32;
        for (const size_t end = std::min(size, pos + 32); pos < end;) {
            if (pos + 8 <= size) {
                uint64_t word;
                std::memcpy(&word, data + pos, sizeof word);
                const uint64_t high = word & kHighs;
                if (high == 0) {
                    out.plain = out.plain && notPlain(word) == 0;
                    pos += 8;
                    continue;
                }
                // On to the first byte past ASCII among the eight.
                const auto ascii = static_cast<size_t>(
                    (std::endian::native == std::endian::little ? std::countr_zero(high) : std::countl_zero(high)) / 8);
                out.plain = out.plain && plainBytes(data + pos, ascii);
                pos += ascii;
            } else if (static_cast<unsigned char>(data[pos]) < 0x80) {
                out.plain = out.plain && plainBytes(data + pos, 1);
                ++pos;
                continue;
            }
            uint32_t code;
            const size_t length = utf8Sequence(text, pos, code);
            if (length == 0) {
                out.nonUtf8 = pos;
                return out;
            }
            out.plain = out.plain && code != 0xFFFE && code != 0xFFFF;
            pos += length;
        }
    }
    return out;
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

// How a document's first bytes are written: in the encoding its byte order mark names, or, without
// a mark, in the code units its first '<' is written in; 8-bit text is UTF-8 unless it declares
// another encoding.
struct Written {
    pugi::xml_encoding encoding = pugi::encoding_utf8;
    std::string_view name;  // "" for 8-bit text without a mark
    size_t mark = 0;        // bytes of the byte order mark
    size_t unit = 1;        // bytes of a code unit
    size_t low = 0;         // where in a unit an ASCII character's byte stands
};

Written writtenIn(std::string_view text) {
    using namespace std::string_view_literals;
    using pugi::encoding_utf16_be, pugi::encoding_utf16_le, pugi::encoding_utf32_be, pugi::encoding_utf32_le;
    // Longer forms first: a UTF-32LE mark starts as a UTF-16LE one.
    static constexpr std::pair<std::string_view, Written> kForms[] = {
        {"\xEF\xBB\xBF"sv, {pugi::encoding_utf8, "UTF-8", 3, 1, 0}},
        {"\0\0\xFE\xFF"sv, {encoding_utf32_be, "UTF-32BE", 4, 4, 3}},
        {"\xFF\xFE\0\0"sv, {encoding_utf32_le, "UTF-32LE", 4, 4, 0}},
        {"\xFE\xFF"sv, {encoding_utf16_be, "UTF-16BE", 2, 2, 1}},
        {"\xFF\xFE"sv, {encoding_utf16_le, "UTF-16LE", 2, 2, 0}},
        {"\0\0\0<"sv, {encoding_utf32_be, "UTF-32BE", 0, 4, 3}},
        {"<\0\0\0"sv, {encoding_utf32_le, "UTF-32LE", 0, 4, 0}},
        {"\0<"sv, {encoding_utf16_be, "UTF-16BE", 0, 2, 1}},
        {"<\0"sv, {encoding_utf16_le, "UTF-16LE", 0, 2, 0}},
    };
    for (const auto& [start, written] : kForms)
        if (text.starts_with(start)) return written;
    return {};
}

// The document's first characters after its mark, as far as they are ASCII and up to the end of
// a declaration: all a declaration needs to be read in any of the forms above.
std::string_view asciiStart(std::string_view text, const Written& written, std::string& buffer) {
    text.remove_prefix(written.mark);
    if (written.unit == 1) return text;
    for (size_t at = 0; at + written.unit <= text.size(); at += written.unit) {
        const auto c = static_cast<unsigned char>(text[at + written.low]);
        if (c == 0 || c >= 0x80) break;
        for (size_t k = 0; k < written.unit; ++k)
            if (k != written.low && text[at + k] != '\0') return buffer;
        buffer += static_cast<char>(c);
        if (c == '>') break;
    }
    return buffer;
}

// The encoding a declaration at the start of text names; "" when there is none or it names none.
std::string_view declaredEncoding(std::string_view text) {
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

// Whether name names the encoding a byte order mark or the code units show.
bool names(std::string_view name, pugi::xml_encoding encoding) {
    switch (encoding) {
        case pugi::encoding_utf8:
            return oneOf(name, {"UTF-8", "UTF8"});
        case pugi::encoding_utf16_le:
            return oneOf(name, {"UTF-16", "UTF-16LE"});
        case pugi::encoding_utf16_be:
            return oneOf(name, {"UTF-16", "UTF-16BE"});
        case pugi::encoding_utf32_le:
            return oneOf(name, {"UTF-32", "UTF-32LE"});
        case pugi::encoding_utf32_be:
            return oneOf(name, {"UTF-32", "UTF-32BE"});
        default:
            return false;
    }
}

// The document's characters after its byte order mark, one code unit at a time, as the form it is
// written in gives them: enough to read what stands before the root in any of those forms.
class Units {
  public:
    Units(std::string_view text, const Written& written) : text_(text), written_(written) {}

    size_t size() const { return (text_.size() - written_.mark) / written_.unit; }
    uint32_t operator[](size_t i) const {
        const size_t at = written_.mark + i * written_.unit;
        uint32_t value = 0;
        for (size_t k = 0; k < written_.unit; ++k) {
            // low is where the least significant byte stands: first, or last.
            const size_t shift = written_.low == 0 ? k : written_.unit - 1 - k;
            value |= uint32_t{static_cast<unsigned char>(text_[at + k])} << (8 * shift);
        }
        return value;
    }
    std::ptrdiff_t offset(size_t i) const { return static_cast<std::ptrdiff_t>(written_.mark + i * written_.unit); }
    // Whether the characters from i on are those of ascii.
    bool at(size_t i, std::string_view ascii) const {
        if (i + ascii.size() > size()) return false;
        for (size_t k = 0; k < ascii.size(); ++k)
            if ((*this)[i + k] != static_cast<unsigned char>(ascii[k])) return false;
        return true;
    }
    // Where ascii stands first at or after i; size() when nowhere.
    size_t find(std::string_view ascii, size_t i) const {
        while (i < size() && !at(i, ascii)) ++i;
        return i;
    }
    bool markAt(size_t i) const { return written_.unit == 1 ? at(i, "\xEF\xBB\xBF") : (*this)[i] == 0xFEFF; }

  private:
    std::string_view text_;
    const Written& written_;
};

bool blank(uint32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Why what stands before the root element is not well-formed: a declaration only at the very start
// (after one byte order mark), then nothing but comments, processing instructions and blanks. ""
// when it is well-formed, or when the fault is one the parse itself reports (an open comment).
std::string prologFault(const Units& u, std::ptrdiff_t& offset) {
    const auto fault = [&](size_t at, std::string why) {
        offset = u.offset(at);
        return why;
    };
    size_t i = 0;
    if (u.at(0, "<?xml") && u.size() > 5 && blank(u[5])) {
        i = u.find("?>", 5);
        if (i == u.size()) return {};
        i += 2;
    }
    for (;;) {
        while (i < u.size() && blank(u[i])) ++i;
        if (i == u.size()) return {};
        if (u.at(i, "<!--")) {
            i = u.find("-->", i + 4);
            if (i == u.size()) return {};
            i += 3;
            continue;
        }
        if (u.at(i, "<?")) {
            // The target "xml", in any letter case, is the declaration's alone.
            const auto lower = [&](size_t k) { return u[k] | 0x20u; };
            if (i + 5 <= u.size() && lower(i + 2) == 'x' && lower(i + 3) == 'm' && lower(i + 4) == 'l' &&
                (i + 5 == u.size() || blank(u[i + 5]) || u.at(i + 5, "?>")))
                return fault(i, i == 0 ? "its declaration is not well-formed" : kDeclarationNotFirst);
            i = u.find("?>", i + 2);
            if (i == u.size()) return {};
            i += 2;
            continue;
        }
        if (u[i] == '<') return {};  // the root, or a document type declaration, which is refused
        return fault(i, u.markAt(i) ? "it carries a second byte order mark" : "it holds text before its root element");
    }
}

// Parses text in its encoding. A byte order mark decides it, and a declaration may only agree;
// without one the declaration does: UTF-8 (or its ASCII part), ISO-8859-1 and Windows-1252 are
// read, any other encoding is refused by name, never taken for UTF-8; with neither the text must
// be UTF-8. whole: the text and the tree are checked whole (nesting, attributes written twice,
// bytes that are not UTF-8).
LoadResult load(Document& doc, std::string_view text, const std::string& where, bool whole) {
    doc.reset();
    const Written written = writtenIn(text);
    std::ptrdiff_t at = -1;
    if (const std::string fault = prologFault(Units(text, written), at); !fault.empty())
        return refused(where, at, fault);
    std::string start;
    const std::string_view declared = declaredEncoding(asciiStart(text, written, start));
    const auto declares = [&] { return "it declares the encoding \"" + std::string(declared) + "\""; };
    const auto parse = [&](std::string_view bytes, pugi::xml_encoding encoding, bool plainText = false) {
        const unsigned options = whole ? kCheckedParseOptions : kParseOptions;
        return check(doc, doc.load_buffer(bytes.data(), bytes.size(), options, encoding), where, whole, plainText);
    };
    if (!written.name.empty()) {
        const std::string form = written.mark
                                     ? "its byte order mark is " + std::string(written.name)
                                     : "it is written in " + std::string(written.name) + " without a byte order mark";
        if (declared.empty() && !written.mark)
            return refused(where, -1, "it is not UTF-8 and declares no encoding (" + form + ")");
        if (!declared.empty() && !names(declared, written.encoding))
            return refused(where, -1, form + ", but " + declares());
        if (written.encoding != pugi::encoding_utf8) return parse(text, written.encoding);
    } else if (!declared.empty() && !oneOf(declared, {"UTF-8", "UTF8", "US-ASCII", "ASCII"})) {
        if (oneOf(declared, {"ISO-8859-1", "ISO_8859-1", "latin1", "L1"})) return parse(text, pugi::encoding_latin1);
        if (oneOf(declared, {"windows-1252", "cp1252"})) {
            if (const size_t bad = com::firstUnassigned1252(text); bad != std::string_view::npos) {
                char byte[8];
                std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(text[bad]));
                return refused(where, static_cast<std::ptrdiff_t>(bad),
                               declares() + ", which gives the byte " + byte + " no character: it is not convertible");
            }
            return parse(com::windows1252ToUtf8(text), pugi::encoding_utf8);
        }
        if (oneOf(declared, {"UTF-16", "UTF-16LE", "UTF-16BE", "UTF-32", "UTF-32LE", "UTF-32BE"}))
            return refused(where, -1, declares() + " but is written in 8-bit bytes");
        return refused(where, -1, declares() + ", which is not read");
    }
    // The parser takes any bytes for UTF-8, and a reader would take them on as text.
    const Scanned scan = whole ? scanned(text) : Scanned{};
    if (const size_t bad = scan.nonUtf8; bad != std::string_view::npos)
        return refused(where, static_cast<std::ptrdiff_t>(bad),
                       "it is not UTF-8" + (!declared.empty() ? ", though " + declares()
                                            : written.mark    ? ", though its byte order mark says so"
                                                              : std::string(" and declares no encoding")));
    return parse(text, pugi::encoding_utf8, scan.plain);
}

}  // namespace

LoadResult loadText(Document& doc, std::string_view text) { return load(doc, text, "", true); }

LoadResult loadTextReadAtFixedDepth(Document& doc, std::string_view text) { return load(doc, text, "", false); }

LoadResult loadFile(Document& doc, const std::string& path) {
    doc.reset();
    const std::string where = " in \"" + path + "\"";
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string text;
    if (in) {
        text.resize(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
        in.seekg(0);
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
    }
    if (!in) {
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
