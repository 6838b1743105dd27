#include "platform/xml/TreeCheck.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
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
    bool plain;  // no reference and no character XML does not allow anywhere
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

// Why a qualified name is none: one colon at most, between a prefix and a local name. colon is
// its first colon, nullptr when it has none. "" when it is one.
std::string nameFault(const char* name, const char* colon) {
    if (!colon) return {};
    if (colon == name) return "begins with a colon";
    if (colon[1] == '\0') return "ends with a colon";
    if (std::strchr(colon + 1, ':')) return "holds two colons";
    return {};
}

// Why a processing instruction is not well-formed: its target names no namespace and is not
// "xml" in any letter case; its characters are XML's. "" when it is.
std::string instructionFault(const Node& instruction, const Look& look, std::string& scratch) {
    const char* target = instruction.name();
    const std::string named = "the processing instruction \"" + std::string(target) + "\"";
    if (std::strchr(target, ':')) return named + " has a colon in its target";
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

// The prefixes in scope at the element walked: the declarations on the way down, resolved by the
// readers' own rule (boundUri). Most names of a document share one prefix: the one last resolved
// is kept while no element that declares one is entered or left.
class InScope {
  public:
    // Forgets what the elements at depth and below declared: the walk has left them.
    void enter(size_t depth) {
        while (!declared_.empty() && declared_.back().depth >= depth) {
            declared_.pop_back();
            known_ = {};
        }
    }
    // A declaration ("xmlns" or "xmlns:<prefix>") on the element at depth, uri with its references
    // read. Of two of one prefix on one element the first holds, as for the readers.
    void declare(const char* name, std::string_view uri, size_t depth) {
        const std::string_view prefix = name[5] == ':' ? std::string_view(name + 6) : std::string_view();
        for (auto d = declared_.rbegin(); d != declared_.rend() && d->depth == depth; ++d)
            if (sameText(d->prefix, prefix)) return;
        declared_.push_back({prefix, uri, depth});
        known_ = {};
    }
    std::optional<std::string_view> uri(std::string_view prefix) {
        if (!known_.empty() && sameText(prefix, known_)) return knownUri_;
        std::optional<std::string_view> declared;
        for (auto d = declared_.rbegin(); d != declared_.rend(); ++d)
            if (sameText(d->prefix, prefix)) {
                declared = d->uri;
                break;
            }
        const auto bound = boundUri(prefix, declared);
        if (bound && !prefix.empty() && prefix != "xmlns") {
            known_ = prefix;
            knownUri_ = *bound;
        }
        return bound;
    }
    // Whether name begins with the prefix last resolved, and its colon.
    bool knownPrefixOf(const char* name) const {
        if (known_.empty()) return false;
        for (size_t k = 0; k < known_.size(); ++k)
            if (name[k] != known_[k]) return false;
        return name[known_.size()] == ':';
    }
    size_t knownSize() const { return known_.size(); }

  private:
    struct Declared {
        std::string_view prefix, uri;
        size_t depth;  // of the element that declares it
    };
    std::vector<Declared> declared_;  // on the way down to the element walked, outermost first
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

    // Why a node at the document's own level that is neither element nor text is not well-formed;
    // "" when it is. Comments and processing instructions are dropped once checked.
    std::string otherFault(Node& n) {
        std::string why;
        if (n.type() == pugi::node_comment) why = commentFault(n, look_, scratch_);
        if (n.type() == pugi::node_pi) why = instructionFault(n, look_, scratch_);
        return why;
    }

  private:
    std::string elementFault(const Node& element, size_t depth) {
        scope_.enter(depth);
        names_.clear();
        const char* const name = element.name();
        bool prefixed = false;  // an attribute's name has a prefix
        // Names and values are asked once each, and the walk ends at the empty name the parser gives
        // past the last attribute: every accessor of the parser is a call.
        pugi::xml_attribute a = element.first_attribute();
        for (const char* attribute = a.name(); *attribute; attribute = (a = a.next_attribute()).name()) {
            const LocalName& named = names_.emplace_back(localNameOf(attribute));
            if (named.local != attribute) {
                prefixed = true;
                if (std::string why = nameFault(attribute, named.local - 1); !why.empty())
                    return "the attribute name \"" + std::string(attribute) + "\" on the element \"" + name + "\" " +
                           why;
            }
            // A declaration binds the name its references give.
            const char* value = a.value();
            if (needsReading(value, Place::Attribute, look_)) {
                if (std::string why = characterFault(a, Place::Attribute, scratch_); !why.empty())
                    return "the attribute \"" + std::string(attribute) + "\" of the element \"" + name +
                           "\" is not well-formed: " + why;
                value = a.value();
            }
            if (attribute[0] == 'x' && std::strncmp(attribute, "xmlns", 5) == 0 &&
                (attribute[5] == '\0' || attribute[5] == ':')) {
                if (std::string why = bindingFault(attribute, value, name); !why.empty()) return why;
                scope_.declare(attribute, value, depth);
            }
        }
        if (scope_.knownPrefixOf(name)) {
            if (std::strchr(name + scope_.knownSize() + 1, ':') || name[scope_.knownSize() + 1] == '\0')
                return "the element name \"" + std::string(name) + "\" " + nameFault(name, name + scope_.knownSize());
        } else if (const char* colon = std::strchr(name, ':')) {
            if (std::string why = nameFault(name, colon); !why.empty())
                return "the element name \"" + std::string(name) + "\" " + why;
            const std::string_view prefix(name, static_cast<size_t>(colon - name));
            if (prefix == "xmlns")
                return "the element \"" + std::string(name) +
                       "\" takes the prefix xmlns, which XML reserves for "
                       "declarations";
            if (!scope_.uri(prefix))
                return "no declaration binds the prefix \"" + std::string(prefix) + "\" of the element \"" + name +
                       "\"";
        }
        for (const LocalName& attribute : names_) {
            if (!prefixed) break;
            if (attribute.local == attribute.name) continue;
            const std::string_view prefix(attribute.name, static_cast<size_t>(attribute.local - attribute.name - 1));
            if (prefix != "xmlns" && !scope_.uri(prefix))
                return "no declaration binds the prefix \"" + std::string(prefix) + "\" of the attribute \"" +
                       attribute.name + "\" on the element \"" + name + "\"";
        }
        if (const auto repeated = names_.size() < 2 ? std::nullopt : repeatedAttribute()) {
            const std::string first = repeated->first, second = repeated->second;
            const std::string said = "the element \"" + std::string(name) + "\" carries the attribute \"";
            if (first == second) return said + first + "\" twice";
            return said + std::string(localName(first)) + "\" of one namespace twice, as \"" + first + "\" and \"" +
                   second + "\"";
        }
        return {};
    }

    // Whether two attributes of the element walked, of one local name, are one attribute: the same
    // name, or two prefixes bound to one namespace.
    bool oneAttribute(const LocalName& x, const LocalName& y) {
        if (std::strcmp(x.name, y.name) == 0) return true;
        const std::string_view px = prefixOf(x.name), py = prefixOf(y.name);
        if (px.empty() || py.empty()) return false;
        const auto ux = scope_.uri(px);
        const auto uy = scope_.uri(py);
        return ux && uy && *ux == *uy;
    }

    // The names of two of the element's attributes (names_, in the order they are written) that
    // are one, in that order. A few are compared each with those before it; many are sorted by
    // local name first, so that only those of one local name are compared.
    Repeated repeatedAttribute() {
        constexpr size_t kFew = 16;
        std::vector<LocalName>& names = names_;
        if (names.size() <= kFew) {
            for (size_t j = 1; j < names.size(); ++j)
                for (size_t k = 0; k < j; ++k)
                    if (sameLocal(names[k], names[j]) && oneAttribute(names[k], names[j]))
                        return std::pair(names[k].name, names[j].name);
            return std::nullopt;
        }
        // Stable: the attributes of one local name stay in the order they are written.
        std::stable_sort(names.begin(), names.end(),
                         [](const LocalName& x, const LocalName& y) { return std::strcmp(x.local, y.local) < 0; });
        for (size_t i = 0; i + 1 < names.size(); ++i)
            for (size_t j = i + 1; j < names.size() && sameLocal(names[i], names[j]); ++j)
                if (oneAttribute(names[i], names[j])) return std::pair(names[i].name, names[j].name);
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

    const Look look_;
    std::vector<LocalName> names_;
    std::vector<Node> path_;  // the elements on the way down to the one walked, the root first
    InScope scope_;
    std::string scratch_;
};

}  // namespace

TreeFault treeFault(Document& doc, const Scanned& scanned, bool whole, int limit) {
    TreeFault out;
    const auto fault = [&](TreeFault::Kind kind, std::ptrdiff_t at, std::string why) {
        out.kind = kind;
        out.offset = at;
        out.why = std::move(why);
        return out;
    };
    // The document's own level: one root element, and a declaration only as its very first thing
    // (the text before the root is checked before the parse, so one found here came later); after
    // the root only comments, processing instructions and blanks.
    TreeWalk walk({scanned.plain});
    Node root, declaration;
    for (Node n = doc.first_child(), first = n; n;) {
        const Node next = n.next_sibling();
        switch (n.type()) {
            case pugi::node_doctype:
                return fault(TreeFault::Doctype, n.offset_debug(), "");
            case pugi::node_declaration:
                if (n != first) return fault(TreeFault::NotWellFormed, n.offset_debug(), kDeclarationNotFirst);
                if (std::string why = declarationFault(n); !why.empty())
                    return fault(TreeFault::NotWellFormed, std::max<std::ptrdiff_t>(n.offset_debug() - 2, 0),
                                 std::move(why));
                declaration = n;
                break;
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
    // The declaration has been read where it stands; readers and writers see the root alone.
    if (declaration) doc.remove_child(declaration);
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
