#include "datamodel/ElementDocuments.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

#include "core/Conversions.h"
#include "datamodel/PendingWrites.h"
#include "datamodel/TextBinding.h"
#include "datamodel/ValueList.h"
#include "datamodel/clsDataElement.h"
#include "datamodel/clsPROFIBUSProfil3Units.h"
#include "platform/com/Error.h"
#include "platform/com/PropertyBag.h"
#include "platform/runtime/ByteBuffer.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IXmlHelper.h"
#include "platform/runtime/RuntimeXml.h"
#include "platform/runtime/XsdTime.h"
#include "platform/xml/Characters.h"
#include "platform/xml/Namespaces.h"
#include "platform/xml/Node.h"

namespace QDV730DTM {

using com::Variant;
using com::VarType;
using PXKRT02::IDTMContextPtr;

namespace {

// The texts of the bits set in a bit field's value, or its list's text for no bit set; nothing
// when what is set has no text.
std::optional<std::string> setBitTexts(const clsDataElement& e) {
    const std::string bits = ValueToBitString(e.TransientValue());
    const std::string& list = e.ValueList();
    std::string texts;
    bool anySet = false;
    for (size_t i = 0, bit = 0; i < bits.size(); i += 2, ++bit) {
        if (bits[i] != '1') continue;
        anySet = true;
        const std::string text = valuelist::EntryText(list, static_cast<int32_t>(bit));
        if (!text.empty()) texts += (texts.empty() ? "" : ", ") + text;
    }
    if (!anySet && !bits.empty()) texts = valuelist::EntryText(list, e.BitWidth());
    if (texts.empty()) return std::nullopt;
    return texts;
}

// A real number of a document: the text that reads back as the same bits ("0.1", "1234.567",
// "3.4028235E+38"); infinity and NaN, which no document gives back, as they always were written.
template <class F>
std::string documentNumberText(F v) {
    if (std::isfinite(v)) return PXKRT02::rtxml::exactNumberText(v);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%G", static_cast<double>(v));
    return buf;
}

// The xml helper of the context, or plain node operations when there is none.
class NodeOps {
  public:
    explicit NodeOps(const IDTMContextPtr& context) : helper_(context ? context->XmlHelper() : nullptr) {}

    Variant attribute(const xml::Node& node, const std::string& name) const {
        Variant v;
        if (helper_) {
            helper_->GetAttribute(name, node, v);
        } else if (auto a = xml::attribute(node, "", name)) {
            v = Variant(std::string(*a));
        }
        return v;
    }
    xml::Node addElement(const std::string& name, const xml::Node& parent) const {
        xml::Node n;
        if (helper_)
            helper_->AddElement(name, parent, n);
        else
            n = xml::addElement(parent, name);
        return n;
    }
    void setAttribute(const std::string& name, const Variant& value, const xml::Node& node) const {
        if (helper_)
            helper_->SetAttribute(name, value, node);
        else
            xml::setAttribute(node, name,
                              value.type() == VarType::Boolean ? (value.asBool() ? "1" : "0") : value.toString());
    }
    void addTextElement(const std::string& name, const std::string& text, const xml::Node& parent) const {
        if (helper_)
            helper_->AddTextElement(name, text, parent);
        else
            xml::addTextElement(parent, name, text);
    }

