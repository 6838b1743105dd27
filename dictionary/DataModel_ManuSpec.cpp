/*
 * Registers the manufacturer-specific parameters of the physical block from one constant row
 * table. The table is handed to AddElementRows along with block type pbfPhysicalBlock and the
 * caller's block number. Each row gives a path, relative index, value type, length, two numeric
 * settings, element properties and an initial value. Record rows (type vt::Node, with a path
 * ending in "/") come right before their members, which share the record's relative index and are
 * placed by dataPosition as byte offsets within the record. The supervisor password's initial
 * value is computed from a stored DTM setting, so the context passed in is needed both for the
 * parameter collection and for that computed value.
 */
#include "dictionary/DataModel_ManuSpec.h"

#include "dictionary/DataModelHelpers.h"
#include "dtm/DtmSettings.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"

namespace QDV730DTM {

namespace {

// Joined before every row path of the table, so "MANU/_language" becomes "PHYS/MANU/_language".
// The last two rows, "CHANNEL" and "OPERATION_TIME", sit directly under it with no "MANU/" part.
constexpr const char* kPrefix = "PHYS/";

// The device's default supervisor password is a setting, never part of the program.
com::Variant defaultSupervisorPassword(const PXKRT02::IDTMContextPtr&) {
    // Has the context-taking signature that iv::Computed expects, but does not read the context.
    // It returns the stored setting wrapped in a variant as the initial value of
    // "MANU/_supervisor_password".
    return com::Variant(ReadDtmSetting(settings::DefaultSupervisorPassword));
}

// Shared by the four serial-number rows at relative indexes 67 to 70. Values run from 0 to
// 16777215, the largest number that fits in 24 bits, even though the elements are Unsigned32. They
// require the same user level 2 as the password rows.
constexpr ElementProps kSerialNumber{
    .dataPosition = 0, .requiredUserLevel = 2, .rangeMin = iv::Int(0), .rangeMax = iv::Lng(16777215)};

// Relative indexes 71 to 73 and 78 are not used. The two diagnosis-extension parts carry the
// index of PHYS/DIAGNOSIS_EXTENSION and are filled from it by the block's rules.
// clang-format off
constexpr ElementRow kManuPhysicalBlock[] = {
    {"MANU/DIAGNOSIS_EXTENSION/Diagnosis_Extension_Qdv",      14, vt::OctetString,    4, 144, 3, {.dataPosition = 0, .controlType = 4, .rawByteOrder = 0}, iv::Int(0)},
    {"MANU/DIAGNOSIS_EXTENSION/Diagnosis_Extension_Profibus", 14, vt::OctetString,    2, 144, 3, {.dataPosition = 0, .controlType = 4, .rawByteOrder = 0}, iv::Int(0)},
    {"MANU/SERVICE_PASSWORD",                 56, vt::VisibleString,  9, 151, 2,      {.dataPosition = 0, .requiredUserLevel = 2, .secret = true}, iv::Blanks(9)},
    {"MANU/_supervisor_password_active",      57, vt::Unsigned8,     -1, 145, 1,      {.dataPosition = 0, .requiredUserLevel = 2},            iv::Int(0)},
    {"MANU/_supervisor_password",             58, vt::VisibleString,  9, 145, 1,      {.dataPosition = 0, .requiredUserLevel = 2, .secret = true}, iv::Computed(defaultSupervisorPassword)},
    {"MANU/ACCESS_RIGHTS",                    59, vt::Unsigned8,     -1, 145, 3,      {.dataPosition = 0, .controlType = 4},                  iv::Int(2)},
    {"MANU/OPERATION_HOUR/",                  60, vt::Node,          -1, 1,   kUnset, {},                                                     iv::Empty()},
    {"MANU/OPERATION_HOUR/milliseconds",      60, vt::Unsigned32,    -1, 144, 3,      {.dataPosition = 0, .nInitUnit = 901, .unitText = "ms"}, iv::Int(0)},
    {"MANU/OPERATION_HOUR/days",              60, vt::Unsigned16,    -1, 144, 3,      {.dataPosition = 4, .nInitUnit = 902, .unitText = "days"}, iv::Int(0)},
    {"MANU/VELMAR_IDENTNUMBER",               61, vt::VisibleString, 16, 145, 1,      {.dataPosition = 0},                                    iv::Text("3196390100", 16)},
    {"MANU/EEPROM_WRITE_CYCLES",              62, vt::Unsigned32,    -1, 145, 3,      {.dataPosition = 0},                                    iv::Int(0)},
    {"MANU/DIAG_INTERNAL",                    63, vt::OctetString,   20, 145, 3,      {.dataPosition = 0},                                    iv::Empty()},
    {"MANU/_version",                         64, vt::Unsigned8,     -1, 145, 1,      {.dataPosition = 0},                                    iv::Int(1)},
    {"MANU/_sub_version",                     65, vt::Unsigned8,     -1, 145, 1,      {.dataPosition = 0},                                    iv::Int(12)},
    {"MANU/_MfrsID",                          66, vt::Unsigned8,     -1, 145, 1,      {.dataPosition = 0},                                    iv::Int(69)},
    {"MANU/_system_serial_number",            67, vt::Unsigned32,    -1, 145, 1,      kSerialNumber,                                          iv::Int(0)},
    {"MANU/_front_end_serial_number",         68, vt::Unsigned32,    -1, 145, 1,      kSerialNumber,                                          iv::Int(0)},
    {"MANU/_backend_serial_number",           69, vt::Unsigned32,    -1, 145, 1,      kSerialNumber,                                          iv::Int(0)},
    {"MANU/_meter_serial_number",             70, vt::Unsigned32,    -1, 145, 1,      kSerialNumber,                                          iv::Int(0)},
    {"MANU/_current_output/",                 74, vt::Node,          -1, 1,   kUnset, {},                                                     iv::Empty()},
    {"MANU/_current_output/_current_range",   74, vt::Unsigned8,     -1, 144, kUnset, {.dataPosition = 0},                                    iv::Int(0)},
    {"MANU/_current_output/_current_function",74, vt::Unsigned8,     -1, 144, kUnset, {.dataPosition = 1},                                    iv::Int(0)},
    {"MANU/_current_output/_current_max",     74, vt::Float,         -1, 144, kUnset, {.dataPosition = 2},                                    iv::Int(100)},
    {"MANU/_current_output/_current_min",     74, vt::Float,         -1, 144, kUnset, {.dataPosition = 6},                                    iv::Int(0)},
    {"MANU/_current_output/_current_output_unit", 74, vt::Unsigned8, -1, 144, kUnset, {.dataPosition = 10},                                   iv::Int(0)},
    {"MANU/_cal_5mA",                         75, vt::Float,         -1, 145, 1,      {.dataPosition = 0},                                    iv::Dbl(5)},
    {"MANU/_cal_18mA",                        76, vt::Float,         -1, 145, 1,      {.dataPosition = 0},                                    iv::Dbl(18)},
    {"MANU/_current_test_mode/",              77, vt::Node,          -1, 1,   1,      {},                                                     iv::Empty()},
    {"MANU/_current_test_mode/_control_mode", 77, vt::Unsigned8,     -1, 144, kUnset, {.dataPosition = 0},                                    iv::Int(0)},
    {"MANU/_current_test_mode/_current_value",77, vt::Float,         -1, 144, kUnset, {.dataPosition = 1},                                    iv::Int(0)},
    {"MANU/_language",                        79, vt::Unsigned8,     -1, 145, 1,      {.dataPosition = 0},                                    iv::Int(2)},
    {"MANU/_auto_switch_display",             80, vt::Unsigned8,     -1, 145, 1,      {.dataPosition = 0},                                    iv::Int(2)},
    {"MANU/_solute_total_disp_unit",          81, vt::Unsigned8,     -1, 145, 1,      {.dataPosition = 0},                                    iv::Int(16)},
    {"MANU/_solute_total_disp_format",        82, vt::Unsigned8,     -1, 145, 1,      {.dataPosition = 0, .rangeMin = iv::Int(0), .rangeMax = iv::Int(7)}, iv::Int(3)},
    {"MANU/_display/",                        83, vt::Node,          -1, 1,   1,      {},                                                     iv::Empty()},
    {"MANU/_display/mass_flow_unit",          83, vt::Unsigned8,     -1, 144, kUnset, {.dataPosition = 0},                                    iv::Int(34)},
    {"MANU/_display/mass_flow_format",        83, vt::Unsigned8,     -1, 144, kUnset, {.dataPosition = 1},                                    iv::Int(3)},
    {"MANU/_display/density_unit",            83, vt::Unsigned8,     -1, 144, kUnset, {.dataPosition = 2},                                    iv::Int(36)},
    {"MANU/_display/density_format",          83, vt::Unsigned8,     -1, 144, kUnset, {.dataPosition = 3},                                    iv::Int(3)},
    {"MANU/_display/mass_total_unit",         83, vt::Unsigned8,     -1, 144, kUnset, {.dataPosition = 4},                                    iv::Int(32)},
    {"MANU/_display/mass_total_format",       83, vt::Unsigned8,     -1, 144, kUnset, {.dataPosition = 5},                                    iv::Int(3)},
    {"MANU/_display/vol_total_unit",          83, vt::Unsigned8,     -1, 144, kUnset, {.dataPosition = 6},                                    iv::Int(0)},
    {"MANU/_display/vol_total_format",        83, vt::Unsigned8,     -1, 144, kUnset, {.dataPosition = 7},                                    iv::Int(3)},
    {"MANU/_display/vol_flow_unit",           83, vt::Unsigned8,     -1, 144, kUnset, {.dataPosition = 8},                                    iv::Int(0)},
    {"MANU/_display/vol_flow_format",         83, vt::Unsigned8,     -1, 144, kUnset, {.dataPosition = 9},                                    iv::Int(3)},
    {"MANU/_display/solute_flow_unit",        83, vt::Unsigned8,     -1, 144, kUnset, {.dataPosition = 10},                                   iv::Int(0)},
    {"MANU/_display/solute_flow_format",      83, vt::Unsigned8,     -1, 144, kUnset, {.dataPosition = 11},                                   iv::Int(3)},
    {"MANU/_display/perc_mass_unit",          83, vt::Unsigned8,     -1, 144, kUnset, {.dataPosition = 12},                                   iv::Int(0)},
    {"MANU/_display/perc_vol_unit",           83, vt::Unsigned8,     -1, 144, kUnset, {.dataPosition = 13},                                   iv::Int(0)},
    {"MANU/_display/temperature_unit",        83, vt::Unsigned8,     -1, 144, kUnset, {.dataPosition = 14},                                   iv::Int(16)},
    {"MANU/_display/velocity_unit",           83, vt::Unsigned8,     -1, 144, kUnset, {.dataPosition = 15},                                   iv::Int(0)},
    // Elements of the DTM: no block address, never exchanged with the device.
    {"CHANNEL",                           kUnset, vt::Unsigned16,    -1, 0,   1,      {},                                                     iv::Empty()},
    {"OPERATION_TIME",                    kUnset, vt::VisibleString, -1, 144, 1,      {},                                                     iv::Text("0;00:00:00")},
};
// clang-format on

}  // namespace

// The record layouts follow from the dataPosition values. OPERATION_HOUR (60) holds a 4-byte count
// at offset 0 and a 2-byte count at offset 4, 6 bytes in all. _current_output (74) has bytes at 0
// and 1, floats at 2 and 6, and a byte at 10, 11 bytes in all. _display (83) is sixteen single
// bytes at offsets 0 to 15.
void CreateModel_ManuSpecPhysicalBlock(uint8_t blockNumber, const PXKRT02::IDTMContextPtr& DTMContext) {
    // Parameters() yields a handle that is dereferenced for the helper. The context itself still
    // goes along so that the computed password row can be evaluated.
    const auto parameters = DTMContext->Parameters();
    // The whole table is added in row order, so each record node is created before its members.
    // The unit codes 901 and 902 with their texts ride on the two operating-hour rows.
    AddElementRows(DTMContext, *parameters, kPrefix, pbfPhysicalBlock, blockNumber, kManuPhysicalBlock);
}

}  // namespace QDV730DTM
