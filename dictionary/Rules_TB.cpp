#include "dictionary/Rules_TB.h"

#include <string>

#include "core/Conversions.h"
#include "datamodel/clsDataElement.h"
#include "dictionary/DataModelHelpers.h"
#include "dictionary/DataModel_P3_FB_AI.h"
#include "dictionary/DataModel_P3_TB_Coriolis.h"
#include "dictionary/ZeroPointAdjustment.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"

namespace QDV730DTM {

namespace {

// A unit element, the three elements measured in its unit, and the channel code of the
// variable (256 + the relative index of its record; the same whatever the block number).
struct UnitRule {
    const char* unitElement;
    const char* converted[3];
    int16_t channel;
};

// clang-format off
constexpr UnitRule kProfileUnits[] = {
    {"MASS_FLOW_UNITS",   {"MASS_FLOW/Value",   "MASS_FLOW_LO_LIMIT",   "MASS_FLOW_HI_LIMIT"},   277},
    {"DENSITY_UNITS",     {"DENSITY/Value",     "DENSITY_LO_LIMIT",     "DENSITY_HI_LIMIT"},     281},
    {"TEMPERATURE_UNITS", {"TEMPERATURE/Value", "TEMPERATURE_LO_LIMIT", "TEMPERATURE_HI_LIMIT"}, 285},
};

constexpr UnitRule kManufacturerUnits[] = {
    {"VOLUME_FLOW_UNITS",               {"VOLUME_FLOW/Value",               "VOLUME_FLOW_LO_LIMIT",               "VOLUME_FLOW_HI_LIMIT"},               273},
    {"MANU/VOLUME_CONCENTRATION_UNITS", {"MANU/VOLUME_CONCENTRATION/Value", "MANU/VOLUME_CONCENTRATION_LO_LIMIT", "MANU/VOLUME_CONCENTRATION_HI_LIMIT"}, 312},
    {"MANU/MASS_CONCENTRATION_UNITS",   {"MANU/MASS_CONCENTRATION/Value",   "MANU/MASS_CONCENTRATION_LO_LIMIT",   "MANU/MASS_CONCENTRATION_HI_LIMIT"},   316},
    {"MANU/DEG_BAUME_UNITS",            {"MANU/DEG_BAUME/Value",            "MANU/DEG_BAUME_LO_LIMIT",            "MANU/DEG_BAUME_HI_LIMIT"},            320},
    {"MANU/SOLUTE_FLOW_UNITS",          {"MANU/SOLUTE_FLOW/Value",          "MANU/SOLUTE_FLOW_LO_LIMIT",          "MANU/SOLUTE_FLOW_HI_LIMIT"},          324},
};
// clang-format on

// What of an analog input block is measured in the unit of the variable it reads.
constexpr const char* kScaledByChannel[] = {"PV_SCALE/Lo_Val", "PV_SCALE/Up_Val", "SIMULATE/Value"};

constexpr const char* kFunctionBlockCount = "DEVICE_DIR/Comp_List_Dir_Entries/Number_FB";

void convertAndAnnounce(PXKRT02::IParameters& parameters, const std::string& prefix, const char* path,
                        const clsDataElement& unitElement) {
    const auto e = GetElement(parameters, prefix, path);
    // A unit read again unchanged (every cycle reads the units) converts and shows nothing new.
    if (ConvertElementUnit(parameters.DataModel(), *e, unitElement)) parameters.NotifyChanged(e, "");
}

void applyUnitRules(std::span<const UnitRule> rules, int16_t blockNumber,
                    const std::shared_ptr<clsDataElement>& element, const PXKRT02::IDTMContextPtr& ctx) {
    const std::string& prefix = GetPathTransducerBlock(blockNumber);
    const std::string& name = element->Name();
    for (const auto& rule : rules) {
        if (!IsPathOf(name, prefix, rule.unitElement)) continue;
        const auto parameters = ctx->Parameters();
        for (const char* path : rule.converted) convertAndAnnounce(*parameters, prefix, path, *element);
        UpdateChannelScaling_TransducerBlock(*element, com::Variant(rule.channel), ctx);
        return;
    }
}

}  // namespace

void OnChange_TransducerBlock(int16_t& blockNumber, const std::shared_ptr<clsDataElement>& element,
                              const PXKRT02::IDTMContextPtr& ctx) {
    applyUnitRules(kProfileUnits, blockNumber, element, ctx);
}

void OnChange_TransducerBlockManu(int16_t& blockNumber, const std::shared_ptr<clsDataElement>& element,
                                  const PXKRT02::IDTMContextPtr& ctx) {
    applyUnitRules(kManufacturerUnits, blockNumber, element, ctx);
    // What a read of the adjustment command or the converter status tells of the zero point.
    ZeroPointAdjustment::Changed(*element, blockNumber, ctx);
}

void OnRead_ManuSpecTransducerBlock(const std::shared_ptr<clsDataElement>&,
                                    const std::shared_ptr<PXKRT02::IParameters>&, bool) {}

void UpdateChannelScaling_TransducerBlock(const clsDataElement& unitElement, const com::Variant& channel,
                                          const PXKRT02::IDTMContextPtr& ctx) {
    const auto parameters = ctx->Parameters();
    const int16_t count = GetElement(*parameters, kFunctionBlockCount)->InitialValue().toInteger();
    for (int16_t i = 1; i <= count; ++i) {
        const std::string& prefix = GetPathFunctionBlockAI(i);
        // Totalizer positions have no analog input channel.
        const auto blockChannel = FindElement(*parameters, prefix, "CHANNEL");
        if (!blockChannel || !com::equals(blockChannel->TransientValue(), channel)) continue;
        for (const char* path : kScaledByChannel) convertAndAnnounce(*parameters, prefix, path, unitElement);
    }
}

}  // namespace QDV730DTM
