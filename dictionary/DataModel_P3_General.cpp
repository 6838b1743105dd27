/*
 * Builds the pieces that the PA block models share: the block object record, the block index, the
 * standard head, the four function block alarm records, view 1, manufacturer measured values,
 * single transducer parameters and copies of existing elements. It also computes the defaults that
 * function blocks take from transducer block 1. Most helpers turn constant ElementRow tables into
 * elements under a prefix through AddElementRow or AddElementRows. CreateView1 and
 * CloneDataElement look up elements by path, so their sources have to be created first.
 * SetUnitDependentLimits reads limit elements of transducer block 1, which must exist before any
 * function block asks for its defaults.
 */
#include "dictionary/DataModel_P3_General.h"

#include <array>

#include "datamodel/clsPROFIBUSProfil3Units.h"
#include "dictionary/DataModelHelpers.h"
#include "dictionary/DataModel_P3_TB_Coriolis.h"
#include "platform/com/Error.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"

namespace QDV730DTM {

namespace {

// The PA block object at relative index 0: a 20-byte record. arg names the argument of
// CreateBlockObject that is the member's initial value (-1: the row's own).
struct BlockObjectRow {
    ElementRow row;
    // Index into the five values CreateBlockObject packs into its args array: 0 block object, 1
    // parent class, 2 class, 3 number of parameters, 4 address of view 1. -1 keeps the row's own
    // initial value.
    int arg;
};

// clang-format off
const BlockObjectRow kBlockObject[] = {
    {{"BLK_OBJ/",                     0, vt::Node,       0, mode::RecordRead,      kUnset,               {},                                  iv::Empty()},     -1},
    {{"BLK_OBJ/Reserved",             0, vt::Unsigned8,  1, mode::NotByItself,     flag::ReadOnly,       {.dataPosition = 0},                      iv::Int(250)},    -1},
    {{"BLK_OBJ/Block_Object",         0, vt::Unsigned8,  1, mode::NotByItself,     flag::ReadOnly,       {.dataPosition = 1, .controlType = ctl::Enumerated},    iv::Empty()},      0},
    {{"BLK_OBJ/Parent_Class",         0, vt::Unsigned8,  1, mode::NotByItself,     flag::ReadOnly,       {.dataPosition = 2, .controlType = ctl::Enumerated},    iv::Empty()},      1},
    {{"BLK_OBJ/Class",                0, vt::Unsigned8,  1, mode::NotByItself,     flag::ReadOnly,       {.dataPosition = 3, .controlType = ctl::Enumerated},    iv::Empty()},      2},
    {{"BLK_OBJ/DD_Reference",         0, vt::Integer32,  4, mode::NotByItself,     flag::ReadOnly,       {.dataPosition = 4},                      iv::Int(0)},      -1},
    {{"BLK_OBJ/DD_Revision",          0, vt::Unsigned16, 2, mode::NotByItself,     flag::ReadOnly,       {.dataPosition = 8},                      iv::Int(0)},      -1},
    {{"BLK_OBJ/Profile",              0, vt::Unsigned16, 2, mode::NotByItself,     flag::ReadOnly,       {.dataPosition = 10, .controlType = ctl::Enumerated},   iv::Int(16386)},  -1},
    {{"BLK_OBJ/Profile_Revision",     0, vt::Unsigned16, 2, mode::NotByItself,     flag::ReadOnly,       {.dataPosition = 12, .controlType = ctl::Enumerated},   iv::Int(768)},    -1},
    {{"BLK_OBJ/Execution_Time",       0, vt::Unsigned8,  1, mode::NotByItself,     flag::ReadOnly,       {.dataPosition = 14},                     iv::Int(0)},      -1},
    {{"BLK_OBJ/Number_of_Parameters", 0, vt::Unsigned16, 2, mode::NotByItself,     flag::ReadOnly,       {.dataPosition = 15},                     iv::Empty()},      3},
    {{"BLK_OBJ/Address_of_View_1",    0, vt::Unsigned16, 2, mode::NotByItself,     flag::ReadOnly,       {.dataPosition = 17},                     iv::Empty()},      4},
    {{"BLK_OBJ/Number_of_Views",      0, vt::Unsigned8,  1, mode::NotByItself,     flag::ReadOnly,       {.dataPosition = 19},                     iv::Int(1)},      -1},
};
// clang-format on

// The standard parameters behind the block object of the physical and the transducer block.
// TAG_DESC's user level is the block's (CreateBlockHead).
// clang-format off
constexpr ElementRow kBlockHead[] = {
    {"ST_REV",                    1, vt::Unsigned16,    -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0},                   iv::Int(0)},
    {"TAG_DESC",                  2, vt::VisibleString, 32, mode::ReadWrite,       kUnset,               {.dataPosition = 0},                   iv::Blanks(32)},
    {"STRATEGY",                  3, vt::Unsigned16,    -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0},                   iv::Int(0)},
    {"ALERT_KEY",                 4, vt::Unsigned8,     -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0},                   iv::Int(0)},
    {"TARGET_MODE",               5, vt::Unsigned8,     -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0, .controlType = ctl::Enumerated}, iv::Int(8)},
    {"MODE_BLK/",                 6, vt::Node,          -1, mode::RecordRead,      kUnset,               {},                                    iv::Empty()},
    {"MODE_BLK/Actual",           6, vt::Unsigned8,     -1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 0, .controlType = ctl::Enumerated}, iv::Int(8)},
    {"MODE_BLK/Permitted",        6, vt::Unsigned8,     -1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 1, .controlType = ctl::BitField}, iv::Int(8)},
    {"MODE_BLK/Normal",           6, vt::Unsigned8,     -1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 2, .controlType = ctl::Enumerated}, iv::Int(8)},
    {"ALARM_SUM/",                7, vt::Node,          -1, mode::RecordRead,      kUnset,               {},                                    iv::Empty()},
    {"ALARM_SUM/Current",         7, vt::Unsigned16,    -1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 0, .controlType = ctl::BitField}, iv::Int(0)},
    {"ALARM_SUM/Unacknowledged",  7, vt::Unsigned16,    -1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 2, .controlType = ctl::BitField}, iv::Int(0)},
    {"ALARM_SUM/Unreported",      7, vt::Unsigned16,    -1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 4, .controlType = ctl::BitField}, iv::Int(0)},
    {"ALARM_SUM/Disabled",        7, vt::Unsigned16,    -1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 6, .controlType = ctl::BitField}, iv::Int(0)},
};
// Position of TAG_DESC in kBlockHead. CreateBlockHead matches on this position, so it has to move
// with the row if the table is reordered.
constexpr size_t kTagDescRow = 1;

