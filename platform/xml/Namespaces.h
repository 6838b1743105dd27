#pragma once
// The one vocabulary for names in a document. An element or attribute is known by the namespace
// URI its prefix is bound to and its local name, never by the prefix a writer happened to choose.
// Other tools write the same document with other prefixes, a default namespace on any element and
// attributes in any order; every reader of a document, ours or another tool's, matches names here.
//
// An unprefixed element is in the default namespace in scope ("" when none is declared); an
// unprefixed attribute is in no namespace (""). A prefix that is not declared binds to nothing,
// so its names match no namespace.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/Document.h"

namespace xml {

// The namespaces of the FDT schemas.
namespace schema {
inline constexpr std::string_view kDataTypes = "x-schema:FDTDataTypesSchema.xml";
inline constexpr std::string_view kInformation = "x-schema:DTMInformationSchema.xml";
inline constexpr std::string_view kDocumentation = "x-schema:DTMDocumentationSchema.xml";
inline constexpr std::string_view kFunctions = "x-schema:DTMFunctionsSchema.xml";
inline constexpr std::string_view kFunctionCall = "x-schema:DTMFunctionCallSchema.xml";
inline constexpr std::string_view kParameter = "x-schema:DTMParameterSchema.xml";
inline constexpr std::string_view kOperationPhase = "x-schema:FDTOperationPhaseSchema.xml";
inline constexpr std::string_view kUserInformation = "x-schema:FDTUserInformationSchema.xml";
inline constexpr std::string_view kProfibusChannelParameter = "x-schema:FDTProfibusChannelParameterSchema.xml";
inline constexpr std::string_view kDpv1Communication = "x-schema:FDTProfibusDPV1CommunicationSchema.xml";
inline constexpr std::string_view kProtocols = "x-schema:DTMProtocolsSchema.xml";
}  // namespace schema

// The runtime's own channel items, which the channel schema has no place for.
inline constexpr std::string_view kChannelExtension = "urn:pxkrt02:channel";

// The namespaces XML itself binds the prefixes xml and xmlns to.
inline constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
inline constexpr std::string_view kXmlnsNamespace = "http://www.w3.org/2000/xmlns/";

// Where a name is looked for: one namespace ("" for none), or a schema's namespace or none. It
// views its URI, as an argument does: a Space kept beyond the call needs a URI that outlives it.
class Space {
  public:
    constexpr Space(std::string_view uri) : uri_(uri) {}
    constexpr Space(const char* uri) : uri_(uri) {}
    Space(const std::string& uri) : uri_(uri) {}

    // Whether a name in uri is in this space.
    constexpr bool holds(std::string_view uri) const { return uri == uri_ || (orNone_ && uri.empty()); }
    constexpr std::string_view uri() const { return uri_; }
    constexpr bool orNone() const { return orNone_; }

    friend constexpr Space schemaOrNone(std::string_view schemaUri);

