#pragma once
// Node operations on FDT documents, and the folder of the runtime's XML data.
//
// Values are written in one fixed text form, whatever the user's locale: Booleans "1" and "0"
// (as FDT documents type them; "true" and "false" are still read), numbers with "." (Single up to 7, Double up to 15
// significant digits), dates as "yyyy-mm-ddThh:nn:ss", byte arrays as hexadecimal text, Empty and Null as "".

#include <string>

#include "platform/com/Object.h"
#include "platform/com/Variant.h"
#include "platform/xml/Document.h"

namespace PXKRT02 {

struct IXmlHelper : virtual com::Object {
    // The folder of XMLData, with a trailing "/".
    virtual const std::string& DataPath() const = 0;
    virtual void DataPath(const std::string& path) = 0;
    // No schema validation happens here: always nullptr.
    virtual com::ObjectPtr SchemaCache() const = 0;

    // The text of the attribute name (in no namespace) as a String; Empty when node is empty or lacks it.
    virtual void GetAttribute(const std::string& name, const xml::Node& node, com::Variant& value) const = 0;
    // Appends a child element to parent.
    virtual void AddElement(const std::string& name, const xml::Node& parent, xml::Node& newElement) const = 0;
    // Sets the attribute in the text form above; an object value raises com::Error 13.
    virtual void SetAttribute(const std::string& name, const com::Variant& value, const xml::Node& node) const = 0;
    // Appends a child element holding text.
    virtual void AddTextElement(const std::string& name, const std::string& text, const xml::Node& parent) const = 0;
    // The fixed text form of a value.
    virtual std::string ValueText(const com::Variant& value) const = 0;
};

}  // namespace PXKRT02