// Every view 1 starts with the block head: revision, modes and alarm summary.
constexpr ViewMember kViewHead[] = {
    {"ST_REV",                   "ST_REV",                    0},
    {"MODE_BLK_Actual",          "MODE_BLK/Actual",           2},
    {"MODE_BLK_Permitted",       "MODE_BLK/Permitted",        3},
    {"MODE_BLK_Normal",          "MODE_BLK/Normal",           4},
    {"ALARM_SUM_Current",        "ALARM_SUM/Current",         5},
    {"ALARM_SUM_Unacknowledged", "ALARM_SUM/Unacknowledged",  7},
    {"ALARM_SUM_Unreported",     "ALARM_SUM/Unreported",      9},
    {"ALARM_SUM_Disabled",       "ALARM_SUM/Disabled",       11},
};
// clang-format on
constexpr int16_t kView1RelIndex = blk::kView1Index - 16;

// The order fixes the relative indexes: HI_HI_ALM gets the first index and LO_LO_ALM gets the
// first plus three.
constexpr const char* kFunctionBlockAlarms[] = {"HI_HI_ALM", "HI_ALM", "LO_ALM", "LO_LO_ALM"};

// A function block's alarm record prefix name "/" at relIndex: unacknowledged, state, time
// stamp, subcode and the value in unit.
void createFunctionBlockAlarm(PXKRT02::IParameters& parameters, const std::string& prefix, ProfibusBlockFlags blockType,
                              int16_t blockNumber, const std::string& name, int16_t relIndex, int32_t unit) {
    // clang-format off
    const ElementRow rows[] = {
        {"/",               relIndex, vt::Node,             -1, mode::RecordRead,      kUnset,               {},                                      iv::Empty()},
        {"/Unacknowledged", relIndex, vt::Unsigned8,        -1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 0},                     iv::Int(0)},
        {"/AlarmState",     relIndex, vt::Unsigned8,        -1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 1, .controlType = ctl::Enumerated},   iv::Int(0)},
        {"/TimeStamp",      relIndex, vt::DateTimeReadOnly, -1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 2},                     iv::Empty()},
        {"/Subcode",        relIndex, vt::Unsigned16,       -1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 10},                    iv::Empty()},
        {"/Value",          relIndex, vt::Float,            -1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 12, .nInitUnit = unit}, iv::Empty()},
    };
    // clang-format on
    AddElementRows(nullptr, parameters, prefix + name, blockType, blockNumber, rows);
}

