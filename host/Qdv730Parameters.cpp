#include "host/Qdv730Parameters.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <utility>

namespace host::qdv730 {

namespace {

constexpr Access R = Access::ReadOnly;
constexpr Access W = Access::Writable;
constexpr Access C = Access::Command;

// One parameter: relative index in its block (index = rel + 16), path after the block prefix,
// access, and its raw value as a layout of fields, most significant byte first:
//   u8:V u16:V u24:V u32:V i16:V i32:V f:V (IEEE single)   x:HEX (bytes)   z:N (N zero bytes)
//   sN:"text" (N bytes of Windows-1252 text, blank padded)
// "{key}" takes a per-block value from the block's table.
struct Row {
    int rel;
    const char* name;
    Access access;
    const char* layout;
};

constexpr Row kPhysicalBlock[] = {
    {0, "BLK_OBJ/", R, "u8:250 u8:1 u8:1 u8:250 i32:0 u16:0 u16:16386 u16:768 u8:0 u16:84 u16:240 u8:1"},
    {1, "ST_REV", R, "u16:12"},
    {2, "TAG_DESC", W, "s32:\"FT-101\""},
    {3, "STRATEGY", R, "u16:0"},
    {4, "ALERT_KEY", R, "u8:0"},
    {5, "TARGET_MODE", R, "u8:8"},
    {6, "MODE_BLK/", R, "u8:8 u8:8 u8:8"},
    {7, "ALARM_SUM/", R, "u16:0 u16:0 u16:0 u16:0"},
    {8, "SOFTWARE_REVISION", R, "s16:\"V1.12\""},
    {9, "HARDWARE_REVISION", R, "s16:\"2113100600\""},
    {10, "DEVICE_MAN_ID", R, "u16:69"},
    {11, "DEVICE_ID", R, "s16:\"QDV730\""},
    {12, "DEVICE_SER_NUM", R, "s16:\"0051234567\""},
    {13, "DIAGNOSIS", R, "x:00000000"},
    {14, "DIAGNOSIS_EXTENSION", R, "x:000000000000"},
    {15, "DIAGNOSIS_MASK", R, "x:31BE0080"},
    {16, "DIAGNOSIS_MASK_EXTENSION", R, "x:F7ABEF3F13FF"},
    {17, "DEVICE_CERTIFICATION", R, "s32:\"none\""},
    {18, "WRITE_LOCKING", C, "u16:2457"},
    {19, "FACTORY_RESET", C, "u16:0"},
    {20, "DESCRIPTOR", W, "s32:\"Coriolis mass flow converter\""},
    {21, "DEVICE_MESSAGE", W, "s32:\"Coriolis mass flow meter\""},
    {22, "DEVICE_INSTAL_DATE", W, "s16:\"2023-04-17\""},
    {23, "LOCAL_OP_ENA", R, "u8:1"},
    {24, "IDENT_NUMBER_SELECTOR", W, "u8:1"},
    {25, "HW_WRITE_PROTECTION", R, "u8:0"},
    {56, "MANU/SERVICE_PASSWORD", C, "s9:\"\""},
    {57, "MANU/_supervisor_password_active", R, "u8:0"},
    {58, "MANU/_supervisor_password", R, "s9:\"\""},
    {59, "MANU/ACCESS_RIGHTS", R, "u8:2"},
    {60, "MANU/OPERATION_HOUR/", R, "u32:45296789 u16:412"},
    {61, "MANU/VELMAR_IDENTNUMBER", R, "s16:\"3196390100\""},
    {62, "MANU/EEPROM_WRITE_CYCLES", R, "u32:1873"},
    {63, "MANU/DIAG_INTERNAL", R, "z:20"},
    {64, "MANU/_version", R, "u8:1"},
    {65, "MANU/_sub_version", R, "u8:12"},
    {66, "MANU/_MfrsID", R, "u8:69"},
    {67, "MANU/_system_serial_number", R, "u32:4711023"},
    {68, "MANU/_front_end_serial_number", R, "u32:3302117"},
    {69, "MANU/_backend_serial_number", R, "u32:2209841"},
    {70, "MANU/_meter_serial_number", R, "u32:1034560"},
    {74, "MANU/_current_output/", R, "u8:0 u8:0 f:100 f:0 u8:0"},
    {75, "MANU/_cal_5mA", R, "f:5"},
    {76, "MANU/_cal_18mA", R, "f:18"},
    {77, "MANU/_current_test_mode/", R, "u8:0 f:0"},
    {79, "MANU/_language", R, "u8:2"},
    {80, "MANU/_auto_switch_display", R, "u8:2"},
    {81, "MANU/_solute_total_disp_unit", R, "u8:16"},
    {82, "MANU/_solute_total_disp_format", R, "u8:3"},
    {83, "MANU/_display/", R, "u8:34 u8:3 u8:36 u8:3 u8:32 u8:3 u8:0 u8:3 u8:0 u8:3 u8:0 u8:3 u8:0 u8:0 u8:16 u8:0"},
};

// Profile part of the transducer block: a water flow of about 553 kg/h at 20 degC.
constexpr Row kTransducerBlock[] = {
    {0, "BLK_OBJ/", R, "u8:250 u8:3 u8:3 u8:3 i32:0 u16:0 u16:16386 u16:768 u8:0 u16:212 u16:2544 u8:1"},
    {1, "ST_REV", R, "u16:7"},
    {2, "TAG_DESC", W, "s32:\"FT-101 TB\""},
    {3, "STRATEGY", R, "u16:0"},
    {4, "ALERT_KEY", R, "u8:0"},
    {5, "TARGET_MODE", R, "u8:8"},
    {6, "MODE_BLK/", R, "u8:8 u8:8 u8:8"},
    {7, "ALARM_SUM/", R, "u16:0 u16:0 u16:0 u16:0"},
    {8, "CALIBR_FACTOR", R, "f:5000"},
    {9, "LOW_FLOW_CUTOFF", R, "f:0.2"},
    {10, "MEASUREMENT_MODE", R, "u8:1"},
    {11, "FLOW_DIRECTION", W, "u8:0"},
    {12, "ZERO_POINT", R, "f:0.035"},
    {13, "ZERO_POINT_ADJUST", C, "u8:0"},
    {14, "ZERO_POINT_UNIT", R, "u16:1057"},
    {15, "NOMINAL_SIZE", R, "f:25"},
    {16, "NOMINAL_SIZE_UNITS", R, "u16:1013"},
    {17, "VOLUME_FLOW/", R, "f:0.554 u8:128"},
    {18, "VOLUME_FLOW_UNITS", W, "u16:1349"},
    {19, "VOLUME_FLOW_LO_LIMIT", R, "f:-15437.5"},
    {20, "VOLUME_FLOW_HI_LIMIT", R, "f:15437.5"},
    {21, "MASS_FLOW/", R, "f:0.1536 u8:128"},
    {22, "MASS_FLOW_UNITS", W, "u16:1322"},
    {23, "MASS_FLOW_LO_LIMIT", R, "f:-0.3333333"},
    {24, "MASS_FLOW_HI_LIMIT", R, "f:0.3333333"},
    {25, "DENSITY/", R, "f:0.9982 u8:128"},
    {26, "DENSITY_UNITS", W, "u16:1103"},
    {27, "DENSITY_LO_LIMIT", R, "f:0.000082"},
    {28, "DENSITY_HI_LIMIT", R, "f:3"},
    {29, "TEMPERATURE/", R, "f:293.15 u8:128"},
    {30, "TEMPERATURE_UNITS", W, "u16:1000"},
    {31, "TEMPERATURE_LO_LIMIT", R, "f:233.15"},
    {32, "TEMPERATURE_HI_LIMIT", R, "f:423.15"},
};

// Measured values of the maker: record (value, status), unit, lower and upper limit.
struct MeasuredValue {
    int rel;
    const char* name;
    int unit;
    const char* lo;
    const char* hi;
    const char* value;
    bool writableUnits;
};

constexpr MeasuredValue kMeasuredValues[] = {
    {56, "VOLUME_CONCENTRATION", 1562, "0", "100", "0", false},
    {60, "MASS_CONCENTRATION", 1343, "0", "100", "0", false},
    {64, "DEG_BAUME", 1111, "0", "100", "0", false},
    {68, "SOLUTE_FLOW", 1322, "-0.3333333", "0.3333333", "0", true},
    {72, "VELOCITY", 1061, "-151663.9", "151663.9", "0.3135", false},
    {76, "SENS_FREQUENCY", 1077, "50", "1000", "143.72", false},
    {80, "DRIVE_ENERGY", 1342, "0", "130", "12.4", false},
    {84, "SENSOR_AVERAGE", 1342, "0", "130", "80.1", false},
    {88, "SENSOR_DEVIAT", 1342, "0", "130", "0.3", false},
    {92, "STRAIN_GAUGE_MT", 1281, "-100", "5000", "1150.2", false},
    {96, "STRAIN_GAUGE_IC", 1281, "-100", "5000", "1148.7", false},
    {100, "CURRENT", 1211, "4", "20", "12.3", false},
    {104, "MASS", 1088, "-3.402823E+38", "3.402823E+38", "18342.7", false},
    {108, "VOLUME", 1034, "-3.402823E+38", "3.402823E+38", "18.375", false},
    {112, "SOLUTE", 1088, "-3.402823E+38", "3.402823E+38", "0", false},
};

constexpr Row kTransducerService[] = {
    {125, "MANU/_mass_flow_rate_LPF", R, "f:153.6"},
    {126, "MANU/_solute_flow_rate", R, "f:0"},
    {127, "MANU/_converter_status", R, "x:00000000"},
    {128, "MANU/_system_state", R, "u8:3"},
    {129, "MANU/_volume_flow", R, "f:153.9"},
    {130, "MANU/_sensor_A", R, "f:80.2"},
    {131, "MANU/_sensor_B", R, "f:79.9"},
    {132, "MANU/_point_1_density", R, "f:0.9982"},
    {133, "MANU/_point_1_DFC", R, "f:1"},
    {134, "MANU/_point_1_temp_corr", R, "f:1"},
    {135, "MANU/_point_1_density_unit", R, "u8:17"},
    {136, "MANU/_point_1_density_type", R, "u8:1"},
    {137, "MANU/_point_2_calibration", R, "u8:0"},
    {138, "MANU/_CF2", R, "f:750"},
    {139, "MANU/_CF3", R, "f:300"},
    {140, "MANU/_CF4", R, "f:0"},
    {142, "MANU/_CF6", R, "f:0"},
    {143, "MANU/_CF7", R, "f:0"},
    {144, "MANU/_CF8", R, "f:0"},
    {145, "MANU/_CF9", R, "f:0"},
    {146, "MANU/_CF5_Error", R, "f:0"},
    {147, "MANU/_meter_correction", R, "f:0"},
    {148, "MANU/_zero_cal_duration", R, "u8:30"},
    {149, "MANU/_Internal_Cutoff", R, "f:0.1"},
    {150, "MANU/_pipe_diameter", R, "f:6"},
    {151, "MANU/_additional_total_type", R, "u8:0"},
    {152, "MANU/_Instrument_tag_no", W, "s10:\"QDV730\""},
    {154, "MANU/_flow_mode", W, "u8:3"},
    {155, "MANU/_measurement_time_constant", R, "f:4"},
    {156, "MANU/_error_output_function", R, "u8:1"},
    {157, "MANU/_operator_counter_reset", W, "u8:2"},
    {158, "MANU/_tube_amplitude", R, "f:80"},
    {159, "MANU/_material", R, "u8:0"},
    {160, "MANU/_CF1", R, "f:20"},
    {161, "MANU/_zero_flow_offset", R, "f:0"},
    {162, "MANU/_zero_flow_add_offset", W, "f:0"},
    {163, "MANU/_CF10", R, "f:1000"},
    {164, "MANU/_CF11", R, "f:0"},
    {165, "MANU/_CF12", R, "f:0"},
    {166, "MANU/_CF13", R, "f:0"},
    {167, "MANU/_CF14", R, "f:0"},
    {168, "MANU/_CF15", R, "f:0"},
    {169, "MANU/_CF16", R, "f:0"},
    {170, "MANU/_CF17", R, "f:0"},
    {171, "MANU/_CF18", R, "f:0"},
    {172, "MANU/_CF19", R, "f:0"},
    {173, "MANU/_CF20", R, "f:0"},
    {174, "MANU/_concentration_coef_9", R, "f:0"},
    {175, "MANU/_concentration_coef_10", R, "f:0"},
    {176, "MANU/_concentration_coef_11", R, "f:0"},
    {177, "MANU/_internal_proc_ctl_function", R, "u8:1"},
    {178, "MANU/_internal_proc_ctl_condition", R, "u8:0"},
    {179, "MANU/_internal_proc_ctl_max", R, "f:2"},
    {180, "MANU/_internal_proc_ctl_min", R, "f:0.5"},
    {181, "MANU/_concentration_coef_12", R, "f:0"},
    {183, "MANU/_conc_function", R, "u8:1"},
    {184, "MANU/_transducer_type", R, "u8:0"},
    {185, "MANU/_transducer_size", R, "u8:0"},
    {186, "MANU/_point_2_density", R, "f:1"},
    {187, "MANU/_point_2_DFC", R, "f:1"},
    {188, "MANU/_point_2_temp_corr", R, "f:1"},
    {189, "MANU/_point_2_density_unit", R, "u8:17"},
    {190, "MANU/_point_2_density_type", R, "u8:0"},
    {191, "MANU/_low_flow_threshold", W, "f:0.5"},
    {192, "MANU/_concentration_coef_5", R, "u8:0"},
    {193, "MANU/_concentration_type", R, "u8:0"},
    {194, "MANU/_concentration_calib_slope", R, "f:1"},
    {195, "MANU/_concentration_calib_offset", R, "f:0"},
    {196, "MANU/_concentration_coef_1", R, "u8:0"},
    {197, "MANU/_concentration_coef_2", R, "f:0"},
    {198, "MANU/_concentration_coef_3", R, "f:0"},
    {199, "MANU/_concentration_coef_4", R, "f:0"},
    {200, "MANU/_concentration_coef_6", R, "f:0"},
    {201, "MANU/_concentration_coef_7", R, "f:0"},
    {202, "MANU/_concentration_coef_8", R, "f:0"},
    {203, "MANU/_DensityMode", R, "u8:0"},
    {205, "MANU/_RefTemp", R, "f:20"},
    {206, "MANU/_FixedDensity", R, "f:0.9982048"},
    {207, "MANU/_FixedDensitySlope", R, "f:1"},
    {208, "MANU/_resets", C, "u8:0"},
    {209, "MANU/_change_state", R, "u8:3"},
    {210, "MANU/_density_calibration/", W, "u8:0 f:0 u8:0 u8:0"},
    {211, "MANU/_density_cal_status", R, "u8:0"},
};

constexpr Row kAnalogInputBlock[] = {
    {0, "BLK_OBJ/", R, "u8:250 u8:2 u8:1 u8:1 i32:0 u16:0 u16:16386 u16:768 u8:0 u16:36 u16:{view} u8:1"},
    {1, "ST_REV", R, "u16:3"},
    {2, "TAG_DESC", W, "s32:\"FT-101 AI {n}\""},
    {3, "STRATEGY", R, "u16:0"},
    {4, "ALERT_KEY", R, "u8:0"},
    {5, "TARGET_MODE", W, "u8:8"},
    {6, "MODE_BLK/", R, "u8:8 u8:152 u8:8"},
    {7, "ALARM_SUM/", R, "z:8"},
    {8, "BATCH/", W, "u32:0 u16:0 u16:0 u16:0"},
    {10, "OUT/", W, "f:{v} u8:128"},  // only in manual mode
    {11, "PV_SCALE/", W, "f:{hi} f:{lo}"},
    {12, "OUT_SCALE/", W, "f:{hi} f:{lo} u16:{u} u8:2"},
    {13, "LIN_TYPE", R, "u8:0"},
    {14, "CHANNEL", W, "u16:{c}"},
    {16, "PV_FTIME", W, "f:0"},
    {17, "FSAFE_TYPE", W, "u8:1"},
    {18, "FSAFE_VALUE", W, "f:0"},
    {19, "ALARM_HYS", W, "f:{hys}"},
    {21, "HI_HI_LIM", W, "f:{hi}"},
    {23, "HI_LIM", W, "f:{hi}"},
    {25, "LO_LIM", W, "f:{lo}"},
    {27, "LO_LO_LIM", W, "f:{lo}"},
    {30, "HI_HI_ALM/", R, "z:16"},
    {31, "HI_ALM/", R, "z:16"},
    {32, "LO_ALM/", R, "z:16"},
    {33, "LO_LO_ALM/", R, "z:16"},
    {34, "SIMULATE/", W, "u8:0 f:0 u8:0"},
    {35, "OUT_UNIT_TEXT", W, "s16:\"\""},
};

constexpr Row kTotalizerBlock[] = {
    {0, "BLK_OBJ/", R, "u8:250 u8:2 u8:5 u8:8 i32:0 u16:0 u16:16386 u16:768 u8:0 u16:26 u16:{view} u8:1"},
    {1, "ST_REV", R, "u16:3"},
    {2, "TAG_DESC", W, "s32:\"FT-101 TOT {n}\""},
    {3, "STRATEGY", R, "u16:0"},
    {4, "ALERT_KEY", R, "u8:0"},
    {5, "TARGET_MODE", R, "u8:8"},
    {6, "MODE_BLK/", R, "u8:8 u8:152 u8:8"},
    {7, "ALARM_SUM/", R, "z:8"},
    {8, "BATCH/", W, "u32:0 u16:0 u16:0 u16:0"},
    {10, "TOTAL/", R, "f:{v} u8:128"},
    {11, "UNIT_TOT", W, "u16:{u}"},
    {12, "CHANNEL", W, "u16:{c}"},
    {13, "SET_TOT", W, "u8:0"},
    {14, "MODE_TOT", W, "u8:0"},
    {15, "FAIL_TOT", W, "u8:0"},
    {16, "PRESET_TOT", W, "f:0"},
    {17, "ALARM_HYS", W, "f:0"},
    {18, "HI_HI_LIM", W, "f:{hi}"},
    {19, "HI_LIM", W, "f:{hi}"},
    {20, "LO_LIM", W, "f:{lo}"},
    {21, "LO_LO_LIM", W, "f:{lo}"},
    {22, "HI_HI_ALM/", R, "z:16"},
    {23, "HI_ALM/", R, "z:16"},
    {24, "LO_ALM/", R, "z:16"},
    {25, "LO_LO_ALM/", R, "z:16"},
};

// The function blocks: their transducer variable (channel), unit, limits and present value.
struct FunctionBlock {
    int n;
    bool totalizer;
    int channel;
    int unit;
    double lo;
    double hi;
    double value;
};

constexpr double kFiveYears = 157788000.0;  // seconds in five years of 365.25 days

constexpr FunctionBlock kFunctionBlocks[] = {
    {1, false, 277, 1322, -0.3333333 / 2, 0.3333333 / 2, 0.1536},
    {2, false, 281, 1103, 0.000082, 3, 0.9982},
    {3, false, 285, 1000, 233.15, 423.15, 293.15},
    {4, true, 277, 1088, -0.3333333 * kFiveYears, 0.3333333 * kFiveYears, 18342.7},
    {5, false, 273, 1349, -15437.5 / 2, 15437.5 / 2, 0.554},
    {6, false, 316, 1343, 0, 100, 0},
    {7, false, 324, 1322, -0.3333333 / 2, 0.3333333 / 2, 0},
    {8, true, 273, 1034, -15437.5 * kFiveYears, 15437.5 * kFiveYears, 18.375},
};

// How the measured values move on a fresh device: the flows, the density and the temperature
// swing gently about their values, the totals count at the present flow (kg/s, m3/s).
struct Motion {
    Address address;
    double perSecond;
    double periodSeconds;
};

constexpr Motion kMotion[] = {
    {kMassFlow, 0.001, 60}, {kVolumeFlow, 0.0036, 60},    {kDensity, 0.0001, 120}, {kTemperature, 0.01, 300},
    {kTotal4, 0.1536, 0},   {kTotal8, 0.1536 / 998.2, 0}, {kMass, 0.1536, 0},      {kVolume, 0.1536 / 998.2, 0},
};

// View 1 of each block and the three measured-value views of the transducer block.
constexpr uint8_t kBlockView1 = 240;
const std::vector<uint8_t> kTransducerView1 = {17, 22, 23, 37, 41, 45};
const std::vector<uint8_t> kFunctionView1 = {17, 22, 23, 26};
const std::vector<uint8_t> kTransducerViewM1 = {33, 34, 72, 73, 76, 77, 80, 81, 84, 85, 88, 89};
const std::vector<uint8_t> kTransducerViewM2 = {92, 93, 96, 97, 100, 101, 104, 105, 108, 109, 112, 113};
const std::vector<uint8_t> kTransducerViewM3 = {116, 117, 120, 121, 124, 125, 128, 129};

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

std::string substitute(std::string layout, const std::map<std::string, std::string>& values) {
    for (const auto& [key, value] : values) {
        std::string mark = "{" + key + "}";
        for (size_t at; (at = layout.find(mark)) != std::string::npos;) layout.replace(at, mark.size(), value);
    }
    return layout;
}

void put(std::vector<uint8_t>& out, uint64_t v, int n) {
    for (int k = n - 1; k >= 0; --k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
}

// Turns a layout into bytes; a fault in a layout is a fault of this table.
std::vector<uint8_t> encode(std::string_view layout) {
    std::vector<uint8_t> out;
    size_t k = 0;
    while (k < layout.size()) {
        if (layout[k] == ' ') {
            ++k;
            continue;
        }
        size_t colon = layout.find(':', k);
        if (colon == std::string_view::npos) throw std::logic_error("bad layout: " + std::string(layout));
        std::string type(layout.substr(k, colon - k));
        size_t end;
        std::string value;
        if (type[0] == 's') {
            size_t close = layout.find('"', colon + 2);
            value = std::string(layout.substr(colon + 2, close - colon - 2));
            end = close + 1;
        } else {
            end = std::min(layout.find(' ', colon), layout.size());
            value = std::string(layout.substr(colon + 1, end - colon - 1));
        }
        k = end;
        if (type == "u8")
            put(out, std::stoul(value), 1);
        else if (type == "u16")
            put(out, std::stoul(value), 2);
        else if (type == "u24")
            put(out, std::stoul(value), 3);
        else if (type == "u32")
            put(out, std::stoul(value), 4);
        else if (type == "i16")
            put(out, static_cast<uint16_t>(std::stoi(value)), 2);
        else if (type == "i32")
            put(out, static_cast<uint32_t>(std::stol(value)), 4);
        else if (type == "f")
            put(out, std::bit_cast<uint32_t>(std::strtof(value.c_str(), nullptr)), 4);
        else if (type == "z")
            out.resize(out.size() + std::stoul(value), 0);
        else if (type == "x") {
            for (size_t h = 0; h + 1 < value.size(); h += 2)
                out.push_back(static_cast<uint8_t>(std::stoul(value.substr(h, 2), nullptr, 16)));
        } else if (type[0] == 's') {
            size_t n = std::stoul(type.substr(1));
            value.resize(n, ' ');
            out.insert(out.end(), value.begin(), value.end());
        } else {
            throw std::logic_error("bad layout type: " + type);
        }
    }
    return out;
}

struct Table {
    std::vector<Parameter> parameters;
    DeviceImage image;
    std::vector<View> views;
};

void addRows(Table& t, uint8_t slot, const std::string& prefix, const Row* rows, size_t count,
             const std::map<std::string, std::string>& values = {}) {
    for (size_t k = 0; k < count; ++k) {
        const Row& r = rows[k];
        auto index = static_cast<uint8_t>(r.rel + 16);
        bool secret =
            slot == kServicePassword.slot && (index == kServicePassword.index || index == kSupervisorPassword.index);
        t.parameters.push_back({slot, index, prefix + r.name, r.access, secret});
        t.image.set(slot, index, encode(substitute(r.layout, values)));
    }
}

// Parameters of a block: its indexes run from 16 up to its last row.
template <size_t N>
constexpr int parameterCount(const Row (&rows)[N]) {
    return rows[N - 1].rel + 1;
}

// The device directory in slot 1 below the first function block's indexes: the header, the
// composite list directory (where the entries of each block kind start, how many blocks of it)
// followed by one entry a block (slot, first index, parameter count), and the continuation,
// which this device leaves empty.
void addDirectory(Table& t) {
    constexpr uint8_t kSlot = 1;
    std::string entries = "u8:1 u8:4 u16:1 u8:1 u8:5 u16:1 u8:1 u8:6 u16:" + std::to_string(std::size(kFunctionBlocks));
    auto entry = [&](int slot, int count) {
        entries += " u8:" + std::to_string(slot) + " u8:16 u16:" + std::to_string(count);
    };
    entry(0, parameterCount(kPhysicalBlock));
    entry(9, parameterCount(kTransducerService));
    for (const auto& b : kFunctionBlocks)
        entry(b.n, b.totalizer ? parameterCount(kTotalizerBlock) : parameterCount(kAnalogInputBlock));
    const std::string header =
        "u16:0 u16:1 u16:1 u16:" + std::to_string(3 + 2 + std::size(kFunctionBlocks)) + " u16:1 u16:3";
    const std::pair<uint8_t, std::string> records[] = {{0, header}, {1, entries}, {3, "z:16"}};
    const char* names[] = {"DEVICE_DIR/Header/", "DEVICE_DIR/Comp_List_Dir_Entries/",
                           "DEVICE_DIR/Composite_Diectory_Entries_continue"};
    for (size_t k = 0; k < std::size(records); ++k) {
        t.parameters.push_back({kSlot, records[k].first, names[k], R, false});
        t.image.set(kSlot, records[k].first, encode(records[k].second));
    }
}

Table build() {
    Table t;
    addDirectory(t);
    addRows(t, 0, "PHYS/", kPhysicalBlock, std::size(kPhysicalBlock));

    const std::string tb = "TRANS/1/FlowCori/";
    addRows(t, 9, tb, kTransducerBlock, std::size(kTransducerBlock));
    for (const auto& m : kMeasuredValues) {
        std::string name = std::string("MANU/") + m.name;
        std::string units = "u16:" + std::to_string(m.unit);
        const Row rows[] = {{m.rel, "/", R, nullptr},
                            {m.rel + 1, "_UNITS", m.writableUnits ? W : R, nullptr},
                            {m.rel + 2, "_LO_LIMIT", R, nullptr},
                            {m.rel + 3, "_HI_LIMIT", R, nullptr}};
        const std::string layouts[] = {std::string("f:") + m.value + " u8:128", units, std::string("f:") + m.lo,
                                       std::string("f:") + m.hi};
        for (int k = 0; k < 4; ++k) {
            Row row = rows[k];
            std::string suffix = row.name;
            row.name = "";
            row.layout = layouts[k].c_str();
            addRows(t, 9, tb + name + suffix, &row, 1);
        }
    }
    addRows(t, 9, tb, kTransducerService, std::size(kTransducerService));
    t.views.push_back({9, kBlockView1, kTransducerView1});
    t.views.push_back({9, 118 + 16, kTransducerViewM1});
    t.views.push_back({9, 119 + 16, kTransducerViewM2});
    t.views.push_back({9, 120 + 16, kTransducerViewM3});
    t.parameters.push_back({9, kBlockView1, tb + "MANU/VIEW1/", R, false});
    t.parameters.push_back({9, 118 + 16, tb + "MANU/VIEW_M1/", R, false});
    t.parameters.push_back({9, 119 + 16, tb + "MANU/VIEW_M2/", R, false});
    t.parameters.push_back({9, 120 + 16, tb + "MANU/VIEW_M3/", R, false});

    for (const auto& b : kFunctionBlocks) {
        auto slot = static_cast<uint8_t>(b.n);
        std::map<std::string, std::string> values = {
            {"n", std::to_string(b.n)},
            {"c", std::to_string(b.channel)},
            {"u", std::to_string(b.unit)},
            {"lo", number(b.lo)},
            {"hi", number(b.hi)},
            {"v", number(b.value)},
            {"hys", number((b.hi - 0) / 100)},
            {"view", std::to_string(b.n * 256 + 240)},
        };
        std::string prefix = "FUNC/" + std::to_string(b.n) + (b.totalizer ? "/TOT/" : "/AI/");
        if (b.totalizer)
            addRows(t, slot, prefix, kTotalizerBlock, std::size(kTotalizerBlock), values);
        else
            addRows(t, slot, prefix, kAnalogInputBlock, std::size(kAnalogInputBlock), values);
        t.views.push_back({slot, kBlockView1, kFunctionView1});
        t.parameters.push_back({slot, kBlockView1, prefix + "VIEW1/", R, false});
    }
    for (const auto& m : kMotion) t.image.setRate(m.address.slot, m.address.index, {m.perSecond, m.periodSeconds});
    std::sort(t.parameters.begin(), t.parameters.end(), [](const Parameter& a, const Parameter& b) {
        return std::tie(a.slot, a.index) < std::tie(b.slot, b.index);
    });
    return t;
}

const Table& table() {
    static const Table t = build();
    return t;
}

}  // namespace

const std::vector<Parameter>& parameters() { return table().parameters; }

const Parameter* parameterAt(uint8_t slot, uint8_t index) {
    const auto& p = table().parameters;
    auto it = std::lower_bound(p.begin(), p.end(), std::make_pair(slot, index), [](const Parameter& a, auto key) {
        return std::tie(a.slot, a.index) < std::tie(key.first, key.second);
    });
    return it != p.end() && it->slot == slot && it->index == index ? &*it : nullptr;
}

const std::vector<View>& views() { return table().views; }

const View* viewAt(uint8_t slot, uint8_t index) {
    for (const auto& v : table().views)
        if (v.slot == slot && v.index == index) return &v;
    return nullptr;
}

DeviceImage defaultImage() { return table().image; }

}  // namespace host::qdv730
