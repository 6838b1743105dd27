#include "datamodel/clsDataElement.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>
#include <optional>
#include <string_view>

#include "datamodel/clsPROFIBUSProfil3Units.h"
#include "platform/com/Error.h"
#include "platform/com/PropertyBag.h"
#include "platform/runtime/ByteBuffer.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IUserInformation.h"
#include "platform/runtime/IXmlHelper.h"
#include "platform/xml/Node.h"

namespace QDV730DTM {

using com::Variant;
using com::VarType;
using PXKRT02::IDTMContextPtr;

namespace {

constexpr const char* kIdentNumberSelector = "PHYS/IDENT_NUMBER_SELECTOR";
constexpr int32_t kUnknownUnit = 1998;  // "Unknown": values in it are never converted

struct Limits {
    double min, max;
};

// Limits of the value types, checked on the value as entered.
std::optional<Limits> typeLimits(int32_t valueType) {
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

bool isNumericType(int32_t valueType) {
    return (valueType >= vt::Unsigned8 && valueType <= vt::Double) || valueType == vt::Decimal ||
           valueType == vt::Unsigned32;
}

// A Single or Double that cannot take part in arithmetic.
bool isInvalidFloat(const Variant& v) {
    if (v.type() == VarType::Single) return !std::isfinite(v.asSingle());
    if (v.type() == VarType::Double) return !std::isfinite(v.asDouble());
    return false;
}

// One entry of a value list: "number:text".
struct ListEntry {
    int32_t number;
    std::string_view key;
    std::string_view text;
    size_t textPos;  // offset of text in the list
};

int32_t entryNumber(std::string_view key) {
    std::string_view k = key;
    while (!k.empty() && k.front() == ' ') k.remove_prefix(1);
    while (!k.empty() && k.back() == ' ') k.remove_suffix(1);
    if (k.empty()) return -1;
    bool negative = false;
    if (k.front() == '-' || k.front() == '+') {
        negative = k.front() == '-';
        k.remove_prefix(1);
    }
    if (k.empty() || k.size() > 10) return -1;
    int64_t n = 0;
    for (char c : k) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    n = negative ? -n : n;
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return -1;
    return static_cast<int32_t>(n);
}

// Calls f for every entry that has a ":", in list order; f returns false to stop.
template <class F>
void forEachEntry(std::string_view list, F&& f) {
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find('|', start);
        if (end == std::string_view::npos) end = list.size();
        std::string_view entry = list.substr(start, end - start);
        size_t colon = entry.find(':');
        if (colon != std::string_view::npos) {
            ListEntry e{entryNumber(entry.substr(0, colon)), entry.substr(0, colon), entry.substr(colon + 1),
                        start + colon + 1};
            if (!f(e)) return;
        }
        start = end + 1;
    }
}

std::string entryText(std::string_view list, int32_t number) {
    std::string result;
    forEachEntry(list, [&](const ListEntry& e) {
        if (e.number != number) return true;
        result = e.text;
        return false;
    });
    return result;
}

// "[x] text, [ ] text" for the bits 0 to 31 that the list names.
std::string checkList(std::string_view list, int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    std::string result;
    forEachEntry(list, [&](const ListEntry& e) {
        if (e.number < 0 || e.number > 31) return true;
        if (!result.empty()) result += ", ";
        result += ((bits >> e.number) & 1u) ? "[x] " : "[ ] ";
        result += e.text;
        return true;
    });
    return result;
}

// Locale-independent number text: "." and up to digits significant digits, exponent form for
// very large or very small values ("1.5E+20", "1E-05").
std::string invariantNumber(double v, int digits) {
    if (v == 0) return "0";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*G", digits, v);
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
        } else if (auto a = xml::attribute(node, name)) {
            v = Variant(*a);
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

int32_t userLevel(const IDTMContextPtr& context) {
    auto user = context ? context->User() : nullptr;
    return user ? user->UserLevel() : PXKRT02::userlevel::Observer;
}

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

namespace {

bool sameRanges(const std::vector<std::pair<Variant, Variant>>& a, const std::vector<std::pair<Variant, Variant>>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!a[i].first.same(b[i].first) || !a[i].second.same(b[i].second)) return false;
    return true;
}

// The descriptions offered for sharing, by the place of their element in its model: the model is
// built the same way in every instance, so equal elements sit at the same place. A few variants
// of a place are kept (one per language, say); an instance's own edits stay its own.
class DescriptionPool {
  public:
    static DescriptionPool& instance() {
        static DescriptionPool* pool = new DescriptionPool;  // lives as long as the process
        return *pool;
    }

    std::shared_ptr<const ElementDescription> share(const std::shared_ptr<const ElementDescription>& d, size_t place) {
        const std::lock_guard lock(mutex_);
        return shareLocked(d, place);
    }

    std::mutex& mutex() { return mutex_; }

    std::shared_ptr<const ElementDescription> shareLocked(const std::shared_ptr<const ElementDescription>& d,
                                                          size_t place) {
        Place* at = placeAt(place);
        if (!at) return d;
        // Mostly d is one of them already: the pointers first, before any field is compared.
        for (const auto& v : at->variants)
            if (v == d) return v;
        for (const auto& v : at->variants)
            if (v->sameAs(*d)) return v;
        if (at->variants.size() < kVariantsPerPlace) at->variants.push_back(d);
        return d;
    }

    // The shared description equal to d at place; nullptr when there is none.
    std::shared_ptr<const ElementDescription> find(const ElementDescription& d, size_t place) {
        const std::lock_guard lock(mutex_);
        if (place >= byPlace_.size()) return nullptr;
        for (const auto& v : byPlace_[place].variants)
            if (v->sameAs(d)) return v;
        return nullptr;
    }

    // What from became with texts at place; nullptr when no switch made it yet.
    std::shared_ptr<const ElementDescription> translated(const ElementDescription* from, const TextSource& texts,
                                                         size_t place) {
        const std::lock_guard lock(mutex_);
        if (place >= byPlace_.size()) return nullptr;
        for (const auto& t : byPlace_[place].translations)
            if (t.from.get() == from && t.texts == texts) return t.to;
        return nullptr;
    }

    // Shares to and keeps it as what from becomes with texts at place; the shared one back.
    std::shared_ptr<const ElementDescription> rememberTranslation(std::shared_ptr<const ElementDescription> from,
                                                                  const TextSource& texts, size_t place,
                                                                  const std::shared_ptr<const ElementDescription>& to) {
        const std::lock_guard lock(mutex_);
        auto shared = shareLocked(to, place);
        Place* at = placeAt(place);
        if (!at) return shared;
        auto& list = at->translations;
        // The oldest goes first: a process switches among a few languages.
        if (list.size() >= kTranslationsPerPlace) list.erase(list.begin());
        list.push_back({std::move(from), texts, shared});
        return shared;
    }

  private:
    static constexpr size_t kVariantsPerPlace = 4;
    static constexpr size_t kTranslationsPerPlace = 8;
    static constexpr size_t kMaxPlaces = 1 << 16;
    struct Translation {
        std::shared_ptr<const ElementDescription> from;  // held, so no later description has its address
        TextSource texts;
        std::shared_ptr<const ElementDescription> to;
    };
    struct Place {
        std::vector<std::shared_ptr<const ElementDescription>> variants;
        std::vector<Translation> translations;
    };
    Place* placeAt(size_t place) {
        if (place >= byPlace_.size()) {
            if (place >= kMaxPlaces) return nullptr;
            byPlace_.resize(place + 1);
        }
        return &byPlace_[place];
    }
    std::mutex mutex_;
    std::vector<Place> byPlace_;
};

}  // namespace

bool ElementDescription::sameAs(const ElementDescription& o) const {
    return valueType == o.valueType && valueTypeLength == o.valueTypeLength && elementMode == o.elementMode &&
           requiredUserLevel == o.requiredUserLevel && controlType == o.controlType && nInitUnit == o.nInitUnit &&
           nConstantUnit == o.nConstantUnit && slot == o.slot && index == o.index && blockNumber == o.blockNumber &&
           relIndex == o.relIndex && dataPosition == o.dataPosition && blockType == o.blockType &&
           accessMask == o.accessMask && nParamIndex == o.nParamIndex && packedCoding == o.packedCoding &&
           bitEncoding == o.bitEncoding && rawByteOrder == o.rawByteOrder && secret == o.secret &&
           // The texts of one language first: variants of one place mostly differ there.
           label == o.label && valueList == o.valueList && description == o.description && help == o.help &&
           name == o.name && valueFormat == o.valueFormat && iconList == o.iconList && cmdErrList == o.cmdErrList &&
           valueLists.same(o.valueLists) && initial.same(o.initial) && sameRanges(ranges, o.ranges);
}

const std::shared_ptr<const ElementDescription>& clsDataElement::defaultDescription() {
    static const auto* none = new std::shared_ptr<const ElementDescription>(std::make_shared<ElementDescription>());
    return *none;
}

ElementDescription& clsDataElement::mutableDescription() {
    // Held by this element alone: no other element sees the change.
    if (d_.use_count() > 1) d_ = std::make_shared<ElementDescription>(*d_);
    return const_cast<ElementDescription&>(*d_);
}

clsDataElement::clsDataElement(ElementDescription description, size_t place)
    : d_(DescriptionPool::instance().find(description, place)) {
    if (!d_) d_ = std::make_shared<const ElementDescription>(std::move(description));
}

void clsDataElement::ShareDescription(size_t place) { d_ = DescriptionPool::instance().share(d_, place); }

bool clsDataElement::TakeTranslation(const TextSource& texts, size_t place) {
    auto to = DescriptionPool::instance().translated(d_.get(), texts, place);
    if (!to) return false;
    // Only texts differ, and no state depends on them.
    d_ = std::move(to);
    return true;
}

void clsDataElement::RememberTranslation(std::shared_ptr<const ElementDescription> from, const TextSource& texts,
                                         size_t place) {
    d_ = DescriptionPool::instance().rememberTranslation(std::move(from), texts, place, d_);
}

void clsDataElement::ShareDescriptions(const std::vector<PXKRT02::IPrivateDataElementPtr>& elements) {
    DescriptionPool& pool = DescriptionPool::instance();
    const std::lock_guard lock(pool.mutex());
    size_t place = 0;
    for (const auto& p : elements)
        if (auto* e = dynamic_cast<clsDataElement*>(p.get())) e->d_ = pool.shareLocked(e->d_, place++);
}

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

void clsDataElement::SetStatusFlag(int32_t StatusFlag) { setStatus(status_ | (StatusFlag & sf::PublicMask)); }

void clsDataElement::ClearStatusFlag(int32_t StatusFlag) { setStatus(status_ & ~(StatusFlag & sf::PublicMask)); }

// --- unit text --------------------------------------------------------------------------------------

std::string clsDataElement::UnitString(const IDTMContextPtr& DTMContext) const {
    if (nTransientUnit_ == 0) return {};
    std::string text = UnitTableOf(DTMContext)->PROFIBUSProfil3UnitString(nTransientUnit_);
    return text.empty() ? "#" + std::to_string(nTransientUnit_) : text;
}

void clsDataElement::UnitString(const IDTMContextPtr& DTMContext, const std::string& text) {
    markChanged();
    if (text.empty()) {
        nTransientUnit_ = 0;
    } else if (text.front() != '#') {
        nTransientUnit_ = UnitTableOf(DTMContext)->PROFIBUSProfil3UnitIndex(text);
    } else {
        // Raises Type mismatch for a rest that is no number.
        int32_t code = Variant(text.substr(1)).toLong();
        if (code < 0 || code > 65535) throw com::Error(com::err::Overflow, "clsDataElement");
        nTransientUnit_ = code;
    }
}

// --- ranges -------------------------------------------------------------------------------------------

bool clsDataElement::GetRange(int32_t index, Variant& minValue, Variant& maxValue) const {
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
        if (i < d_->ranges.size() && d_->ranges[i].first.same(minValue) && d_->ranges[i].second.same(maxValue)) return;
        auto& ranges = mutableDescription().ranges;
        if (ranges.size() <= i) ranges.resize(i + 1);
        ranges[i] = {minValue, maxValue};
    } else if (i < d_->ranges.size()) {
        // The ranges after it move down; the length stays.
        auto& ranges = mutableDescription().ranges;
        ranges.erase(ranges.begin() + index);
        ranges.emplace_back();
    }
}

bool clsDataElement::inRanges(double value, bool singlePrecision) const {
    // Float elements compare in single precision, so a Single value equal to its bound passes.
    auto le = [singlePrecision](double a, double b) {
        return singlePrecision ? static_cast<float>(a) <= static_cast<float>(b) : a <= b;
    };
    bool any = false;
    for (const auto& [lo, hi] : d_->ranges) {
        if (lo.isEmpty() && hi.isEmpty()) break;
        any = true;
        try {
            if ((lo.isEmpty() || le(lo.toDouble(), value)) && (hi.isEmpty() || le(value, hi.toDouble()))) return true;
        } catch (const com::Error&) {
            // A bound that is no number bounds nothing.
        }
    }
    return !any;
}

// --- typed values and checks ------------------------------------------------------------------

Variant clsDataElement::GetTypedValue(const Variant& aValue) const {
    if (aValue.isEmpty()) return {};
    try {
        switch (d_->valueType) {
            case vt::Node:
                return {};
            case vt::OctetString:
                if (aValue.isByteArray()) return aValue;
                if (aValue.isString()) {
                    Variant bytes;
                    HexStrToByteArray(bytes, aValue.asString());
                    return bytes;
                }
                return Variant::null();
            case vt::Unsigned8:
                return Variant(aValue.toByte());
            case vt::Unsigned16:
            case vt::Unsigned24:
            case vt::Integer24:
            case vt::Integer32:
                return Variant(aValue.toLong());
            case vt::Integer16:
                return Variant(aValue.toInteger());
            case vt::Float:
            case vt::Double: {
                Variant v = aValue;
                // A point is a decimal point in every locale (documents, dictionaries).
                if (v.isString() && v.asString().find('.') != std::string::npos) v = Variant(com::val(v.asString()));
                if (d_->valueType == vt::Float) return Variant(v.toSingle());
                return Variant(v.toDouble());
            }
            case vt::Boolean:
                return Variant(aValue.toBool());
            case vt::DateTime:
            case vt::DateTimeReadOnly:
            case vt::DateTime17:
                return Variant(aValue.toDate());
            case vt::VisibleString:
                return Variant(aValue.toString());
            case vt::Decimal:
                return Variant(aValue.toDecimal());
            case vt::Unsigned32:
                return Variant(aValue.toDouble());
            default:
                return Variant::null();
        }
    } catch (const com::Error&) {
        return Variant::null();
    }
}

int32_t clsDataElement::CalcParamErrorFlags(const IDTMContextPtr& DTMContext, const Variant& aValue) const {
    if (d_->valueType == vt::Node) return 0;
    if (aValue.isNull()) return ie::NotValid;
    if (d_->valueType == vt::OctetString) return 0;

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
        for (unsigned char c : codes)
            if (c < 0x20 || c == 0x7F || !inRanges(c, false)) return ie::CharNotAllowed;
        return 0;
    }

