/*
 * Builds the profile part of the Coriolis transducer block n under the prefix
 * GetPathTransducerBlock returns. CreateModel_TransducerBlock runs four steps in order: a block
 * index element for the pages, the block object record, the block head, then the kTransducerRows
 * table starting at relative index 8. Each measured variable in the table is a record: a node row
 * in RecordRead mode, then Value at data position 0 and Status at data position 4, both under the
 * same relative index. Its units, low limit and high limit follow at the next three indexes. The
 * limit and value rows carry an nInitUnit equal to the initial code of their units row. For
 * example, VOLUME_FLOW sits at 17, its units at 18 start at 1349, and its limits sit at 19 and 20.
 */
#include "dictionary/DataModel_P3_TB_Coriolis.h"

#include "datamodel/clsDataElement.h"
#include "dictionary/DataModelHelpers.h"
#include "dictionary/DataModel_P3_General.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"

namespace QDV730DTM {

namespace {

// The profile parameters behind the block head (CreateBlockHead). The mode, direction and unit parameters are
// placed ahead of the cut-off so the configuration reads in the order the device applies it.
// clang-format off
constexpr ElementRow kTransducerRows[] = {
    {"CALIBR_FACTOR",             8, vt::Float,          -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0},                                             iv::Int(5000)},
    {"LOW_FLOW_CUTOFF",           9, vt::Float,          -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0},                                             iv::Dbl(0)},
    {"MEASUREMENT_MODE",         10, vt::Unsigned8,      -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0, .controlType = ctl::Enumerated},                           iv::Int(1), "LOW_FLOW_CUTOFF"},
    {"FLOW_DIRECTION",           11, vt::Unsigned8,      -1, mode::ReadWrite,       kUnset,               {.dataPosition = 0, .controlType = ctl::Enumerated},                           iv::Int(0), nullptr, "MEASUREMENT_MODE"},
    {"ZERO_POINT",               12, vt::Float,          -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0},                                             iv::Dbl(0)},
    // The adjustment is a device command.
    {"ZERO_POINT_ADJUST",        13, vt::Unsigned8,      -1, mode::Command,         kUnset,               {.dataPosition = 0, .controlType = ctl::Enumerated},                           iv::Int(0)},
    {"ZERO_POINT_UNIT",          14, vt::Unsigned16,     -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0, .controlType = ctl::Enumerated},                           iv::Int(1057), nullptr, "FLOW_DIRECTION"},
    {"NOMINAL_SIZE",             15, vt::Float,          -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0, .requiredUserLevel = access::Service, .nInitUnit = 1013},  iv::Dbl(0)},
    {"NOMINAL_SIZE_UNITS",       16, vt::Unsigned16,     -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0, .controlType = ctl::Enumerated},                           iv::Int(1013), nullptr, "ZERO_POINT_UNIT"},
    {"VOLUME_FLOW/",             17, vt::Node,           -1, mode::RecordRead,      kUnset,               {},                                                              iv::Empty()},
    {"VOLUME_FLOW/Value",        17, vt::Float,          -1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 0, .nInitUnit = 1349},                          iv::Dbl(0)},
    {"VOLUME_FLOW/Status",       17, vt::Unsigned8,      -1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 4, .controlType = ctl::Enumerated},                           iv::Int(3)},
    {"VOLUME_FLOW_UNITS",        18, vt::Unsigned16,     -1, mode::ReadWrite,       kUnset,               {.dataPosition = 0, .controlType = ctl::Enumerated, .requiredUserLevel = access::Service},   iv::Int(1349), nullptr, "NOMINAL_SIZE_UNITS"},
    {"VOLUME_FLOW_LO_LIMIT",     19, vt::Float,          -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0, .nInitUnit = 1349},                          iv::Dbl(-15437.5)},
    {"VOLUME_FLOW_HI_LIMIT",     20, vt::Float,          -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0, .nInitUnit = 1349},                          iv::Dbl(15437.5)},
    {"MASS_FLOW/",               21, vt::Node,           -1, mode::RecordRead,      kUnset,               {},                                                              iv::Empty()},
    {"MASS_FLOW/Value",          21, vt::Float,          -1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 0, .nInitUnit = 1322},                          iv::Dbl(0)},
    {"MASS_FLOW/Status",         21, vt::Unsigned8,      -1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 4, .controlType = ctl::Enumerated},                           iv::Int(3)},
    {"MASS_FLOW_UNITS",          22, vt::Unsigned16,     -1, mode::ReadWrite,       kUnset,               {.dataPosition = 0, .controlType = ctl::Enumerated, .requiredUserLevel = access::Service},   iv::Int(1322), nullptr, "NOMINAL_SIZE_UNITS"},
    {"MASS_FLOW_LO_LIMIT",       23, vt::Float,          -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0, .nInitUnit = 1322},                          iv::Dbl(-0.3333333)},
    {"MASS_FLOW_HI_LIMIT",       24, vt::Float,          -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0, .nInitUnit = 1322},                          iv::Dbl(0.3333333)},
    {"DENSITY/",                 25, vt::Node,           -1, mode::RecordRead,      kUnset,               {},                                                              iv::Empty()},
    {"DENSITY/Value",            25, vt::Float,          -1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 0, .nInitUnit = 1103},                          iv::Dbl(0)},
    {"DENSITY/Status",           25, vt::Unsigned8,      -1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 4, .controlType = ctl::Enumerated},                           iv::Int(3)},
    {"DENSITY_UNITS",            26, vt::Unsigned16,     -1, mode::ReadWrite,       kUnset,               {.dataPosition = 0, .controlType = ctl::Enumerated, .requiredUserLevel = access::Service},   iv::Int(1103), nullptr, "MASS_FLOW_UNITS"},
    {"DENSITY_LO_LIMIT",         27, vt::Float,          -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0, .nInitUnit = 1103},                          iv::Dbl(0.000082)},
    {"DENSITY_HI_LIMIT",         28, vt::Float,          -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0, .nInitUnit = 1103},                          iv::Dbl(3)},
    {"TEMPERATURE/",             29, vt::Node,           -1, mode::RecordRead,      kUnset,               {},                                                              iv::Empty()},
    {"TEMPERATURE/Value",        29, vt::Float,          -1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 0, .nInitUnit = 1000},                          iv::Dbl(273.15)},
    {"TEMPERATURE/Status",       29, vt::Unsigned8,      -1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 4, .controlType = ctl::Enumerated},                           iv::Int(0)},
    {"TEMPERATURE_UNITS",        30, vt::Unsigned16,     -1, mode::ReadWrite,       kUnset,               {.dataPosition = 0, .controlType = ctl::Enumerated, .requiredUserLevel = access::Service},   iv::Int(1000), nullptr, "DENSITY_UNITS"},
    {"TEMPERATURE_LO_LIMIT",     31, vt::Float,          -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0, .nInitUnit = 1000},                          iv::Dbl(233.15)},
    {"TEMPERATURE_HI_LIMIT",     32, vt::Float,          -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0, .nInitUnit = 1000},                          iv::Dbl(423.15)},
};
// clang-format on

}  // namespace