// How a function block's default limit follows from the transducer limit.
enum class LimitOp { None, Half, FiveYears };

// One set of defaults for a selector: the channel, the unit code, and the transducer limits that
// the lower and upper defaults are computed from.
struct UnitDependentRow {
    // Compared with the selector argument of SetUnitDependentLimits; the table holds 1 to 8.
    int16_t selector;
    int16_t channel;
    int16_t unit;
    const char* loLimit;  // behind the prefix of transducer block 1
    const char* hiLimit;
    // How the transducer value becomes the default: kept, halved, or multiplied by
    // kFiveYearsInSeconds.
    LimitOp op;
    // The unit the limit is brought to before it is integrated (0: as stored).
    int16_t perSecondUnit;
};

// Five years of 365.25 days, in seconds: totalizers get the flow limits integrated over it.
constexpr double kFiveYearsInSeconds = 157788000.0;
// Target unit of row 8's conversion, so that the five-year multiplication of a volume flow starts
// from a per-second rate like the mass-flow row.
constexpr int16_t kCubicMetrePerSecond = 1347;

// Row 0 also serves every selector that has none.
// clang-format off
constexpr UnitDependentRow kUnitDependent[] = {
    {1, 277, 1322, "MASS_FLOW_LO_LIMIT",                   "MASS_FLOW_HI_LIMIT",                   LimitOp::Half,      0},
    {2, 281, 1103, "DENSITY_LO_LIMIT",                     "DENSITY_HI_LIMIT",                     LimitOp::None,      0},
    {3, 285, 1000, "TEMPERATURE_LO_LIMIT",                 "TEMPERATURE_HI_LIMIT",                 LimitOp::None,      0},
    {4, 277, 1088, "MASS_FLOW_LO_LIMIT",                   "MASS_FLOW_HI_LIMIT",                   LimitOp::FiveYears, 0},
    {5, 273, 1349, "VOLUME_FLOW_LO_LIMIT",                 "VOLUME_FLOW_HI_LIMIT",                 LimitOp::Half,      0},
    {6, 316, 1343, "MANU/MASS_CONCENTRATION_LO_LIMIT",     "MANU/MASS_CONCENTRATION_HI_LIMIT",     LimitOp::None,      0},
    {7, 324, 1322, "MANU/SOLUTE_FLOW_LO_LIMIT",            "MANU/SOLUTE_FLOW_HI_LIMIT",            LimitOp::Half,      0},
    // The volume-flow limits are per hour: as a rate per second first, as the mass flow already is.
    {8, 273, 1034, "VOLUME_FLOW_LO_LIMIT",                 "VOLUME_FLOW_HI_LIMIT",                 LimitOp::FiveYears, kCubicMetrePerSecond},
};
// clang-format on

com::Variant limitOf(const PXKRT02::IParameters& parameters, const std::string& path, const UnitDependentRow& row,
                     const clsPROFIBUSProfil3Units* units) {
    // The default is computed from the transducer element's initial value, not from a value read
    // from the device.
    const auto e = GetElement(parameters, path);
    com::Variant v = e->InitialValue();
    // Converts only when four things hold: the row names a target unit, a unit table is present,
    // the element's unit differs, and the value is numeric. An empty value goes on unconverted
    // into the operation. For row 8, a limit stored in another unit is first brought to unit 1347
    // and then multiplied below.
    if (row.perSecondUnit != 0 && units && e->nInitUnit() != row.perSecondUnit && com::isNumeric(v))
        v = com::Variant(units->CalculateUnitValue(v.toDouble(), e->nInitUnit(), row.perSecondUnit));
    switch (row.op) {
        case LimitOp::Half:
            // Example: a MASS_FLOW_HI_LIMIT of 100 gives a default of 50.
            return com::div(v, com::Variant(int16_t{2}));
        case LimitOp::FiveYears:
            // Example: a per-second limit of 2 gives 2 × 157788000 = 315576000.
            return com::mul(v, com::Variant(kFiveYearsInSeconds));
        case LimitOp::None:
            break;
    }
    return v;
}

