/*
 * Builds the parameter model of analog input function block n under its "FUNC/…/AI/" prefix. It
 * creates the block index and block object first, then creates the rows of kHead, the function
 * block alarms starting at index kFirstAlarm, the rows of kTail, and finally view 1, in that
 * order. Several initial values, units and limits come from the defaults of the transducer
 * variable the block reads, which SetUnitDependentLimits supplies once per block. addRows creates
 * each table row and then applies the BlockRow adjustments on top.
 */
#include "dictionary/DataModel_P3_FB_AI.h"

#include "datamodel/clsPROFIBUSProfil3Units.h"
#include "dictionary/DataModelHelpers.h"
#include "dictionary/DataModel_P3_General.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"

namespace QDV730DTM {

namespace {

// Initial values that come from the block defaults (the transducer variable the block reads).
enum class Derived : uint8_t { None, Unit, Channel, Lo, Hi, Hysteresis };

// One table row: the generic element description plus the adjustments addRows applies after
// creating it. The defaults (None, false, 255, nullptr) leave the element unchanged, so a row
// lists only what it overrides, in field order, e.g. {row, Derived::Hi, true, 255, "0.000000"}.
struct BlockRow {
    ElementRow row;
    Derived initial = Derived::None;
    bool inBlockUnit = false;  // nInitUnit is the block's default unit
    // 255 means the mask is left alone. Two rows sharing one status byte are told apart by
    // complementary masks: 252 (binary 11111100) selects the quality bits and 3 (binary 00000011)
    // selects the limit bits.
    uint8_t accessMask = 255;
    // Null means no ValueFormat call, so the element keeps whatever format AddElementRow gave it.
    const char* format = nullptr;
};

// Documented with the simulation page.
constexpr int32_t kSimulateMode = mode::NotByItself | (em::FirstDocumentationMark << 5);
// Used only as PV_FTIME's nInitUnit. That row leaves inBlockUnit false, so addRows does not
// overwrite it with the block's unit.
constexpr int16_t kFilterTimeUnit = 900;

// clang-format off
const BlockRow kHead[] = {
    {{"ST_REV",                   1, vt::Unsigned16,    -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0},                    iv::Int(0)}},
    {{"TAG_DESC",                 2, vt::VisibleString, 32, mode::ReadWrite,       kUnset,               {.dataPosition = 0},                    iv::Blanks(32)}},
    {{"STRATEGY",                 3, vt::Unsigned16,    -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0},                    iv::Int(0)}},
    {{"ALERT_KEY",                4, vt::Unsigned8,     -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0},                    iv::Int(0)}},
    {{"TARGET_MODE",              5, vt::Unsigned8,     -1, mode::ReadWrite,       kUnset,               {.dataPosition = 0, .controlType = ctl::Enumerated},  iv::Int(8)}},
    {{"MODE_BLK/",                6, vt::Node,          -1, mode::RecordRead,      kUnset,               {},                                     iv::Empty()}},
    {{"MODE_BLK/Actual",          6, vt::Unsigned8,     -1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 0, .controlType = ctl::Enumerated},  iv::Int(8)}},
    {{"MODE_BLK/Permitted",       6, vt::Unsigned8,     -1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 1, .controlType = ctl::BitField},  iv::Int(152)}},
    {{"MODE_BLK/Normal",          6, vt::Unsigned8,     -1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 2, .controlType = ctl::Enumerated},  iv::Int(8)}},
    {{"ALARM_SUM/",               7, vt::Node,          -1, mode::RecordRead,      kUnset,               {},                                     iv::Empty()}},
    {{"ALARM_SUM/Current",        7, vt::OctetString,    2, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 0, .controlType = ctl::BitField},  iv::Int(0)}},
    {{"ALARM_SUM/Unacknowledged", 7, vt::OctetString,    2, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 2, .controlType = ctl::BitField},  iv::Int(0)}},
    {{"ALARM_SUM/Unreported",     7, vt::OctetString,    2, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 4, .controlType = ctl::BitField},  iv::Int(0)}},
    {{"ALARM_SUM/Disabled",       7, vt::OctetString,    2, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 6, .controlType = ctl::BitField},  iv::Int(0)}},
    {{"BATCH/",                   8, vt::Node,          -1, mode::RecordReadWrite, kUnset,               {},                                     iv::Empty()}},
    {{"BATCH/BATCH_ID",           8, vt::Unsigned32,    -1, mode::NotByItself,     kUnset,               {.dataPosition = 0},                    iv::Int(0)}},
    {{"BATCH/RUP",                8, vt::Unsigned16,    -1, mode::NotByItself,     kUnset,               {.dataPosition = 4},                    iv::Int(0)}},
    {{"BATCH/OPERATION",          8, vt::Unsigned16,    -1, mode::NotByItself,     kUnset,               {.dataPosition = 6},                    iv::Int(0)}},
    {{"BATCH/PHASE",              8, vt::Unsigned16,    -1, mode::NotByItself,     kUnset,               {.dataPosition = 8},                    iv::Int(0)}},
    {{"OUT/",                    10, vt::Node,          -1, mode::RecordRead,      kUnset,               {},                                     iv::Empty()}},
    {{"OUT/Value",               10, vt::Float,         -1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 0},                    iv::Dbl(0)},      Derived::None, true},
    {{"OUT/StatusQuality",       10, vt::Unsigned8,     -1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 4, .controlType = ctl::Enumerated},  iv::Int(0)},      Derived::None, false, 252},
    {{"OUT/StatusLimit",         10, vt::Unsigned8,     -1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 4, .controlType = ctl::Enumerated},  iv::Int(0)},      Derived::None, false, 3},
    {{"PV_SCALE/",               11, vt::Node,          -1, mode::RecordReadWrite, kUnset,               {},                                     iv::Empty()}},
    {{"PV_SCALE/Up_Val",         11, vt::Float,         -1, mode::NotByItself,     kUnset,               {.dataPosition = 0},                    iv::Empty()},     Derived::Hi,   true, 255, "0.000000"},
    {{"PV_SCALE/Lo_Val",         11, vt::Float,         -1, mode::NotByItself,     kUnset,               {.dataPosition = 4},                    iv::Sng(0)},      Derived::None, true, 255, "0.000000"},
    {{"OUT_SCALE/",              12, vt::Node,          -1, mode::RecordReadWrite, kUnset,               {},                                     iv::Empty()}},
    {{"OUT_SCALE/Up_Val",        12, vt::Float,         -1, mode::NotByItself,     kUnset,               {.dataPosition = 0},                    iv::Empty()},     Derived::Hi,   true},
    {{"OUT_SCALE/Lo_Val",        12, vt::Float,         -1, mode::NotByItself,     kUnset,               {.dataPosition = 4},                    iv::Sng(0)},      Derived::None, true},
    // The output scale's unit is read before OUT, whose value it qualifies.
    {{"OUT_SCALE/Unit",          12, vt::Unsigned16,    -1, mode::NotByItself,     kUnset,               {.dataPosition = 8, .controlType = ctl::Enumerated},  iv::Empty(), "OUT/"}, Derived::Unit},
    {{"OUT_SCALE/DecPoint",      12, vt::Unsigned8,     -1, mode::NotByItself,     kUnset,               {.dataPosition = 10, .controlType = ctl::Enumerated}, iv::Int(2)}},
    {{"LIN_TYPE",                13, vt::Unsigned8,     -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0, .controlType = ctl::Enumerated},  iv::Int(0), "OUT_SCALE/"}},
    {{"CHANNEL",                 14, vt::Unsigned16,    -1, mode::ReadWrite,       kUnset,               {.dataPosition = 0, .controlType = ctl::Enumerated},  iv::Empty()},     Derived::Channel},
    {{"PV_FTIME",                16, vt::Float,         -1, mode::ReadWrite,       kUnset,               {.dataPosition = 0, .nInitUnit = kFilterTimeUnit,
                                                                          .rangeMin = iv::Dbl(0), .rangeMax = iv::Dbl(30), .unitText = "s"},
                                                                                                                  iv::Dbl(0)},      Derived::None, false, 255, "0.00"},
    {{"FSAFE_TYPE",              17, vt::Unsigned8,     -1, mode::ReadWrite,       kUnset,               {.dataPosition = 0, .controlType = ctl::Enumerated},  iv::Int(1)}},
    {{"FSAFE_VALUE",             18, vt::Float,         -1, mode::ReadWrite,       kUnset,               {.dataPosition = 0, .rangeMin = iv::Dbl(-8.507075866E+37),
                                                                          .rangeMax = iv::Dbl(8.507075866E+37)},  iv::Dbl(0)},      Derived::None, true},
    // The hysteresis and the limits are read before the channel they apply to.
    {{"ALARM_HYS",               19, vt::Float,         -1, mode::ReadWrite,       kUnset,               {.dataPosition = 0, .rangeMin = iv::Dbl(0),
                                                                          .rangeMax = iv::Dbl(3.40282346E+38)},   iv::Empty(), "CHANNEL"}, Derived::Hysteresis, true},
    {{"HI_HI_LIM",               21, vt::Float,         -1, mode::ReadWrite,       kUnset,               {.dataPosition = 0},                    iv::Empty(), "CHANNEL"}, Derived::Hi, true},
    {{"HI_LIM",                  23, vt::Float,         -1, mode::ReadWrite,       kUnset,               {.dataPosition = 0},                    iv::Empty(), "CHANNEL"}, Derived::Hi, true},
    {{"LO_LIM",                  25, vt::Float,         -1, mode::ReadWrite,       kUnset,               {.dataPosition = 0},                    iv::Empty(), "CHANNEL"}, Derived::Lo, true},
    {{"LO_LO_LIM",               27, vt::Float,         -1, mode::ReadWrite,       kUnset,               {.dataPosition = 0},                    iv::Empty(), "CHANNEL"}, Derived::Lo, true},
};