  private:
    std::string_view uri_;
    bool orNone_ = false;
};

// A schema's own names in a document: in the schema's namespace, or in none. Older frames and the
// shapes our earlier versions wrote (which stored projects hold) declare no namespace at all.
constexpr Space schemaOrNone(std::string_view schemaUri) {
    Space s(schemaUri);
    s.orNone_ = true;
    return s;
}

// The part of a qualified name before its colon ("" when it has none), and the part after.
std::string_view prefixOf(std::string_view qualifiedName);
std::string_view localName(std::string_view qualifiedName);
std::string_view localName(const Node& node);

// The URI that prefix ("" for the default namespace) is bound to in scope at element; nullopt
// when it is bound to nothing.
std::optional<std::string_view> namespaceOf(const Node& element, std::string_view prefix);
// The same rule, given the value of the declaration of prefix nearest in scope (nullopt: none
// declares it): for a walk that keeps the declarations it passes.
std::optional<std::string_view> boundUri(std::string_view prefix, std::optional<std::string_view> declared);
// The URI of the element's own name ("" when in no namespace; one that matches no space when its
// prefix is not declared).
std::string_view namespaceUri(const Node& element);

// True when node is an element of that space and local name.
bool isElement(const Node& node, const Space& space, std::string_view local);
// The document's root element when it has that space and local name; else an empty node, and why
// (when given) says what the root is instead.
Node rootElement(const Document& doc, const Space& space, std::string_view local, std::string* why = nullptr);
// The first child element of that space and local name; an empty node when none.
Node child(const Node& parent, const Space& space, std::string_view local);
// Every child element of that space and local name, in document order.
std::vector<Node> children(const Node& parent, const Space& space, std::string_view local);
// The first child element in parent's own namespace with that local name, and every one. A child written with
// the parent's prefix and declaring no namespace of its own is known to be in it without a look
// up the tree, which is what makes this cheaper than child() in a document's inner parts.
Node childOfSameNamespace(const Node& parent, std::string_view local);
std::vector<Node> childrenOfSameNamespace(const Node& parent, std::string_view local);
// The next sibling element after node of that space and local name.
Node nextSibling(const Node& node, const Space& space, std::string_view local);
// The first element below from, depth first in document order, of that space and local name;
// walked without recursion.
Node descendant(const Node& from, const Space& space, std::string_view local);
// Every element below from of that space and local name, in document order, without looking
// inside the ones found; walked without recursion.
std::vector<Node> descendants(const Node& from, const Space& space, std::string_view local);

// Walks without recursion, depth first in document order, over the elements below from: the
// first one match accepts (an empty node when none), and every one.
Node firstBelow(const Node& from, const std::function<bool(const Node&)>& match);
void forEachBelow(const Node& from, const std::function<void(const Node&)>& visit);

// The attribute of that space (an unprefixed attribute is in none) and local name; nullopt when
// the element does not carry it. The text lives as long as the document.
std::optional<std::string_view> attribute(const Node& element, const Space& space, std::string_view local);
// The same for a local name written in the code (a C string). In no namespace alone the local name
// is the attribute's whole name, which pugixml finds at once: readers ask for thousands of these.
inline std::optional<std::string_view> attribute(const Node& element, const Space& space, const char* local) {
    // A name from x goes the long way, which tells the declaration xmlns from an attribute.
    if (!space.uri().empty() || local[0] == '\0' || local[0] == 'x')
        return attribute(element, space, std::string_view(local));
    const pugi::xml_attribute a = element.attribute(local);
    return a ? std::optional<std::string_view>(a.value()) : std::nullopt;
}
// The same for several local names, which differ: found[k] for locals[k] (found has as many
// places), in one walk over the element's attributes where the space is none.
void attributes(const Node& element, const Space& space, std::span<const std::string_view> locals,
                std::span<std::optional<std::string_view>> found);

// The one value that a thing written several times gives: what read makes of the first of
// elements, where every other reads the same (a repeat of one value counts once). nullopt when
// there are none, when read makes nothing of one (gives nullopt), or when two differ; differ, when
// given, tells the last case apart.
template <class Read>
auto sameInEvery(std::span<const Node> elements, Read read, bool* differ = nullptr) -> decltype(read(Node())) {
    if (differ) *differ = false;
    if (elements.empty()) return std::nullopt;
    auto first = read(elements.front());
    if (!first) return first;
    for (const Node& other : elements.subspan(1)) {
        auto value = read(other);
        if (!value) return value;
        if (*value != *first) {
            if (differ) *differ = true;
            return std::nullopt;
        }
    }
    return first;
}

// Writing. Every document we write has the root <FDT xmlns="<schema>" xmlns:fdt="<data types>">:
// the schema's own names unprefixed, the data types' with the prefix fdt. A schema of "" leaves
// the root and its unprefixed names in no namespace.
// doc, cleared, with that root alone; the root is returned.
Node newFdtDocument(Document& doc, std::string_view schema);
// The same root's start tag as text, for a writer that writes its document straight.
std::string fdtStartTag(std::string_view schema);

}  // namespace xml