// Adds in 32 bits, so a sum above INT16_MAX is caught instead of wrapping. Only steps 1 to 3 are
// passed, so no lower bound is checked. Example: relIndex 32766 with step 2 gives 32768 and throws
// Overflow under the name CreateManuMeasuredValue.
int16_t nextIndex(int16_t relIndex, int16_t step) {
    const int32_t r = int32_t{relIndex} + step;
    if (r > INT16_MAX) throw com::Error(com::err::Overflow, "CreateManuMeasuredValue");
    return static_cast<int16_t>(r);
}

}  // namespace

// prefix is taken by value so a missing trailing '/' can be added locally. "FUNC/1/TOT" becomes
// "FUNC/1/TOT/", and an empty prefix becomes "/".
void CreateBlockObject(PXKRT02::IParameters& parameters, std::string prefix, ProfibusBlockFlags blockType,
                       int16_t blockNumber, const com::Variant& blockObject, const com::Variant& parentClass,
                       const com::Variant& blockClass, const com::Variant& numberOfParameters,
                       const com::Variant& addressOfView1) {
    if (prefix.empty() || prefix.back() != '/') prefix += '/';
    // Pointers to the arguments, indexed by BlockObjectRow::arg. They are used only within this
    // call.
    const std::array<const com::Variant*, 5> args{&blockObject, &parentClass, &blockClass, &numberOfParameters,
                                                  &addressOfView1};
    for (const auto& r : kBlockObject) {
        const auto e = AddElementRow(nullptr, parameters, prefix, blockType, blockNumber, r.row);
        // The arguments replace the row's initial value. Rows with -1 keep theirs, such as Profile
        // and Number_of_Views.
        if (r.arg >= 0) e->InitialValue(*args[r.arg]);
    }
}

// Appends "BlockIndex" without a separator, so prefix has to end in '/'. The element holds the
// block number and is write-protected.
std::shared_ptr<clsDataElement> CreateBlockIndex(PXKRT02::IParameters& parameters, const std::string& prefix,
                                                 int16_t blockNumber) {
    const auto e = AddDataElement(parameters, prefix + "BlockIndex", com::Variant(blockNumber), vt::Unsigned8, -1);
    e->StatusFlags(sf::WriteProtected);
    e->BlockNumber(blockNumber);
    return e;
}

// Each row is copied, so only TAG_DESC's copy gets the caller's user level while kBlockHead stays
// constant.
void CreateBlockHead(PXKRT02::IParameters& parameters, const std::string& prefix, ProfibusBlockFlags blockType,
                     int16_t blockNumber, int32_t tagUserLevel) {
    for (size_t i = 0; i < std::size(kBlockHead); ++i) {
        ElementRow row = kBlockHead[i];
        if (i == kTagDescRow) row.props.requiredUserLevel = tagUserLevel;
        AddElementRow(nullptr, parameters, prefix, blockType, blockNumber, row);
    }
}

// step++ hands 0, 1, 2 and 3 to the four alarms in name order. For firstRelIndex 22 they land at
// 22 to 25.
void CreateFunctionBlockAlarms(PXKRT02::IParameters& parameters, const std::string& prefix,
                               ProfibusBlockFlags blockType, int16_t blockNumber, int16_t firstRelIndex, int32_t unit) {
    int16_t step = 0;
    for (const char* name : kFunctionBlockAlarms)
        createFunctionBlockAlarm(parameters, prefix, blockType, blockNumber, name,
                                 static_cast<int16_t>(firstRelIndex + step++), unit);
}

