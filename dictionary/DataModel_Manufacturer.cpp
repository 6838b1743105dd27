/*
 * Builds the manufacturer-specific parts of two blocks. For the physical block it adds the
 * "PHYS/MANU/" parameters from an ElementRow table. For transducer block n it adds measured
 * values, view records, service parameters and extra elements under the path that
 * GetPathTransducerBlock returns. Measured values are created first, because each view member is
 * cloned from a measured value's "/Value", "/Status" and "_UNITS" elements. Service parameters
 * come from ServiceRow tables through addServiceRows, which creates each element with
 * CreateParameterElement and may register a unit or set single-value ranges. The ElementRow tables
 * go through AddElementRows, interleaved so that relative indexes are added in ascending order.
 */
#include "dictionary/DataModel_Manufacturer.h"

#include <optional>
#include <string>

#include "core/DtmSettings.h"
#include "datamodel/clsDataElement.h"
#include "datamodel/clsPROFIBUSProfil3Units.h"
#include "dictionary/DataModelHelpers.h"
#include "dictionary/DataModel_P3_General.h"
#include "dictionary/DataModel_P3_TB_Coriolis.h"
#include "platform/com/Error.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"

namespace QDV730DTM {

namespace {

// Used only for the physical-block table. Transducer-block paths are joined to the prefix from
// GetPathTransducerBlock(n) instead.
constexpr const char* kPrefix = "PHYS/";

// The device's default supervisor password is a setting, never part of the program.
com::Variant defaultSupervisorPassword(const PXKRT02::IDTMContextPtr&) {
    // Matches the signature iv::Computed takes, but the context is not read. The stored setting is
    // wrapped in a variant as the initial value of "MANU/_supervisor_password".
    return com::Variant(ReadDtmSetting(settings::DefaultSupervisorPassword));
}

// Shared by the four serial-number rows at relative indexes 67 to 70. They require the service
// access level and accept 0 to 16777215, the largest 24-bit number, even though the elements are
// Unsigned32.
constexpr ElementProps kSerialNumber{
    .dataPosition = 0, .requiredUserLevel = access::Service, .rangeMin = iv::Int(0), .rangeMax = iv::Lng(16777215)};

// Relative indexes 71 to 73 and 78 are not used. The two diagnosis-extension parts carry the
// index of PHYS/DIAGNOSIS_EXTENSION and are filled from it by the block's rules.
// clang-format off
constexpr ElementRow kManuPhysicalBlock[] = {
    {"MANU/DIAGNOSIS_EXTENSION/Diagnosis_Extension_Qdv",      14, vt::OctetString,    4, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 0, .controlType = ctl::BitField, .rawByteOrder = 0}, iv::Int(0)},
    {"MANU/DIAGNOSIS_EXTENSION/Diagnosis_Extension_Profibus", 14, vt::OctetString,    2, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 0, .controlType = ctl::BitField, .rawByteOrder = 0}, iv::Int(0)},
    {"MANU/SERVICE_PASSWORD",                 56, vt::VisibleString,  9, mode::Command,         flag::Polled,         {.dataPosition = 0, .requiredUserLevel = access::Service, .secret = true}, iv::Blanks(9)},
    {"MANU/_supervisor_password_active",      57, vt::Unsigned8,     -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0, .requiredUserLevel = access::Service},            iv::Int(0)},
    {"MANU/_supervisor_password",             58, vt::VisibleString,  9, mode::Read,            flag::ReadOnly,       {.dataPosition = 0, .requiredUserLevel = access::Service, .secret = true}, iv::Computed(defaultSupervisorPassword)},
    {"MANU/ACCESS_RIGHTS",                    59, vt::Unsigned8,     -1, mode::Read,            flag::ReadOnlyPolled, {.dataPosition = 0, .controlType = ctl::BitField},                  iv::Int(2)},
    {"MANU/OPERATION_HOUR/",                  60, vt::Node,          -1, mode::RecordRead,      kUnset,               {},                                                     iv::Empty()},
    {"MANU/OPERATION_HOUR/milliseconds",      60, vt::Unsigned32,    -1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 0, .nInitUnit = 901, .unitText = "ms"}, iv::Int(0)},
    {"MANU/OPERATION_HOUR/days",              60, vt::Unsigned16,    -1, mode::NotByItself,     flag::ReadOnlyPolled, {.dataPosition = 4, .nInitUnit = 902, .unitText = "days"}, iv::Int(0)},
    {"MANU/VELMAR_IDENTNUMBER",               61, vt::VisibleString, 16, mode::Read,            flag::ReadOnly,       {.dataPosition = 0},                                    iv::Text("3196390100", 16)},
    {"MANU/EEPROM_WRITE_CYCLES",              62, vt::Unsigned32,    -1, mode::Read,            flag::ReadOnlyPolled, {.dataPosition = 0},                                    iv::Int(0)},
    {"MANU/DIAG_INTERNAL",                    63, vt::OctetString,   20, mode::Read,            flag::ReadOnlyPolled, {.dataPosition = 0},                                    iv::Empty()},
    {"MANU/_version",                         64, vt::Unsigned8,     -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0},                                    iv::Int(1)},
    {"MANU/_sub_version",                     65, vt::Unsigned8,     -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0},                                    iv::Int(12)},
    {"MANU/_MfrsID",                          66, vt::Unsigned8,     -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0},                                    iv::Int(69)},
    {"MANU/_system_serial_number",            67, vt::Unsigned32,    -1, mode::Read,            flag::ReadOnly,       kSerialNumber,                                          iv::Int(0)},
    {"MANU/_front_end_serial_number",         68, vt::Unsigned32,    -1, mode::Read,            flag::ReadOnly,       kSerialNumber,                                          iv::Int(0)},
    {"MANU/_backend_serial_number",           69, vt::Unsigned32,    -1, mode::Read,            flag::ReadOnly,       kSerialNumber,                                          iv::Int(0)},
    {"MANU/_meter_serial_number",             70, vt::Unsigned32,    -1, mode::Read,            flag::ReadOnly,       kSerialNumber,                                          iv::Int(0)},
    {"MANU/_current_output/",                 74, vt::Node,          -1, mode::RecordRead,      kUnset,               {},                                                     iv::Empty()},
    {"MANU/_current_output/_current_range",   74, vt::Unsigned8,     -1, mode::NotByItself,     kUnset,               {.dataPosition = 0},                                    iv::Int(0)},
    {"MANU/_current_output/_current_function",74, vt::Unsigned8,     -1, mode::NotByItself,     kUnset,               {.dataPosition = 1},                                    iv::Int(0)},
    {"MANU/_current_output/_current_max",     74, vt::Float,         -1, mode::NotByItself,     kUnset,               {.dataPosition = 2},                                    iv::Int(100)},
    {"MANU/_current_output/_current_min",     74, vt::Float,         -1, mode::NotByItself,     kUnset,               {.dataPosition = 6},                                    iv::Int(0)},
    {"MANU/_current_output/_current_output_unit", 74, vt::Unsigned8, -1, mode::NotByItself,     kUnset,               {.dataPosition = 10},                                   iv::Int(0)},
    {"MANU/_cal_5mA",                         75, vt::Float,         -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0},                                    iv::Dbl(5)},
    {"MANU/_cal_18mA",                        76, vt::Float,         -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0},                                    iv::Dbl(18)},
    {"MANU/_current_test_mode/",              77, vt::Node,          -1, mode::RecordRead,      flag::ReadOnly,       {},                                                     iv::Empty()},
    {"MANU/_current_test_mode/_control_mode", 77, vt::Unsigned8,     -1, mode::NotByItself,     kUnset,               {.dataPosition = 0},                                    iv::Int(0)},
    {"MANU/_current_test_mode/_current_value",77, vt::Float,         -1, mode::NotByItself,     kUnset,               {.dataPosition = 1},                                    iv::Int(0)},
    {"MANU/_language",                        79, vt::Unsigned8,     -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0},                                    iv::Int(2)},
    {"MANU/_auto_switch_display",             80, vt::Unsigned8,     -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0},                                    iv::Int(2)},
    {"MANU/_solute_total_disp_unit",          81, vt::Unsigned8,     -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0},                                    iv::Int(16)},
    {"MANU/_solute_total_disp_format",        82, vt::Unsigned8,     -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0, .rangeMin = iv::Int(0), .rangeMax = iv::Int(7)}, iv::Int(3)},
    {"MANU/_display/",                        83, vt::Node,          -1, mode::RecordRead,      flag::ReadOnly,       {},                                                     iv::Empty()},
    {"MANU/_display/mass_flow_unit",          83, vt::Unsigned8,     -1, mode::NotByItself,     kUnset,               {.dataPosition = 0},                                    iv::Int(34)},
    {"MANU/_display/mass_flow_format",        83, vt::Unsigned8,     -1, mode::NotByItself,     kUnset,               {.dataPosition = 1},                                    iv::Int(3)},
    {"MANU/_display/density_unit",            83, vt::Unsigned8,     -1, mode::NotByItself,     kUnset,               {.dataPosition = 2},                                    iv::Int(36)},
    {"MANU/_display/density_format",          83, vt::Unsigned8,     -1, mode::NotByItself,     kUnset,               {.dataPosition = 3},                                    iv::Int(3)},
    {"MANU/_display/mass_total_unit",         83, vt::Unsigned8,     -1, mode::NotByItself,     kUnset,               {.dataPosition = 4},                                    iv::Int(32)},
    {"MANU/_display/mass_total_format",       83, vt::Unsigned8,     -1, mode::NotByItself,     kUnset,               {.dataPosition = 5},                                    iv::Int(3)},
    {"MANU/_display/vol_total_unit",          83, vt::Unsigned8,     -1, mode::NotByItself,     kUnset,               {.dataPosition = 6},                                    iv::Int(0)},
    {"MANU/_display/vol_total_format",        83, vt::Unsigned8,     -1, mode::NotByItself,     kUnset,               {.dataPosition = 7},                                    iv::Int(3)},
    {"MANU/_display/vol_flow_unit",           83, vt::Unsigned8,     -1, mode::NotByItself,     kUnset,               {.dataPosition = 8},                                    iv::Int(0)},
    {"MANU/_display/vol_flow_format",         83, vt::Unsigned8,     -1, mode::NotByItself,     kUnset,               {.dataPosition = 9},                                    iv::Int(3)},
    {"MANU/_display/solute_flow_unit",        83, vt::Unsigned8,     -1, mode::NotByItself,     kUnset,               {.dataPosition = 10},                                   iv::Int(0)},
    {"MANU/_display/solute_flow_format",      83, vt::Unsigned8,     -1, mode::NotByItself,     kUnset,               {.dataPosition = 11},                                   iv::Int(3)},
    {"MANU/_display/perc_mass_unit",          83, vt::Unsigned8,     -1, mode::NotByItself,     kUnset,               {.dataPosition = 12},                                   iv::Int(0)},
    {"MANU/_display/perc_vol_unit",           83, vt::Unsigned8,     -1, mode::NotByItself,     kUnset,               {.dataPosition = 13},                                   iv::Int(0)},
    {"MANU/_display/temperature_unit",        83, vt::Unsigned8,     -1, mode::NotByItself,     kUnset,               {.dataPosition = 14},                                   iv::Int(16)},
    {"MANU/_display/velocity_unit",           83, vt::Unsigned8,     -1, mode::NotByItself,     kUnset,               {.dataPosition = 15},                                   iv::Int(0)},
    // Elements of the DTM: no block address, never exchanged with the device.
    {"CHANNEL",                           kUnset, vt::Unsigned16,    -1, mode::Never,           flag::ReadOnly,       {},                                                     iv::Empty()},
    {"OPERATION_TIME",                    kUnset, vt::VisibleString, -1, mode::NotByItself,     flag::ReadOnly,       {},                                                     iv::Text("0;00:00:00")},
};
// clang-format on

}  // namespace

