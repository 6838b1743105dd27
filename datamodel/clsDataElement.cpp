/*
 * Implements the data element, whose description sits behind a shared pointer that elements of
 * equal description share and that is copied on the first write. Beside it the element keeps its
 * own transient, device and persistent values, their units and a status word. Texts of language
 * switches can wait on the element, and they are bound oldest first before a translation is taken
 * or remembered. Entered values pass through GetTypedValue, which converts them to the value type,
 * and through CalcParamErrorFlags, which checks type, length, characters, ranges in the initial
 * unit and type limits. Transfer selection follows the element mode, the user level and the ident
 * number selector, and documents are handled by ElementDocuments.
 */
#include "datamodel/clsDataElement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "core/Conversions.h"
#include "datamodel/ElementDocuments.h"
#include "datamodel/PendingWrites.h"
#include "datamodel/TextBinding.h"
#include "datamodel/ValueList.h"
#include "datamodel/clsPROFIBUSProfil3Units.h"
#include "platform/com/Error.h"
#include "platform/runtime/ByteBuffer.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IUserInformation.h"

namespace QDV730DTM {

using com::Variant;
using PXKRT02::IDTMContextPtr;

namespace {

constexpr const char* kIdentNumberSelector = "PHYS/IDENT_NUMBER_SELECTOR";
constexpr int32_t kUnknownUnit = 1998;  // "Unknown": values in it are never converted

struct Limits {
    double min, max;
};

// Limits of the value types, checked on the value as entered.
std::optional<Limits> typeLimits(int32_t valueType) {
    // Only the numeric types have limits; for every other type CalcParamErrorFlags stops after the
    // ranges.
    switch (valueType) {
        case vt::Unsigned8:
            return Limits{0, 255};
        case vt::Unsigned16:
            return Limits{0, 65535};
        case vt::Unsigned24:
            return Limits{0, 16777215};
        case vt::Integer16:
            return Limits{-32768, 32767};
        case vt::Integer24:
            return Limits{-8388608, 8388607};
        case vt::Integer32:
            return Limits{-2147483648.0, 2147483647.0};
        case vt::Float:
            return Limits{-3.402823E+38, 3.402823E+38};
        case vt::Double:
            return Limits{-1.79769313486231E+308, 1.79769313486231E+308};
        case vt::Decimal:
            return Limits{-7.92281625142643E+28, 7.92281625142643E+28};
        case vt::Unsigned32:
            return Limits{0, 4294967295.0};
        default:
            return std::nullopt;
    }
}

// True only when the selector exists and holds 0; a missing, empty or null selector leaves blocks
// beyond slot 4 in transfers.
bool profileIdentNumberSelected(const IDTMContextPtr& context) {
    auto parameters = context ? context->Parameters() : nullptr;
    auto selector = parameters ? parameters->Find(kIdentNumberSelector) : nullptr;
    if (!selector) return false;
    const Variant value = selector->TransientValue();
    if (value.isEmpty() || value.isNull()) return false;
    return com::equals(value, Variant(int32_t{0}));
}

}  // namespace

// --- shared descriptions ---------------------------------------------------------------------------

const std::shared_ptr<const ElementDescription>& clsDataElement::defaultDescription() {
    // Made once and never deleted, so the reference it returns stays valid through static
    // destruction.
    static const auto* none = new std::shared_ptr<const ElementDescription>(std::make_shared<ElementDescription>());
    return *none;
}

// pending_ runs newest first along before. The walk collects at most kMaxDepth records and binds
// them from the oldest, so the newest switch's texts are set last: a chain C, B, A binds A, then
// B, then C.
void clsDataElement::bindPendingTexts() const {
    // Taken out first: binding reads and writes the texts through the element again.
    PendingTextsPtr pending = std::move(pending_);
    const PendingTexts* oldestFirst[PendingTexts::kMaxDepth];
    size_t n = 0;
    for (const PendingTexts* p = pending.get(); p && n < PendingTexts::kMaxDepth; p = p->before.get())
        oldestFirst[n++] = p;
    // The element itself is never const: only its readers are.
    auto& self = const_cast<clsDataElement&>(*this);
    while (n > 0) BindTexts(self, *oldestFirst[--n], place_);
}

// Callers such as SetRange compare with d_ first and come here only for a real change, so a write
// that changes nothing keeps the description shared.
ElementDescription& clsDataElement::mutableDescription() {
    // Held by this element alone: no other element sees the change.
    if (d_.use_count() > 1) d_ = std::make_shared<ElementDescription>(*d_);
    return const_cast<ElementDescription&>(*d_);
}

// Takes an equal description already registered for place, so alike elements share one; otherwise
// the element keeps its own.
clsDataElement::clsDataElement(ElementDescription description, size_t place)
    : d_(ElementDescriptions::Process().Find(description, place)) {
    if (!d_) d_ = std::make_shared<const ElementDescription>(std::move(description));
}

void clsDataElement::ShareDescription(size_t place) {
    // One waiting for texts shares when it takes them.
    if (!pending_) d_ = ElementDescriptions::Process().Share(d_, place);
}

// A false result leaves the caller to translate and then call RememberTranslation, as BindTexts
// and SetLanguageTexts do.
bool clsDataElement::TakeTranslation(const TextSource& texts, size_t place) {
    BindPendingTexts();
    auto to = ElementDescriptions::Process().Translated(d_.get(), texts, place);
    if (!to) return false;
    // Only texts differ, and no state depends on them.
    d_ = std::move(to);
    return true;
}

// Records that from turns into d_ under texts at place, so later TakeTranslation calls of alike
// elements can pick up the result.
void clsDataElement::RememberTranslation(std::shared_ptr<const ElementDescription> from, const TextSource& texts,
                                         size_t place) {
    BindPendingTexts();
    d_ = ElementDescriptions::Process().RememberTranslation(std::move(from), texts, place, d_);
}

// One batch serves all elements. place counts data elements only, including those still waiting
// for texts, which is how SetLanguageTexts counts them, so the places agree between the two.
void clsDataElement::ShareDescriptions(const std::vector<PXKRT02::IPrivateDataElementPtr>& elements) {
    ElementDescriptions::Batch batch(ElementDescriptions::Process());
    size_t place = 0;
    for (const auto& p : elements)
        if (auto* e = AsDataElement(p.get())) {
            if (!e->pending_) e->d_ = batch.Share(e->d_, place);
            ++place;
        }
}

// Every type from Unsigned8 to Double in vt order counts as numeric, plus Decimal and Unsigned32;
// the whole-number set below stops at Integer32, so Float, Double and Decimal take fractions.
bool IsNumericValueType(int32_t valueType) {
    return (valueType >= vt::Unsigned8 && valueType <= vt::Double) || valueType == vt::Decimal ||
           valueType == vt::Unsigned32;
}

bool IsWholeNumberValueType(int32_t valueType) {
    return (valueType >= vt::Unsigned8 && valueType <= vt::Integer32) || valueType == vt::Unsigned32;
}

EnteredNumber ReadEnteredNumber(int32_t valueType, std::string_view text, double& out) {
    using com::TypedNumber;
    // Documents and dictionaries write reals with a point whatever the locale; a text the point
    // does not read whole is still read in the locale's own form.
    const bool real = valueType == vt::Float || valueType == vt::Double;
    TypedNumber read = TypedNumber::NoNumber;
    if (real && text.find('.') != std::string_view::npos) read = com::readTypedNumber(text, out, true);
    if (read == TypedNumber::NoNumber) read = com::readTypedNumber(text, out);
    const bool whole = IsWholeNumberValueType(valueType);
    switch (read) {
        case TypedNumber::NoNumber:
            return EnteredNumber::Unreadable;
        case TypedNumber::TooLarge:
            return EnteredNumber::OutOfRange;
        case TypedNumber::TooSmall:
            // A number too small for a double yet not zero is no whole number, and whole types
            // report that before range.
            return whole ? EnteredNumber::NotWhole : EnteredNumber::OutOfRange;
        case TypedNumber::Read:
            break;
    }
    return FitNumberToType(valueType, out);
}

EnteredNumber FitNumberToType(int32_t valueType, double& out) {
    if (const EnteredNumber fits = NumberFitsType(valueType, out); fits != EnteredNumber::Taken) return fits;
    if (out == 0) out = 0;  // "-0" is the zero a person reads, not a signed zero for the device
    return EnteredNumber::Taken;
}

EnteredNumber NumberFitsType(int32_t valueType, double value) {
    // 2.5 for Unsigned8 is NotWhole; 1e-50 for Float becomes 0 in single precision and is
    // OutOfRange, while 0 itself passes.
    if (IsWholeNumberValueType(valueType) && value != std::trunc(value)) return EnteredNumber::NotWhole;
    if (valueType == vt::Float && value != 0 && static_cast<float>(value) == 0) return EnteredNumber::OutOfRange;
    return EnteredNumber::Taken;
}

// Gives the length of each type in bytes; VisibleString gives -1, and every type not listed,
// OctetString among them, gives 0.
int32_t DefaultValueTypeLength(int32_t valueType) {
    switch (valueType) {
        case vt::Unsigned8:
        case vt::Boolean:
            return 1;
        case vt::Unsigned16:
        case vt::Integer16:
            return 2;
        case vt::Unsigned24:
        case vt::Integer24:
            return 3;
        case vt::Integer32:
        case vt::Float:
        case vt::Unsigned32:
            return 4;
        case vt::Double:
        case vt::DateTime:
        case vt::DateTimeReadOnly:
            return 8;
        case vt::DateTime17:
            return 17;
        case vt::VisibleString:
            return -1;
        default:
            return 0;
    }
}

// --- status-flag word -----------------------------------------------------------------------------

void clsDataElement::StatusFlags(int32_t value) { setStatus((status_ & sf::PrivateMask) | (value & sf::PublicMask)); }

// These setters touch only public bits and leave the private bits of status_ as they are, whereas
// StatusFlags replaces the whole public part.
void clsDataElement::SetStatusFlag(int32_t StatusFlag) { setStatus(status_ | (StatusFlag & sf::PublicMask)); }

void clsDataElement::ClearStatusFlag(int32_t StatusFlag) { setStatus(status_ & ~(StatusFlag & sf::PublicMask)); }

// --- unit text --------------------------------------------------------------------------------------

std::string clsDataElement::UnitString(const IDTMContextPtr& DTMContext) const {
    // Unit 0 means no unit; a code the table has no text for shows as "#1234", a form the setter
    // reads back.
    if (nTransientUnit_ == 0) return {};
    std::string text = UnitTableOf(DTMContext)->PROFIBUSProfil3UnitString(nTransientUnit_);
    return text.empty() ? "#" + std::to_string(nTransientUnit_) : text;
}

void clsDataElement::UnitString(const IDTMContextPtr& DTMContext, const std::string& text) {
    // The element is marked changed before the text is read, so a text that raises still marks it.
    markChanged();
    if (text.empty()) {
        nTransientUnit_ = 0;
    } else if (text.front() != '#') {
        nTransientUnit_ = UnitTableOf(DTMContext)->PROFIBUSProfil3UnitIndex(text);
    } else {
        // Raises Type mismatch for a rest that is no number.
        int32_t code = Variant(text.substr(1)).toLong();
        // Unit codes are kept within 0 to 65535.
        if (code < 0 || code > 65535) throw com::Error(com::err::Overflow, "clsDataElement");
        nTransientUnit_ = code;
    }
}

// --- ranges -------------------------------------------------------------------------------------------

bool clsDataElement::GetRange(int32_t index, Variant& minValue, Variant& maxValue) const {
    // An index outside the ranges gives two empty bounds and false; a true result needs at least
    // one bound.
    if (index < 0 || static_cast<size_t>(index) >= d_->ranges.size()) {
        minValue = Variant();
        maxValue = Variant();
        return false;
    }
    minValue = d_->ranges[index].first;
    maxValue = d_->ranges[index].second;
    return !minValue.isEmpty() || !maxValue.isEmpty();
}

void clsDataElement::SetRange(int32_t index, const Variant& minValue, const Variant& maxValue) {
    if (index < 0) return;
    const size_t i = static_cast<size_t>(index);
    if (!minValue.isEmpty() || !maxValue.isEmpty()) {
        // An equal range writes nothing, so the description stays shared.
        if (i < d_->ranges.size() && d_->ranges[i].first.same(minValue) && d_->ranges[i].second.same(maxValue)) return;
        auto& ranges = mutableDescription().ranges;
        // Slots between the old end and index stay empty pairs, and an empty pair bounds nothing.
        if (ranges.size() <= i) ranges.resize(i + 1);
        ranges[i] = {minValue, maxValue};
    } else if (i < d_->ranges.size()) {
        // The ranges after it move down; the length stays.
        auto& ranges = mutableDescription().ranges;
        // Clearing index 0 of ranges A, B, C leaves B, C and an empty pair.
        ranges.erase(ranges.begin() + index);
        ranges.emplace_back();
    }
}

namespace {

// True where ranges hold no range, or one that value lies in. Float elements compare in single
// precision, so a Single value equal to its bound passes.
bool inRanges(clsDataElement::Ranges ranges, double value, bool singlePrecision) {
    auto le = [singlePrecision](double a, double b) {
        return singlePrecision ? static_cast<float>(a) <= static_cast<float>(b) : a <= b;
    };
    // Ranges are alternatives: the value passes if any one of them holds it, and a pair with both
    // bounds empty holds every value.
    for (const auto& [lo, hi] : ranges) {
        try {
            if ((lo.isEmpty() || le(lo.toDouble(), value)) && (hi.isEmpty() || le(value, hi.toDouble()))) return true;
        } catch (const com::Error&) {
            // A bound that is no number bounds nothing.
        }
    }
    // When ranges exist and none holds the value, the result is false.
    return ranges.empty();
}

}  // namespace

// --- typed values and checks ------------------------------------------------------------------

Variant clsDataElement::GetTypedValue(const Variant& aValue) const {
    // Empty stays empty; any value that cannot be given the element's type becomes null, which
    // CalcParamErrorFlags reports as NotValid.
    if (aValue.isEmpty()) return {};
    Variant entered = aValue;
    // Texts for numeric types are read as entered numbers first, so "1.5" for Float becomes 1.5
    // before toSingle.
    if (aValue.isString() && IsNumericValueType(d_->valueType)) {
        double d;
        if (ReadEnteredNumber(d_->valueType, aValue.asString(), d) != EnteredNumber::Taken) return Variant::null();
        entered = Variant(d);
    }
    try {
        switch (d_->valueType) {
            case vt::Node:
                return {};
            case vt::OctetString:
                if (aValue.isByteArray()) return aValue;
                // An empty text is no octet string: no value, as for any text that is none.
                if (aValue.isString() && aValue.asString().empty()) return Variant::null();
                if (aValue.isString()) {
                    Variant bytes;
                    HexStrToByteArray(bytes, aValue.asString());
                    return bytes;
                }
                return Variant::null();
            case vt::Unsigned8:
                return Variant(entered.toByte());
            case vt::Unsigned16:
            case vt::Unsigned24:
            case vt::Integer24:
            case vt::Integer32:
                return Variant(entered.toLong());
            case vt::Integer16:
                return Variant(entered.toInteger());
            case vt::Float:
                return Variant(entered.toSingle());
            case vt::Double:
                return Variant(entered.toDouble());
            case vt::Boolean:
                // Boolean and date types convert the value as given, not the number read from it.
                return Variant(aValue.toBool());
            case vt::DateTime:
            case vt::DateTimeReadOnly:
            case vt::DateTime17:
                return Variant(aValue.toDate());
            case vt::VisibleString:
                return Variant(aValue.toString());
            case vt::Decimal:
                return Variant(entered.toDecimal());
            case vt::Unsigned32:
                // Unsigned32 is held as a double, which holds every value up to 4294967295.
                return Variant(entered.toDouble());
            default:
                return Variant::null();
        }
    } catch (const com::Error&) {
        return Variant::null();
    }
}

// The checks run in order and the first fault found is the result. Null comes first, then the
// length of an octet string, or the code page, length and characters of a visible string. For
// other types the number's form, type fit, ranges and type limits follow; 0 means no fault.
int32_t clsDataElement::CalcParamErrorFlags(const IDTMContextPtr& DTMContext, const Variant& aValue,
                                            ValueOrigin origin) const {
    if (d_->valueType == vt::Node) return 0;
    if (aValue.isNull()) return ie::NotValid;
    if (d_->valueType == vt::OctetString) {
        // Bytes beyond the element's length would be cut on their way to the device.
        const bool tooLong = aValue.isByteArray() && d_->valueTypeLength > 0 &&
                             aValue.asBytes().size() > static_cast<size_t>(d_->valueTypeLength);
        return tooLong ? ie::TooLong : 0;
    }

    if (d_->valueType == vt::VisibleString) {
        std::string text, codes;
        try {
            text = aValue.toString();
            codes = PXKRT02::utf8ToWindows1252(text);
        } catch (const com::Error&) {
            return ie::NotValid;
        }
        // Invalid UTF-8 and characters the device's code page lacks do not come back unchanged.
        if (PXKRT02::windows1252ToUtf8(codes) != text) return ie::NotValid;
        if (d_->valueTypeLength > 0 && codes.size() > static_cast<size_t>(d_->valueTypeLength)) return ie::TooLong;
        // A visible string holds printable characters only: a control character (NUL among them)
        // would be cut or replaced in every document and on the terminal.
        const Ranges ranges = rangesInForce();
        // Each byte is also checked against the ranges as a character code and, under
        // packedCoding, against the 6-bit set.
        for (unsigned char c : codes)
            if (c < 0x20 || c == 0x7F || !inRanges(ranges, c, false) || (d_->packedCoding && !PXKRT02::packs6Bit(c)))
                return ie::CharNotAllowed;
        return 0;
    }

    // A numeric type refuses, as NotValid, any value that com::isNumeric does not take.
    if (IsNumericValueType(d_->valueType) && !com::isNumeric(aValue)) return ie::NotValid;

    double entered;
    try {
        entered = aValue.toDouble();
    } catch (const com::Error&) {
        return ie::NotValid;
    }
    // Infinity and NaN are no number the device could be given.
    if (!std::isfinite(entered)) return ie::NotValid;
    // A number the type does not hold as it is would go to the device rounded.
    switch (NumberFitsType(d_->valueType, entered)) {
        case EnteredNumber::NotWhole:
            return ie::NotValid;
        case EnteredNumber::OutOfRange:
            return ie::OutOfRange;
        default:
            break;
    }

    const bool single = d_->valueType == vt::Float;
    // The ranges are given in the initial unit; most elements have none to convert the value for.
    if (const Ranges ranges = rangesInForce(); !ranges.empty()) {
        double inInitUnit = entered;
        // A value is converted only when both units are known and differ, so a range given in the
        // initial unit is compared with the value after conversion into that unit.
        if (nTransientUnit_ != kUnknownUnit && d_->nInitUnit != kUnknownUnit && nTransientUnit_ != d_->nInitUnit) {
            try {
                inInitUnit = UnitTableOf(DTMContext)->CalculateUnitValue(entered, nTransientUnit_, d_->nInitUnit);
            } catch (const com::Error&) {
                return ie::OutOfRange;  // too large to be expressed in the unit of the ranges
            }
        }
        if (!inRanges(ranges, inInitUnit, single)) return ie::OutOfRange;
    }

    // A float the device, a project or a document gave is held as it came, up to the largest single;
    // a number typed keeps to the type's limits.
    if (single && origin == ValueOrigin::Held)
        return std::fabs(entered) <= std::numeric_limits<float>::max() ? 0 : ie::OutOfRange;
    // A typed value keeps to the type's limits, so 40000 for Integer16 is OutOfRange; Float
    // compares in single precision, so a value that rounds to the largest single passes.
    if (auto lim = typeLimits(d_->valueType)) {
        const bool below = single ? static_cast<float>(entered) < static_cast<float>(lim->min) : entered < lim->min;
        const bool above = single ? static_cast<float>(entered) > static_cast<float>(lim->max) : entered > lim->max;
        if (below || above) return ie::OutOfRange;
    }
    return 0;
}

// An empty value has no fault, and a check that raises counts as NotValid.
int32_t clsDataElement::HeldValueFault(const IDTMContextPtr& DTMContext) const {
    if (transient_.isEmpty()) return 0;
    try {
        return CalcParamErrorFlags(DTMContext, transient_, ValueOrigin::Held);
    } catch (const com::Error&) {
        return ie::NotValid;
    }
}

// A device value is taken even when it is faulty; the fault is recorded on the element instead of
// the value being refused.
void clsDataElement::TakeDeviceValue(const IDTMContextPtr& DTMContext) {
    if (transient_.same(device_)) return;
    ReplaceTransientValue(device_);
    if (const int32_t fault = HeldValueFault(DTMContext)) StoredValueFault(fault);
}

// Compares with the persistent value if there is one, else the device value, else the initial
// value. Against persistent and device, units count only when that unit is a profile code from
// 1000 to 2000; against the initial value they always count. Persistent 5 in unit 1001 against 5
// in unit 1002 gives Changed.
int32_t clsDataElement::CalcParamStatusFlags(const IDTMContextPtr&, const Variant& newValue) const {
    if (d_->valueType == vt::Node) return 0;
    auto profileUnit = [](int32_t u) { return u >= 1000 && u <= 2000; };
    bool same;
    if (!persistent_.isEmpty()) {
        same = IsVariantEqual(newValue, persistent_) &&
               (!profileUnit(nPersistentUnit_) || nPersistentUnit_ == nTransientUnit_);
    } else if (!device_.isEmpty()) {
        same = IsVariantEqual(newValue, device_) && (!profileUnit(nDeviceUnit_) || nDeviceUnit_ == nTransientUnit_);
    } else {
        same = IsVariantEqual(newValue, d_->initial) && nTransientUnit_ == d_->nInitUnit;
    }
    return same ? 0 : sf::Changed;
}

// --- value lists ----------------------------------------------------------------------------------

std::string clsDataElement::GetStrValueFromIdxList(int32_t aIndex) const {
    // For a bit enumeration aIndex is the value whose bits are listed; otherwise it is the entry
    // number.
    return d_->bitEncoding ? valuelist::CheckList(ValueList(), aIndex) : valuelist::EntryText(ValueList(), aIndex);
}

void clsDataElement::SetStrValueFromIdxList(int32_t aIndex, const std::string& replaceString) {
    // The list is written only when the entry exists and its text differs.
    if (auto list = valuelist::WithEntryText(ValueList(), aIndex, replaceString)) ValueList(std::move(*list));
}

std::string clsDataElement::GetStrCommandErrorFromIndex(int32_t aIndex) const {
    return valuelist::EntryText(CmdErrList(), aIndex);
}

void clsDataElement::ReplaceValueListEntries() {
    const int32_t width = BitWidth();
    if (ValueList().empty() || width == 0) return;
    // For Unsigned16, "none:All" becomes "16:All"; a width of 0 leaves the list as it is.
    if (auto list = valuelist::WithNoneAs(ValueList(), width)) ValueList(std::move(*list));
}

int32_t clsDataElement::BitWidth() const {
    switch (d_->valueType) {
        case vt::OctetString:
            return d_->valueTypeLength * 8;
        case vt::Unsigned8:
            return 8;
        case vt::Unsigned16:
        case vt::Integer16:
            return 16;
        case vt::Unsigned24:
        case vt::Integer24:
        case vt::Integer32:
            return 32;
        default:
            return 0;
    }
}

std::string clsDataElement::GetValueLists(int32_t index) const {
    // With no lists held the text is "", so no key finds a list.
    return valuelist::ListOfKey(ValueLists().isEmpty() ? std::string() : ValueLists().toString(), index);
}

std::shared_ptr<clsDataElement> clsDataElement::GetParentParameter(
    const std::shared_ptr<PXKRT02::IParameters>& Parameters) const {
    // The parent's name is the name cut after its second-last slash: "FUNC/1/AI/OUT" gives
    // "FUNC/1/AI/" and "FUNC/1/AI/" gives "FUNC/1/"; a name whose only slash is at its end or
    // front has no parent.
    if (!Parameters || d_->name.size() < 2) return nullptr;
    size_t slash = d_->name.rfind('/', d_->name.size() - 2);
    if (slash == std::string::npos || slash == 0) return nullptr;
    return std::dynamic_pointer_cast<clsDataElement>(Parameters->Find(d_->name.substr(0, slash + 1)));
}

// --- selection for transfers ------------------------------------------------------------------

int32_t UserLevelOf(const IDTMContextPtr& context) {
    auto user = context ? context->User() : nullptr;
    // Without a context or a user the level is Observer.
    return user ? user->UserLevel() : PXKRT02::userlevel::Observer;
}

// Read once, so that many IsDownloadParamFor calls need no further lookups.
TransferSelection CurrentTransferSelection(const IDTMContextPtr& context) {
    return {UserLevelOf(context), profileIdentNumberSelected(context)};
}

bool clsDataElement::beyondProfileBlocks() const {
    // With the profile ident number the device has function blocks 1 to 4 only.
    return d_->slot > 4 && (d_->blockType == pbfFunctionAIBlock || d_->blockType == pbfFunctionTOTBlock);
}

bool clsDataElement::excludedByIdentNumber(const IDTMContextPtr& context) const {
    return beyondProfileBlocks() && profileIdentNumberSelected(context);
}

bool clsDataElement::IsUploadParam(const IDTMContextPtr& context) {
    if (!(d_->elementMode & em::Upload)) return false;
    // A secret is read from the device only for a user allowed to change it.
    if (d_->secret && UserLevelOf(context) < d_->requiredUserLevel) return false;
    // AI and TOT blocks beyond slot 4 are not read while the profile ident number is selected.
    return !excludedByIdentNumber(context);
}

template <class Level, class ProfileIdentNumber>
bool clsDataElement::downloads(Level level, ProfileIdentNumber profileIdentNumber) const {
    // Most elements are never downloaded: what the selection holds is looked up only for the others.
    if (!(d_->elementMode & em::Download) || (d_->elementMode & em::DeviceCommand)) return false;
    // The ident number selector is looked up only for AI and TOT blocks beyond slot 4, because the
    // && stops at beyondProfileBlocks.
    return level() >= d_->requiredUserLevel && !(beyondProfileBlocks() && profileIdentNumber());
}

bool clsDataElement::IsDownloadParam(const IDTMContextPtr& context) {
    return downloads([&] { return UserLevelOf(context); }, [&] { return profileIdentNumberSelected(context); });
}

bool clsDataElement::IsDownloadParamFor(const TransferSelection& selection) const {
    return downloads([&] { return selection.userLevel; }, [&] { return selection.profileIdentNumber; });
}

bool clsDataElement::IsDeviceCommand(const IDTMContextPtr& context) {
    // A device command is never a download and depends on the user level alone.
    return (d_->elementMode & em::DeviceCommand) && UserLevelOf(context) >= d_->requiredUserLevel;
}

// --- life cycle and documents ---------------------------------------------------------------

bool clsDataElement::InitNew(const IDTMContextPtr&) {
    markChanged();
    // The device and persistent values are cleared, so CalcParamStatusFlags compares with the
    // initial value.
    transient_ = d_->initial;
    device_ = Variant();
    persistent_ = Variant();
    nTransientUnit_ = d_->nInitUnit;
    return true;
}

bool clsDataElement::ReadFromPropBag(com::PropertyBag& bag, const IDTMContextPtr& context) {
    return ElementDocuments::ReadFromPropBag(*this, bag, context);
}

bool clsDataElement::WriteToPropBag(com::PropertyBag& bag, const IDTMContextPtr& context) {
    return ElementDocuments::WriteToPropBag(*this, bag, context);
}

bool clsDataElement::ReadFromDtmVariable(xml::Node node, const IDTMContextPtr& context) {
    return ElementDocuments::ReadFromDtmVariable(*this, node, context);
}

PXKRT02::VariableAnswer clsDataElement::TakeDtmVariable(xml::Node node, const PXKRT02::VariableValue& value,
                                                        const IDTMContextPtr& context, bool unitsSettled,
                                                        PXKRT02::ReplacedByTake* replaced) {
    const auto answer = ElementDocuments::TakeDtmVariable(*this, node, value, context, unitsSettled, replaced);
    // A value a document gives is an edit of the project, whatever value it holds.
    if (answer == PXKRT02::VariableAnswer::Taken && context && context->Parameters()) {
        // The edit's number goes into replaced->note, where PutBack finds it in order to withdraw
        // it.
        const uint64_t edit = ProjectEdited(*context->Parameters(), *this);
        if (replaced) replaced->note = edit;
    }
    return answer;
}

void clsDataElement::PutBack(PXKRT02::ReplacedByTake&& replaced, const IDTMContextPtr& context) {
    const uint64_t edit = replaced.note;
    ElementDocuments::PutBack(*this, std::move(replaced));
    // A note of 0 means no edit was recorded, so nothing is withdrawn.
    if (edit && context && context->Parameters())
        if (PendingWrites* pending = PendingWritesOf(*context->Parameters())) pending->Withdrawn(edit);
}

bool clsDataElement::SameDtmValue(const PXKRT02::VariableValue& a, const PXKRT02::VariableValue& b,
                                  const IDTMContextPtr& context) {
    return ElementDocuments::SameDtmValue(*this, a, b, context);
}

bool clsDataElement::ReadsDtmValue(const PXKRT02::VariableValue& value, const IDTMContextPtr& context) {
    return ElementDocuments::ReadsDtmValue(*this, value, context);
}

bool clsDataElement::HoldsDtmValue(const PXKRT02::VariableValue& value, const IDTMContextPtr& context) {
    return ElementDocuments::HoldsDtmValue(*this, value, context);
}

std::optional<com::Variant> clsDataElement::DtmValueOf(const PXKRT02::VariableValue& value,
                                                       const IDTMContextPtr& context) const {
    return ElementDocuments::ReadValue(*this, value, context);
}

bool clsDataElement::WriteToDtmVariable(xml::Node node, const IDTMContextPtr& context) {
    return ElementDocuments::WriteToDtmVariable(*this, node, context);
}

bool clsDataElement::WriteToDocVariable(xml::Node node, const IDTMContextPtr& context) {
    return ElementDocuments::WriteToDocVariable(*this, node, context);
}

}  // namespace QDV730DTM
