/*
 * Rules of the analog input blocks, keyed on the element's path behind the block prefix.
 * OnChange_FunctionBlockAI follows MODE_BLK/Actual with the write protection of OUT, and follows
 * OUT_SCALE/DecPoint by announcing the values it formats. OnRead_FunctionBlockAI follows
 * OUT_SCALE/Unit: UpdateUnit_FunctionBlockAI moves each value in kInOutputUnit to that unit. It
 * follows OUT_UNIT_TEXT by registering codes 1995 and 950 + block number in the model's unit
 * table. OnRead_ManuSpecFunctionBlockAI follows CHANNEL with the units of the chosen variable of
 * transducer block 1, and sets display formats from the decimal point. Every announcement goes
 * through NotifyChanged.
 */
#include "dictionary/Rules_AI.h"

#include <span>
#include <string>
#include <string_view>

#include "datamodel/clsDataElement.h"
#include "datamodel/clsPROFIBUSProfil3Units.h"
#include "dictionary/DataModelHelpers.h"
#include "dictionary/DataModel_P3_FB_AI.h"
#include "dictionary/DataModel_P3_TB_Coriolis.h"
#include "platform/com/Error.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"

namespace QDV730DTM {

namespace {

// The MODE_BLK/Actual value at which OUT becomes writable; every other value protects it.
constexpr int32_t kManualMode = 16;
// "OUT_SCALE/Unit" 1995: the unit is the block's own text; values then show 950 + n as unit.
constexpr int32_t kTextUnit = 1995;
// A block's own text unit gets code 950 plus the block number: analog input block 2 gets 952.
constexpr int32_t kBlockTextUnitBase = 950;
// Beyond this magnitude a value is shown in exponent notation.

// The transducer variable a CHANNEL value selects, by the unit element of transducer block 1;
// in the order the values are tested.
struct ChannelUnit {
    // The CHANNEL value the rule compares against.
    int16_t channel;
    // Path of the units element behind the prefix of transducer block 1; the "MANU/" entries need
    // the manufacturer parameters to exist.
    const char* unitElement;
};
// The search stops at the first equal channel. The codes are distinct, so the order does not
// change the result. A channel not listed leaves every unit as it is.
constexpr ChannelUnit kChannels[] = {
    {277, "MASS_FLOW_UNITS"},
    {281, "DENSITY_UNITS"},
    {285, "TEMPERATURE_UNITS"},
    {273, "VOLUME_FLOW_UNITS"},
    {316, "MANU/MASS_CONCENTRATION_UNITS"},
    {312, "MANU/VOLUME_CONCENTRATION_UNITS"},
    {320, "MANU/DEG_BAUME_UNITS"},
    {324, "MANU/SOLUTE_FLOW_UNITS"},
    {328, "MANU/VELOCITY_UNITS"},
    {332, "MANU/SENS_FREQUENCY_UNITS"},
    {336, "MANU/DRIVE_ENERGY_UNITS"},
    {340, "MANU/SENSOR_AVERAGE_UNITS"},
    {344, "MANU/SENSOR_DEVIAT_UNITS"},
    {348, "MANU/STRAIN_GAUGE_MT_UNITS"},
    {352, "MANU/STRAIN_GAUGE_IC_UNITS"},
    {356, "MANU/CURRENT_UNITS"},
    {360, "MANU/MASS_UNITS"},
    {364, "MANU/VOLUME_UNITS"},
    {368, "MANU/SOLUTE_UNITS"},
};

// The members of the OUT record that the mode protects; the record node "OUT/" is handled on its
// own.
constexpr const char* kOutputMembers[] = {"OUT/Value", "OUT/StatusQuality", "OUT/StatusLimit"};

// Announced when OUT_SCALE/DecPoint changes; it is the same eight paths as kFormatted.
constexpr const char* kShownWithDecPoint[] = {"OUT/Value", "ALARM_HYS", "HI_HI_LIM",        "HI_LIM",
                                              "LO_LIM",    "LO_LO_LIM", "OUT_SCALE/Up_Val", "OUT_SCALE/Lo_Val"};

// The thirteen values moved to the unit of OUT_SCALE/Unit whenever that element is read.
constexpr const char* kInOutputUnit[] = {
    "OUT/Value", "OUT_SCALE/Up_Val", "OUT_SCALE/Lo_Val", "ALARM_HYS",    "HI_HI_LIM",       "HI_LIM",     "LO_LIM",
    "LO_LO_LIM", "HI_HI_ALM/Value",  "HI_ALM/Value",     "LO_ALM/Value", "LO_LO_ALM/Value", "FSAFE_VALUE"};

// The values that take the unit of the transducer variable CHANNEL selects.
constexpr const char* kInChannelUnit[] = {"PV_SCALE/Up_Val", "PV_SCALE/Lo_Val", "SIMULATE/Value"};

// The elements whose display format OnRead_ManuSpecFunctionBlockAI sets from the decimal point.
constexpr const char* kFormatted[] = {"ALARM_HYS",        "HI_HI_LIM", "LO_LO_LIM", "OUT_SCALE/Up_Val",
                                      "OUT_SCALE/Lo_Val", "OUT/Value", "HI_LIM",    "LO_LIM"};

// True only when name is prefix followed by exactly one of names. With prefix "X/", "X/HI_LIM"
// matches, but "X/HI_LIM/a" and a name shorter than the prefix do not.
bool nameIn(const std::string& name, const std::string& prefix, std::span<const char* const> names) {
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    for (const char* n : names)
        if (rest == n) return true;
    return false;
}

// Tells the collection that e changed, passing an empty string as the second argument.
void announce(PXKRT02::IParameters& parameters, const std::shared_ptr<clsDataElement>& e) {
    parameters.NotifyChanged(e, "");
}

// Throws com::Error ObjectVariableNotSet when the model has no unit table, so no unit is ever set
// with no table behind it.
std::shared_ptr<clsPROFIBUSProfil3Units> unitTable(const PXKRT02::IParameters& parameters) {
    auto units = ModelUnitTable(parameters);
    if (!units) throw com::Error(com::err::ObjectVariableNotSet, "OnRead_FunctionBlockAI");
    return units;
}

// "0" with d decimals.
std::string decimalFormat(const com::Variant& decPoint) {
    // A DecPoint that is not numeric counts as 0 decimals. For example, 3 gives "0.000", while 0
    // or a negative value gives "0".
    const int32_t d = com::isNumeric(decPoint) ? decPoint.toLong() : 0;
    return d > 0 ? "0." + std::string(static_cast<size_t>(d), '0') : "0";
}

}  // namespace

// blockNumber is taken by reference but only read here.
void OnChange_FunctionBlockAI(int16_t& blockNumber, const std::shared_ptr<clsDataElement>& element,
                              const PXKRT02::IDTMContextPtr& ctx) {
    const std::string& prefix = GetPathFunctionBlockAI(blockNumber);
    const auto parameters = ctx->Parameters();
    const std::string& name = element->Name();

    // The mode check comes first and returns, so a MODE_BLK/Actual change never reaches the
    // DecPoint branch.
    if (IsPathOf(name, prefix, "MODE_BLK/Actual")) {
        // Manual mode opens OUT for writing; any other mode protects it.
        const bool manual = com::equals(element->TransientValue(), com::Variant(kManualMode));
        // The record node keeps its error fields; only its dynamic bit follows the mode.
        const auto node = GetElement(*parameters, prefix, "OUT/");
        // The node's other status bits are kept; only sf::Dynamic is cleared in manual mode and
        // set otherwise.
        const int32_t nodeFlags = node->StatusFlags();
        node->StatusFlags(manual ? (nodeFlags & ~sf::Dynamic) : (nodeFlags | sf::Dynamic));
        for (const char* m : kOutputMembers) {
            const auto e = GetElement(*parameters, prefix, m);
            const int32_t f = e->StatusFlags();
            // Each member is unprotected in manual mode and protected otherwise, then announced so
            // the pages refresh it.
            e->StatusFlags(manual ? (f & ~sf::WriteProtected) : (f | sf::WriteProtected));
            announce(*parameters, e);
        }
        return;
    }
    if (IsPathOf(name, prefix, "OUT_SCALE/DecPoint")) {
        // Their formats are recomputed when they are refreshed.
        for (const char* v : kShownWithDecPoint) announce(*parameters, GetElement(*parameters, prefix, v));
    }
}

void OnRead_FunctionBlockAI(const std::shared_ptr<clsDataElement>& element,
                            const std::shared_ptr<PXKRT02::IParameters>& parameters, bool bLanguageChanged) {
    const std::string& prefix = GetPathFunctionBlockAI(element->BlockNumber());
    const std::string& name = element->Name();

    // Each of the thirteen values is converted, or switched to the block's text unit, by
    // UpdateUnit_FunctionBlockAI.
    if (IsPathOf(name, prefix, "OUT_SCALE/Unit")) {
        for (const char* v : kInOutputUnit)
            UpdateUnit_FunctionBlockAI(*parameters, *element, GetElement(*parameters, prefix, v), bLanguageChanged);
        return;
    }
    if (IsPathOf(name, prefix, "OUT_UNIT_TEXT")) {
        const auto unit = GetElement(*parameters, prefix, "OUT_SCALE/Unit");
        const auto units = unitTable(*parameters);
        // 1995 shows the label of the text element; the block's own text gets a code of its own.
        units->SetUnitInformation(kTextUnit, 1, 0, element->Label(), "");
        // For analog input block 3, code 953 gets the text this element holds.
        units->SetUnitInformation(kBlockTextUnitBase + element->BlockNumber(), 1, 0,
                                  element->TransientValue().toString(), "");
        unit->SetStrValueFromIdxList(kTextUnit, element->Label());
        // On a language switch the unit element is updated but not announced.
        if (!bLanguageChanged) announce(*parameters, unit);
    }
}

void UpdateUnit_FunctionBlockAI(PXKRT02::IParameters& parameters, const clsDataElement& unitElement,
                                const std::shared_ptr<clsDataElement>& target, bool bLanguageChanged) {
    // Code 1995 means a text unit: the target only takes code 950 + block number. Any other code
    // converts the target's value through ConvertElementUnit.
    if (com::equals(unitElement.TransientValue(), com::Variant(kTextUnit))) {
        // A unit given as text has no conversion: the values stay as they are.
        target->nTransientUnit(kBlockTextUnitBase + unitElement.BlockNumber());
    } else {
        ConvertElementUnit(parameters.DataModel(), *target, unitElement);
    }
    // On a language switch nothing is announced, though the unit has already been applied.
    if (!bLanguageChanged) announce(parameters, target);
}

void OnRead_ManuSpecFunctionBlockAI(const std::shared_ptr<clsDataElement>& element,
                                    const std::shared_ptr<PXKRT02::IParameters>& parameters, bool bLanguageChanged) {
    const std::string& prefix = GetPathFunctionBlockAI(element->BlockNumber());
    const std::string& name = element->Name();

    if (IsPathOf(name, prefix, "CHANNEL")) {
        // While a whole data set is applied, its own units stand.
        if (parameters->IsUpdating()) return;
        const com::Variant channel = element->TransientValue();
        const ChannelUnit* selected = nullptr;
        for (const auto& c : kChannels) {
            if (com::equals(channel, com::Variant(c.channel))) {
                selected = &c;
                break;
            }
        }
        // A channel not in kChannels changes no unit.
        if (!selected) return;
        // The unit always comes from transducer block 1, whatever the number of this analog input
        // block.
        const auto source = GetElement(*parameters, GetPathTransducerBlock(1), selected->unitElement);
        // On a language switch OUT_SCALE/Unit keeps its value; only the channel-unit values below
        // are set again, and they are not announced.
        if (!bLanguageChanged) {
            const auto outUnit = GetElement(*parameters, prefix, "OUT_SCALE/Unit");
            outUnit->TransientValue(source->TransientValue());
            announce(*parameters, outUnit);
        }
        for (const char* v : kInChannelUnit) {
            const auto e = GetElement(*parameters, prefix, v);
            // The transducer's unit code becomes the display unit of PV_SCALE and SIMULATE.
            e->nTransientUnit(source->TransientValue().toInteger());
            if (!bLanguageChanged) announce(*parameters, e);
        }
        return;
    }
    if (nameIn(name, prefix, kFormatted)) {
        // DecPoint 2 gives "0.00", and "0.00E+00" when NeedsExponentFormat holds for the value.
        std::string format = decimalFormat(GetElement(*parameters, prefix, "OUT_SCALE/DecPoint")->TransientValue());
        if (NeedsExponentFormat(element->TransientValue())) format += "E+00";
        element->ValueFormat(format);
    }
}

}  // namespace QDV730DTM