// Adds the whole physical-block table at once, with block type pbfPhysicalBlock and the caller's
// blockNumber. Rows are created in table order, so each record node precedes its members. One
// example is the 6-byte OPERATION_HOUR record, with milliseconds at offset 0 and days at offset 4.
void CreateModel_ManuSpecPhysicalBlock(uint8_t blockNumber, const PXKRT02::IDTMContextPtr& DTMContext) {
    // The handle is dereferenced for the helper. The context itself is passed along so the
    // computed password row can be evaluated.
    const auto parameters = DTMContext->Parameters();
    // Offsets within the records come from dataPosition. _current_output (74) has bytes at 0 and
    // 1, floats at 2 and 6, and a byte at 10, 11 bytes in all. _display (83) is sixteen single
    // bytes at offsets 0 to 15.
    AddElementRows(DTMContext, *parameters, kPrefix, pbfPhysicalBlock, blockNumber, kManuPhysicalBlock);
}

// --- The transducer block ---------------------------------------------------------------
namespace {

// Single-precision bounds as the device reports an unlimited total.
constexpr float kUnlimited = 3.402823E+38f;

// One measured value, handed field by field to CreateManuMeasuredValue. The view records look up
// elements named "MANU/" plus a name, so every "MANU/" stem in kMeasuredViews has its row here.
struct MeasuredValue {
    // The name carries no "MANU/" part. For example, "SOLUTE_FLOW" appears in view 1 as the stem
    // "MANU/SOLUTE_FLOW".
    const char* name;
    // Relative index in the transducer block. The table advances by 4 per row, from 56 to 112.
    int16_t relIndex;
    // Unit code passed through unchanged. DRIVE_ENERGY, SENSOR_AVERAGE and SENSOR_DEVIAT all use
    // 1342.
    int16_t unit;
    // The three totals (MASS, VOLUME, SOLUTE) use -kUnlimited, so their range covers the whole
    // float scale.
    float lo;
    // Upper limit. For example, SOLUTE_FLOW is symmetric at ±0.3333333 and CURRENT spans 4 to 20.
    float hi;
    // Passed as the last argument of CreateManuMeasuredValue. It is true only for SOLUTE_FLOW.
    bool writableUnits;
};

// clang-format off
constexpr MeasuredValue kMeasuredValues[] = {
    {"VOLUME_CONCENTRATION",  56, 1562,  0,            100,          false},
    {"MASS_CONCENTRATION",    60, 1343,  0,            100,          false},
    {"DEG_BAUME",             64, 1111,  0,            100,          false},
    {"SOLUTE_FLOW",           68, 1322, -0.3333333f,   0.3333333f,   true},
    {"VELOCITY",              72, 1061, -151663.9f,    151663.9f,    false},
    {"SENS_FREQUENCY",        76, 1077,  50,           1000,         false},
    {"DRIVE_ENERGY",          80, 1342,  0,            130,          false},
    {"SENSOR_AVERAGE",        84, 1342,  0,            130,          false},
    {"SENSOR_DEVIAT",         88, 1342,  0,            130,          false},
    {"STRAIN_GAUGE_MT",       92, 1281, -100,          5000,         false},
    {"STRAIN_GAUGE_IC",       96, 1281, -100,          5000,         false},
    {"CURRENT",              100, 1211,  4,            20,           false},
    {"MASS",                 104, 1088, -kUnlimited,   kUnlimited,   false},
    {"VOLUME",               108, 1034, -kUnlimited,   kUnlimited,   false},
    {"SOLUTE",               112, 1088, -kUnlimited,   kUnlimited,   false},
};
// clang-format on

// A view record of measured values: seven bytes a value (float, status, unit).
struct MeasuredView {
    // Record path with a trailing "/". It is joined to the block prefix for the node and serves as
    // the stem of each member's name.
    const char* path;
    // Relative index of the record, 118 to 120. Every member cloned into the record receives this
    // same index.
    int16_t relIndex;
    // Slots not listed stay nullptr through aggregate initialisation, and a nullptr ends the
    // member loop. "VOLUME_FLOW" is the one stem outside "MANU/", so it is taken from the block
    // itself rather than from a row of kMeasuredValues.
    const char* values[6];  // record paths behind the block prefix, without their "/"
};

// VIEW_M1 and VIEW_M2 hold six values each, 42 bytes at 7 bytes per value. VIEW_M3 holds four
// values, 28 bytes.
constexpr MeasuredView kMeasuredViews[] = {
    {"MANU/VIEW_M1/",
     118,
     {"VOLUME_FLOW", "MANU/VOLUME_CONCENTRATION", "MANU/MASS_CONCENTRATION", "MANU/DEG_BAUME", "MANU/SOLUTE_FLOW",
      "MANU/VELOCITY"}},
    {"MANU/VIEW_M2/",
     119,
     {"MANU/SENS_FREQUENCY", "MANU/DRIVE_ENERGY", "MANU/SENSOR_AVERAGE", "MANU/SENSOR_DEVIAT", "MANU/STRAIN_GAUGE_MT",
      "MANU/STRAIN_GAUGE_IC"}},
    {"MANU/VIEW_M3/", 120, {"MANU/CURRENT", "MANU/MASS", "MANU/VOLUME", "MANU/SOLUTE"}},
};

// One manufacturer parameter: read and written when writable, else read and write protected (dynamic
// when the device updates it by itself).
struct ServiceRow {
    // Path behind the block prefix. It is also compared with kInternalCutoff to decide whether the
    // three single-value ranges are set.
    const char* path;
    // Relative index. Rows run in ascending order from 125 to 207, with gaps at 141, 153, 182 and
    // 204.
    int16_t relIndex;
    // A vt value type handed to CreateParameterElement.
    int32_t valueType;
    // Byte length for string and octet types and 0 for numeric ones. For example, it is 4 for
    // _converter_status and 10 for _Instrument_tag_no.
    int16_t length;
    // Passed as the writable flag. It is set only for _Instrument_tag_no, _flow_mode,
    // _operator_counter_reset, _zero_flow_add_offset and _low_flow_threshold.
    bool writable;
    // Passed as the dynamic flag. It is set only for the seven readings at indexes 125 to 131.
    bool dynamic;
    // Either 0 or a ctl constant, such as ctl::Enumerated for coded choices or ctl::BitField for
    // _converter_status.
    int32_t controlType;
    // Unit code, or 0 for none. When unitText is given, this code is registered before the element
    // is created.
    int16_t unit;
    // Turned into a variant with the context at the moment the element is created.
    InitValue initial;
    // Only min's kind is tested, so a row that gives a minimum must give a maximum too. Both are
    // made together.
    InitValue min{};  // range 0 when given
    // Made only when min is given. It stays empty otherwise, even if filled.
    InitValue max{};
    // Set only on _zero_flow_offset (code 20000, "ns") and _FixedDensitySlope (code 20001,
    // "1/°C").
    const char* unitText = nullptr;  // registers unit (a code of the DTM's own) first
};

// Readable names for the two bool fields of table rows: RW or RO for writable, and DYN or FIX for
// dynamic.
constexpr bool RW = true;
constexpr bool RO = false;
constexpr bool DYN = true;
constexpr bool FIX = false;

// clang-format off
const ServiceRow kServiceParameters[] = {
    {"MANU/_mass_flow_rate_LPF",        125, vt::Float,         0,  RO, DYN, 0, 1318, iv::Int(0)},
    {"MANU/_solute_flow_rate",          126, vt::Float,         0,  RO, DYN, 0, 1318, iv::Int(0)},
    {"MANU/_converter_status",          127, vt::OctetString,   4,  RO, DYN, ctl::BitField, 0,    iv::Int(0)},
    {"MANU/_system_state",              128, vt::Unsigned8,     0,  RO, DYN, ctl::Enumerated, 0,    iv::Int(3)},
    {"MANU/_volume_flow",               129, vt::Float,         0,  RO, DYN, 0, 1511, iv::Int(0)},
    {"MANU/_sensor_A",                  130, vt::Float,         0,  RO, DYN, 0, 1342, iv::Int(0)},
    {"MANU/_sensor_B",                  131, vt::Float,         0,  RO, DYN, 0, 1342, iv::Int(0)},
    {"MANU/_point_1_density",           132, vt::Float,         0,  RO, FIX, 0, 1100, iv::Dbl(0.9982),     iv::Dbl(-1),         iv::Dbl(3)},
    {"MANU/_point_1_DFC",               133, vt::Float,         0,  RO, FIX, 0, 0,    iv::Dbl(1),          iv::Dbl(-1000),      iv::Dbl(1000)},
    {"MANU/_point_1_temp_corr",         134, vt::Float,         0,  RO, FIX, 0, 0,    iv::Dbl(1),          iv::Dbl(-1000),      iv::Dbl(1000)},
    {"MANU/_point_1_density_unit",      135, vt::Unsigned8,     0,  RO, FIX, ctl::Enumerated, 0,    iv::Int(17)},
    {"MANU/_point_1_density_type",      136, vt::Unsigned8,     0,  RO, FIX, ctl::Enumerated, 0,    iv::Int(1)},
    {"MANU/_point_2_calibration",       137, vt::Unsigned8,     0,  RO, FIX, ctl::Enumerated, 0,    iv::Int(0)},
    {"MANU/_CF2",                       138, vt::Float,         0,  RO, FIX, 0, 1281, iv::Dbl(750),        iv::Dbl(100),        iv::Dbl(1000)},
    {"MANU/_CF3",                       139, vt::Float,         0,  RO, FIX, 0, 1281, iv::Dbl(300),        iv::Dbl(100),        iv::Dbl(1000)},
    {"MANU/_CF4",                       140, vt::Float,         0,  RO, FIX, 0, 0,    iv::Dbl(0),          iv::Dbl(-100000),    iv::Dbl(100000)},
    {"MANU/_CF6",                       142, vt::Float,         0,  RO, FIX, 0, 0,    iv::Dbl(0),          iv::Dbl(-10000000),  iv::Dbl(10000000)},
    {"MANU/_CF7",                       143, vt::Float,         0,  RO, FIX, 0, 0,    iv::Dbl(0),          iv::Dbl(-10000),     iv::Dbl(10000)},
    {"MANU/_CF8",                       144, vt::Float,         0,  RO, FIX, 0, 0,    iv::Dbl(0),          iv::Dbl(-100),       iv::Dbl(100)},
    {"MANU/_CF9",                       145, vt::Float,         0,  RO, FIX, 0, 0,    iv::Dbl(0),          iv::Dbl(-10000),     iv::Dbl(10000)},
    {"MANU/_CF5_Error",                 146, vt::Float,         0,  RO, FIX, 0, 1342, iv::Dbl(0),          iv::Dbl(-10000),     iv::Dbl(10000)},
    {"MANU/_meter_correction",          147, vt::Float,         0,  RO, FIX, 0, 1342, iv::Dbl(0),          iv::Dbl(-100),       iv::Dbl(100)},
    {"MANU/_zero_cal_duration",         148, vt::Unsigned8,     0,  RO, FIX, 0, 1054, iv::Int(30),         iv::Int(10),         iv::Int(240)},
    // Its three single-value ranges are set right after it (kCutoffSteps).
    {"MANU/_Internal_Cutoff",           149, vt::Float,         0,  RO, FIX, 0, 1342, iv::Dbl(0)},
    {"MANU/_pipe_diameter",             150, vt::Float,         0,  RO, FIX, 0, 1000, iv::Dbl(6),          iv::Dbl(1),          iv::Dbl(500)},
    {"MANU/_additional_total_type",     151, vt::Unsigned8,     0,  RO, FIX, ctl::Enumerated, 0,    iv::Int(0)},
    {"MANU/_Instrument_tag_no",         152, vt::VisibleString, 10, RW, FIX, 0, 0,    iv::Text("QDV730", 10)},
    {"MANU/_flow_mode",                 154, vt::Unsigned8,     0,  RW, FIX, ctl::Enumerated, 0,    iv::Int(3)},
    {"MANU/_measurement_time_constant", 155, vt::Float,         0,  RO, FIX, 0, 1054, iv::Dbl(4),          iv::Dbl(0.2),        iv::Dbl(20)},
    {"MANU/_error_output_function",     156, vt::Unsigned8,     0,  RO, FIX, 0, 0,    iv::Int(1)},
    {"MANU/_operator_counter_reset",    157, vt::Unsigned8,     0,  RW, FIX, ctl::Enumerated, 0,    iv::Int(2)},
    {"MANU/_tube_amplitude",            158, vt::Float,         0,  RO, FIX, 0, 1342, iv::Dbl(80),         iv::Dbl(1),          iv::Dbl(98)},
    {"MANU/_material",                  159, vt::Unsigned8,     0,  RO, FIX, ctl::Enumerated, 0,    iv::Int(0)},
    {"MANU/_CF1",                       160, vt::Float,         0,  RO, FIX, 0, 1001, iv::Dbl(20),         iv::Dbl(-40),        iv::Dbl(200)},
    {"MANU/_zero_flow_offset",          161, vt::Float,         0,  RO, FIX, 0, 20000, iv::Dbl(0),         {},                  {},                "ns"},
    {"MANU/_zero_flow_add_offset",      162, vt::Float,         0,  RW, FIX, 0, 1318, iv::Dbl(0),          iv::Dbl(-11945),     iv::Dbl(11945)},
    {"MANU/_CF10",                      163, vt::Float,         0,  RO, FIX, 0, 0,    iv::Dbl(1000),       iv::Dbl(1),          iv::Dbl(100000)},
    {"MANU/_CF11",                      164, vt::Float,         0,  RO, FIX, 0, 0,    iv::Dbl(0),          iv::Dbl(-10000),     iv::Dbl(10000)},
    {"MANU/_CF12",                      165, vt::Float,         0,  RO, FIX, 0, 0,    iv::Dbl(0),          iv::Dbl(-1000000),   iv::Dbl(1000000)},
    {"MANU/_CF13",                      166, vt::Float,         0,  RO, FIX, 0, 0,    iv::Dbl(0),          iv::Dbl(-1000000),   iv::Dbl(1000000)},
    {"MANU/_CF14",                      167, vt::Float,         0,  RO, FIX, 0, 0,    iv::Dbl(0),          iv::Dbl(-1000000),   iv::Dbl(1000000)},
    {"MANU/_CF15",                      168, vt::Float,         0,  RO, FIX, 0, 0,    iv::Dbl(0),          iv::Dbl(-10000000),  iv::Dbl(10000000)},
    {"MANU/_CF16",                      169, vt::Float,         0,  RO, FIX, 0, 0,    iv::Dbl(0),          iv::Dbl(-10000000),  iv::Dbl(10000000)},
    {"MANU/_CF17",                      170, vt::Float,         0,  RO, FIX, 0, 0,    iv::Dbl(0),          iv::Dbl(-1000000),   iv::Dbl(1000000)},
    {"MANU/_CF18",                      171, vt::Float,         0,  RO, FIX, 0, 0,    iv::Dbl(0),          iv::Dbl(-1000000),   iv::Dbl(1000000)},
    {"MANU/_CF19",                      172, vt::Float,         0,  RO, FIX, 0, 0,    iv::Dbl(0),          iv::Dbl(-10000000),  iv::Dbl(10000000)},
    {"MANU/_CF20",                      173, vt::Float,         0,  RO, FIX, 0, 0,    iv::Dbl(0),          iv::Dbl(-1000000),   iv::Dbl(1000000)},
    {"MANU/_concentration_coef_9",      174, vt::Float,         0,  RO, FIX, 0, 0,    iv::Dbl(0),          iv::Dbl(-90000000),  iv::Dbl(90000000)},
    {"MANU/_concentration_coef_10",     175, vt::Float,         0,  RO, FIX, 0, 0,    iv::Dbl(0),          iv::Dbl(-90000000),  iv::Dbl(90000000)},
    {"MANU/_concentration_coef_11",     176, vt::Float,         0,  RO, FIX, 0, 0,    iv::Dbl(0),          iv::Dbl(-90000000),  iv::Dbl(90000000)},
    {"MANU/_internal_proc_ctl_function",  177, vt::Unsigned8,   0,  RO, FIX, ctl::Enumerated, 0,    iv::Int(1)},
    {"MANU/_internal_proc_ctl_condition", 178, vt::Unsigned8,   0,  RO, FIX, ctl::Enumerated, 0,    iv::Int(0)},
    {"MANU/_internal_proc_ctl_max",     179, vt::Float,         0,  RO, FIX, 0, 1100, iv::Int(2),          iv::Dbl(0.00005),    iv::Dbl(3)},
    {"MANU/_internal_proc_ctl_min",     180, vt::Float,         0,  RO, FIX, 0, 1100, iv::Dbl(0.5),        iv::Dbl(0.00005),    iv::Dbl(3)},
    {"MANU/_concentration_coef_12",     181, vt::Float,         0,  RO, FIX, 0, 0,    iv::Dbl(0),          iv::Dbl(-90000000),  iv::Dbl(90000000)},
    {"MANU/_conc_function",             183, vt::Unsigned8,     0,  RO, FIX, ctl::Enumerated, 0,    iv::Int(1)},
    {"MANU/_transducer_type",           184, vt::Unsigned8,     0,  RO, FIX, ctl::Enumerated, 0,    iv::Int(0)},
    {"MANU/_transducer_size",           185, vt::Unsigned8,     0,  RO, FIX, ctl::Enumerated, 0,    iv::Int(0)},
    {"MANU/_point_2_density",           186, vt::Float,         0,  RO, FIX, 0, 1100, iv::Dbl(1),          iv::Dbl(-1),         iv::Dbl(3)},
    {"MANU/_point_2_DFC",               187, vt::Float,         0,  RO, FIX, 0, 0,    iv::Dbl(1),          iv::Dbl(-1000),      iv::Dbl(1000)},
    {"MANU/_point_2_temp_corr",         188, vt::Float,         0,  RO, FIX, 0, 0,    iv::Dbl(1),          iv::Dbl(-1000),      iv::Dbl(1000)},
    {"MANU/_point_2_density_unit",      189, vt::Unsigned8,     0,  RO, FIX, ctl::Enumerated, 0,    iv::Int(17)},
    {"MANU/_point_2_density_type",      190, vt::Unsigned8,     0,  RO, FIX, ctl::Enumerated, 0,    iv::Int(0)},
    {"MANU/_low_flow_threshold",        191, vt::Float,         0,  RW, FIX, 0, 1342, iv::Dbl(0.5),        iv::Dbl(0),          iv::Dbl(10)},
    {"MANU/_concentration_coef_5",      192, vt::Unsigned8,     0,  RO, FIX, ctl::Enumerated, 0,    iv::Int(0)},
    {"MANU/_concentration_type",        193, vt::Unsigned8,     0,  RO, FIX, ctl::Enumerated, 0,    iv::Int(0)},
    {"MANU/_concentration_calib_slope", 194, vt::Float,         0,  RO, FIX, 0, 0,    iv::Dbl(1),          iv::Dbl(-10000),     iv::Dbl(10000)},
    {"MANU/_concentration_calib_offset",195, vt::Float,         0,  RO, FIX, 0, 0,    iv::Dbl(0),          iv::Dbl(-100),       iv::Dbl(100)},
    {"MANU/_concentration_coef_1",      196, vt::Unsigned8,     0,  RO, FIX, ctl::Enumerated, 0,    iv::Int(0)},
    {"MANU/_concentration_coef_2",      197, vt::Float,         0,  RO, FIX, 0, 0,    iv::Dbl(0),          iv::Dbl(-90000000),  iv::Dbl(90000000)},
    {"MANU/_concentration_coef_3",      198, vt::Float,         0,  RO, FIX, 0, 0,    iv::Dbl(0),          iv::Dbl(-90000000),  iv::Dbl(90000000)},
    {"MANU/_concentration_coef_4",      199, vt::Float,         0,  RO, FIX, 0, 0,    iv::Dbl(0),          iv::Dbl(-90000000),  iv::Dbl(90000000)},
    {"MANU/_concentration_coef_6",      200, vt::Float,         0,  RO, FIX, 0, 0,    iv::Dbl(0),          iv::Dbl(-90000000),  iv::Dbl(90000000)},
    {"MANU/_concentration_coef_7",      201, vt::Float,         0,  RO, FIX, 0, 0,    iv::Dbl(0),          iv::Dbl(-90000000),  iv::Dbl(90000000)},
    {"MANU/_concentration_coef_8",      202, vt::Float,         0,  RO, FIX, 0, 0,    iv::Dbl(0),          iv::Dbl(-90000000),  iv::Dbl(90000000)},
    {"MANU/_DensityMode",               203, vt::Unsigned8,     0,  RO, FIX, ctl::Enumerated, 0,    iv::Int(0)},
    {"MANU/_RefTemp",                   205, vt::Float,         0,  RO, FIX, 0, 1001, iv::Dbl(20),         iv::Dbl(-40),        iv::Dbl(200)},
    {"MANU/_FixedDensity",              206, vt::Float,         0,  RO, FIX, 0, 1100, iv::Dbl(0.9982048),  iv::Dbl(0.00008),    iv::Dbl(3)},
    {"MANU/_FixedDensitySlope",         207, vt::Float,         0,  RO, FIX, 0, 20001, iv::Dbl(1),         iv::Dbl(0),          iv::Dbl(100),      "1/°C"},
};

// The converter's reset command; the pages write its values.
constexpr ElementRow kResets[] = {
    {"MANU/_resets", 208, vt::Unsigned8, -1, mode::ReadCommand,     kUnset,               {.dataPosition = 0}, iv::Int(0)},
};

// A one-row ServiceRow table, so that index 209 can be added between kResets (208) and
// kDensityCalibration (210), which are both ElementRow tables.
const ServiceRow kChangeState[] = {
    {"MANU/_change_state",              209, vt::Unsigned8,     0,  RO, FIX, ctl::Enumerated, 0,    iv::Int(3)},
};

// Record 210 is a node with mode::Never, followed by its members. The calibration type byte is at
// 0, a float at 1 to 4, the density unit byte at 5 and the product type at 6, 7 bytes in all.
constexpr ElementRow kDensityCalibration[] = {
    {"MANU/_density_calibration/",                                 210, vt::Node,      -1, mode::Never,           kUnset,               {},                                     iv::Empty()},
    {"MANU/_density_calibration/_calibration_type",                210, vt::Unsigned8, -1, mode::NotByItself,     kUnset,               {.dataPosition = 0, .controlType = ctl::Enumerated}, iv::Int(0)},
    {"MANU/_density_calibration/_density_value",                   210, vt::Float,     -1, mode::NotByItself,     kUnset,               {.dataPosition = 1},                   iv::Dbl(0)},
    {"MANU/_density_calibration/_density_units_of_density_value",  210, vt::Unsigned8, -1, mode::NotByItself,     kUnset,               {.dataPosition = 5, .controlType = ctl::Enumerated}, iv::Int(0)},
    {"MANU/_density_calibration/_product_type",                    210, vt::Unsigned8, -1, mode::NotByItself,     kUnset,               {.dataPosition = 6, .controlType = ctl::Enumerated}, iv::Int(0)},
};

// Index 211, the last service parameter added.
const ServiceRow kCalibrationStatus[] = {
    {"MANU/_density_cal_status",        211, vt::Unsigned8,     0,  RO, FIX, ctl::Enumerated, 0,    iv::Int(0)},
};

// The cut-off takes one of three settings, each a range of a single value.
constexpr const char* kInternalCutoff = "MANU/_Internal_Cutoff";
// SetRange receives indexes 0, 1 and 2 with bounds (0,0), (0.1,0.1) and (0.2,0.2). The cut-off row
// gives no min or max, so CreateParameterElement sets no range of its own for it.
constexpr double kCutoffSteps[] = {0, 0.1, 0.2};

// The 28-byte view 1: block head, then value and status of mass flow, density and temperature.
constexpr ViewMember kView1[] = {
    {"MANU/VIEW1/MASS_FLOW_Value",          "MASS_FLOW/Value",          13},
    {"MANU/VIEW1/MASS_FLOW_Status",         "MASS_FLOW/Status",         17},
    {"MANU/VIEW1/DENSITY_Value",            "DENSITY/Value",            18},
    {"MANU/VIEW1/DENSITY_Status",           "DENSITY/Status",           22},
    {"MANU/VIEW1/TEMPERATURE_Value",        "TEMPERATURE/Value",        23},
    {"MANU/VIEW1/TEMPERATURE_Status",       "TEMPERATURE/Status",       27},
};
// clang-format on

void addServiceRows(const PXKRT02::IDTMContextPtr& ctx, PXKRT02::IParameters& parameters, const std::string& prefix,
                    int16_t n, std::span<const ServiceRow> rows) {
    // Rows are processed in table order, one element each, so the element order follows the table.
    for (const auto& r : rows) {
        // Unit registration precedes element creation, so the unit code the row names is already
        // registered when its element is made.
        if (r.unitText) {
            // Looked up again for each such row. In kServiceParameters only two rows reach this
            // point.
            const auto units = ModelUnitTable(parameters);
            // A missing unit table aborts with com::Error, naming the public entry point as the
            // source. Elements from earlier rows stay in the collection.
            if (!units) throw com::Error(com::err::ObjectVariableNotSet, "CreateModel_TransducerBlockManu");
            // Registers code r.unit with the row's text. For example, code 20000 is registered
            // with "ns".
            units->SetUnitInformation(r.unit, 0, 0, r.unitText, "help");
        }
        // Both stay nullopt when the row gives no range, and CreateParameterElement then receives
        // no bounds.
        std::optional<com::Variant> min, max;
        // Only min's kind decides. For example, _pipe_diameter yields min 1 and max 500, while
        // _Internal_Cutoff yields neither.
        if (r.min.kind != InitValue::Kind::Empty) {
            min = r.min.make(ctx);
            max = r.max.make(ctx);
        }
        // The path is the block prefix plus the row path, and the initial value is made with the
        // context. Writable, dynamic, control type, unit and length are passed through unchanged.
        const auto e =
            CreateParameterElement(prefix + r.path, r.relIndex, r.valueType, r.initial.make(ctx), n, parameters, min,
                                   max, r.writable, r.dynamic, r.controlType, r.unit, r.length);
        // Compares text, not pointers, so the row matches even though its literal is a separate
        // string.
        if (std::string_view(r.path) == kInternalCutoff) {
            // The cast keeps the signed counter comparable with std::size, which yields size_t. i
            // takes the values 0, 1 and 2.
            for (int32_t i = 0; i < static_cast<int32_t>(std::size(kCutoffSteps)); ++i)
                e->SetRange(i, com::Variant(kCutoffSteps[i]), com::Variant(kCutoffSteps[i]));
        }
    }
}

// Returns the last path segment of a view stem. It is used to name view members.
std::string lastName(std::string_view stem) {
    // rfind locates the final "/", so only the segment after it survives.
    const auto slash = stem.rfind('/');
    // For example, "MANU/SOLUTE_FLOW" gives "SOLUTE_FLOW", while "VOLUME_FLOW", which has no
    // slash, comes back whole.
    return std::string(slash == std::string_view::npos ? stem : stem.substr(slash + 1));
}

}  // namespace