    if (isNumericType(d_->valueType) && !com::isNumeric(aValue)) return ie::NotValid;
    if (isInvalidFloat(aValue)) return 0;

    double entered;
    try {
        entered = aValue.toDouble();
    } catch (const com::Error&) {
        return ie::NotValid;
    }

    const bool single = d_->valueType == vt::Float;
    double inInitUnit = entered;
    if (nTransientUnit_ != kUnknownUnit && d_->nInitUnit != kUnknownUnit && nTransientUnit_ != d_->nInitUnit) {
        try {
            inInitUnit = UnitTableOf(DTMContext)->CalculateUnitValue(entered, nTransientUnit_, d_->nInitUnit);
        } catch (const com::Error&) {
            return ie::OutOfRange;  // too large to be expressed in the unit of the ranges
        }
    }
    if (!inRanges(inInitUnit, single)) return ie::OutOfRange;

    if (auto lim = typeLimits(d_->valueType)) {
        const bool below = single ? static_cast<float>(entered) < static_cast<float>(lim->min) : entered < lim->min;
        const bool above = single ? static_cast<float>(entered) > static_cast<float>(lim->max) : entered > lim->max;
        if (below || above) return ie::OutOfRange;
    }
    return 0;
}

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
    return d_->bitEncoding ? checkList(d_->valueList, aIndex) : entryText(d_->valueList, aIndex);
}

