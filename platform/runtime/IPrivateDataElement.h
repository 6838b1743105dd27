#pragma once
// The runtime's view of one data element of the instance's data set. The DTM implements it;
// the parameter collection holds the elements and calls them for persistence, parameter
// documents and the selection of transfers. Properties: X() reads, X(value) writes.

#include <cstdint>
#include <optional>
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
    Ambiguous,       // the name matches several elements: it names none of them
    Failed,          // taking the value raised an error: the element keeps the value it had
};

// What a parameter variable (fdt:DtmVariable) says of its value, read once by the runtime: None
// when it has no fdt:Value (a secret, as the elements write it), Display for fdt:Display@string
// (a real number may carry its unit in a trailing "[...]"), Variant for the data of fdt:Variant
// in the element's own unit, Time for the xs:dateTime or xs:date of its TimeData, Unreadable for
// a value in no form the data types allow (text then names the form, when it is one the data
// types have). text stays valid while the document does. Equal: the same form and text, which is
// one value whatever the element; values that differ may still read as one (SameDtmValue).
struct VariableValue {
    enum class Form : uint8_t { None, Display, Variant, Time, Unreadable } form = Form::None;
    std::string_view text;
    bool operator==(const VariableValue&) const = default;
};

// What a take of a parameter variable replaced in the element, so that the take can be put back
// when the rules fail on the new value: the value, the status word as the element keeps it, the
// description where the take changed it, and what the element itself noted of the take (0: none).
struct ReplacedByTake {
    com::Variant value;
    int32_t status = 0;
    std::optional<std::string> description;
    uint64_t note = 0;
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
    // answered Later. On Taken, replaced (when given) receives what the take replaced, for
    // PutBack. Without a checked form, a variable with a value ReadFromDtmVariable did not take
    // is refused.
    virtual VariableAnswer TakeDtmVariable(xml::Node node, const VariableValue& value, const IDTMContextPtr& context,
                                           bool /*unitsSettled*/, ReplacedByTake* replaced) {
        if (value.form == VariableValue::Form::None) return VariableAnswer::NothingToTake;
        ReplacedByTake before{TransientValue(), StatusFlags(), std::nullopt};
        if (!ReadFromDtmVariable(node, context)) return VariableAnswer::NotConvertible;
        if (replaced) *replaced = std::move(before);
        return VariableAnswer::Taken;
    }
    // Puts back what a take replaced; the caller announces the element again.
    virtual void PutBack(ReplacedByTake&& replaced, const IDTMContextPtr& /*context*/) {
        TransientValue(replaced.value);
        StatusFlags(replaced.status);
    }
    // Whether two values a document gives the element are one value: what the element would take
    // of each is the same ("17" and "017" for a number). The runtime asks only for values that are
    // not equal; without an answer of the element's own, they are two values.
    virtual bool SameDtmValue(const VariableValue& a, const VariableValue& b, const IDTMContextPtr& /*context*/) {
        return a == b;
    }
    // Whether the element reads the value as one of its own, whether or not it fits its range:
    // a value it cannot read at all is no second value beside another. Without an answer of the
    // element's own, every value the document gives is read.
    virtual bool ReadsDtmValue(const VariableValue& value, const IDTMContextPtr& /*context*/) {
        return value.form != VariableValue::Form::None && value.form != VariableValue::Form::Unreadable;
    }
    // Whether the value is the one the element holds, so that a variable of it changes nothing.
    // Without an answer of the element's own, no value is.
    virtual bool HoldsDtmValue(const VariableValue& /*value*/, const IDTMContextPtr& /*context*/) { return false; }
    virtual bool WriteToDtmVariable(xml::Node node, const IDTMContextPtr& context) = 0;
    // Documentation: node is the element's documentation variable.
    virtual bool WriteToDocVariable(xml::Node node, const IDTMContextPtr& context) = 0;

    // Why the element did not take the value of the device's last answer, an answer that carried
    // no DP-V1 error ("the device's text holds byte 0x81, which has no character"); "" when it took
    // it, or the answer carried an error. An element that did not take a value keeps the one it had.
    virtual std::string AnswerNotTaken() const { return {}; }

    // Selection of the elements of uploads, downloads and command writes.
    virtual bool IsUploadParam(const IDTMContextPtr& context) = 0;
    virtual bool IsDownloadParam(const IDTMContextPtr& context) = 0;
    virtual bool IsDeviceCommand(const IDTMContextPtr& context) = 0;

    // Kept for the runtime.
    virtual int32_t NestProcessLevel() const = 0;
    virtual void NestProcessLevel(int32_t value) = 0;
};

}  // namespace PXKRT02
