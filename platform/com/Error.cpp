/*
 * Builds an error's text from its number. A given description wins; otherwise a built-in number
 * gets its standard text. Any other number gets a generic application text, and 0 gets none.
 */
#include "platform/com/Error.h"

#include <iterator>

namespace com {

namespace {

struct StandardText {
    int32_t number;
    const char* text;
};

// Searched one by one in standardDescription; a number not listed has no standard text.
constexpr StandardText kStandardTexts[] = {
    {3, "Return without GoSub"},
    {5, "Invalid procedure call or argument"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {9, "Subscript out of range"},
    {10, "This array is fixed or temporarily locked"},
    {11, "Division by zero"},
    {13, "Type mismatch"},
    {28, "Out of stack space"},
    {48, "Error in loading DLL"},
    {52, "Bad file name or number"},
    {53, "File not found"},
    {54, "Bad file mode"},
    {55, "File already open"},
    {57, "Device I/O error"},
    {58, "File already exists"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {70, "Permission denied"},
    {75, "Path/File access error"},
    {76, "Path not found"},
    {91, "Object variable or With block variable not set"},
    {92, "For loop not initialized"},
    {93, "Invalid pattern string"},
    {94, "Invalid use of Null"},
    {321, "Invalid file format"},
    {424, "Object required"},
    {429, "ActiveX component can't create object"},
    {438, "Object doesn't support this property or method"},
    {440, "Automation error"},
    {445, "Object doesn't support this action"},
    {448, "Named argument not found"},
    {449, "Argument not optional"},
    {450, "Wrong number of arguments or invalid property assignment"},
    {457, "This key is already associated with an element of this collection"},
    {458, "Variable uses an Automation type not supported in Visual Basic"},
};

}  // namespace

std::string standardDescription(int32_t number) {
    for (const auto& t : kStandardTexts)
        if (t.number == number) return t.text;
    return {};
}

// Error(9) gives "Subscript out of range", Error(1000) the generic text, and Error(0) an empty
// description.
static std::string describe(int32_t number, std::string description) {
    if (!description.empty()) return description;
    auto text = standardDescription(number);
    if (!text.empty()) return text;
    return number == 0 ? std::string() : "Application-defined or object-defined error";
}

// The base is built before description_, so the first describe works on a copy and the move into
// description_ happens after it; both end with the same text.
Error::Error(int32_t number, std::string source, std::string description)
    : std::runtime_error(describe(number, description)),
      number_(number),
      source_(std::move(source)),
      description_(describe(number, std::move(description))) {}

}  // namespace com
