/*
 * Answers the unit table's lookups by layering a per-instance map of changed codes over the shared
 * built-in profile rows. Every read goes through view, which prefers a changed_ entry and
 * otherwise falls back to the built-in row found through a slot table. Writers go through
 * changeable, which seeds a new entry from the built-in row, so an edit keeps the row's other
 * fields. Text-to-code lookup merges a binary search over the built-in rows by text with a sorted
 * list of changed codes; that list is rebuilt lazily whenever changedByText_ is marked stale.
 * Codes above 2000 live only in changed_, and only their texts and help keys are read.
 */
#include "datamodel/clsPROFIBUSProfil3Units.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/com/Error.h"

namespace QDV730DTM {

namespace {

// One slot for each code from 900 to 2000, which gives 1101 slots.
constexpr int32_t kSlots = pp3MaxUnitIdx - pp3MinConstUnitIdx + 1;

// Slot (code - 900) to the index of its built-in row, -1 for a slot without one.
const std::array<int16_t, kSlots>& builtinRowOfSlot() {
    // Built on the first call from the rows in code order; as a function-local static it is
    // initialized once, even when several threads make that first call together.
    static const std::array<int16_t, kSlots> table = [] {
        std::array<int16_t, kSlots> t{};
        t.fill(-1);
        auto rows = Profil3UnitRows();
        for (size_t i = 0; i < rows.size(); ++i) t[rows[i].code - pp3MinConstUnitIdx] = static_cast<int16_t>(i);
        return t;
    }();
    return table;
}

// Codes outside 900 to 2000 and slots without a row give nullptr, so callers need no range check
// of their own.
const UnitRow* builtinRow(int32_t idx) {
    if (idx < pp3MinConstUnitIdx || idx > pp3MaxUnitIdx) return nullptr;
    int16_t row = builtinRowOfSlot()[idx - pp3MinConstUnitIdx];
    return row < 0 ? nullptr : &Profil3UnitRows()[row];
}

bool inTable(int32_t idx) { return idx >= pp3MinConstUnitIdx && idx <= pp3MaxUnitIdx; }
bool convertible(int32_t idx) { return idx >= pp3MinUnitIdx && idx <= pp3MaxUnitIdx; }

// Only spaces are removed; a tab or other whitespace stays and makes the text lookup fail.
std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

// Borrows its texts from either a changed_ entry or a built-in row, so a View is valid only until
// changed_ is next modified.
struct clsPROFIBUSProfil3Units::View {
    bool available = false;
    double faktor = 0;
    double offset = 0;
    std::string_view text;
    std::string_view helpKey;
    UnitCalcClass unitClass = uccConst;
    UnitQuantity quantity = UnitQuantity::None;
};

bool clsPROFIBUSProfil3Units::view(int32_t idx, View& out) const {
    // A changed_ entry counts by its own available flag and hides the built-in row entirely; the
    // emptiness test skips the map search while the table is unchanged.
    if (!changed_.empty()) {
        auto it = changed_.find(idx);
        if (it != changed_.end()) {
            const UnitInfo& u = it->second;
            out = {u.available, u.faktor, u.Offset, u.strUnit, u.strHelpKey, u.unitClass, u.quantity};
            return out.available;
        }
    }
    if (const UnitRow* r = builtinRow(idx)) {
        out = {true, r->faktor, r->offset, r->text, r->helpKey, r->unitClass, r->quantity};
        return true;
    }
    out = {};
    return false;
}

// An unregistered code gets a shared empty record, so its texts read as empty strings.
const UnitInfo& clsPROFIBUSProfil3Units::beside(int32_t idx) const {
    static const UnitInfo none;
    auto it = changed_.find(idx);
    return it == changed_.end() ? none : it->second;
}

UnitInfo& clsPROFIBUSProfil3Units::changeable(int32_t idx) {
    // A new entry copies the built-in row, if any, so changing one field keeps the others; a code
    // without a row starts out of use.
    auto [it, added] = changed_.try_emplace(idx);
    if (added) {
        if (const UnitRow* r = builtinRow(idx))
            it->second = {true, r->faktor, r->offset, r->text, r->helpKey, r->unitClass, r->quantity};
        // Its text is now found among the changed rows.
        changedByText_.stale = true;
    }
    return it->second;
}

std::string clsPROFIBUSProfil3Units::PROFIBUSProfil3UnitString(int32_t idx) const {
    // Codes above 2000 are never in use for view, so their texts are read straight from changed_.
    if (idx > pp3MaxUnitIdx) return beside(idx).strUnit;
    View v;
    if (!view(idx, v)) return {};
    return std::string(v.text);
}

void clsPROFIBUSProfil3Units::PROFIBUSProfil3UnitString(int32_t idx, std::string_view text) {
    View v;
    // Only a code in use whose text really differs gets an entry, so an unchanged row stays
    // shared.
    if (!inTable(idx) || !view(idx, v) || v.text == text) return;
    setText(changeable(idx), text);
}

void clsPROFIBUSProfil3Units::setText(UnitInfo& unit, std::string_view text) {
    // The changed codes by text are made again only when a text changes, not whenever a rule sets
    // the one a unit has.
    if (unit.strUnit == text) return;
    unit.strUnit = std::string(text);
    changedByText_.stale = true;
}

int32_t clsPROFIBUSProfil3Units::PROFIBUSProfil3UnitIndex(std::string_view str) const {
    str = trimBlanks(str);
    const auto before = [](const UnitCodeOfText& entry, std::string_view text) { return entry.text < text; };
    auto& changed = changedByText_;
    // Rebuilt only when stale; while changed_ is empty neither search below reads the cache, so it
    // is left alone.
    if (changed.stale && !changed_.empty()) {
        changed.codes.clear();
        changed.held.reset();
        for (const auto& [idx, unit] : changed_) {
            if (!inTable(idx)) continue;
            // held marks every changed code, even one out of use, so its built-in row is skipped
            // below; codes lists only those in use.
            changed.held.set(static_cast<size_t>(idx - pp3MinConstUnitIdx));
            if (unit.available) changed.codes.push_back({unit.strUnit, static_cast<int16_t>(idx)});
        }
        std::sort(changed.codes.begin(), changed.codes.end(), [](const UnitCodeOfText& a, const UnitCodeOfText& b) {
            return a.text != b.text ? a.text < b.text : a.code < b.code;
        });
        changed.stale = false;
    }
    // A built-in row counts where this table did not change its code.
    int32_t code = 0;
    const auto builtin = Profil3UnitCodesByText();
    for (auto it = std::lower_bound(builtin.begin(), builtin.end(), str, before);
         it != builtin.end() && it->text == str; ++it)
        if (changed_.empty() || !changed.held.test(static_cast<size_t>(it->code - pp3MinConstUnitIdx))) {
            code = it->code;
            break;
        }
    if (changed_.empty()) return code;
    const auto it = std::lower_bound(changed.codes.begin(), changed.codes.end(), str, before);
    // The lower code wins. Example: built-in rows 1001 and 1005 share a text and 1001's text was
    // changed; the built-in search skips 1001 as held and finds 1005, which stands unless a
    // changed code below 1005 now has that text.
    if (it != changed.codes.end() && it->text == str && (code == 0 || it->code < code)) code = it->code;
    return code;
}

std::string clsPROFIBUSProfil3Units::PROFIBUSProfil3UnitHelpKey(int32_t idx) const {
    if (idx > pp3MaxUnitIdx) return beside(idx).strHelpKey;
    View v;
    if (!view(idx, v)) return {};
    return std::string(v.helpKey);
}

void clsPROFIBUSProfil3Units::PROFIBUSProfil3UnitHelpKey(int32_t idx, std::string_view text) {
    View v;
    if (!inTable(idx) || !view(idx, v) || v.helpKey == text) return;
    changeable(idx).strHelpKey = std::string(text);
}

bool clsPROFIBUSProfil3Units::Convertible(int32_t currentUnitIdx, int32_t newUnitIdx) const {
    if (!convertible(currentUnitIdx) || !convertible(newUnitIdx)) return false;
    View from, to;
    if (!view(currentUnitIdx, from) || !view(newUnitIdx, to)) return false;
    // A class of uccConst or below never converts; uccCalc also needs the same known quantity on
    // both sides.
    if (from.unitClass <= uccConst || from.unitClass != to.unitClass) return false;
    return from.unitClass != uccCalc || (from.quantity != UnitQuantity::None && from.quantity == to.quantity);
}

double clsPROFIBUSProfil3Units::CalculateUnitValue(double currentValue, int32_t currentUnitIdx,
                                                   int32_t newUnitIdx) const {
    // Equal codes return the value unchanged even when they are not convertible; the view calls
    // below cannot fail, since Convertible already checked both codes.
    if (newUnitIdx == currentUnitIdx || !Convertible(currentUnitIdx, newUnitIdx)) return currentValue;
    View from, to;
    view(currentUnitIdx, from);
    view(newUnitIdx, to);

    // A factor of 0 skips its own half: the value is taken as, or left in, the reference unit.
    double v = currentValue;
    // Goes through the reference unit. Example: 40 in a unit with faktor 2 and offset 10 is 40 / 2
    // - 10 = 10 in the reference; into a unit with faktor 3 and offset 5 that is (10 + 5) * 3 =
    // 45.
    if (from.faktor != 0) v = v / from.faktor - from.offset;
    if (to.faktor != 0) v = (v + to.offset) * to.faktor;
    // An input that is already infinite or NaN passes through; only a conversion that turns a
    // finite value non-finite raises.
    if (!std::isfinite(v) && std::isfinite(currentValue))
        throw com::Error(com::err::Overflow, "clsPROFIBUSProfil3Units");
    return v;
}

void clsPROFIBUSProfil3Units::SetUnitInformation(int32_t PROFIBUSProfil3UnitIdx, double Mult, double Offset,
                                                 std::string_view strUnit, std::string_view strHelpKey,
                                                 std::optional<int32_t> unitClass) {
    const int32_t idx = PROFIBUSProfil3UnitIdx;
    if (idx < pp3MinConstUnitIdx) return;
    UnitInfo& u = changeable(idx);
    // available stays false here, so view, Convertible and the text lookup all ignore such a code.
    if (idx > pp3MaxUnitIdx) {
        // Kept beside the table for their texts only: out of use for every other operation.
        setText(u, strUnit);
        u.strHelpKey = std::string(strHelpKey);
        return;
    }
    if (idx < pp3MinUnitIdx) {
        // Factor and offset are ignored for 900 to 999; such a code keeps what its entry was
        // seeded with and never converts.
        u.unitClass = uccConst;
    } else {
        u.faktor = Mult;
        u.Offset = Offset;
        u.unitClass = unitClass ? static_cast<UnitCalcClass>(*unitClass) : uccCalc;
        // A built-in row keeps its quantity; any other code converts with nothing.
        const UnitRow* r = builtinRow(idx);
        u.quantity = (r && u.unitClass == r->unitClass) ? r->quantity : UnitQuantity::None;
    }
    setText(u, strUnit);
    u.strHelpKey = std::string(strHelpKey);
    // A code newly in use enters the by-text list, so that list has to be rebuilt.
    if (!u.available) changedByText_.stale = true;
    u.available = true;
}

// Every field comes from view, so a code above 2000 gives an empty record.
UnitInfo clsPROFIBUSProfil3Units::GetUnitInfo(int32_t idx) const {
    View v;
    if (!view(idx, v)) return {};
    return {v.available, v.faktor, v.offset, std::string(v.text), std::string(v.helpKey), v.unitClass, v.quantity};
}

}  // namespace QDV730DTM
