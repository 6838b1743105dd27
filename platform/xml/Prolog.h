#pragma once
// What stands before a document's root element: the declaration, only at the very start and in
// its own order, then comments, processing instructions and blanks.

#include <cstddef>
#include <optional>
#include <string>

#include "platform/xml/Encoding.h"

namespace xml {

inline constexpr const char* kDeclarationNotFirst = "a declaration may stand only at the very start of the document";

// A document's declaration, read once in its own code units (after one byte order mark): its
// version, then its encoding and whether it stands alone, each at most once and in that order.
struct Declaration {
    std::optional<std::string> encoding;  // as given, when given
    size_t end = 0;                       // the code unit after its "?>"; 0 when there is none
    std::string fault;                    // why it is not well-formed; "" when it is (or is none)
    std::ptrdiff_t offset = -1;           // where it stands, when it is not
};
Declaration readDeclaration(const Units& units);

// Why what stands between the declaration (from, its end) and the root element is not
// well-formed, read in the document's own code units before any parse: nothing but comments,
// processing instructions and blanks, and no declaration. "" when it is well-formed, or when the
// fault is one the parse itself reports (an open comment); offset tells where.
std::string prologFault(const Units& units, size_t from, std::ptrdiff_t& offset);

}  // namespace xml
