#pragma once
// Loading and writing XML documents. Every text from outside is loaded the same safe way:
// a document type declaration is refused outright, so no DTD is read and no entity, internal
// or external, is ever declared or expanded.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "platform/com/Error.h"

namespace xml {

using Document = pugi::xml_document;
using Node = pugi::xml_node;

// How deep elements may nest in a loaded document: far beyond any document the system exchanges,
// and shallow enough for a reader to walk on the smallest stack a frame's thread has.
inline constexpr int kMaxDepth = 256;

// Error number raised by the throwing loaders.
inline constexpr int32_t kParseError = com::err::ObjectError + 0x1000;

struct LoadResult {
    bool ok = false;
    std::string message;         // "" when ok
    std::ptrdiff_t offset = -1;  // byte offset of the fault in the input, -1 when none applies

    explicit operator bool() const { return ok; }
};

// Loads into doc (which is cleared first). On failure doc is left empty. A byte order mark decides
// the encoding, and a declaration that names another refuses the document; without a mark the
// declaration decides: UTF-8 (or US-ASCII), ISO-8859-1 and Windows-1252 are read, another encoding
// is refused by name, and so is one given empty; text with neither must be UTF-8. A document that
// is not well-formed as XML 1.0 and its namespaces define it is refused, naming what it found:
// elements nested deeper than kMaxDepth, an attribute written twice on one element, a prefix no
// declaration binds or one declared empty, the prefixes xml and xmlns misused, a name with two
// colons, a character or a reference XML does not allow (only the five predefined entities are
// known; NUL nowhere; a code unit of UTF-16 or UTF-32 that gives no character), "<" in an
// attribute's value, "]]>" in text, "--" inside a comment, a processing instruction XML does not
// allow, text after the root element, a declaration that does not begin with its version or gives
// standalone other than yes or no.
LoadResult loadText(Document& doc, std::string_view text);
// The same without the checks that take a pass over the whole text or tree: the bound on nesting,
// what the elements, their values, text and comments hold, text after the root, bytes that are
// not UTF-8. Only for our own file of thousands of
// entries that its generator writes (the language dictionary), read at a fixed number of levels
// and no further, which every process loads: the checks would cost it almost half again.
LoadResult loadTextReadAtFixedDepth(Document& doc, std::string_view text);
LoadResult loadFile(Document& doc, const std::string& path);

// The same, raising com::Error kParseError (source "xml") with the message and offset.
std::unique_ptr<Document> parseText(std::string_view text);
std::unique_ptr<Document> parseFile(const std::string& path);

struct WriteOptions {
    bool declaration = true;  // <?xml version="1.0" encoding="UTF-8"?>
    bool indent = false;      // one element a line, indented by two blanks
};

// A document or a single node as UTF-8 text that any XML 1.0 parser reads: a byte sequence that
// is not UTF-8 and a character XML cannot carry (control characters, U+FFFE ...) come out as U+FFFD.
std::string toString(const Node& node, WriteOptions options = {});

// text with every invalid UTF-8 sequence and every character XML 1.0 cannot carry (also as a
// character reference "&#1;") replaced by U+FFFD.
std::string wellFormedText(std::string_view text);

}  // namespace xml
