#pragma once
// What stands before a document's root element: the declaration, only at the very start and in
// its own order, then comments, processing instructions and blanks.

#include <cstddef>
#include <string>

#include "platform/xml/Encoding.h"
#include "platform/xml/Node.h"

namespace xml {

inline constexpr const char* kDeclarationNotFirst = "a declaration may stand only at the very start of the document";

// Why what stands before the root element is not well-formed, read in the document's own code
// units before any parse: a declaration only at the very start (after one byte order mark), then
// nothing but comments, processing instructions and blanks. "" when it is well-formed, or when
// the fault is one the parse itself reports (an open comment); offset tells where.
std::string prologFault(const Units& units, std::ptrdiff_t& offset);

// Why a parsed declaration is not well-formed: its version first, then its encoding and whether
// it stands alone, each at most once. "" when it is.
std::string declarationFault(const Node& declaration);

}  // namespace xml