  private:
    std::shared_ptr<PXKRT02::IXmlHelper> helper_;
};

// A value a page set that the device has not taken yet (a command under way, a value typed for a
// button) is not the project's: what the project keeps of e meanwhile; none when nothing waits.
std::optional<Variant> keptByProject(const clsDataElement& e, const IDTMContextPtr& context) {
    if (!(e.StatusFlags() & sf::CommandInProgress)) return std::nullopt;
    const PendingWrites* pending = context && context->Parameters() ? PendingWritesOf(*context->Parameters()) : nullptr;
    return pending ? pending->Replaced(e) : std::nullopt;
}

}  // namespace

// --- project persistence ----------------------------------------------------------------------------

bool ElementDocuments::WriteToPropBag(clsDataElement& e, com::PropertyBag& bag, const IDTMContextPtr& context) {
    e.markChanged();
    const std::optional<Variant> replaced = keptByProject(e, context);
    const Variant& stored = replaced ? *replaced : e.transient_;
    try {
        // A secret never goes into the project; loading gives it its initial value.
        if (!e.d_->secret) {
            const Variant value = e.d_->valueType == vt::OctetString ? Variant(ByteArrayToHexStr(stored)) : stored;
            // A default that differs from the value, so that the key is stored even for Empty.
            bag.WriteProperty(e.d_->name, value, value.isNull() ? Variant() : Variant::null());
        }
        const Variant unit = (e.nTransientUnit_ >= INT16_MIN && e.nTransientUnit_ <= INT16_MAX)
                                 ? Variant(static_cast<int16_t>(e.nTransientUnit_))
                                 : Variant(e.nTransientUnit_);
        std::string key;
        key.reserve(e.d_->name.size() + 6);
        bag.WriteProperty(key.assign(e.d_->name).append(".Unit"), unit);
        bag.WriteProperty(key.assign(e.d_->name).append(".Flags"), Variant(e.status_ & sf::SavedMask));
    } catch (const com::Error&) {
        // Persistence never fails the runtime's save.
    }
    e.persistent_ = stored;
    e.nPersistentUnit_ = e.nTransientUnit_;
    return true;
}

bool ElementDocuments::ReadFromPropBag(clsDataElement& e, com::PropertyBag& bag, const IDTMContextPtr& context) {
    e.markChanged();
    std::string key;
    key.reserve(e.d_->name.size() + 6);
    const auto keyOf = [&](const char* suffix) -> const std::string& { return key.assign(e.d_->name).append(suffix); };
    // Looked up in the order they were written, which the bag finds fastest. A secret is never
    // in the bag.
    const Variant* stored = e.d_->secret ? nullptr : bag.find(e.d_->name);
    const Variant* storedUnit = bag.find(keyOf(".Unit"));
    const Variant* storedFlags = bag.find(keyOf(".Flags"));
    // Unit: a code, or a unit text of older projects.
    try {
        const Variant initUnit(static_cast<int16_t>(e.d_->nInitUnit));
        const Variant& unit = storedUnit ? *storedUnit : initUnit;
        switch (unit.type()) {
            case VarType::Byte:
            case VarType::Integer:
            case VarType::Long:
                e.nTransientUnit_ = unit.toLong();
                break;
            case VarType::String:
                e.nTransientUnit_ = unit.asString().empty()
                                        ? e.d_->nInitUnit
                                        : UnitTableOf(context)->PROFIBUSProfil3UnitIndex(unit.asString());
                break;
            default:
                e.nTransientUnit_ = e.d_->nInitUnit;
                break;
        }
    } catch (const com::Error&) {
        e.nTransientUnit_ = e.d_->nInitUnit;
    }

    if (e.d_->secret) {
        e.transient_ = e.d_->initial;
        e.persistent_ = e.transient_;
        e.nPersistentUnit_ = e.nTransientUnit_;
    } else {
        try {
            if (!stored) {
                // A project from before this element existed: start from the initial value.
                e.transient_ = e.d_->initial;
                e.persistent_ = Variant();
            } else if (e.d_->valueType == vt::OctetString && stored->toString().empty()) {
                // "" is how an octet string not read yet is kept: it holds its initial value.
                e.transient_ = e.d_->initial;
            } else {
                Variant value = *stored;
                if (e.d_->valueType == vt::OctetString) {
                    Variant bytes;
                    HexStrToByteArray(bytes, value.toString());
                    value = bytes;
                } else if (value.isString() && value.asString().empty() && e.d_->valueType != vt::VisibleString) {
                    value = Variant();
                }
                e.transient_ = value;
                e.persistent_ = e.transient_;
                e.nPersistentUnit_ = e.nTransientUnit_;
            }
        } catch (const com::Error&) {
            e.transient_ = e.d_->initial;
        }
    }

    try {
        const int32_t flags = storedFlags ? storedFlags->toLong() : int32_t{sf::Valid};
        e.setStatus((e.status_ & ~sf::SavedMask) | (flags & sf::SavedMask));
    } catch (const com::Error&) {
        e.transient_ = e.d_->initial;
        e.nTransientUnit_ = e.d_->nInitUnit;
    }
    e.setStatus(e.status_ & ~(sf::CommErrorMask | sf::DeviceErrorMask));
    // A project file is outside input: a value the element cannot hold still loads as it is
    // stored, but carries its error: it never reads as valid, and never goes to the device cut,
    // rounded or clamped. The input-error field goes with it, or is cleared.
    e.StoredValueFault(stored ? e.HeldValueFault(context) : 0);
    return true;
}

// --- parameter and documentation documents
// ----------------------------------------------------------------------------------

std::string ElementDocuments::dtmDisplayText(const clsDataElement& e, const IDTMContextPtr& context) {
    std::string number;
    if (!e.transient_.isEmpty() && !e.transient_.isNull()) {
        try {
            number = e.d_->valueType == vt::Float ? documentNumberText(e.transient_.toSingle())
                                                  : documentNumberText(e.transient_.toDouble());
        } catch (const com::Error&) {
            number = e.transient_.toString();
        }
    }
    return number + "[" + e.UnitString(context) + "]";
}

bool ElementDocuments::namedBy(const clsDataElement& e, const std::string& n) {
    return e.d_->name == n || (!n.empty() && e.d_->name.size() > n.size() &&
                               e.d_->name.compare(e.d_->name.size() - n.size() - 1, std::string::npos, "/" + n) == 0);
}

// The parts of a variable's value: its text, and for float kinds the unit in a trailing "[...]".
struct VariableText {
    bool present = false;
    bool time = false;     // a TimeData: a dateTime or date of the schema
    std::string_view raw;  // as the document gives it, unit included
    std::string_view value;
    std::optional<std::string> unit;
};

namespace {

// A value the element cannot hold, as a project file gave it, is never "ok".
const char* statusFlag(const clsDataElement& e) { return e.Validity() && !e.StoredValueFault() ? "ok" : "invalid"; }

VariableText variableText(const PXKRT02::VariableValue& given, int32_t valueType) {
    VariableText t;
    using Form = PXKRT02::VariableValue::Form;
    if (given.form != Form::Display && given.form != Form::Variant && given.form != Form::Time) return t;
    t.present = true;
    t.time = given.form == Form::Time;
    t.raw = given.text;
    t.value = t.raw;
    // Only the display text carries a unit; Variant data are in the element's own.
    if (given.form == Form::Display && (valueType == vt::Float || valueType == vt::Double) && !t.value.empty() &&
        t.value.back() == ']') {
        const size_t open = t.value.rfind('[');
        if (open != std::string_view::npos) {
            t.unit = std::string(t.value.substr(open + 1, t.value.size() - open - 2));
            t.value = t.value.substr(0, open);
        }
    }
    return t;
}

void takeStatus(clsDataElement& e, const NodeOps& ops, const xml::Node& node) {
    const Variant status = ops.attribute(node, "statusFlag");
    if (status.isString()) {
        if (status.asString() == "ok") e.Validity(true);
        if (status.asString() == "invalid") e.Validity(false);
    }
}

// A finite number in a document's form: blanks around it, an optional sign, a point. Read as a
// float where the element holds one, so that the text is rounded once, to the nearest single.
template <class F>
bool documentNumber(std::string_view text, F& out) {
    text = xml::collapsed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

bool isTimeType(int32_t valueType) {
    return valueType == vt::DateTime || valueType == vt::DateTimeReadOnly || valueType == vt::DateTime17;
}

// One value of the element: times to the millisecond, whatever form each was read from; two real
// numbers of one kind bit for bit, however alike they print.
bool sameValue(const Variant& a, const Variant& b) {
    if (a.type() == VarType::Date && b.type() == VarType::Date) return PXKRT02::sameTime(a.asDate(), b.asDate());
    if (a.type() == b.type() && (a.type() == VarType::Single || a.type() == VarType::Double)) return a.same(b);
    return IsVariantEqual(a, b);
}

}  // namespace

bool ElementDocuments::ReadFromDtmVariable(clsDataElement& e, xml::Node node, const IDTMContextPtr& context) {
    const NodeOps ops(context);
    const Variant nameAttr = ops.attribute(node, "name");
    if (nameAttr.isEmpty() || !namedBy(e, nameAttr.toString())) return false;

    const Variant descriptor = ops.attribute(node, "descriptor");
    if (!descriptor.isEmpty()) e.Description(descriptor.toString());

    bool taken = false;
    const VariableText text = variableText(PXKRT02::rtxml::variableValue(node), e.d_->valueType);
    if (text.present) {
        // Value and unit are taken together or not at all: a number kept in a unit other than
        // the one it was given in would be another quantity.
        const Variant typed = e.GetTypedValue(Variant(std::string(text.value)));
        bool unitTaken = true;
        if (!typed.isNull() && text.unit) {
            const int32_t was = e.nTransientUnit_;
            try {
                e.UnitString(context, *text.unit);
            } catch (const com::Error&) {
                e.nTransientUnit_ = was;  // a unit code out of range
                unitTaken = false;
            }
        }
        if (!typed.isNull() && unitTaken) {
            e.TransientValue(typed);
            e.markChanged();
            taken = true;
        }
    }
    takeStatus(e, ops, node);
    return taken;
}

PXKRT02::VariableAnswer ElementDocuments::documentValue(const clsDataElement& e, const VariableText& text,
                                                        const IDTMContextPtr& context, Variant& value) {
    using PXKRT02::VariableAnswer;
    // A record holds no value of its own.
    if (e.d_->valueType == vt::Node) return VariableAnswer::NotConvertible;
    if (IsNumericValueType(e.d_->valueType)) {
        // Documents write numbers with a point whatever the locale.
        double d = 0;
        if (!documentNumber(text.value, d)) return VariableAnswer::NotConvertible;
        bool converted = false;
        if (text.unit && !text.unit->empty()) {
            const std::string& unit = *text.unit;
            const auto table = UnitTableOf(context);
            int32_t code = 0;
            if (unit.front() == '#') {
                try {
                    code = Variant(unit.substr(1)).toLong();
                } catch (const com::Error&) {
                    return VariableAnswer::NotConvertible;
                }
            } else {
                code = table->PROFIBUSProfil3UnitIndex(unit);
                if (code == 0) return VariableAnswer::NotConvertible;
            }
            if (code != e.nTransientUnit_) {
                if (!table->Convertible(code, e.nTransientUnit_)) return VariableAnswer::NotConvertible;
                try {
                    d = table->CalculateUnitValue(d, code, e.nTransientUnit_);
                } catch (const com::Error&) {
                    return VariableAnswer::OutOfRange;
                }
                converted = true;
            }
        }
        // The number as the element would hold it: a fraction of a whole number or one too small for
        // the type is none the document can give it, as it is none a person can type.
        if (FitNumberToType(e.d_->valueType, d) != EnteredNumber::Taken) return VariableAnswer::NotConvertible;
        // A float in its own unit is the single its text gives, a zero's sign included: the text the
        // DTM wrote of it gives back its bits.
        float single = 0;
        if (e.d_->valueType == vt::Float && !converted && documentNumber(text.value, single))
            value = Variant(single);
        else
            value = e.GetTypedValue(Variant(d));
    } else if (isTimeType(e.d_->valueType) || (text.time && e.d_->valueType == vt::VisibleString)) {
        // A time in any form of the schema, as the time it states; a text takes it without a zone.
        const auto time = PXKRT02::readXsdTime(text.value);
        if (!time) return VariableAnswer::NotConvertible;
        value = e.d_->valueType == vt::VisibleString ? Variant(time->text) : e.GetTypedValue(Variant(time->time));
    } else {
        value = e.GetTypedValue(Variant(std::string(text.value)));
    }
    if (value.isNull())
        return IsNumericValueType(e.d_->valueType) ? VariableAnswer::OutOfRange : VariableAnswer::NotConvertible;
    // A float holds every finite single a document gives, as it holds what the device gives: the
    // DTM's own documents write the largest as they hold it.
    const auto origin =
        e.d_->valueType == vt::Float ? clsDataElement::ValueOrigin::Held : clsDataElement::ValueOrigin::Entered;
    switch (e.CalcParamErrorFlags(context, value, origin)) {
        case 0:
            return VariableAnswer::Taken;
        case ie::NotValid:
            return VariableAnswer::NotConvertible;
        default:
            return VariableAnswer::OutOfRange;
    }
}

bool ElementDocuments::holds(const clsDataElement& e, const VariableText& text, const PXKRT02::VariableValue& given,
                             PXKRT02::VariableAnswer checked, const Variant& value, const IDTMContextPtr& context) {
    using PXKRT02::VariableAnswer;
    if (checked == VariableAnswer::Taken && sameValue(value, e.transient_)) return true;
    // An octet string not read yet is written empty, in whichever form the value is given.
    if (e.d_->valueType == vt::OctetString && text.value.empty())
        return e.transient_.isEmpty() || (e.transient_.isByteArray() && e.transient_.asBytes().empty());
    // The text the element writes itself is no edit either, where it does not read back (a
    // record, a value in a unit of its own).
    if (given.form != PXKRT02::VariableValue::Form::Display) return false;
    if (checked == VariableAnswer::Taken) {
        if (e.d_->valueType != vt::Float && e.d_->valueType != vt::Double) return false;
        // The text of a value the element holds beside its type (a double a project file gave a
        // float) is the nearest value of the type: a value further from the held one is not it.
        try {
            const double a = value.toDouble(), b = e.transient_.toDouble();
            if (std::fabs(a - b) > 1e-6 * std::max(std::fabs(a), std::fabs(b))) return false;
        } catch (const com::Error&) {
        }
    }
    return ownDisplayText(e, context) == text.raw;
}

PXKRT02::VariableAnswer ElementDocuments::TakeDtmVariable(clsDataElement& e, xml::Node node,
                                                          const PXKRT02::VariableValue& given,
                                                          const IDTMContextPtr& context, bool unitsSettled,
                                                          PXKRT02::ReplacedByTake* replaced) {
    using PXKRT02::VariableAnswer;
    // A secret is always written without its value: a variable without one asks for nothing.
    // With one it is refused whatever it holds, so that no document can probe it.
    if (e.d_->secret)
        return given.form == PXKRT02::VariableValue::Form::None ? VariableAnswer::Unchanged
                                                                : VariableAnswer::NotAllowed;
    const VariableText text = variableText(given, e.d_->valueType);
    if (!text.present) return VariableAnswer::NothingToTake;
    // The element's unit may still change with the document's other values.
    if (text.unit && !text.unit->empty() && !unitsSettled) return VariableAnswer::Later;

    Variant value;
    const VariableAnswer checked = documentValue(e, text, context, value);
    // The value the element holds is no edit and needs no right, unless the project keeps another
    // while a value a page set waits: then it is an edit of the project.
    if (holds(e, text, given, checked, value, context)) {
        const std::optional<Variant> kept = keptByProject(e, context);
        if (!kept || IsVariantEqual(*kept, e.transient_)) return VariableAnswer::Unchanged;
    }
    // A time in no form the parameter reads is no value a right could be asked for.
    if (checked == VariableAnswer::NotConvertible && isTimeType(e.d_->valueType)) return checked;
    if (UserLevelOf(context) < e.d_->requiredUserLevel || (e.status_ & sf::WriteProtected))
        return VariableAnswer::NotAllowed;
    if (checked != VariableAnswer::Taken) return checked;

    if (replaced) {
        replaced->status = e.status_;
        replaced->description.reset();
    }
    // The descriptor is a label, taken with the value it stands beside; an empty one says nothing.
    const NodeOps ops(context);
    if (node) {
        const Variant descriptor = ops.attribute(node, "descriptor");
        if (descriptor.isString() && !descriptor.asString().empty() && descriptor.asString() != e.texts().description) {
            if (replaced) replaced->description = e.texts().description;
            e.Description(descriptor.asString());
        }
        takeStatus(e, ops, node);
    }
    Variant was = e.ReplaceTransientValue(std::move(value));
    if (replaced) replaced->value = std::move(was);
    return VariableAnswer::Taken;
}

void ElementDocuments::PutBack(clsDataElement& e, PXKRT02::ReplacedByTake&& replaced) {
    if (replaced.description) e.Description(*replaced.description);
    e.setStatus(replaced.status);
    e.transient_ = std::move(replaced.value);
    e.markChanged();
}

std::optional<Variant> ElementDocuments::ReadValue(const clsDataElement& e, const PXKRT02::VariableValue& given,
                                                   const IDTMContextPtr& context) {
    // What the element would take of a value, whether or not it fits the element's range.
    const VariableText text = variableText(given, e.d_->valueType);
    if (!text.present) return std::nullopt;
    Variant value;
    try {
        documentValue(e, text, context, value);
    } catch (const com::Error&) {
        return std::nullopt;
    }
    if (value.isEmpty() || value.isNull()) return std::nullopt;
    return value;
}

bool ElementDocuments::SameDtmValue(const clsDataElement& e, const PXKRT02::VariableValue& a,
                                    const PXKRT02::VariableValue& b, const IDTMContextPtr& context) {
    if (a == b) return true;
    // Two values out of range alike are still one value.
    const auto first = ReadValue(e, a, context);
    const auto second = first ? ReadValue(e, b, context) : std::nullopt;
    if (!second) return false;
    try {
        return sameValue(*first, *second);
    } catch (const com::Error&) {
        return false;
    }
}

bool ElementDocuments::ReadsDtmValue(const clsDataElement& e, const PXKRT02::VariableValue& given,
                                     const IDTMContextPtr& context) {
    return ReadValue(e, given, context).has_value();
}

bool ElementDocuments::HoldsDtmValue(const clsDataElement& e, const PXKRT02::VariableValue& given,
                                     const IDTMContextPtr& context) {
    if (e.d_->secret) return false;
    const VariableText text = variableText(given, e.d_->valueType);
    if (!text.present) return false;
    try {
        Variant value;
        const PXKRT02::VariableAnswer checked = documentValue(e, text, context, value);
        return holds(e, text, given, checked, value, context);
    } catch (const com::Error&) {
        return false;
    }
}

Variant ElementDocuments::displayValue(const clsDataElement& e, const IDTMContextPtr& context) {
    const bool isFloat = e.d_->valueType == vt::Float || e.d_->valueType == vt::Double;
    return isFloat ? Variant(dtmDisplayText(e, context)) : e.transient_;
}

std::optional<std::string> ElementDocuments::ownDisplayText(const clsDataElement& e, const IDTMContextPtr& context) {
    try {
        return displayValue(e, context).toString();
    } catch (const com::Error&) {
        return std::nullopt;  // a value with no text (an array, Null)
    }
}

bool ElementDocuments::WriteToDtmVariable(const clsDataElement& e, xml::Node node, const IDTMContextPtr& context) {
    const NodeOps ops(context);
    // Of all its texts a document of the variables shows the description alone: the others
    // stay waiting for their own first read.
    auto description = PendingDescription(e);
    ops.setAttribute("descriptor", Variant(description ? std::move(*description) : e.d_->description), node);
    // A secret is written without its value.
    if (!e.d_->secret) {
        xml::Node value = ops.addElement("fdt:Value", node);
        ops.setAttribute("readAccess", Variant(e.d_->relIndex >= 0), value);
        ops.setAttribute("writeAccess", Variant(e.d_->relIndex >= 0), value);
        xml::Node display = ops.addElement("fdt:Display", value);
        ops.setAttribute("string", displayValue(e, context), display);
    }
    ops.setAttribute("statusFlag", Variant(statusFlag(e)), node);
    return true;
}

Variant ElementDocuments::docDisplayValue(const clsDataElement& e, const IDTMContextPtr& context) {
    try {
        if (e.d_->valueType == vt::Float || e.d_->valueType == vt::Double) {
            std::string text = com::format(e.transient_, "0.0##");
            if (e.nTransientUnit_ != 0) text += " [" + e.UnitString(context) + "]";
            return Variant(text);
        }
        const bool listed = !e.texts().valueList.empty();
        const bool whole =
            (e.d_->valueType >= vt::Unsigned8 && e.d_->valueType <= vt::Integer32) || e.d_->valueType == vt::Unsigned32;
        // A bit field reads as its page shows it: its value is a set of bits, not one entry's number,
        // and bytes that hold bits are no hexadecimal number: bits without a text show none.
        const bool bytes = e.d_->valueType == vt::OctetString;
        if (e.IsBitField() && !e.d_->bitEncoding && (bytes || (listed && whole))) {
            if (auto texts = setBitTexts(e)) return Variant(std::move(*texts));
            return bytes ? Variant("") : e.transient_;
        }
        if (listed && e.d_->valueType >= vt::Unsigned8 && e.d_->valueType <= vt::Integer32)
            return Variant(e.GetStrValueFromIdxList(e.transient_.toLong()));
        if (listed && e.d_->valueType == vt::Unsigned32) {
            double v = e.transient_.toDouble();
            if (v > 2147483647.0) v -= 4294967296.0;
            return Variant(e.GetStrValueFromIdxList(Variant(v).toLong()));
        }
    } catch (const com::Error&) {
        // A value that does not fit its list or format is shown as it is.
    }
    return e.transient_;
}

bool ElementDocuments::WriteToDocVariable(const clsDataElement& e, xml::Node node, const IDTMContextPtr& context) {
    const NodeOps ops(context);
    ops.addTextElement("fdt:name", e.texts().label, node);
    ops.setAttribute("fdt:descriptor", Variant(e.texts().description), node);
    ops.setAttribute("fdt:display", e.d_->secret ? Variant("") : docDisplayValue(e, context), node);
    ops.setAttribute("fdt:statusFlag", Variant(statusFlag(e)), node);
    return true;
}

}  // namespace QDV730DTM