void clsDataElement::SetStrValueFromIdxList(int32_t aIndex, const std::string& replaceString) {
    std::optional<ListEntry> found;
    forEachEntry(d_->valueList, [&](const ListEntry& e) {
        if (e.number != aIndex) return true;
        found = e;
        return false;
    });
    if (!found || found->text == replaceString) return;
    std::string list = d_->valueList;
    list.replace(found->textPos, found->text.size(), replaceString);
    ValueList(std::move(list));
}

std::string clsDataElement::GetStrCommandErrorFromIndex(int32_t aIndex) const {
    return entryText(CmdErrList(), aIndex);
}

void clsDataElement::ReplaceValueListEntries() {
    if (d_->valueList.empty()) return;
    int32_t width;
    switch (d_->valueType) {
        case vt::OctetString:
            width = d_->valueTypeLength * 8;
            break;
        case vt::Unsigned8:
            width = 8;
            break;
        case vt::Unsigned16:
        case vt::Integer16:
            width = 16;
            break;
        case vt::Unsigned24:
        case vt::Integer24:
        case vt::Integer32:
            width = 32;
            break;
        default:
            return;
    }
    // Rebuild from the back so earlier offsets stay valid.
    std::vector<size_t> keys;
    forEachEntry(d_->valueList, [&](const ListEntry& e) {
        if (e.key == "none") keys.push_back(e.textPos - 5);
        return true;
    });
    if (keys.empty()) return;
    std::string list = d_->valueList;
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) list.replace(*it, 4, std::to_string(width));
    ValueList(std::move(list));
}

