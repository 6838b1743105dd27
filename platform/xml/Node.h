#pragma once
// Building elements and attributes, and an element's text. Names are written as given, prefix
// included; reading a document's names goes by namespace (platform/xml/Namespaces.h).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/Document.h"

namespace xml {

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
