/*
 * Builds the parameter tree of totalizer function block n under "FUNC/" n "/TOT/". Defaults that
 * depend on the totalized flow come from SetUnitDependentLimits with n as the selector, and that
 * call reads the limits of transducer block 1. The head rows then take those values according to
 * their Derived tag, and rows marked inTotalUnit take the total's unit. The steps run in a fixed
 * order: block index, block object, the head table, four alarm records from relative index 22,
 * then view 1. View 1 clones head elements, so it has to come last.
 */
#include "dictionary/DataModel_P3_FB_TOT.h"

#include "datamodel/clsDataElement.h"
#include "dictionary/DataModelHelpers.h"
#include "dictionary/DataModel_P3_General.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"

namespace QDV730DTM {

namespace {

// Initial values that come from the block defaults (the flow the block totals).
enum class Derived : uint8_t { None, Unit, Channel, Lo, Hi };

// One head parameter: the generic ElementRow, plus what CreateModel_FunctionBlockTOT changes on
// the element after AddElementRow has built it.
struct BlockRow {
    ElementRow row;
    // Selects which value from SetUnitDependentLimits replaces the row's initial value. None keeps
    // the row's own value, which is why the Derived rows carry iv::Empty.
    Derived initial = Derived::None;
    bool inTotalUnit = false;  // nInitUnit is the block's default total unit
    // 255 leaves the element's access mask as AddElementRow set it. TOTAL/StatusQuality (252) and
    // TOTAL/StatusLimit (3) share the status byte at data position 4 and split its bits between
    // them: 252 covers the upper six bits and 3 the lower two.
    uint8_t accessMask = 255;
};

// clang-format off
const BlockRow kHead[] = {
    {{"ST_REV",                   1, vt::Unsigned16,    -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0},                   iv::Int(0)}},
    {{"TAG_DESC",                 2, vt::VisibleString, 32, mode::ReadWrite,       kUnset,               {.dataPosition = 0},                   iv::Blanks(32)}},
    {{"STRATEGY",                 3, vt::Unsigned16,    -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0},                   iv::Int(0)}},
    {{"ALERT_KEY",                4, vt::Unsigned8,     -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0},                   iv::Int(0)}},
    {{"TARGET_MODE",              5, vt::Unsigned8,     -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0, .controlType = ctl::Enumerated}, iv::Int(8)}},
    {{"MODE_BLK/",                6, vt::Node,          -1, mode::Read,            kUnset,               {},                                    iv::Empty()}},
    // A totalizer starts out of service.
    {{"MODE_BLK/Actual",          6, vt::Unsigned8,     -1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 0, .controlType = ctl::Enumerated}, iv::Int(128)}},
    {{"MODE_BLK/Permitted",       6, vt::Unsigned8,     -1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 1, .controlType = ctl::BitField}, iv::Int(152)}},
    {{"MODE_BLK/Normal",          6, vt::Unsigned8,     -1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 2, .controlType = ctl::Enumerated}, iv::Int(8)}},
    {{"ALARM_SUM/",               7, vt::Node,          -1, mode::Read,            kUnset,               {},                                    iv::Empty()}},
    {{"ALARM_SUM/Current",        7, vt::OctetString,    2, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 0, .controlType = ctl::BitField}, iv::Int(0)}},
    {{"ALARM_SUM/Unacknowledged", 7, vt::OctetString,    2, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 2, .controlType = ctl::BitField}, iv::Int(0)}},
    {{"ALARM_SUM/Unreported",     7, vt::OctetString,    2, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 4, .controlType = ctl::BitField}, iv::Int(0)}},
    {{"ALARM_SUM/Disabled",       7, vt::OctetString,    2, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 6, .controlType = ctl::BitField}, iv::Int(0)}},
    {{"BATCH/",                   8, vt::Node,          -1, mode::ReadWrite,       kUnset,               {},                                    iv::Empty()}},
    {{"BATCH/BATCH_ID",           8, vt::Unsigned32,    -1, mode::NotByItself,     kUnset,               {.dataPosition = 0},                   iv::Int(0)}},
    {{"BATCH/RUP",                8, vt::Unsigned16,    -1, mode::NotByItself,     kUnset,               {.dataPosition = 4},                   iv::Int(0)}},
    {{"BATCH/OPERATION",          8, vt::Unsigned16,    -1, mode::NotByItself,     kUnset,               {.dataPosition = 6},                   iv::Int(0)}},
    {{"BATCH/PHASE",              8, vt::Unsigned16,    -1, mode::NotByItself,     kUnset,               {.dataPosition = 8},                   iv::Int(0)}},
    {{"TOTAL/",                  10, vt::Node,          -1, mode::Read,            kUnset,               {},                                    iv::Empty()}},
    {{"TOTAL/Value",             10, vt::Float,         -1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 0},                   iv::Int(0)}, Derived::None, true},
    {{"TOTAL/StatusQuality",     10, vt::Unsigned8,     -1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 4, .controlType = ctl::Enumerated}, iv::Int(0)}, Derived::None, false, 252},
    {{"TOTAL/StatusLimit",       10, vt::Unsigned8,     -1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 4, .controlType = ctl::Enumerated}, iv::Int(0)}, Derived::None, false, 3},
    {{"UNIT_TOT",                11, vt::Unsigned16,    -1, mode::ReadWrite,       kUnset,               {.dataPosition = 0, .controlType = ctl::Enumerated}, iv::Empty()}, Derived::Unit},
    {{"CHANNEL",                 12, vt::Unsigned16,    -1, mode::ReadWrite,       kUnset,               {.dataPosition = 0, .controlType = ctl::Enumerated}, iv::Empty()}, Derived::Channel},
    {{"SET_TOT",                 13, vt::Unsigned8,     -1, mode::ReadWrite,       kUnset,               {.dataPosition = 0, .controlType = ctl::Enumerated}, iv::Int(0)}},
    {{"MODE_TOT",                14, vt::Unsigned8,     -1, mode::ReadWrite,       kUnset,               {.dataPosition = 0, .controlType = ctl::Enumerated}, iv::Int(0)}},
    {{"FAIL_TOT",                15, vt::Unsigned8,     -1, mode::ReadWrite,       kUnset,               {.dataPosition = 0, .controlType = ctl::Enumerated}, iv::Int(0)}},
    {{"PRESET_TOT",              16, vt::Float,         -1, mode::ReadWrite,       kUnset,               {.dataPosition = 0},                   iv::Int(0)}, Derived::None, true},
    // The limits and the hysteresis are read ahead of the failure behaviour and the preset.
    {{"ALARM_HYS",               17, vt::Float,         -1, mode::ReadWrite,       kUnset,               {.dataPosition = 0},                   iv::Int(0), "FAIL_TOT"},   Derived::None, true},
    {{"HI_HI_LIM",               18, vt::Float,         -1, mode::ReadWrite,       kUnset,               {.dataPosition = 0},                   iv::Empty(), "ALARM_HYS"}, Derived::Hi, true},
    {{"HI_LIM",                  19, vt::Float,         -1, mode::ReadWrite,       kUnset,               {.dataPosition = 0},                   iv::Empty(), "HI_HI_LIM"}, Derived::Hi, true},
    {{"LO_LIM",                  20, vt::Float,         -1, mode::ReadWrite,       kUnset,               {.dataPosition = 0},                   iv::Empty(), "PRESET_TOT"}, Derived::Lo, true},
    {{"LO_LO_LIM",               21, vt::Float,         -1, mode::ReadWrite,       kUnset,               {.dataPosition = 0},                   iv::Empty()}, Derived::Lo, true},
};

