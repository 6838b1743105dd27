#pragma once
// The check of a parsed document's tree: what stands at the document's own level (one root, no
// declaration, nothing but comments, processing instructions and blanks after the root), and one walk below the root
// for what XML and its namespaces ask of every element, attribute, text, comment and processing instruction. Comments
// and processing instructions are dropped once checked, so that readers see the tree they always saw.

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

// doc is parsed from the UTF-8 text from start on (after its declaration), which the pass over
// the bytes (scanned) passed too; offsets count from the text's own start. whole: the walk below
// the root too, bounded at limit levels (the root at level 1); what the pass found spares a plain
// document the look at its characters.
TreeFault treeFault(Document& doc, size_t start, const Scanned& scanned, bool whole, int limit);

}  // namespace xml
