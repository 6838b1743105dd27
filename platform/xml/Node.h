#pragma once
// Node helpers: selection by a plain "/"-separated path of element names, attributes that
// tell a missing attribute from an empty one, and building elements.
//
// Path steps are element names compared as written, prefix included: "fdt:DtmDeviceType"
// matches an element written <fdt:DtmDeviceType>, whatever namespace "fdt" is bound to.
// "*" matches any element. From a document the first step names the root element; a leading
// "/" always starts at the document.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/Document.h"

namespace xml {

// The first element on the path in document order; an empty node when none.
Node selectFirst(const Node& from, std::string_view path);
// Every element on the path, in document order.
std::vector<Node> selectAll(const Node& from, std::string_view path);

// The attribute's text, nullopt when the element does not carry it.
std::optional<std::string> attribute(const Node& node, std::string_view name);
// Sets the attribute, adding it when missing.
void setAttribute(Node node, std::string_view name, std::string_view value);
// Removes the attribute; false when it was not there.
bool removeAttribute(Node node, std::string_view name);

// Appends a child element (to a document this makes the root element).
Node addElement(Node parent, std::string_view name);
// Appends a child element that holds text.
Node addTextElement(Node parent, std::string_view name, std::string_view text);

// The text directly inside an element ("" when none).
std::string text(const Node& node);

}  // namespace xml
