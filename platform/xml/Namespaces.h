#pragma once
// Names as XML namespaces define them: an element or attribute is known by the namespace URI its
// prefix is bound to and its local name, never by the prefix a writer happened to choose. Other
// tools write the same document with other prefixes, a default namespace on any element and
// attributes in any order; every reader of a document from outside matches names this way.
//
// An unprefixed element is in the default namespace in scope ("" when none is declared); an
// unprefixed attribute is in no namespace (""). A prefix that is not declared binds to nothing,
// so its names match no URI.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/Document.h"

namespace xml {

// The part of a qualified name after its prefix.
std::string_view localName(std::string_view qualifiedName);
std::string_view localName(const Node& node);

// The URI that prefix ("" for the default namespace) is bound to in scope at element; nullopt
// when it is bound to nothing.
std::optional<std::string_view> namespaceOf(const Node& element, std::string_view prefix);
// The URI of the element's own name ("" when in no namespace).
std::string_view namespaceUri(const Node& element);

// True when node is an element of that URI and local name.
bool isElement(const Node& node, std::string_view uri, std::string_view local);
// The first child element of that URI and local name; an empty node when none.
Node child(const Node& parent, std::string_view uri, std::string_view local);
// The first child element in parent's own namespace with that local name. A child written with
// the parent's prefix and declaring no namespace of its own is known to be in it without a look
// up the tree, which is what makes this cheaper than child() in a document's inner parts.
Node childOfSameNamespace(const Node& parent, std::string_view local);
// The next sibling element after node of that URI and local name.
Node nextSibling(const Node& node, std::string_view uri, std::string_view local);
// The first element below from, depth first in document order, of that URI and local name;
// walked without recursion.
Node descendant(const Node& from, std::string_view uri, std::string_view local);
// Every element below from of that URI and local name, in document order, without looking inside
// the ones found; walked without recursion.
std::vector<Node> descendants(const Node& from, std::string_view uri, std::string_view local);

// Walks without recursion, depth first in document order, over the elements below from: the
// first one match accepts (an empty node when none), and every one.
Node firstBelow(const Node& from, const std::function<bool(const Node&)>& match);
void forEachBelow(const Node& from, const std::function<void(const Node&)>& visit);

// The attribute of that URI ("" for an unprefixed one) and local name; nullopt when the element
// does not carry it.
std::optional<std::string_view> attribute(const Node& element, std::string_view uri, std::string_view local);

}  // namespace xml