// Passed to CreateFunctionBlockAlarms as the first parameter index, between the head's last row
// (index 27) and the tail's first (index 34).
constexpr int16_t kFirstAlarm = 30;

// Created after the alarms. SIMULATE packs one status byte at position 0, split by masks 252 and
// 3. It is followed by the 4-byte float value at position 1, so the enable byte lands at 1 + 4 =
// 5.
const BlockRow kTail[] = {
    {{"SIMULATE/",               34, vt::Node,          -1, mode::RecordReadWrite, kUnset,               {},                                    iv::Empty()}},
    {{"SIMULATE/StatusQuality",  34, vt::Unsigned8,     -1, kSimulateMode, kUnset, {.dataPosition = 0, .controlType = ctl::Enumerated}, iv::Int(0)}, Derived::None, false, 252},
    {{"SIMULATE/StatusLimit",    34, vt::Unsigned8,     -1, kSimulateMode, kUnset, {.dataPosition = 0, .controlType = ctl::Enumerated}, iv::Int(0)}, Derived::None, false, 3},
    {{"SIMULATE/Value",          34, vt::Float,         -1, kSimulateMode, kUnset, {.dataPosition = 1},                   iv::Dbl(0)}, Derived::None, true},
    {{"SIMULATE/Enabled",        34, vt::Unsigned8,     -1, kSimulateMode, kUnset, {.dataPosition = 5, .controlType = ctl::Enumerated}, iv::Int(0)}},
    {{"OUT_UNIT_TEXT",           35, vt::VisibleString, 16, mode::ReadWrite,       kUnset,               {.dataPosition = 0},                   iv::Text("")}},
};

