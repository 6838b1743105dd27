#include "platform/xml/TreeCheck.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/com/CodePage.h"
#include "platform/xml/Namespaces.h"
#include "platform/xml/Prolog.h"

namespace xml {
namespace {

std::string notAllowed(uint32_t c) {
    return "it holds the character " + codePointText(c) + ", which XML does not allow";
}

constexpr const char* kLessInValue = "it holds \"<\", which a value holds only as \"&lt;\"";
constexpr const char* kCdataEndInText = "it holds \"]]>\", which only ends a CDATA section";

// What a value may hold where it stands.
enum class Place {
    Attribute,  // references, no '<'
    Text,       // references, no "]]>"
    Literal,    // CDATA, a comment, a processing instruction: the characters as they stand
};

// Why the value of holder (an attribute or a node) holds what XML does not allow where it stands;
// "" when nothing does. References are read on the way and the value set to the characters they
// give, built in scratch.
template <class Holder>
std::string characterFault(Holder holder, Place place, std::string& scratch) {
    const char* const value = holder.value();
    const char* p = value;
    bool read = false;  // a reference was read: scratch holds the value up to p
    for (;;) {
        const char* const run = p;
        while (byteClass(*p) == ByteClass::Plain) ++p;
        if (read) scratch.append(run, p);
        switch (byteClass(*p)) {
            case ByteClass::End:
                if (read) holder.set_value(scratch.data(), scratch.size());
                return {};
            case ByteClass::Control:
                return notAllowed(static_cast<unsigned char>(*p));
            case ByteClass::Multi:
                // U+FFFE and U+FFFF; the pass over the bytes found every other sequence sound.
                if (p[0] == '\xEF' && p[1] == '\xBF' && (p[2] == '\xBE' || p[2] == '\xBF'))
                    return notAllowed(p[2] == '\xBE' ? 0xFFFE : 0xFFFF);
                break;
            case ByteClass::Less:
                if (place == Place::Attribute) return kLessInValue;
                break;
            case ByteClass::Bracket:
                if (place == Place::Text && p[1] == ']' && p[2] == '>') return kCdataEndInText;
                break;
            case ByteClass::Reference:
                if (place != Place::Literal) {
                    const Reference r = referenceAt(p);
                    if (r.kind != Reference::Character) return r.fault;
                    if (!read) scratch.assign(value, p);
                    read = true;
                    com::appendUtf8(scratch, r.character);
                    p += r.length;
                    continue;
                }
                break;
            case ByteClass::Plain:
                break;
        }
        if (read) scratch += *p;
        ++p;
    }
}

// How much of a document's characters the walk reads.
struct Look {
    bool plain;       // no reference and no character XML does not allow anywhere
    bool asciiNames;  // no character past ASCII where a name may stand
};

// Whether a value needs its characters read where it stands: in a plain document only markup a
// value may not hold is looked for, and nearly never found.
bool needsReading(const char* value, Place place, const Look& look) {
    if (!look.plain) return true;
    if (place == Place::Attribute) return std::strchr(value, '<') != nullptr;
    if (place == Place::Text) return std::strstr(value, "]]>") != nullptr;
    return false;
}

// Why a value is not well-formed where it stands; "" when it is.
template <class Holder>
std::string valueFault(Holder holder, Place place, const Look& look, std::string& scratch) {
    return needsReading(holder.value(), place, look) ? characterFault(holder, place, scratch) : std::string();
}

// Why a comment is not well-formed: "--" may only close it. "" when it is.
std::string commentFault(const Node& comment, const Look& look, std::string& scratch) {
    const std::string_view text = comment.value();
    if (text.find("--") != std::string_view::npos || text.ends_with('-'))
        return "a comment holds \"--\" before its end";
    const std::string why = valueFault(comment, Place::Literal, look, scratch);
    return why.empty() ? why : "a comment is not well-formed: " + why;
}

// What a byte of a name is to a look at its characters.
enum class NameByte : uint8_t { Ascii, End, Colon, Past };

constexpr std::array<NameByte, 256> kNameBytes = [] {
    std::array<NameByte, 256> bytes{};
    bytes[0] = NameByte::End;
    bytes[':'] = NameByte::Colon;
    for (int c = 0x80; c < 0x100; ++c) bytes[c] = NameByte::Past;
    return bytes;
}();

// Whether name is a qualified name as nearly every one is. The parser has checked every character
// of a name that ASCII gives but the one after a colon, and taken every one past ASCII unchecked:
// a name of ASCII with one colon at most, between a prefix and a local part that begins as a name
// does, is one. Where the pass over the bytes saw no character past ASCII where a name may stand
// (look.asciiNames), the name's bytes need no look. colon is set to its first colon, nullptr when
// it has none. False: nameFault tells.
bool plainNameOfAnyBytes(const char* name, const char*& colon);
inline bool plainName(const char* name, const Look& look, const char*& colon) {
    if (!look.asciiNames) return plainNameOfAnyBytes(name, colon);
    colon = std::strchr(name, ':');
    return !colon ||
           (colon != name && nameStartChar(static_cast<unsigned char>(colon[1])) && !std::strchr(colon + 1, ':'));
}

bool plainNameOfAnyBytes(const char* name, const char*& colon) {
    colon = nullptr;
    for (const char* p = name;; ++p) {
        const NameByte k = kNameBytes[static_cast<unsigned char>(*p)];
        if (k == NameByte::Ascii) continue;
        if (k == NameByte::End) break;
        if (k == NameByte::Past || colon) return false;
        colon = p;
    }
    return !colon || (colon != name && nameStartChar(static_cast<unsigned char>(colon[1])));
}

// Why a name is no qualified name: a name of XML (NameStartChar, then NameChar) with one colon at
// most, between a prefix and a local part that each begin as a name does. "" when it is one.
std::string nameFault(const char* name) {
    const std::string_view text(name);
    const size_t colon = text.find(':');
    if (colon == 0) return "begins with a colon";
    if (colon == text.size() - 1) return "ends with a colon";
    if (colon != std::string_view::npos && text.find(':', colon + 1) != std::string_view::npos)
        return "holds two colons";
    for (size_t pos = 0; pos < text.size();) {
        uint32_t c = static_cast<unsigned char>(text[pos]);
        const size_t length = c < 0x80 ? 1 : utf8Sequence(text, pos, c);
        // Only a text the pass over the bytes never saw (our own, read at a fixed depth) can hold one.
        if (length == 0) return "holds bytes that are no UTF-8";
        const bool local = colon != std::string_view::npos && pos == colon + 1, starts = pos == 0 || local;
        if (!(starts ? nameStartChar(c) : nameChar(c)))
            return std::string(pos == 0 ? "begins with"
                               : local  ? "begins its local part with"
                                        : "holds") +
                   " the character " + codePointText(c) + ", which XML does not allow " +
                   (starts ? "at the start of a name" : "in a name");
        pos += length;
    }
    return {};
}

// Why a processing instruction is not well-formed: its target names no namespace and is not
// "xml" in any letter case; its characters are XML's. "" when it is.
std::string instructionFault(const Node& instruction, const Look& look, std::string& scratch) {
    const char* target = instruction.name();
    const std::string named = "the processing instruction \"" + std::string(target) + "\"";
    if (std::strchr(target, ':')) return named + " has a colon in its target";
    if (const char* colon = nullptr; !plainName(target, look, colon))
        if (std::string why = nameFault(target); !why.empty()) return named + " has a target that " + why;
    if (std::strlen(target) == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' && (target[2] | 0x20) == 'l')
        return named + " takes the target that XML reserves for its declaration";
    const std::string why = valueFault(instruction, Place::Literal, look, scratch);
    return why.empty() ? why : named + " is not well-formed: " + why;
}

// Why a namespace declaration (an attribute named xmlns or xmlns:<prefix>) misuses what XML
// reserves or declares a prefix empty; "" when it does not.
std::string bindingFault(const char* name, std::string_view uri, const char* element) {
    const auto said = [&](const std::string& what) {
        return "the declaration \"" + std::string(name) + "\" on the element \"" + element + "\" " + what;
    };
    const auto reserved = [&](std::string_view prefix) {
        return said("binds " + std::string(prefix) + " to \"" + std::string(uri) + "\", which XML reserves for " +
                    (uri == kXmlNamespace ? "the prefix xml" : "the prefix xmlns"));
    };
    if (name[5] == '\0') return uri == kXmlNamespace || uri == kXmlnsNamespace ? reserved("the default namespace") : "";
    const std::string_view prefix = name + 6;
    if (prefix == "xmlns") return said("declares the prefix xmlns, which XML reserves");
    if (prefix == "xml")
        return uri == kXmlNamespace ? ""
                                    : said("binds the prefix xml to \"" + std::string(uri) + "\": xml is bound to " +
                                           std::string(kXmlNamespace) + " alone");
    if (uri.empty()) return said("declares the prefix \"" + std::string(prefix) + "\" empty");
    if (uri == kXmlNamespace || uri == kXmlnsNamespace) return reserved("the prefix \"" + std::string(prefix) + "\"");
    return {};
}

// An attribute's name, the local part of it and, once resolved, the namespace it is in ("" for
// none).
struct LocalName {
    const char* name;
    const char* local;
    std::string_view uri;
};

bool sameLocal(const LocalName& x, const LocalName& y) {
    return x.local[0] == y.local[0] && std::strcmp(x.local, y.local) == 0;
}

// The prefixes in scope at the element walked: the declarations on the way down, resolved by the
// readers' own rule (boundUri). A few are looked through; past that each prefix is found by its
// hash. Most names of a document share one prefix: the one last resolved is kept while no element
// that declares one is entered or left.
class InScope {
  public:
    // Forgets what the elements at depth and below declared: the walk has left them.
    void enter(size_t depth) {
        while (!declared_.empty() && declared_.back().depth >= depth) {
            const Declared& d = declared_.back();
            if (indexed_) {
                if (d.hidden == kNone)
                    innermost_.erase(d.prefix);
                else
                    innermost_[d.prefix] = d.hidden;
            }
            declared_.pop_back();
            known_ = {};
        }
    }
    // A declaration of prefix ("" for the default namespace) on the element at depth, uri with its
    // references read. Of two of one prefix on one element the first holds, as for the readers.
    void declare(std::string_view prefix, std::string_view uri, size_t depth) {
        if (!indexed_ && declared_.size() == kFew) {
            for (uint32_t k = 0; k < declared_.size(); ++k) innermost_[declared_[k].prefix] = k;
            indexed_ = true;
        }
        const uint32_t hidden = innermost(prefix);
        if (hidden != kNone && declared_[hidden].depth == depth) return;
        const auto index = static_cast<uint32_t>(declared_.size());
        declared_.push_back({prefix, uri, depth, hidden});
        if (indexed_) innermost_[prefix] = index;
        known_ = {};
    }
    std::optional<std::string_view> uri(std::string_view prefix) {
        if (!known_.empty() && prefix == known_) return knownUri_;
        // The prefixes XML binds itself (every declaration's own) need no look.
        if (prefix == "xmlns" || prefix == "xml") return boundUri(prefix, std::nullopt);
        const uint32_t at = innermost(prefix);
        const auto bound = boundUri(prefix, at == kNone ? std::nullopt : std::optional(declared_[at].uri));
        if (bound && !prefix.empty()) {
            known_ = prefix;
            knownUri_ = *bound;
        }
        return bound;
    }
    // Whether the name whose colon is at colon has the prefix last resolved.
    bool known(const char* name, const char* colon) const {
        const auto size = static_cast<size_t>(colon - name);
        if (size != known_.size() || size == 0) return false;
        // Prefixes are a few letters, compared without a call.
        for (size_t k = 0; k < size; ++k)
            if (name[k] != known_[k]) return false;
        return true;
    }

  private:
    static constexpr uint32_t kNone = UINT32_MAX;
    static constexpr size_t kFew = 8;

    // The declaration of prefix in scope, kNone when none.
    uint32_t innermost(std::string_view prefix) const {
        if (indexed_) {
            const auto at = innermost_.find(prefix);
            return at == innermost_.end() ? kNone : at->second;
        }
        for (auto k = declared_.size(); k-- > 0;)
            if (declared_[k].prefix == prefix) return static_cast<uint32_t>(k);
        return kNone;
    }

    struct Declared {
        std::string_view prefix, uri;
        size_t depth;     // of the element that declares it
        uint32_t hidden;  // the declaration of the same prefix it hides, kNone when none
    };
    std::vector<Declared> declared_;  // on the way down to the element walked, outermost first
    // Each prefix's declaration in scope, once more than a few were made.
    std::unordered_map<std::string_view, uint32_t> innermost_;
    bool indexed_ = false;
    std::string_view known_, knownUri_;
};

using Repeated = std::optional<std::pair<const char*, const char*>>;

// One walk over the tree at and below a root, in document order and without recursion; the way
// back up is kept, not asked of the parser.
class TreeWalk {
  public:
    explicit TreeWalk(const Look& look) : look_(look) {}

    // The first fault, in document order: an element nested past limit levels (the root at level
    // 1), one that carries an attribute twice, a name that is no qualified name, a prefix no
    // declaration binds or one XML reserves misused, a character, a reference or markup a value
    // may not hold, a comment holding "--", a processing instruction XML does not allow; "" when
    // none.
    std::string fault(const Node& root, int limit, std::ptrdiff_t& offset) {
        path_.clear();
        why_.clear();
        Node n = root;
        for (;;) {
            if (elementFault(n, path_.size() + 1)) {
                offset = n.offset_debug();
                return std::move(why_);
            }
            if (Node c = n.first_child(); toElement(c, why_, offset)) {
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
                if (!why_.empty()) return std::move(why_);
                if (path_.empty()) return {};
                if (Node s = n.next_sibling(); toElement(s, why_, offset)) {
                    n = s;
                    break;
                }
                if (!why_.empty()) return std::move(why_);
                n = path_.back();
                path_.pop_back();
            }
        }
    }

    // Why a node at the document's own level that is neither element nor text is not well-formed;
    // "" when it is. Comments and processing instructions are dropped once checked.
    std::string otherFault(Node& n) {
        std::string why;
        if (n.type() == pugi::node_comment) why = commentFault(n, look_, scratch_);
        if (n.type() == pugi::node_pi) why = instructionFault(n, look_, scratch_);
        return why;
    }

  private:
    // Whether the element is not well-formed; why_ says why.
    bool elementFault(const Node& element, size_t depth) {
        scope_.enter(depth);
        names_.clear();
        const char* const name = element.name();
        const char* colon = nullptr;
        if (!plainName(name, look_, colon)) {
            colon = std::strchr(name, ':');
            if (std::string why = nameFault(name); !why.empty())
                return said("the element name \"" + std::string(name) + "\" " + why);
        }
        bool prefixed = false;  // an attribute's name has a prefix
        // Names and values are asked once each, and the walk ends at the empty name the parser gives
        // past the last attribute: every accessor of the parser is a call.
        pugi::xml_attribute a = element.first_attribute();
        for (const char* attribute = a.name(); *attribute; attribute = (a = a.next_attribute()).name()) {
            const char* attributeColon = nullptr;
            if (!plainName(attribute, look_, attributeColon)) {
                attributeColon = std::strchr(attribute, ':');
                if (std::string why = nameFault(attribute); !why.empty())
                    return said("the attribute name \"" + std::string(attribute) + "\" on the element \"" + name +
                                "\" " + why);
            }
            names_.push_back({attribute, attributeColon ? attributeColon + 1 : attribute, {}});
            prefixed = prefixed || attributeColon;
            // A declaration binds the name its references give.
            const char* value = a.value();
            if (needsReading(value, Place::Attribute, look_)) {
                if (std::string why = characterFault(a, Place::Attribute, scratch_); !why.empty())
                    return said("the attribute \"" + std::string(attribute) + "\" of the element \"" + name +
                                "\" is not well-formed: " + why);
                value = a.value();
            }
            if (attribute[0] == 'x' && std::strncmp(attribute, "xmlns", 5) == 0 &&
                (attribute[5] == '\0' || attribute[5] == ':')) {
                if (std::string why = bindingFault(attribute, value, name); !why.empty()) return said(std::move(why));
                scope_.declare(attribute[5] ? std::string_view(attribute + 6) : std::string_view(), value, depth);
            }
        }
        if (colon && !scope_.known(name, colon)) {
            const std::string_view prefix(name, static_cast<size_t>(colon - name));
            if (prefix == "xmlns")
                return said("the element \"" + std::string(name) +
                            "\" takes the prefix xmlns, which XML reserves for declarations");
            if (!scope_.uri(prefix))
                return said("no declaration binds the prefix \"" + std::string(prefix) + "\" of the element \"" + name +
                            "\"");
        }
        for (LocalName& attribute : names_) {
            if (!prefixed) break;
            if (attribute.local == attribute.name) continue;
            const std::string_view prefix(attribute.name, static_cast<size_t>(attribute.local - attribute.name - 1));
            const auto uri = scope_.uri(prefix);
            if (!uri)
                return said("no declaration binds the prefix \"" + std::string(prefix) + "\" of the attribute \"" +
                            attribute.name + "\" on the element \"" + name + "\"");
            attribute.uri = *uri;
        }
        if (const auto repeated = names_.size() < 2                 ? std::nullopt
                                  : names_.size() <= kFewAttributes ? repeatedAmongFew()
                                                                    : repeatedAmongMany()) {
            const std::string first = repeated->first, second = repeated->second;
            const std::string carries = "the element \"" + std::string(name) + "\" carries the attribute \"";
            if (first == second) return said(carries + first + "\" twice");
            return said(carries + std::string(localName(first)) + "\" of one namespace twice, as \"" + first +
                        "\" and \"" + second + "\"");
        }
        return false;
    }

    // The names of two of the element's attributes (names_, in the order they are written, their
    // namespaces resolved) that are one attribute: of one local name and one namespace (the same
    // name, or two prefixes bound to one namespace), in that order. A few are compared each with
    // those before it; many are looked up by their hash.
    static constexpr size_t kFewAttributes = 16;
    Repeated repeatedAmongFew() const {
        for (size_t j = 1; j < names_.size(); ++j)
            for (size_t k = 0; k < j; ++k)
                if (sameLocal(names_[k], names_[j]) && names_[k].uri == names_[j].uri)
                    return std::pair(names_[k].name, names_[j].name);
        return std::nullopt;
    }
    Repeated repeatedAmongMany() {
        // Open addressing over the attributes' places, at most half full: no allocation per name.
        size_t slots = 4;
        while (slots < 2 * names_.size()) slots *= 2;
        table_.assign(slots, kFree);
        const std::hash<std::string_view> hash;
        for (uint32_t j = 0; j < names_.size(); ++j) {
            const LocalName& n = names_[j];
            for (size_t at = (hash(n.local) * 31 + hash(n.uri)) & (slots - 1);; at = (at + 1) & (slots - 1)) {
                if (table_[at] == kFree) {
                    table_[at] = j;
                    break;
                }
                const LocalName& earlier = names_[table_[at]];
                if (sameLocal(earlier, n) && earlier.uri == n.uri) return std::pair(earlier.name, n.name);
            }
        }
        return std::nullopt;
    }

    // Moves n on to the first element among it and its next siblings, checking the text, the
    // comments and the processing instructions it passes; false when there is none, or at a fault
    // (why says it). Nearly always n is an element or none, settled here without a further call.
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
                    if (std::string fault =
                            valueFault(n, type == pugi::node_pcdata ? Place::Text : Place::Literal, look_, scratch_);
                        !fault.empty())
                        why = "the text of the element \"" + std::string(n.parent().name()) +
                              "\" is not well-formed: " + fault;
                    break;
                case pugi::node_comment:
                case pugi::node_pi: {
                    why = otherFault(n);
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

    bool said(std::string why) {
        why_ = std::move(why);
        return true;
    }

    const Look look_;
    std::string why_;  // why the walk ended early
    std::vector<LocalName> names_;
    static constexpr uint32_t kFree = UINT32_MAX;
    std::vector<uint32_t> table_;  // of repeatedAmongMany
    std::vector<Node> path_;       // the elements on the way down to the one walked, the root first
    InScope scope_;
    std::string scratch_;
};

}  // namespace

TreeFault treeFault(Document& doc, size_t start, const Scanned& scanned, bool whole, int limit) {
    TreeFault out;
    // The parser's offsets, as the pass's, count from start.
    const auto fault = [&](TreeFault::Kind kind, std::ptrdiff_t parsedAt, std::string why) {
        out.kind = kind;
        out.offset = parsedAt < 0 ? parsedAt : parsedAt + static_cast<std::ptrdiff_t>(start);
        out.why = std::move(why);
        return out;
    };
    // The document's own level: one root element; after it only comments, processing instructions
    // and blanks. The declaration has been read before the parse, which starts after it: one found
    // here came later.
    TreeWalk walk({scanned.plain, scanned.asciiNames});
    Node root;
    for (Node n = doc.first_child(); n;) {
        const Node next = n.next_sibling();
        switch (n.type()) {
            case pugi::node_doctype:
                return fault(TreeFault::Doctype, n.offset_debug(), "");
            case pugi::node_declaration:
                return fault(TreeFault::NotWellFormed, n.offset_debug(), kDeclarationNotFirst);
            case pugi::node_element:
                if (root)
                    return fault(TreeFault::NotWellFormed, n.offset_debug(),
                                 "it holds a second root element \"" + std::string(n.name()) + "\"");
                root = n;
                break;
            case pugi::node_pcdata:
            case pugi::node_cdata:
                return fault(TreeFault::NotWellFormed, n.offset_debug(),
                             root ? "it holds text after its root element" : "it holds text before its root element");
            case pugi::node_comment:
            case pugi::node_pi:
                if (std::string why = walk.otherFault(n); !why.empty())
                    return fault(TreeFault::NotWellFormed, n.offset_debug(), std::move(why));
                doc.remove_child(n);
                break;
            default:
                break;
        }
        n = next;
    }
    if (!root) return fault(TreeFault::NoRoot, -1, "no root element");
    if (!whole) return out;
    // Readers walk what they load; a bound here keeps every walk of an outside document shallow,
    // on a small stack as on a large one. The parser keeps both of an attribute written twice,
    // where a reader would take the first: the same walk refuses it.
    std::ptrdiff_t at = -1;
    if (std::string why = walk.fault(root, limit, at); !why.empty())
        return fault(TreeFault::NotWellFormed, at, std::move(why));
    // A character XML does not allow that the pass over the bytes saw stands where the walk names
    // it; one it could not place is refused where it stands.
    if (scanned.firstForbidden != std::string_view::npos)
        return fault(TreeFault::NotWellFormed, static_cast<std::ptrdiff_t>(scanned.firstForbidden),
                     notAllowed(scanned.forbidden));
    return out;
}

}  // namespace xml