std::string clsDataElement::GetValueLists(int32_t index) const {
    const std::string text = ValueLists().isEmpty() ? std::string() : ValueLists().toString();
    std::vector<std::string_view> pieces;
    std::string_view rest = text;
    for (size_t at; (at = rest.find(":{")) != std::string_view::npos; rest.remove_prefix(at + 2))
        pieces.push_back(rest.substr(0, at));
    pieces.push_back(rest);

    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
        std::string_view piece = pieces[i];
        size_t close = piece.find('}');
        std::string_view key = close == std::string_view::npos ? piece : piece.substr(close + 1);
        if (Variant(key).toLong() != index) continue;  // a key that is no number raises
        std::string_view list = pieces[i + 1];
        size_t end = list.find('}');
        if (end == std::string_view::npos) throw com::Error(com::err::TypeMismatch, "clsDataElement");
        return std::string(list.substr(0, end));
    }
    return {};
}

std::shared_ptr<clsDataElement> clsDataElement::GetParentParameter(
    const std::shared_ptr<PXKRT02::IParameters>& Parameters) const {
    if (!Parameters || d_->name.size() < 2) return nullptr;
    size_t slash = d_->name.rfind('/', d_->name.size() - 2);
    if (slash == std::string::npos || slash == 0) return nullptr;
    return std::dynamic_pointer_cast<clsDataElement>(Parameters->Find(d_->name.substr(0, slash + 1)));
}