// Returns the prefix of transducer block n. Each later call shares the same BlockPaths object, so
// this function and the rule functions always build identical paths for the same n.
const std::string& GetPathTransducerBlock(int16_t n) {
    // A function-local static is built only once, on the first call; C++ makes that first
    // construction thread-safe.
    static const BlockPaths paths("TRANS/", "/FlowCori/");
    return paths[n];
}

// The manufacturer parameters (CreateModel_TransducerBlockManu) copy elements created here, so
// this function must run first for the same n.
void CreateModel_TransducerBlock(int16_t n, const PXKRT02::IDTMContextPtr& DTMContext) {
    const auto parameters = DTMContext->Parameters();
    // Held as a std::string of its own, and passed to each of the four steps below.
    const std::string prefix = GetPathTransducerBlock(n);

    // The block index only serves the pages. Right after creation it is switched to
    // mode::NotByItself, the same mode the record members in the table use.
    CreateBlockIndex(*parameters, prefix, n)->ElementMode(mode::NotByItself);

    // The block object announces a transducer block with parent class 3, class 3 and 212
    // parameters. View 1 is in slot 9, so its address is 9 * 256 + 240 = 2544.
    CreateBlockObject(*parameters, prefix, pbfTransducerBlock, n, com::Variant(blk::kTransducer),
                      com::Variant(int16_t{3}), com::Variant(int16_t{3}), com::Variant(blk::kTransducerParameters),
                      com::Variant(blk::View1Address(9)));
    // The tag of this block needs user level 1, where the physical block needs 2.
    CreateBlockHead(*parameters, prefix, pbfTransducerBlock, n, 1);
    // Relative indexes 8 to 32 follow the head. A row's trailing names are handed to
    // AddElementRows unchanged.
    AddElementRows(DTMContext, *parameters, prefix, pbfTransducerBlock, n, kTransducerRows);
}

}  // namespace QDV730DTM
