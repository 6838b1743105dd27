#include "platform/xml/Namespaces.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/xml/Node.h"

namespace xml {
namespace {

// Whether a declaration attribute's name declares prefix ("xmlns" or "xmlns:<prefix>"). Most
// attributes are no declarations: they are told apart by their first letters without measuring.
bool declares(const char* name, std::string_view prefix) {
    if (name[0] != 'x' || std::strncmp(name, "xmlns", 5) != 0) return false;
    name += 5;
    if (prefix.empty()) return *name == '\0';
    return *name == ':' && std::strncmp(name + 1, prefix.data(), prefix.size()) == 0 && name[1 + prefix.size()] == '\0';
}

// Whether the element declares a namespace or a prefix of its own.
bool declaresAny(const Node& element) {
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        const char* n = a.name();
        if (n[0] == 'x' && std::strncmp(n, "xmlns", 5) == 0) return true;
    }
    return false;
}

bool sameName(const Node& element, const Space& space, std::string_view local) {
    if (element.type() != pugi::node_element || localName(element) != local) return false;
    return space.holds(namespaceUri(element));
}

std::string spaceText(const Space& space) {
    std::string text(space.uri());
    if (space.orNone()) text += " or none";
    return text;
}

struct Binding {
    std::string_view attribute;
    std::string_view uri;
};

// The root's declarations, in the order they are written; an empty URI is left out.
std::array<Binding, 2> rootBindings(std::string_view schema) {
    return {{{"xmlns", schema}, {"xmlns:fdt", schema::kDataTypes}}};
}

}  // namespace

Node newFdtDocument(Document& doc, std::string_view schema) {
    doc.reset();
    Node root = addElement(doc, "FDT");
    for (const Binding& b : rootBindings(schema))
        if (!b.uri.empty()) setAttribute(root, b.attribute, b.uri);
    return root;
}

std::string fdtStartTag(std::string_view schema) {
    // The URIs are ours and need no escaping.
    std::string tag = "<FDT";
    for (const Binding& b : rootBindings(schema))
        if (!b.uri.empty()) tag.append(" ").append(b.attribute).append("=\"").append(b.uri).append("\"");
    return tag + ">";
}

std::string_view prefixOf(std::string_view qualifiedName) {
    const size_t colon = qualifiedName.find(':');
    return colon == std::string_view::npos ? std::string_view() : qualifiedName.substr(0, colon);
}

std::string_view localName(std::string_view qualifiedName) {
    const size_t colon = qualifiedName.find(':');
    return colon == std::string_view::npos ? qualifiedName : qualifiedName.substr(colon + 1);
}

std::string_view localName(const Node& node) { return localName(std::string_view(node.name())); }

std::optional<std::string_view> boundUri(std::string_view prefix, std::optional<std::string_view> declared) {
    if (prefix == "xml") return kXmlNamespace;
    if (prefix == "xmlns") return kXmlnsNamespace;
    if (declared) {
        // An empty default namespace undeclares it; an empty prefix binding binds nothing.
        if (declared->empty() && !prefix.empty()) return std::nullopt;
        return declared;
    }
    if (prefix.empty()) return std::string_view();
    return std::nullopt;
}

std::optional<std::string_view> namespaceOf(const Node& element, std::string_view prefix) {
    if (prefix == "xml" || prefix == "xmlns") return boundUri(prefix, std::nullopt);
    for (Node n = element; n && n.type() == pugi::node_element; n = n.parent())
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
            if (declares(a.name(), prefix)) return boundUri(prefix, std::string_view(a.value()));
    return boundUri(prefix, std::nullopt);
}

std::string_view namespaceUri(const Node& element) {
    // An undeclared prefix gives a URI no name is ever compared with.
    return namespaceOf(element, prefixOf(element.name())).value_or("\x01");
}

bool isElement(const Node& node, const Space& space, std::string_view local) { return sameName(node, space, local); }

Node rootElement(const Document& doc, const Space& space, std::string_view local, std::string* why) {
    const Node root = doc.document_element();
    if (sameName(root, space, local)) return root;
    if (why) {
        if (!root)
            *why = "it holds no element";
        else if (localName(root) != local)
            *why = "its root is " + std::string(localName(root)) + ", not " + std::string(local);
        else if (!namespaceOf(root, prefixOf(root.name())))
            *why = "its root's prefix is bound to no namespace";
        else
            *why = "its root is in the namespace " + std::string(namespaceUri(root)) + ", not " + spaceText(space);
    }
    return Node();
}

Node child(const Node& parent, const Space& space, std::string_view local) {
    for (Node c = parent.first_child(); c; c = c.next_sibling())
        if (sameName(c, space, local)) return c;
    return Node();
}

std::vector<Node> children(const Node& parent, const Space& space, std::string_view local) {
    std::vector<Node> found;
    for (Node c = parent.first_child(); c; c = c.next_sibling())
        if (sameName(c, space, local)) found.push_back(c);
    return found;
}

namespace {

// Calls found(child) for each child element in parent's namespace with that local name, until it
// answers false.
template <class Found>
void sameNamespaceChildren(const Node& parent, std::string_view local, Found&& found) {
    const std::string_view prefix = prefixOf(parent.name());
    std::optional<std::string_view> parentUri;  // looked up only when a child needs it
    for (Node c = parent.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        const std::string_view name = c.name();
        if (!name.ends_with(local) || (name.size() > local.size() && name[name.size() - local.size() - 1] != ':'))
            continue;
        const std::string_view childPrefix =
            name.size() > local.size() ? name.substr(0, name.size() - local.size() - 1) : std::string_view();
        bool same = childPrefix == prefix && !declaresAny(c);
        if (!same) {
            if (!parentUri) parentUri = namespaceUri(parent);
            same = namespaceUri(c) == *parentUri;
        }
        if (same && !found(c)) return;
    }
}

}  // namespace