// --- selection for transfers ------------------------------------------------------------------

TransferSelection CurrentTransferSelection(const IDTMContextPtr& context) {
    return {userLevel(context), profileIdentNumberSelected(context)};
}

bool clsDataElement::excludedByIdentNumber(const IDTMContextPtr& context) const {
    // With the profile ident number the device has function blocks 1 to 4 only.
    if (d_->slot <= 4 || (d_->blockType != pbfFunctionAIBlock && d_->blockType != pbfFunctionTOTBlock)) return false;
    return profileIdentNumberSelected(context);
}

bool clsDataElement::IsUploadParam(const IDTMContextPtr& context) {
    if (!(d_->elementMode & em::Upload)) return false;
    // A secret is read from the device only for a user allowed to change it.
    if (d_->secret && userLevel(context) < d_->requiredUserLevel) return false;
    return !excludedByIdentNumber(context);
}

bool clsDataElement::IsDownloadParam(const IDTMContextPtr& context) {
    if (!(d_->elementMode & em::Download) || (d_->elementMode & em::DeviceCommand)) return false;
    return userLevel(context) >= d_->requiredUserLevel && !excludedByIdentNumber(context);
}

bool clsDataElement::IsDeviceCommand(const IDTMContextPtr& context) {
    return (d_->elementMode & em::DeviceCommand) && userLevel(context) >= d_->requiredUserLevel;
}

// --- life cycle and persistence ---------------------------------------------------------------

bool clsDataElement::InitNew(const IDTMContextPtr&) {
    markChanged();
    transient_ = d_->initial;
    device_ = Variant();
    persistent_ = Variant();
    nTransientUnit_ = d_->nInitUnit;
    return true;
}

bool clsDataElement::WriteToPropBag(com::PropertyBag& bag, const IDTMContextPtr&) {
    markChanged();
    try {
        // A secret never goes into the project; loading gives it its initial value.
        if (!d_->secret) {
            const Variant value =
                d_->valueType == vt::OctetString ? Variant(ByteArrayToHexStr(transient_)) : transient_;
            // A default that differs from the value, so that the key is stored even for Empty.
            bag.WriteProperty(d_->name, value, value.isNull() ? Variant() : Variant::null());
        }
        const Variant unit = (nTransientUnit_ >= INT16_MIN && nTransientUnit_ <= INT16_MAX)
                                 ? Variant(static_cast<int16_t>(nTransientUnit_))
                                 : Variant(nTransientUnit_);
        std::string key;
        key.reserve(d_->name.size() + 6);
        bag.WriteProperty(key.assign(d_->name).append(".Unit"), unit);
        bag.WriteProperty(key.assign(d_->name).append(".Flags"), Variant(status_ & sf::SavedMask));
    } catch (const com::Error&) {
        // Persistence never fails the runtime's save.
    }
    persistent_ = transient_;
    nPersistentUnit_ = nTransientUnit_;
    return true;
}

