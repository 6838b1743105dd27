#pragma once
// The runtime's view of one data element of the instance's data set. The DTM implements it;
// the parameter collection holds the elements and calls them for persistence, parameter
// documents and the selection of transfers. Properties: X() reads, X(value) writes.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/Object.h"
#include "platform/com/Variant.h"
#include "platform/runtime/RuntimeFwd.h"
#include "platform/xml/Document.h"

namespace PXKRT02 {

// How an element answered a variable of a parameter document.
enum class VariableAnswer : uint8_t {
    Taken,           // the value is the element's now
    Unchanged,       // the value is the one the element holds: no edit, whatever the user's rights
    NothingToTake,   // the variable carries no value
    Later,           // the value is given in a unit: offer it again once the document's values are in
    NotMine,         // the variable names another element
    Unknown,         // no element of the data set has that name
    NotAllowed,      // the user may not change the element
    OutOfRange,      // the value does not fit the element's kind, range or length
    NotConvertible,  // the value, or its unit, cannot be read as one of the element's
    Misplaced,       // the variable stands where the document's schema places none
    Conflicting,     // the document gives the element two different values: it takes nothing
};

// What a parameter variable (fdt:DtmVariable) says of its value, read once by the runtime: None
// when it has no fdt:Value (a secret, as the elements write it), Display for fdt:Display@string
// (a real number may carry its unit in a trailing "[...]"), Variant for the data of fdt:Variant
// in the element's own unit, Unreadable for a value in no form the data types allow (text then
// names the form, when it is one the data types have). text stays valid while the document does.
struct VariableValue {
    enum class Form : uint8_t { None, Display, Variant, Unreadable } form = Form::None;
    std::string_view text;
};

struct IPrivateDataElement : virtual com::Object {
    // Path of the element, its key in the collection; a path ending in "/" is a record node. The
    // reference holds while the element is not changed: whoever changes the element's texts or
    // description (a rule, a language switch) and needs the name afterwards keeps a copy.
    virtual const std::string& Name() const = 0;
    virtual void Name(const std::string& value) = 0;
    virtual int32_t ValueType() const = 0;
    virtual void ValueType(int32_t value) = 0;
    virtual int32_t ValueTypeLength() const = 0;
    virtual void ValueTypeLength(int32_t value) = 0;
    // Public status bits only; the private ones keep their values on a write.
    virtual int32_t StatusFlags() const = 0;
    virtual void StatusFlags(int32_t value) = 0;
    // Bits: 1 upload, 2 download, 4 device command, &H10 counts for the saved state.
    virtual int32_t ElementMode() const = 0;
    virtual void ElementMode(int32_t value) = 0;
    virtual com::Variant TransientValue() const = 0;
    virtual void TransientValue(const com::Variant& value) = 0;
    virtual com::Variant PersistentValue() const = 0;
    virtual void PersistentValue(const com::Variant& value) = 0;
    virtual com::Variant DeviceValue() const = 0;
    virtual void DeviceValue(const com::Variant& value) = 0;

    // A new instance: the element takes its initial value.
    virtual bool InitNew(const IDTMContextPtr& context) = 0;
    // Project persistence under keys formed from the element's name.
    virtual bool ReadFromPropBag(com::PropertyBag& bag, const IDTMContextPtr& context) = 0;
    virtual bool WriteToPropBag(com::PropertyBag& bag, const IDTMContextPtr& context) = 0;
    // Parameter documents: node is the DtmVariable element the runtime hands over.
    // ReadFromDtmVariable is False when the node is not this element's or held no usable value.
    virtual bool ReadFromDtmVariable(xml::Node node, const IDTMContextPtr& context) = 0;
    // The checked form the runtime uses for a frame's document: the runtime has matched the
    // variable's name to this element and read its value; node is the variable for its other
    // attributes (an empty node when the value came from elsewhere in the document). The element
    // also answers why it took nothing. unitsSettled is set on the second offer of a variable that
    // answered Later. Without a checked form, a variable with a value ReadFromDtmVariable did not
    // take is refused.
    virtual VariableAnswer TakeDtmVariable(xml::Node node, const VariableValue& value, const IDTMContextPtr& context,
                                           bool /*unitsSettled*/) {
        if (value.form == VariableValue::Form::None) return VariableAnswer::NothingToTake;
        return ReadFromDtmVariable(node, context) ? VariableAnswer::Taken : VariableAnswer::NotConvertible;
    }
    // Whether two values a document gives the element are one value: what the element would take
    // of each is the same ("17" and "017" for a number). The runtime asks only for values whose
    // texts differ; without an answer of the element's own, texts that differ are two values.
    virtual bool SameDtmValue(const VariableValue& a, const VariableValue& b, const IDTMContextPtr& /*context*/) {
        return a.form == b.form && a.text == b.text;
    }
    virtual bool WriteToDtmVariable(xml::Node node, const IDTMContextPtr& context) = 0;
    // Documentation: node is the element's documentation variable.
    virtual bool WriteToDocVariable(xml::Node node, const IDTMContextPtr& context) = 0;

    // Selection of the elements of uploads, downloads and command writes.
    virtual bool IsUploadParam(const IDTMContextPtr& context) = 0;
    virtual bool IsDownloadParam(const IDTMContextPtr& context) = 0;
    virtual bool IsDeviceCommand(const IDTMContextPtr& context) = 0;

    // Kept for the runtime.
    virtual int32_t NestProcessLevel() const = 0;
    virtual void NestProcessLevel(int32_t value) = 0;
};

}  // namespace PXKRT02