// Creates every manufacturer element of transducer block n. n supplies both the path prefix and
// the block number. The steps run in a fixed order because the view members are cloned from
// elements made by the measured-value step.
void CreateModel_TransducerBlockManu(int16_t n, const PXKRT02::IDTMContextPtr& DTMContext) {
    const auto parameters = DTMContext->Parameters();
    // Every path below except "~/ZERO_POINT_ADJUST" begins with this prefix.
    const std::string prefix = GetPathTransducerBlock(n);

    // Fifteen measured values, relative indexes 56 to 112, created before the views that clone
    // them.
    for (const auto& m : kMeasuredValues)
        CreateManuMeasuredValue(n, prefix, *parameters, m.relIndex, m.name, m.unit, m.lo, m.hi, m.writableUnits);

    // For each view record, the node comes first, then three elements per value.
    for (const auto& v : kMeasuredViews) {
        // Built in place like a table row: a RecordRead node with kUnset flags, no properties and
        // an empty initial value.
        const ElementRow node = {v.path, v.relIndex, vt::Node, -1, mode::RecordRead, kUnset, {}, iv::Empty()};
        // Added under prefix + v.path, for example prefix + "MANU/VIEW_M1/", with block type
        // pbfTransducerBlock.
        AddElementRow(DTMContext, *parameters, prefix, pbfTransducerBlock, n, node);
        // Byte offset inside the record. It restarts at 0 for each view.
        int16_t position = 0;
        for (const char* stem : v.values) {
            // VIEW_M3 stops here after its four stems.
            if (!stem) break;
            // For example, prefix + "MANU/VIEW_M1/" + "SOLUTE_FLOW", which is then extended with
            // "_value", "_status" and "_unit".
            const std::string member = prefix + v.path + lastName(stem);
            // Full path of the measured value this member copies.
            const std::string source = prefix + stem;
            // The value sits at the current offset, under the view's relative index.
            CloneDataElement(*parameters, member + "_value", source + "/Value", v.relIndex, position);
            // The status sits four bytes later, after the float value.
            CloneDataElement(*parameters, member + "_status", source + "/Status", v.relIndex,
                             static_cast<int16_t>(position + 4));
            // The unit sits at offset + 5. It is taken from the sibling element named with
            // "_UNITS", not from a child of the record.
            CloneDataElement(*parameters, member + "_unit", source + "_UNITS", v.relIndex,
                             static_cast<int16_t>(position + 5));
            // The next value starts 7 bytes on. Six values sit at offsets 0, 7, 14, 21, 28 and 35,
            // so VIEW_M1 ends at byte 42.
            position = static_cast<int16_t>(position + 7);
        }
    }

    // Service parameters 125 to 207, including the cut-off ranges and the two unit registrations.
    addServiceRows(DTMContext, *parameters, prefix, n, kServiceParameters);
    AddElementRows(DTMContext, *parameters, prefix, pbfTransducerBlock, n, kResets);
    // This call and the next two alternate between helpers, keeping indexes 209, 210 and 211 in
    // ascending order.
    addServiceRows(DTMContext, *parameters, prefix, n, kChangeState);
    AddElementRows(DTMContext, *parameters, prefix, pbfTransducerBlock, n, kDensityCalibration);
    addServiceRows(DTMContext, *parameters, prefix, n, kCalibrationStatus);

    // View 1 members sit at bytes 13 to 27. Each float value takes four bytes with its status
    // right after: 13 + 4 = 17, the next value at 18, and the last status at 27, which closes the
    // 28-byte record.
    CreateView1(*parameters, prefix, pbfTransducerBlock, n, "MANU/VIEW1/", kView1);

    // The zero-point adjustment as the pages show it; follows the device command (Rules_TB).
    const auto zeroPoint =
        AddDataElement(*parameters, "~/ZERO_POINT_ADJUST", com::Variant(int16_t{0}), vt::Unsigned8, -1);
    // Kept out of device exchange. Its path, unlike every other path here, does not depend on n.
    zeroPoint->ElementMode(mode::Never);
    // Tied to no block address.
    zeroPoint->BlockType(pbfNoneBlock);
    // Given the same Enumerated control type as the coded service parameters.
    zeroPoint->ControlType(ctl::Enumerated);

    // The block's channel item holds no device data.
    const auto channel = AddDataElement(*parameters, prefix + "CHANNEL", com::Variant(), vt::Unsigned16, -1);
    // ElementMode Never keeps it out of device exchange. Its value starts as an empty variant.
    channel->ElementMode(mode::Never);
    // Marked write protected.
    channel->StatusFlags(sf::WriteProtected);
}

}  // namespace QDV730DTM