bool clsDataElement::ReadFromPropBag(com::PropertyBag& bag, const IDTMContextPtr& context) {
    markChanged();
    std::string key;
    key.reserve(d_->name.size() + 6);
    const auto keyOf = [&](const char* suffix) -> const std::string& { return key.assign(d_->name).append(suffix); };
    // Unit: a code, or a unit text of older projects.
    try {
        const Variant unit = bag.ReadProperty(keyOf(".Unit"), Variant(static_cast<int16_t>(d_->nInitUnit)));
        switch (unit.type()) {
            case VarType::Byte:
            case VarType::Integer:
            case VarType::Long:
                nTransientUnit_ = unit.toLong();
                break;
            case VarType::String:
                nTransientUnit_ = unit.asString().empty()
                                      ? d_->nInitUnit
                                      : UnitTableOf(context)->PROFIBUSProfil3UnitIndex(unit.asString());
                break;
            default:
                nTransientUnit_ = d_->nInitUnit;
                break;
        }
    } catch (const com::Error&) {
        nTransientUnit_ = d_->nInitUnit;
    }

    // The element's value in the bag; nullptr for a secret, which the bag never holds.
    const Variant* stored = nullptr;
    if (d_->secret) {
        transient_ = d_->initial;
        persistent_ = transient_;
        nPersistentUnit_ = nTransientUnit_;
    } else {
        try {
            stored = bag.find(d_->name);
            if (!stored) {
                // A project from before this element existed: start from the initial value.
                transient_ = d_->initial;
                persistent_ = Variant();
            } else {
                Variant value = *stored;
                if (d_->valueType == vt::OctetString) {
                    Variant bytes;
                    HexStrToByteArray(bytes, value.toString());
                    value = bytes;
                } else if (value.isString() && value.asString().empty() && d_->valueType != vt::VisibleString) {
                    value = Variant();
                }
                transient_ = value;
                persistent_ = transient_;
                nPersistentUnit_ = nTransientUnit_;
            }
        } catch (const com::Error&) {
            transient_ = d_->initial;
        }
    }

    try {
        const int32_t flags = bag.ReadProperty(keyOf(".Flags"), Variant(sf::Valid)).toLong();
        setStatus((status_ & ~sf::SavedMask) | (flags & sf::SavedMask));
    } catch (const com::Error&) {
        transient_ = d_->initial;
        nTransientUnit_ = d_->nInitUnit;
    }
    setStatus(status_ & ~(sf::InputErrorMask | sf::CommErrorMask | sf::DeviceErrorMask));
    // A project file is outside input: a value that does not fit the element still loads, but
    // carries its error and never reads as valid.
    if (stored && !transient_.isEmpty()) {
        int32_t error = ie::NotValid;
        try {
            error = CalcParamErrorFlags(context, transient_);
            // A text the device cannot take as it stands (no UTF-8, or characters without a code).
            if (error == 0 && d_->valueType == vt::VisibleString) {
                const std::string text = transient_.toString();
                if (PXKRT02::windows1252ToUtf8(PXKRT02::utf8ToWindows1252(text)) != text) error = ie::NotValid;
            }
        } catch (const com::Error&) {
        }
        if (error != 0) {
            setStatus((status_ & ~sf::InputErrorMask) | error);
            Validity(false);
        }
    }
    return true;
}

// --- FDT documents ----------------------------------------------------------------------------------

std::string clsDataElement::dtmDisplayText(const IDTMContextPtr& context) const {
    std::string number;
    if (!transient_.isEmpty() && !transient_.isNull()) {
        try {
            number = d_->valueType == vt::Float ? invariantNumber(transient_.toSingle(), 7)
                                                : invariantNumber(transient_.toDouble(), 15);
        } catch (const com::Error&) {
            number = transient_.toString();
        }
    }
    return number + "[" + UnitString(context) + "]";
}

bool clsDataElement::namedBy(const std::string& n) const {
    return d_->name == n || (!n.empty() && d_->name.size() > n.size() &&
                             d_->name.compare(d_->name.size() - n.size() - 1, std::string::npos, "/" + n) == 0);
}