// Creates the view record node at viewPath, clones the shared head members under viewPath, then
// clones the block's own members. Head members go to prefix + viewPath + path, while extra members
// go to prefix + their own path, so those paths must already start with the view path. Every
// source element has to exist under prefix before this call. All clones use kView1RelIndex, which
// is 16 below blk::kView1Index.
void CreateView1(PXKRT02::IParameters& parameters, const std::string& prefix, ProfibusBlockFlags blockType,
                 int16_t blockNumber, const std::string& viewPath, std::span<const ViewMember> members) {
    // The node's name points into viewPath, which outlives the AddElementRow call below.
    const ElementRow node = {viewPath.c_str(), kView1RelIndex, vt::Node, -1, mode::RecordRead, kUnset, {}, iv::Empty()};
    AddElementRow(nullptr, parameters, prefix, blockType, blockNumber, node);
    for (const auto& m : kViewHead)
        CloneDataElement(parameters, prefix + viewPath + m.path, prefix + m.source, kView1RelIndex, m.dataPosition);
    for (const auto& m : members)
        CloneDataElement(parameters, prefix + m.path, prefix + m.source, kView1RelIndex, m.dataPosition);
}

// Takes four consecutive relative indexes: the record at relIndex, then _UNITS, _LO_LIMIT and
// _HI_LIMIT at relIndex+1 to +3. The suffix rows are appended to base without '/': name "X" gives
// "MANU/X/Value" and "MANU/X_UNITS". writableUnits switches _UNITS between ReadWrite with no flag
// and Read with ReadOnly; either way it needs the Service user level.
void CreateManuMeasuredValue(int16_t blockNumber, const std::string& prefix, PXKRT02::IParameters& parameters,
                             int16_t relIndex, const std::string& name, int16_t unit, float loLimit, float hiLimit,
                             bool writableUnits) {
    const std::string base = prefix + "MANU/" + name;
    // clang-format off
    const ElementRow rows[] = {
        {"/",         relIndex,                vt::Node,       0, mode::RecordRead,      kUnset,               {},                                       iv::Empty()},
        {"/Value",    relIndex,                vt::Float,      4, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 0, .nInitUnit = unit},   iv::Dbl(0)},
        {"/Status",   relIndex,                vt::Unsigned8,  1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 4, .controlType = ctl::Enumerated},    iv::Int(3)},
        {"_UNITS",    nextIndex(relIndex, 1),  vt::Unsigned16, 2, writableUnits ? mode::ReadWrite : mode::Read, writableUnits ? kUnset : flag::ReadOnly,
                                                               {.dataPosition = 0, .controlType = ctl::Enumerated, .requiredUserLevel = access::Service}, iv::Int(unit)},
        {"_LO_LIMIT", nextIndex(relIndex, 2),  vt::Float,      4, mode::Read,            flag::ReadOnly,       {.dataPosition = 0, .nInitUnit = unit},   iv::Sng(loLimit)},
        {"_HI_LIMIT", nextIndex(relIndex, 3),  vt::Float,      4, mode::Read,            flag::ReadOnly,       {.dataPosition = 0, .nInitUnit = unit},   iv::Sng(hiLimit)},
    };
    // clang-format on
    AddElementRows(nullptr, parameters, base, pbfTransducerBlock, blockNumber, rows);
}

// The copy gets its own path, relative index and data position, and is NotByItself. Every other
// property listed below is taken from the template, including units, value lists and the current
// values.
std::shared_ptr<clsDataElement> CloneDataElement(PXKRT02::IParameters& parameters, const std::string& newPath,
                                                 const std::string& templatePath, int16_t relIndex,
                                                 int16_t dataPosition) {
    const auto t = GetElement(parameters, templatePath);
    auto c = std::make_shared<clsDataElement>();
    c->ElementMode(mode::NotByItself);
    c->DataPosition(dataPosition);
    c->RelIndex(relIndex);
    // Write protection is set here whatever the template's status flags are, since status flags
    // are not copied.
    c->StatusFlags(sf::WriteProtected);
    c->Name(newPath);
    c->AccessMask(t->AccessMask());
    c->bBitEncoding(t->bBitEncoding());
    c->BlockNumber(t->BlockNumber());
    c->BlockType(t->BlockType());
    c->bPackedCoding(t->bPackedCoding());
    c->CmdErr(t->CmdErr());
    c->CmdErrList(t->CmdErrList());
    c->ControlType(t->ControlType());
    c->Description(t->Description());
    c->DeviceValue(t->DeviceValue());
    c->DynamicCounter(t->DynamicCounter());
    c->Help(t->Help());
    c->index(t->index());
    c->InitialValue(t->InitialValue());
    c->Label(t->Label());
    c->nDeviceUnit(t->nDeviceUnit());
    c->NestProcessLevel(t->NestProcessLevel());
    c->nInitUnit(t->nInitUnit());
    c->nPersistentUnit(t->nPersistentUnit());
    c->nTransientUnit(t->nTransientUnit());
    c->ParamDynamic(t->ParamDynamic());
    c->ParamOptional(t->ParamOptional());
    c->PersistentValue(t->PersistentValue());
    c->RawByteOrder(t->RawByteOrder());
    c->RequiredUserLevel(t->RequiredUserLevel());
    c->Slot(t->Slot());
    c->TransientValue(t->TransientValue());
    c->TransientValues(t->TransientValues());
    c->Validity(t->Validity());
    c->ValueFormat(t->ValueFormat());
    c->ValueList(t->ValueList());
    c->ValueLists(t->ValueLists());
    c->ValueType(t->ValueType());
    c->ValueTypeLength(t->ValueTypeLength());
    // A copy of a secret must not carry its value into the open.
    c->Secret(t->Secret());
    // Added only after every property is set, so the element enters parameters complete.
    parameters.Add(c, {}, {});
    return c;
}

