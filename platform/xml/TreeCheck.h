#pragma once
// The check of a parsed document's tree: what stands at the document's own level (one root, a
// declaration only first, nothing but comments, processing instructions and blanks after the
// root), and one walk below the root for what XML and its namespaces ask of every element,
// attribute, text, comment and processing instruction. Comments and processing instructions are
// dropped once checked, so that readers see the tree they always saw.

#include <cstddef>
#include <string>

#include "platform/xml/Characters.h"
#include "platform/xml/Node.h"

namespace xml {

struct TreeFault {
    enum Kind { None, Doctype, NoRoot, NotWellFormed };
    Kind kind = None;
    std::string why;
    std::ptrdiff_t offset = -1;
};

// whole: the walk below the root too, bounded at limit levels (the root at level 1); scanned is
// what the pass over the document's bytes found, which spares a plain document the look at its
// characters.
TreeFault treeFault(Document& doc, const Scanned& scanned, bool whole, int limit);

}  // namespace xml