namespace {

// The parts of a variable: its value text, and for float kinds the unit in a trailing "[...]".
struct VariableText {
    bool present = false;
    std::string raw;  // as the document gives it, unit included
    std::string value;
    std::optional<std::string> unit;
};

VariableText variableText(const NodeOps& ops, const xml::Node& node, int32_t valueType) {
    VariableText t;
    xml::Node display = node.child("fdt:Value").child("fdt:Display");
    const Variant str = display ? ops.attribute(display, "string") : Variant();
    if (str.isEmpty()) return t;
    t.present = true;
    t.raw = str.toString();
    t.value = t.raw;
    if ((valueType == vt::Float || valueType == vt::Double) && !t.value.empty() && t.value.back() == ']') {
        size_t open = t.value.rfind('[');
        if (open != std::string::npos) {
            t.unit = t.value.substr(open + 1, t.value.size() - open - 2);
            t.value.resize(open);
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

// A finite number in a document's form: blanks around it, an optional sign, a point.
bool documentNumber(std::string_view text, double& out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

bool isIntegerType(int32_t valueType) {
    return (valueType >= vt::Unsigned8 && valueType <= vt::Integer32) || valueType == vt::Unsigned32;
}

}  // namespace

bool clsDataElement::ReadFromDtmVariable(xml::Node node, const IDTMContextPtr& context) {
    const NodeOps ops(context);
    const Variant nameAttr = ops.attribute(node, "name");
    if (nameAttr.isEmpty() || !namedBy(nameAttr.toString())) return false;

    const Variant descriptor = ops.attribute(node, "descriptor");
    if (!descriptor.isEmpty()) Description(descriptor.toString());

    bool taken = false;
    const VariableText text = variableText(ops, node, d_->valueType);
    if (text.present) {
        // Value and unit are taken together or not at all: a number kept in a unit other than
        // the one it was given in would be another quantity.
        const Variant typed = GetTypedValue(Variant(text.value));
        bool unitTaken = true;
        if (!typed.isNull() && text.unit) {
            const int32_t was = nTransientUnit_;
            try {
                UnitString(context, *text.unit);
            } catch (const com::Error&) {
                nTransientUnit_ = was;  // a unit code out of range
                unitTaken = false;
            }
        }
        if (!typed.isNull() && unitTaken) {
            transient_ = typed;
            markChanged();
            taken = true;
        }
    }
    takeStatus(*this, ops, node);
    return taken;
}

PXKRT02::VariableAnswer clsDataElement::documentValue(const std::string& text, const std::optional<std::string>& unit,
                                                      const IDTMContextPtr& context, Variant& value) const {
    using PXKRT02::VariableAnswer;
    if (d_->valueType == vt::Node) return VariableAnswer::NothingToTake;
    if (isNumericType(d_->valueType)) {
        // Documents write numbers with a point whatever the locale.
        double d = 0;
        if (!documentNumber(text, d)) return VariableAnswer::NotConvertible;
        if (isIntegerType(d_->valueType) && d != std::floor(d)) return VariableAnswer::NotConvertible;
        if (unit && !unit->empty()) {
            int32_t code = 0;
            if (unit->front() == '#') {
                try {
                    code = Variant(unit->substr(1)).toLong();
                } catch (const com::Error&) {
                    return VariableAnswer::NotConvertible;
                }
            } else {
                code = UnitTableOf(context)->PROFIBUSProfil3UnitIndex(*unit);
                if (code == 0) return VariableAnswer::NotConvertible;
            }
            if (code != nTransientUnit_) {
                const auto table = UnitTableOf(context);
                if (!table->Convertible(code, nTransientUnit_)) return VariableAnswer::NotConvertible;
                try {
                    d = table->CalculateUnitValue(d, code, nTransientUnit_);
                } catch (const com::Error&) {
                    return VariableAnswer::OutOfRange;
                }
            }
        }
        value = GetTypedValue(Variant(d));
    } else {
        value = GetTypedValue(Variant(text));
    }
    if (value.isNull())
        return isNumericType(d_->valueType) ? VariableAnswer::OutOfRange : VariableAnswer::NotConvertible;
    if (d_->valueType == vt::OctetString && d_->valueTypeLength > 0 && value.isByteArray() &&
        value.asBytes().size() > static_cast<size_t>(d_->valueTypeLength))
        return VariableAnswer::OutOfRange;
    switch (CalcParamErrorFlags(context, value)) {
        case 0:
            return VariableAnswer::Taken;
        case ie::NotValid:
            return VariableAnswer::NotConvertible;
        default:
            return VariableAnswer::OutOfRange;
    }
}

PXKRT02::VariableAnswer clsDataElement::TakeDtmVariable(xml::Node node, const IDTMContextPtr& context,
                                                        bool unitsSettled) {
    using PXKRT02::VariableAnswer;
    const NodeOps ops(context);
    const Variant nameAttr = ops.attribute(node, "name");
    if (nameAttr.isEmpty() || !namedBy(nameAttr.toString())) return VariableAnswer::NotMine;

    const VariableText text = variableText(ops, node, d_->valueType);
    // The element's unit may still change with the document's other values.
    if (text.unit && !text.unit->empty() && !unitsSettled) return VariableAnswer::Later;

    Variant value;
    const VariableAnswer checked =
        text.present ? documentValue(text.value, text.unit, context, value) : VariableAnswer::NothingToTake;
    const Variant descriptor = ops.attribute(node, "descriptor");
    const bool newDescriptor = !descriptor.isEmpty() && descriptor.toString() != d_->description;

    // A secret goes to the device only from its page; other elements need the user's level and
    // no write protection. A variable that would change nothing is no edit.
    const bool allowed = !d_->secret && userLevel(context) >= d_->requiredUserLevel && !(status_ & sf::WriteProtected);
    if (!allowed) {
        // Unchanged also where the text is the one this element writes itself: a value that
        // does not read back (none yet, a unit of its own) is still no edit.
        const bool unchanged = !d_->secret && !newDescriptor &&
                               (checked == VariableAnswer::NothingToTake ||
                                (checked == VariableAnswer::Taken && IsVariantEqual(value, transient_)) ||
                                (text.present && ownDisplayText(context) == text.raw));
        return (!text.present && !newDescriptor) || unchanged ? VariableAnswer::NothingToTake
                                                              : VariableAnswer::NotAllowed;
    }
    if (checked != VariableAnswer::Taken && checked != VariableAnswer::NothingToTake) return checked;

    if (newDescriptor) Description(descriptor.toString());
    takeStatus(*this, ops, node);
    if (checked == VariableAnswer::NothingToTake) return checked;
    transient_ = value;
    markChanged();
    return VariableAnswer::Taken;
}

Variant clsDataElement::displayValue(const IDTMContextPtr& context) const {
    const bool isFloat = d_->valueType == vt::Float || d_->valueType == vt::Double;
    return isFloat ? Variant(dtmDisplayText(context)) : transient_;
}

std::optional<std::string> clsDataElement::ownDisplayText(const IDTMContextPtr& context) const {
    try {
        return displayValue(context).toString();
    } catch (const com::Error&) {
        return std::nullopt;  // a value with no text (an array, Null)
    }
}

bool clsDataElement::WriteToDtmVariable(xml::Node node, const IDTMContextPtr& context) {
    const NodeOps ops(context);
    ops.setAttribute("descriptor", Variant(d_->description), node);
    // A secret is written without its value.
    if (!d_->secret) {
        xml::Node value = ops.addElement("fdt:Value", node);
        ops.setAttribute("readAccess", Variant(d_->relIndex >= 0), value);
        ops.setAttribute("writeAccess", Variant(d_->relIndex >= 0), value);
        xml::Node display = ops.addElement("fdt:Display", value);
        ops.setAttribute("string", displayValue(context), display);
    }
    ops.setAttribute("statusFlag", Variant(Validity() ? "ok" : "invalid"), node);
    return true;
}

Variant clsDataElement::docDisplayValue(const IDTMContextPtr& context) const {
    try {
        if (d_->valueType == vt::Float || d_->valueType == vt::Double) {
            std::string text = com::format(transient_, "0.0##");
            if (nTransientUnit_ != 0) text += " [" + UnitString(context) + "]";
            return Variant(text);
        }
        if (!d_->valueList.empty() && d_->valueType >= vt::Unsigned8 && d_->valueType <= vt::Integer32)
            return Variant(GetStrValueFromIdxList(transient_.toLong()));
        if (!d_->valueList.empty() && d_->valueType == vt::Unsigned32) {
            double v = transient_.toDouble();
            if (v > 2147483647.0) v -= 4294967296.0;
            return Variant(GetStrValueFromIdxList(Variant(v).toLong()));
        }
    } catch (const com::Error&) {
        // A value that does not fit its list or format is shown as it is.
    }
    return transient_;
}

bool clsDataElement::WriteToDocVariable(xml::Node node, const IDTMContextPtr& context) {
    const NodeOps ops(context);
    ops.addTextElement("fdt:name", d_->label, node);
    ops.setAttribute("fdt:descriptor", Variant(d_->description), node);
    ops.setAttribute("fdt:display", d_->secret ? Variant("") : docDisplayValue(context), node);
    ops.setAttribute("fdt:statusFlag", Variant(Validity() ? "ok" : "invalid"), node);
    return true;
}

}  // namespace QDV730DTM