Node childOfSameNamespace(const Node& parent, std::string_view local) {
    Node first;
    sameNamespaceChildren(parent, local, [&first](const Node& c) {
        first = c;
        return false;
    });
    return first;
}

std::vector<Node> childrenOfSameNamespace(const Node& parent, std::string_view local) {
    std::vector<Node> found;
    sameNamespaceChildren(parent, local, [&found](const Node& c) {
        found.push_back(c);
        return true;
    });
    return found;
}

Node nextSibling(const Node& node, const Space& space, std::string_view local) {
    for (Node c = node.next_sibling(); c; c = c.next_sibling())
        if (sameName(c, space, local)) return c;
    return Node();
}

namespace {

// Visits the elements below from in document order, without recursion; visit answers whether to
// go on (Continue), to leave the element's inside alone (Skip) or to end the walk (Stop).
enum class Walk { Continue, Skip, Stop };

template <class Visit>
void walkBelow(const Node& from, Visit&& visit) {
    Node n = from.first_child();
    while (n) {
        Walk next = n.type() == pugi::node_element ? visit(n) : Walk::Skip;
        if (next == Walk::Stop) return;
        if (next == Walk::Continue)
            if (Node c = n.first_child()) {
                n = c;
                continue;
            }
        while (n && !n.next_sibling()) {
            n = n.parent();
            if (n == from) return;
        }
        if (n) n = n.next_sibling();
    }
}

}  // namespace

Node firstBelow(const Node& from, const std::function<bool(const Node&)>& match) {
    Node found;
    walkBelow(from, [&](const Node& n) {
        if (!match(n)) return Walk::Continue;
        found = n;
        return Walk::Stop;
    });
    return found;
}

void forEachBelow(const Node& from, const std::function<void(const Node&)>& visit) {
    walkBelow(from, [&](const Node& n) {
        visit(n);
        return Walk::Continue;
    });
}

Node descendant(const Node& from, const Space& space, std::string_view local) {
    return firstBelow(from, [&](const Node& n) { return sameName(n, space, local); });
}

std::vector<Node> descendants(const Node& from, const Space& space, std::string_view local) {
    std::vector<Node> found;
    // Siblings that declare nothing share their parent's bindings: one look up the tree serves them
    // all (the document does not change during the walk).
    Node lastParent;
    std::string_view lastPrefix;
    std::optional<std::string_view> lastUri;
    walkBelow(from, [&](const Node& n) {
        if (localName(n) != local) return Walk::Continue;
        const std::string_view prefix = prefixOf(n.name());
        const bool own = declaresAny(n);
        std::optional<std::string_view> bound;
        if (!own && lastParent && n.parent() == lastParent && prefix == lastPrefix) {
            bound = lastUri;
        } else {
            bound = namespaceOf(n, prefix);
            if (!own) {
                lastParent = n.parent();
                lastPrefix = prefix;
                lastUri = bound;
            }
        }
        // An undeclared prefix binds nothing: no space holds its names.
        if (!bound || !space.holds(*bound)) return Walk::Continue;
        found.push_back(n);
        return Walk::Skip;
    });
    return found;
}

namespace {

// Whether name is want, an attribute's whole name; told apart by the first letters.
bool isWhole(const char* name, std::string_view want) {
    if (want.empty() || name[0] != want[0]) return false;
    size_t i = 1;
    while (i < want.size() && name[i] == want[i]) ++i;
    return i == want.size() && name[i] == '\0';
}

}  // namespace

std::optional<std::string_view> attribute(const Node& element, const Space& space, std::string_view local) {
    if (local.empty() || local == "xmlns") return std::nullopt;
    // Elements carry many attributes and readers ask for many: a name is first told apart by its
    // letters, and only a prefixed one that ends in the local name has its prefix resolved.
    const bool inNone = space.holds("");
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        const char* n = a.name();
        if (inNone && isWhole(n, local)) return std::string_view(a.value());
        const std::string_view name = n;
        if (name.size() <= local.size() || !name.ends_with(local)) continue;
        const size_t prefixLength = name.size() - local.size();
        if (name[prefixLength - 1] != ':') continue;
        const std::string_view prefix = name.substr(0, prefixLength - 1);
        if (prefix == "xmlns" || prefix.find(':') != std::string_view::npos) continue;
        if (const auto bound = namespaceOf(element, prefix); bound && space.holds(*bound))
            return std::string_view(a.value());
    }
    return std::nullopt;
}

void attributes(const Node& element, const Space& space, std::span<const std::string_view> locals,
                std::span<std::optional<std::string_view>> found) {
    std::fill(found.begin(), found.end(), std::nullopt);
    if (!space.uri().empty()) {
        for (size_t k = 0; k < locals.size(); ++k) found[k] = attribute(element, space, locals[k]);
        return;
    }
    // In no namespace alone each local name is an attribute's whole name: one walk compares every
    // attribute's name with the ones asked.
    size_t left = locals.size();
    for (pugi::xml_attribute a = element.first_attribute(); a && left > 0; a = a.next_attribute()) {
        const char* name = a.name();
        for (size_t k = 0; k < locals.size(); ++k)
            if (!found[k] && isWhole(name, locals[k])) {
                if (locals[k] != "xmlns") found[k] = std::string_view(a.value());
                --left;
                break;
            }
    }
}

}  // namespace xml
