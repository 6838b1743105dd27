/*
 * Keeps a totalizer block's unit handling consistent. A new UNIT_TOT converts the eleven values in
 * the total unit. The chosen unit is also stored in UNIT_TOT's two-entry TransientValues array at
 * the entry for the channel's kind. A later read of CHANNEL uses that entry to pick UNIT_TOT's
 * value list and restore its unit. Reads of the five limits set their display format from the
 * value just read.
 */
#include "dictionary/Rules_TOT.h"

#include <string>

#include "datamodel/clsDataElement.h"
#include "dictionary/DataModelHelpers.h"
#include "dictionary/DataModel_P3_FB_TOT.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"

namespace QDV730DTM {

namespace {

// The volume flow; every other channel totals a mass.
constexpr int16_t kVolumeChannel = 273;
// Index into both UNIT_TOT's remembered units and its value lists, so entry 0 always pairs the
// volume list with the last volume unit.
constexpr int32_t kVolumeEntry = 0;
constexpr int32_t kMassEntry = 1;
// Beyond this magnitude a limit is shown in exponent notation.
constexpr const char* kLimitFormat = "0.0000";

constexpr const char* kInTotalUnit[] = {"TOTAL/Value",  "PRESET_TOT",   "ALARM_HYS",      "HI_HI_LIM",
                                        "HI_LIM",       "LO_LIM",       "LO_LO_LIM",      "HI_HI_ALM/Value",
                                        "HI_ALM/Value", "LO_ALM/Value", "LO_LO_ALM/Value"};

// A subset of kInTotalUnit: only these get a display format on read.
constexpr const char* kFormattedLimits[] = {"ALARM_HYS", "HI_HI_LIM", "HI_LIM", "LO_LIM", "LO_LO_LIM"};

// Channel 273 gives entry 0; any other value, for example 277 (mass flow), gives entry 1.
int32_t entryFor(const com::Variant& channel) {
    return com::equals(channel, com::Variant(kVolumeChannel)) ? kVolumeEntry : kMassEntry;
}

bool isLimit(const std::string& name, const std::string& prefix) {
    for (const char* l : kFormattedLimits)
        if (IsPathOf(name, prefix, l)) return true;
    return false;
}

}  // namespace

void OnChange_FunctionBlockTOT(int16_t& blockNumber, const std::shared_ptr<clsDataElement>& element,
                               const PXKRT02::IDTMContextPtr& ctx) {
    const std::string& prefix = GetPathFunctionBlockTOT(blockNumber);
    if (!IsPathOf(element->Name(), prefix, "UNIT_TOT")) return;
    const auto parameters = ctx->Parameters();
    const auto model = parameters->DataModel();
    // Each of the eleven is announced whether or not ConvertElementUnit reports a change.
    for (const char* path : kInTotalUnit) {
        const auto e = GetElement(*parameters, prefix, path);
        ConvertElementUnit(model, *e, *element);
        parameters->NotifyChanged(e, "");
    }
}

void OnChange_ManuSpecFunctionBlockTOT(int16_t& blockNumber, const std::shared_ptr<clsDataElement>& element,
                                       const PXKRT02::IDTMContextPtr& ctx) {
    const std::string& prefix = GetPathFunctionBlockTOT(blockNumber);
    if (!IsPathOf(element->Name(), prefix, "UNIT_TOT")) return;
    const auto parameters = ctx->Parameters();
    const auto channel = GetElement(*parameters, prefix, "CHANNEL");
    const auto unit = GetElement(*parameters, prefix, "UNIT_TOT");

    // The chosen unit is remembered for the kind of channel, so a channel change can restore it.
    const com::Variant& remembered = unit->TransientValues();
    // Both stored entries are copied so that only the current kind's entry is replaced: on channel
    // 273 index 0 takes the new unit and index 1 keeps the mass unit. UNIT_TOT must already hold
    // two entries.
    com::Variant list = com::Variant::array(com::VarType::Variant, {remembered.at(0), remembered.at(1)});
    list.setAt(entryFor(channel->TransientValue()), element->TransientValue());
    unit->TransientValues(list);
    parameters->NotifyChanged(unit, "");
}

void OnRead_ManuSpecFunctionBlockTOT(const std::shared_ptr<clsDataElement>& element,
                                     const std::shared_ptr<PXKRT02::IParameters>& parameters, bool bLanguageChanged) {
    const std::string& prefix = GetPathFunctionBlockTOT(element->BlockNumber());
    const std::string& name = element->Name();

    if (IsPathOf(name, prefix, "CHANNEL")) {
        const auto unit = GetElement(*parameters, prefix, "UNIT_TOT");
        const int32_t entry = entryFor(element->TransientValue());
        unit->ValueList(unit->GetValueLists(entry));
        // A language switch only swaps the list and keeps the unit now shown.
        if (bLanguageChanged) return;
        unit->TransientValue(unit->TransientValues().at(entry));
        parameters->NotifyChanged(unit, "");
        return;
    }
    if (isLimit(name, prefix)) {
        std::string format = kLimitFormat;
        // "0.0000" becomes "0.0000E+00" only where NeedsExponentFormat holds for the value just
        // read.
        if (NeedsExponentFormat(element->TransientValue())) format += "E+00";
        element->ValueFormat(format);
    }
}

}  // namespace QDV730DTM