// Builds one transducer-block parameter at data position 0. A writable element gets ReadWrite and
// no status flags here. Otherwise it gets Read and WriteProtected, with Dynamic added only when
// dynamic is set, so dynamic matters only for read-only elements.
std::shared_ptr<clsDataElement> CreateParameterElement(const std::string& path, int16_t relIndex, int32_t valueType,
                                                       const com::Variant& initialValue, int16_t blockNumber,
                                                       PXKRT02::IParameters& parameters,
                                                       const std::optional<com::Variant>& minimum,
                                                       const std::optional<com::Variant>& maximum, bool writable,
                                                       bool dynamic, int32_t controlType, int16_t unit,
                                                       int16_t length) {
    auto e = AddDataElement(parameters, path, initialValue, valueType, length);
    if (writable) {
        e->ElementMode(mode::ReadWrite);
    } else {
        e->ElementMode(mode::Read);
        e->StatusFlags(dynamic ? sf::WriteProtected | sf::Dynamic : sf::WriteProtected);
    }
    e->ControlType(controlType);
    e->nInitUnit(unit);
    e->BlockType(pbfTransducerBlock);
    e->BlockNumber(blockNumber);
    e->RelIndex(relIndex);
    e->DataPosition(0);
    // The range is set only when both bounds are given; a single bound is dropped.
    if (minimum && maximum) e->SetRange(0, *minimum, *maximum);
    return e;
}

// Picks the row for selector, reads transducer block 1's limit elements named by that row, and
// writes the results into the out-parameters. zero is always 0.0, and upperLimitCopy is always
// equal to upperLimit.
void SetUnitDependentLimits(const PXKRT02::IDTMContextPtr& ctx, int16_t selector, com::Variant& channel,
                            com::Variant& unitCode, com::Variant& unitText, com::Variant& lowerLimit,
                            com::Variant& upperLimit, com::Variant& zero, com::Variant& upperLimitCopy) {
    // Row 0 is the fallback, and the loop keeps the last matching row. Example: selector 9 has no
    // row, so it returns channel 277, unit 1322 and halved mass-flow limits.
    const UnitDependentRow* row = &kUnitDependent[0];
    for (const auto& r : kUnitDependent)
        if (r.selector == selector) row = &r;

    const auto parameters = ctx->Parameters();
    const auto units = UnitTableOf(ctx);
    // The limits always come from transducer block 1, whatever the selector.
    int16_t block = 1;
    const std::string prefix = GetPathTransducerBlock(block);

    channel = com::Variant(row->channel);
    unitCode = com::Variant(row->unit);
    // The unit text is looked up in the unit table for the row's unit code, for example the text
    // of 1349 for selector 5.
    unitText = com::Variant(units->PROFIBUSProfil3UnitString(row->unit));
    lowerLimit = limitOf(*parameters, prefix + row->loLimit, *row, units.get());
    // The upper limit goes through the same conversion and operation as the lower one, so both
    // defaults share one unit.
    upperLimit = limitOf(*parameters, prefix + row->hiLimit, *row, units.get());
    zero = com::Variant(0.0);
    upperLimitCopy = upperLimit;
}

}  // namespace QDV730DTM