// The 18-byte view 1 behind the block head. OUT's status byte appears with its quality bits only.
constexpr ViewMember kView[] = {
    {"VIEW1/OUT_Value",                "OUT/Value",                13},
    {"VIEW1/OUT_StatusQuality",        "OUT/StatusQuality",        17},
};
// clang-format on

// What a block takes from the transducer variable it reads.
struct BlockDefaults {
    // Filled by SetUnitDependentLimits. zero is read only for the hysteresis, and channel only for
    // CHANNEL's initial value.
    com::Variant channel, unit, lo, hi, zero;
};

// Converts the chosen default to the variant type its row expects: a long for the unit, an integer
// for the channel, and a single for the limits and hysteresis.
com::Variant derivedValue(Derived d, const BlockDefaults& b) {
    switch (d) {
        case Derived::Unit:
            return com::Variant(b.unit.toLong());
        case Derived::Channel:
            return com::Variant(b.channel.toInteger());
        case Derived::Lo:
            return com::Variant(b.lo.toSingle());
        case Derived::Hi:
            return com::Variant(b.hi.toSingle());
        // For example, hi = 50 and zero = 10 give (50 − 10) / 100 = 0.4.
        case Derived::Hysteresis:
            // 1 % of the scale's span.
            return com::Variant(com::div(com::sub(b.hi, b.zero), com::Variant(int16_t{100})).toSingle());
        case Derived::None:
            break;
    }
    // Reached only for Derived::None, yielding an empty variant. addRows never asks for it,
    // because it skips rows whose initial is None.
    return {};
}