// Relative index of HI_HI_ALM. The four alarm records take 22 to 25, directly after LO_LO_LIM at
// 21.
constexpr int16_t kFirstAlarm = 22;

// The 18-byte view 1 behind the block head. TOTAL's status byte appears with its quality bits only.
constexpr ViewMember kView[] = {
    {"VIEW1/TOTAL_Value",              "TOTAL/Value",              13},
    {"VIEW1/TOTAL_StatusQuality",      "TOTAL/StatusQuality",      17},
};
// clang-format on

// The units a totalizer starts with for a volume channel (entry 0) and a mass channel (entry 1).
constexpr int16_t kFirstVolumeUnit = 1034;
// These two become the TransientValues of UNIT_TOT, in this order.
constexpr int16_t kFirstMassUnit = 1088;

}  // namespace

// The static BlockPaths is built on the first call and reused by every later one. Its paths end in
// "/TOT/", so callers append parameter names directly.
const std::string& GetPathFunctionBlockTOT(int16_t n) {
    static const BlockPaths paths("FUNC/", "/TOT/");
    return paths[n];
}

// n is both the block number and the selector into the unit-dependent table. For n = 8 the
// defaults follow volume flow (channel 273, unit 1034), with limits converted to a per-second rate
// and multiplied by five years of seconds. For n = 4 they follow mass flow. A number without a row
// of its own gets row 0's values.
void CreateModel_FunctionBlockTOT(int16_t n, const com::Variant&, const PXKRT02::IDTMContextPtr& DTMContext) {
    const auto parameters = DTMContext->Parameters();
    const std::string prefix = GetPathFunctionBlockTOT(n);

    // The block index comes first, and it needs a prefix that already ends in '/', which
    // GetPathFunctionBlockTOT returns.
    CreateBlockIndex(*parameters, prefix, n);

    com::Variant channel, unit, unitText, lo, hi, zero, upperCopy;
    // Reads the limit elements of transducer block 1, so that block's model has to be built before
    // any totalizer.
    SetUnitDependentLimits(DTMContext, n, channel, unit, unitText, lo, hi, zero, upperCopy);
    // The unit code is narrowed to int16_t and becomes the unit of the total, the preset, the
    // hysteresis, the four limits and the alarm values.
    const int16_t totalUnit = unit.toInteger();

    // The five arguments fill Block_Object, Parent_Class, Class, Number_of_Parameters and
    // Address_of_View_1 of the block object record, in that order.
    CreateBlockObject(*parameters, prefix, pbfFunctionTOTBlock, n, com::Variant(blk::kFunction),
                      com::Variant(int16_t{5}), com::Variant(int16_t{8}), com::Variant(blk::kTotalizerParameters),
                      com::Variant(blk::View1Address(n)));
    for (const auto& r : kHead) {
        const auto e = AddElementRow(DTMContext, *parameters, prefix, pbfFunctionTOTBlock, n, r.row);
        // Set after AddElementRow, so it replaces whatever unit the row itself gave.
        if (r.inTotalUnit) e->nInitUnit(totalUnit);
        if (r.accessMask != 255) e->AccessMask(r.accessMask);
        switch (r.initial) {
            case Derived::Unit:
                // UNIT_TOT starts at the selected row's unit code. Its transient values offer the
                // two start units, volume first, then mass.
                e->InitialValue(com::Variant(unit.toLong()));
                e->TransientValues(com::Variant::array(com::VarType::Variant,
                                                       {com::Variant(kFirstVolumeUnit), com::Variant(kFirstMassUnit)}));
                break;
            case Derived::Channel:
                // CHANNEL starts at the selected row's channel, for example 273 for n = 8.
                e->InitialValue(com::Variant(channel.toInteger()));
                break;
            case Derived::Lo:
                // LO_LIM and LO_LO_LIM both start at the derived lower limit.
                e->InitialValue(com::Variant(lo.toDouble()));
                break;
            case Derived::Hi:
                // HI_HI_LIM and HI_LIM both start at the derived upper limit. For n = 5 that is
                // half of transducer block 1's VOLUME_FLOW_HI_LIMIT.
                e->InitialValue(com::Variant(hi.toDouble()));
                break;
            case Derived::None:
                break;
        }
    }
    // The alarm /Value elements get the total's unit, the same unit as the limit rows.
    CreateFunctionBlockAlarms(*parameters, prefix, pbfFunctionTOTBlock, n, kFirstAlarm, totalUnit);
    // Runs last because it clones elements built above. Each clone copies its source's access
    // mask, so VIEW1/TOTAL_StatusQuality keeps the 252 mask. The kView paths already include
    // "VIEW1/" because CreateView1 places extra members at prefix plus their own path.
    CreateView1(*parameters, prefix, pbfFunctionTOTBlock, n, "VIEW1/", kView);
}

}  // namespace QDV730DTM
