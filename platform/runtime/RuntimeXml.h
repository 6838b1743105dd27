#pragma once
// Shared helpers of the runtime's document services: the fixed text form of values, typed
// reading of that form, "$(key)" references, and lookups in FDT documents.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Variant.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/RuntimeFwd.h"
#include "platform/xml/Document.h"

namespace PXKRT02::rtxml {

// The fixed, locale-independent text form of a value (see IXmlHelper). Objects and arrays other
// than byte arrays raise com::Error 13.
std::string valueText(const com::Variant& value);
// A real number in that form: the shortest text that reads back as the same value, bit for bit
// ("0.1", "1234.567", "3.4028235E+38", "-0"); "." as the decimal point, and the exponent form
// where 7 significant digits (a float) or 15 (a double) would take it. Infinity and NaN, which no
// reader takes as a number, as "inf", "-inf", "nan".
std::string exactNumberText(float v);
std::string exactNumberText(double v);
// Reads that form back as a value of kind type (Variant: kept as a String). nullopt when the text
// is not of that kind or does not fit it.
std::optional<com::Variant> typedValue(std::string_view text, com::VarType type);

// Replaces "$(key)" from left to right; lookup gives the text or nullopt (the reference then
// stays). Inserted texts are not scanned again; a "$(" without ")" ends the scan.
std::string expandReferences(std::string_view text,
                             const std::function<std::optional<std::string>(const std::string&)>& lookup);

// A boolean as XDR writes it ("1"/"0") or XML Schema ("true"/"false" too, blanks around it
// collapsed). nullopt for anything else.
std::optional<bool> booleanText(std::string_view text);
inline const char* booleanText(bool value) { return value ? "1" : "0"; }
// expandReferences over every attribute value and text below root (root's own included) with the
// attribute of the key's entry in section of the dictionary's current language. True when a
// text changed.
bool translateReferences(const xml::Node& root, const ILanguageDictionary& dictionary, const std::string& section,
                         const std::string& attribute);

// Every value a parameter variable gives, in document order, into values: for each fdt:Value its
// fdt:Display@string (an empty text is a value too) and its fdt:Variant's data, in Variant@data
// or in each child that carries it (StringData@string, NumberData@number, TimeData@time as a
// Time, BinaryVariable@binData, the last three with the blanks around them collapsed as their
// types do); a data attribute may be unprefixed or in the data types' namespace.
// A Value or Variant that gives no value is Unreadable, as is a Variant that holds an open form
// (BitEnumeratorVariable, StructuredVariable): its text then names that form. No values: the variable has no fdt:Value.
// variable is an fdt:DtmVariable as the search that found it matched it: its value's parts are
// looked for in its namespace.
void variableValues(const xml::Node& variable, std::vector<VariableValue>& values);
// The variable's value as one: the first unreadable part, else the first value (None for none).
VariableValue variableValue(const xml::Node& variable);

// The fdt:DtmDeviceType elements of a device information document (FDT/DtmInfo/DtmDeviceTypes), in
// document order.
std::vector<xml::Node> deviceTypes(const xml::Document& information);

// DataPath of the context's XML helper joined with file name & ".xml". Raises com::Error 5 for
// a name that is not a plain file name (a fixed name of ours is expected).
std::string dataFile(const IDTMContextPtr& context, const std::string& name);

// What tells one version of a file from another without reading it: the file, its size and the
// times of its last write and change. Not valid for a file that cannot be looked at or was
// written too recently to tell a rewrite from none.
struct FileStamp {
    std::string path;
    uint64_t device = 0;
    uint64_t inode = 0;
    uintmax_t size = 0;
    int64_t written = 0;
    int64_t changed = 0;
    bool valid = false;
    static FileStamp of(const std::string& path);
    bool operator==(const FileStamp&) const = default;
};

// The file parsed as XML, parsed once per process while the file stays as it was (its stamp);
// nullptr when it cannot be read or parsed.
std::shared_ptr<const xml::Document> cachedDocument(const std::string& path);

// A document as text, one element a line.
std::string toText(const xml::Document& doc);

}  // namespace PXKRT02::rtxml