// Creates the rows in array order with AddElementRow and then applies each row's adjustments to
// the returned element. Rows with an empty initial value in the table (the scale upper values and
// the limits) get their value here from the defaults.
void addRows(const PXKRT02::IDTMContextPtr& ctx, PXKRT02::IParameters& parameters, const std::string& prefix, int16_t n,
             const BlockDefaults& defaults, std::span<const BlockRow> rows) {
    for (const auto& r : rows) {
        const auto e = AddElementRow(ctx, parameters, prefix, pbfFunctionAIBlock, n, r.row);
        // Replaces the row's own nInitUnit with the block default unit, so values such as OUT and
        // the limits start in the unit of the transducer variable.
        if (r.inBlockUnit) e->nInitUnit(defaults.unit.toInteger());
        if (r.initial != Derived::None) e->InitialValue(derivedValue(r.initial, defaults));
        if (r.accessMask != 255) e->AccessMask(r.accessMask);
        if (r.format) e->ValueFormat(r.format);
    }
}

}  // namespace

// Returns a reference into a function-local static that is built on the first call, so the string
// stays valid after the call returns.
const std::string& GetPathFunctionBlockAI(int16_t n) {
    static const BlockPaths paths("FUNC/", "/AI/");
    return paths[n];
}

// Expects the transducer block data that SetUnitDependentLimits reads to exist already, because
// the defaults are taken from it.
void CreateModel_FunctionBlockAI(int16_t n, const PXKRT02::IDTMContextPtr& DTMContext) {
    const auto parameters = DTMContext->Parameters();
    const std::string prefix = GetPathFunctionBlockAI(n);

    // Registers the block under its prefix before any row is added beneath that prefix.
    CreateBlockIndex(*parameters, prefix, n);

    BlockDefaults d;
    // Output values that SetUnitDependentLimits also produces but this block does not use.
    com::Variant unitText, upperCopy;
    // Fills the block's channel, unit, low and high limits and zero point through its reference
    // arguments; every derived initial value comes from these.
    SetUnitDependentLimits(DTMContext, n, d.channel, d.unit, unitText, d.lo, d.hi, d.zero, upperCopy);

    // The block object carries the function-block kind, the AI parameter set and the address of
    // view 1 for block n.
    CreateBlockObject(*parameters, prefix, pbfFunctionAIBlock, n, com::Variant(blk::kFunction),
                      com::Variant(int16_t{1}), com::Variant(int16_t{1}), com::Variant(blk::kAnalogInputParameters),
                      com::Variant(blk::View1Address(n)));
    // The head must come first; its rows occupy indices 1 to 27, below the alarms.
    addRows(DTMContext, *parameters, prefix, n, d, kHead);
    // The alarms take the block's default unit as an integer, matching the unit that inBlockUnit
    // rows receive.
    CreateFunctionBlockAlarms(*parameters, prefix, pbfFunctionAIBlock, n, kFirstAlarm, d.unit.toInteger());
    // The tail comes after the alarms, so that creation follows increasing parameter index.
    addRows(DTMContext, *parameters, prefix, n, d, kTail);
    // Built last, because the view members refer to OUT/Value and OUT/StatusQuality, which must
    // already exist.
    CreateView1(*parameters, prefix, pbfFunctionAIBlock, n, "VIEW1/", kView);
}

}  // namespace QDV730DTM
