/*
 * Describes the configuration pages as tables of LayoutRow entries: each entry gives a control's
 * type, name, index, container, position and size in twips, tab index and caption, plus its design
 * properties. The address, channel assignment and profile view pages are written out row by row.
 * The four profile block pages are generated by blockPage from constexpr Entry lists: it stacks
 * rows from the top down, numbers their tab order and builds each field's tag from a block prefix
 * and a member path.
 */
#include "pages/config/Layouts.h"

#include "pages/common/LayoutRows.h"

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace QDV730DTM {

namespace {

using namespace layout;
using ui::DesignProp;
using ui::LayoutRow;

// Index for controls that stand alone; array members such as the two optAddrChange buttons carry 0
// and 1 instead.
constexpr int16_t kSingle = -1;


// --- Profile block pages: one column of rows under a few headings ---------------------------

constexpr int32_t kRowLeft = 240;
// Headings and all rows but a block index row are this wide.
constexpr int32_t kRowWidth = 7335;
constexpr int32_t kRowHeight = 315;
constexpr int32_t kTallRowHeight = 495;  // fields of control type 4

// One line of a block page's list: a heading, a row, or the start of a further group of rows.
struct Entry {
    // Only the fields its kind reads matter; R, G and H set those and leave the rest at these
    // defaults, so a heading built without a height is 375 high.
    enum Kind : uint8_t { Row, Group, Heading } kind;
    int16_t index = -1;       // row: control index
    const char* text = "";    // row: member below the block prefix; heading: label name
    int16_t controlType = 1;  // row
    int32_t top = 0;          // heading
    int32_t firstRow = 0;     // heading: top of the first row under it
    int32_t height = 375;     // heading
    int32_t gap = 120;        // group
    const char* caption = "";  // heading
};

// The member path is joined to the page's prefix later, in blockPage; control type 4 makes the row
// tall, and any other type keeps the normal height.
constexpr Entry R(int16_t index, const char* member, int16_t controlType = 1) {
    return {.kind = Entry::Row, .index = index, .text = member, .controlType = controlType};
}
// The gap comes on top of the 360 or 600 the previous row already advanced: after a normal row at
// 720 the next would stand at 1080, and G() moves it to 1200.
constexpr Entry G(int32_t gap = 120) { return {.kind = Entry::Group, .gap = gap}; }
// firstRow, not top plus height, decides where rows resume; with 240 and 720, for example, the
// 375-high label ends at 615 and the first row starts at 720.
constexpr Entry H(const char* name, int32_t top, const char* caption, int32_t firstRow, int32_t height = 375) {
    return {.kind = Entry::Heading, .text = name, .top = top, .firstRow = firstRow, .height = height,
            .caption = caption};
}

// Rows stand one below the other: 360 below a normal row, 600 below a tall one; a group adds
// its gap, and a heading gives the top of the row that follows it.
std::vector<LayoutRow> blockPage(const std::string& prefix, std::initializer_list<std::span<const Entry>> parts,
                                 std::initializer_list<int16_t> unitRows, const LayoutRow& help) {
    std::vector<LayoutRow> rows;
    // Running top of the next row, in twips.
    int32_t next = 0;
    // Counts rows only, across all parts, so the first row gets tab 0 and headings and groups take
    // none.
    int16_t tab = 0;
    // Parts are laid out in the order given as one continuous list, and the running top carries
    // over between them; kBlockStandard's leading G() therefore opens a gap after the block index
    // row.
    for (std::span<const Entry> part : parts) {
        for (const Entry& e : part) {
            switch (e.kind) {
                case Entry::Heading:
                    // A heading is a label at its own fixed top, with tab index 0; its text field
                    // becomes the label's name.
                    rows.push_back({"ui.Label", e.text, kSingle, "", kRowLeft, e.top, kRowWidth, e.height, 0,
                                    e.caption});
                    // The running top is replaced, not added to, so every row after a heading is
                    // placed absolutely. On the transducer page the standard rows leave next at
                    // 11040 and the heading resets it to 11520. Rows added or removed before a
                    // heading do not shift the rows after it.
                    next = e.firstRow;
                    break;
                case Entry::Group:
                    next += e.gap;
                    break;
                case Entry::Row: {
                    // The tag joins prefix and member, so "PHYS/" and "ST_REV" give "PHYS/ST_REV";
                    // prefixes such as "FUNC/%d/AI/" carry their %d into every tag.
                    const char* tag = keep(prefix + e.text);
                    const int32_t height = e.controlType == 4 ? kTallRowHeight : kRowHeight;
                    // A BlockIndex row is 2295 wide, always of control type 1 whatever its entry
                    // says, shows no unit and is labelled "Block Index". Every other row uses its
                    // entry's control type across the full row width.
                    LayoutRow row =
                        std::string_view(e.text) == "BlockIndex"
                            ? param("ctlParameter", e.index, "", tag, {kRowLeft, next, 2295, height}, tab, 1,
                                    {{"labelwidth", -70}, {"unitwidth", 0}, {"labeltext", "Block Index"}})
                            : param("ctlParameter", e.index, "", tag, {kRowLeft, next, kRowWidth, height}, tab,
                                    e.controlType, {{"labelwidth", -40}, {"unitwidth", -15}});
                    // Units are matched by control index, not by position in the list, so a page's
                    // unit list must use the indexes given to R. On the physical page, for
                    // example, index 18 is MANU/VELMAR_IDENTNUMBER.
                    if (std::find(unitRows.begin(), unitRows.end(), e.index) != unitRows.end())
                        row.props.push_back({"unittext", "Unit"});
                    rows.push_back(std::move(row));
                    // On the physical page the rows under the first heading start at 720, and its
                    // eleven normal rows bring next to 4680.
                    next += height == kTallRowHeight ? 600 : 360;
                    ++tab;
                    break;
                }
            }
        }
    }
    // The help pane and the parameter site come after all generated rows, so they are always the
    // last two entries.
    rows.push_back(help);
    rows.push_back(paramSite());
    return rows;
}

// Traced through blockPage, the rows under the first heading leave next at 10560, just above the
// second heading at 10680. Its 18 rows, two of them tall, end at 18120, before the third heading
// at 18240.
constexpr Entry kPhysicalBlock[] = {
    H("lblBlockStd", 240, "Block Standard Parameter:", 720),
    R(0, "BLK_OBJ/Block_Object", 3), R(1, "BLK_OBJ/Parent_Class", 3), R(2, "BLK_OBJ/Class", 3),
    R(3, "BLK_OBJ/DD_Reference"), R(4, "BLK_OBJ/DD_Revision"), R(5, "BLK_OBJ/Profile", 3),
    R(6, "BLK_OBJ/Profile_Revision", 3), R(7, "BLK_OBJ/Execution_Time"), R(8, "BLK_OBJ/Number_of_Parameters"),
    R(9, "BLK_OBJ/Address_of_View_1"), R(10, "BLK_OBJ/Number_of_Views"),
    G(), R(11, "ST_REV"), R(12, "TAG_DESC"), R(13, "STRATEGY"), R(14, "ALERT_KEY"),
    G(), R(15, "TARGET_MODE", 3), R(16, "MODE_BLK/Actual", 3), R(17, "MODE_BLK/Permitted", 4),
    R(45, "MODE_BLK/Normal", 3),
    G(), R(19, "ALARM_SUM/Current", 4), R(20, "ALARM_SUM/Unacknowledged", 4), R(21, "ALARM_SUM/Unreported", 4),
    R(22, "ALARM_SUM/Disabled", 4),
    H("lblPhysBlockStd", 10680, "Physical Block Standard Parameter:", 11160),
    R(23, "SOFTWARE_REVISION"), R(24, "HARDWARE_REVISION"), R(25, "DEVICE_MAN_ID", 3), R(26, "DEVICE_ID"),
    R(27, "DEVICE_SER_NUM"), R(28, "DIAGNOSIS", 4), R(30, "DIAGNOSIS_MASK", 4), R(29, "DIAGNOSIS_EXTENSION"),
    R(31, "DIAGNOSIS_MASK_EXTENSION"), R(32, "DEVICE_CERTIFICATION"), R(33, "WRITE_LOCKING", 3),
    R(34, "FACTORY_RESET", 3), R(35, "DESCRIPTOR"), R(36, "DEVICE_MESSAGE"), R(37, "DEVICE_INSTAL_DATE"),
    R(38, "LOCAL_OP_ENA", 3), R(39, "IDENT_NUMBER_SELECTOR", 3), R(40, "HW_WRITE_PROTECTION", 3),
    H("lblPhysBlockSpec", 18240, "Physical Block herstellerspezifische Parameter:", 18720),
    // The password row masks its value by itself.
    R(41, "MANU/SERVICE_PASSWORD"), R(42, "MANU/ACCESS_RIGHTS"), R(43, "MANU/OPERATION_HOUR/days"),
    R(44, "MANU/OPERATION_HOUR/milliseconds"), R(18, "MANU/VELMAR_IDENTNUMBER"), R(46, "MANU/EEPROM_WRITE_CYCLES"),
};

// The block standard rows 1 to 23 after the block index, alike on the transducer and function
// block pages.
constexpr Entry kBlockStandard[] = {
    G(), R(1, "BLK_OBJ/Block_Object", 3), R(2, "BLK_OBJ/Parent_Class", 3), R(3, "BLK_OBJ/Class", 3),
    R(4, "BLK_OBJ/DD_Reference"), R(5, "BLK_OBJ/DD_Revision"), R(6, "BLK_OBJ/Profile", 3),
    R(7, "BLK_OBJ/Profile_Revision", 3), R(8, "BLK_OBJ/Execution_Time"), R(9, "BLK_OBJ/Number_of_Parameters"),
    R(10, "BLK_OBJ/Address_of_View_1"), R(11, "BLK_OBJ/Number_of_Views"),
    G(), R(12, "ST_REV"), R(13, "TAG_DESC"), R(14, "STRATEGY"), R(15, "ALERT_KEY"),
    G(), R(16, "TARGET_MODE", 3), R(17, "MODE_BLK/Actual", 3), R(18, "MODE_BLK/Permitted", 4),
    R(19, "MODE_BLK/Normal", 3),
    G(), R(20, "ALARM_SUM/Current", 4), R(21, "ALARM_SUM/Unacknowledged", 4), R(22, "ALARM_SUM/Unreported", 4),
    R(23, "ALARM_SUM/Disabled", 4),
};

// This heading is 255 high instead of the 375 the function block pages use.
constexpr Entry kTransducerHead[] = {
    H("lblBlockStd", 240, "Block Standard Parameter:", 720, 255),
    R(0, "BlockIndex"),
};

// Traced from the block index row at 720, kBlockStandard leaves next at 11040, and this heading
// sends the rows to 11520. Its nine rows and three groups end at 20520, below which the second
// heading stands at 20760.
constexpr Entry kTransducerBlock[] = {
    H("lblTransPressBlockStd", 11160, "Pressure Transducer Block Standard Parameter:", 11520),
    R(24, "CALIBR_FACTOR"), R(25, "LOW_FLOW_CUTOFF"), R(26, "MEASUREMENT_MODE"), R(27, "FLOW_DIRECTION"),
    R(30, "ZERO_POINT", 3), R(31, "ZERO_POINT_ADJUST"), R(28, "ZERO_POINT_UNIT"), R(29, "NOMINAL_SIZE"),
    R(41, "NOMINAL_SIZE_UNITS", 3),
    G(), R(32, "MASS_FLOW/Value", 3), R(34, "MASS_FLOW/Status", 3), R(35, "MASS_FLOW_UNITS"),
    R(36, "MASS_FLOW_LO_LIMIT"), R(37, "MASS_FLOW_HI_LIMIT", 3),
    G(), R(39, "DENSITY/Value", 3), R(40, "DENSITY/Status", 3), R(42, "DENSITY_UNITS", 3),
    R(43, "DENSITY_LO_LIMIT"), R(44, "DENSITY_HI_LIMIT", 3),
    G(), R(46, "TEMPERATURE/Value", 3), R(47, "TEMPERATURE/Status"), R(48, "TEMPERATURE_UNITS", 3),
    R(50, "TEMPERATURE_LO_LIMIT", 3), R(51, "TEMPERATURE_HI_LIMIT"),
    H("lblTransPressBlockSpec", 20760, "Pressure Transducer Block herstellerspezifische Parameter:", 21360),
    R(45, "VOLUME_FLOW/Value", 3), R(52, "VOLUME_FLOW/Status", 3), R(54, "VOLUME_FLOW_UNITS", 3),
    R(55, "VOLUME_FLOW_LO_LIMIT"), R(56, "VOLUME_FLOW_HI_LIMIT", 3),
    G(), R(58, "MANU/VOLUME_CONCENTRATION/Value", 3), R(59, "MANU/VOLUME_CONCENTRATION/Status", 3),
    R(60, "MANU/VOLUME_CONCENTRATION_UNITS"), R(61, "MANU/VOLUME_CONCENTRATION_LO_LIMIT"),
    R(62, "MANU/VOLUME_CONCENTRATION_HI_LIMIT"),
    G(), R(63, "MANU/MASS_CONCENTRATION/Value"), R(66, "MANU/MASS_CONCENTRATION/Status"),
    R(67, "MANU/MASS_CONCENTRATION_UNITS"), R(68, "MANU/MASS_CONCENTRATION_LO_LIMIT"),
    R(69, "MANU/MASS_CONCENTRATION_HI_LIMIT"),
    G(), R(70, "MANU/DEG_BAUME/Value"), R(71, "MANU/DEG_BAUME/Status", 3), R(72, "MANU/DEG_BAUME_UNITS"),
    R(73, "MANU/DEG_BAUME_LO_LIMIT"), R(74, "MANU/DEG_BAUME_HI_LIMIT"),
    G(), R(75, "MANU/SOLUTE_FLOW/Value"), R(76, "MANU/SOLUTE_FLOW/Status"), R(33, "MANU/SOLUTE_FLOW_UNITS"),
    R(38, "MANU/SOLUTE_FLOW_LO_LIMIT"), R(49, "MANU/SOLUTE_FLOW_HI_LIMIT"),
    G(), R(53, "MANU/_converter_status"), R(57, "MANU/_system_state"), R(64, "MANU/_low_flow_threshold"),
    G(360), R(77, "MANU/_flow_mode"), R(78, "MANU/_zero_flow_add_offset"),
    G(360), R(80, "MANU/_conc_function"), R(81, "MANU/_transducer_type"), R(82, "MANU/_resets"),
};

// The first part of both function block pages after the standard rows, rows 24 to 27.
constexpr Entry kFunctionBlockIndex[] = {
    H("lblBlockStd", 240, "Block Standard Parameter:", 720),
    R(0, "BlockIndex"),
};

// After kBlockStandard the G() and the four batch rows bring next from 11040 to 12600. The heading
// then resets it to 13200, and since it ends this part, the following part starts there.
constexpr Entry kFunctionBlockHead[] = {
    G(), R(24, "BATCH/BATCH_ID"), R(25, "BATCH/RUP"), R(26, "BATCH/OPERATION"), R(27, "BATCH/PHASE"),
    H("lblFuncAIBlockStd", 12720, "Function Block Analog Input Standard Parameter:", 13200),
};

// The limits and the four alarm records, the same on both function block pages.
constexpr Entry kFunctionBlockAlarms[] = {
    G(), R(42, "ALARM_HYS"), R(43, "HI_HI_LIM"), R(44, "HI_LIM"), R(45, "LO_LIM"), R(46, "LO_LO_LIM"),
    G(), R(48, "HI_HI_ALM/Unacknowledged"), R(47, "HI_HI_ALM/AlarmState", 3), R(49, "HI_HI_ALM/TimeStamp"),
    R(50, "HI_HI_ALM/Subcode"), R(51, "HI_HI_ALM/Value"),
    G(), R(53, "HI_ALM/Unacknowledged"), R(52, "HI_ALM/AlarmState", 3), R(54, "HI_ALM/TimeStamp"),
    R(55, "HI_ALM/Subcode"), R(56, "HI_ALM/Value"),
    G(), R(58, "LO_ALM/Unacknowledged"), R(57, "LO_ALM/AlarmState", 3), R(59, "LO_ALM/TimeStamp"),
    R(60, "LO_ALM/Subcode"), R(61, "LO_ALM/Value"),
    G(), R(63, "LO_LO_ALM/Unacknowledged"), R(62, "LO_LO_ALM/AlarmState", 3), R(64, "LO_LO_ALM/TimeStamp"),
    R(65, "LO_LO_ALM/Subcode"), R(66, "LO_LO_ALM/Value"),
};

// This part begins without a G(), so its first row stands right at the heading's first row, 13200;
// its last group leaves next at 18360.
constexpr Entry kAnalogInputOut[] = {
    R(28, "OUT/Value"), R(29, "OUT/StatusQuality", 3), R(30, "OUT/StatusLimit", 3),
    G(), R(31, "PV_SCALE/Up_Val"), R(32, "PV_SCALE/Lo_Val"),
    G(), R(33, "OUT_SCALE/Up_Val"), R(34, "OUT_SCALE/Lo_Val"), R(35, "OUT_SCALE/Unit", 3),
    R(36, "OUT_SCALE/DecPoint", 3),
    G(), R(37, "LIN_TYPE", 3), R(38, "CHANNEL", 3), R(39, "PV_FTIME"),
    G(), R(40, "FSAFE_TYPE", 3),
};

// Only the analog input page appends this part, after the alarms, as its last one.
constexpr Entry kAnalogInputSimulation[] = {
    G(), R(68, "SIMULATE/Value"), R(67, "SIMULATE/StatusQuality", 3), R(69, "SIMULATE/StatusLimit", 3),
    R(70, "SIMULATE/Enabled", 3),
};

// Nine rows and no groups leave next at 16440, so the alarm rows on the totalizer page start 1920
// higher than on the analog input page.
constexpr Entry kTotalizerOut[] = {
    R(28, "TOTAL/Value"), R(29, "TOTAL/StatusQuality", 3), R(30, "TOTAL/StatusLimit", 3), R(31, "UNIT_TOT"),
    R(38, "CHANNEL", 3), R(32, "SET_TOT"), R(33, "MODE_TOT"), R(34, "FAIL_TOT"), R(35, "PRESET_TOT", 3),
};

}  // namespace

// The function-local static is built on the first call, and C++ guarantees a single initialization
// even under concurrent calls. Every later call returns the same vector; the other accessors here
// work the same way.
const std::vector<LayoutRow>& ctlAddressLayout() {
    // The status bar is created with CyclicRefresh set to false, so on this page it neither shows
    // nor relays anything of the cycle control.
    static const std::vector<LayoutRow> rows = {
        {"QDV730DTM.ctlStatus", "ctlStatus", kSingle, "", 0, 3540, 8295, 330, 11, "", true,
         {{"CyclicRefresh", false}, {"align", 2}}},
        {"QDV730DTM.ctlHeadline", "ctlHeadline1", kSingle, "", 0, 0, 8295, 975, 10, "", true, {{"Title", ""}}},
        {"ui.Frame", "frmAddress", kSingle, "", 120, 1080, 8055, 1335, 0, "frmAddress"},
        param("ctlParameter1", kSingle, "frmAddress", "~/Address", {240, 360, 3375, 315}, 8, 1,
              {{"labelwidth", -80}, {"unitwidth", 0}}),
        param("ctlParameter2", kSingle, "frmAddress", "~/NewAddress", {240, 720, 3375, 315}, 9, 1,
              {{"labelwidth", -80}, {"unitwidth", 0}}),
        {"ui.OptionButton", "optAddrChange", 0, "frmAddress", 5280, 360, 2415, 375, 0, "optAddrChange"},
        {"ui.OptionButton", "optAddrChange", 1, "frmAddress", 5280, 720, 2415, 375, 0, "optAddrChange"},
        {"ui.CommandButton", "cmdChange", kSingle, "", 1680, 2520, 2055, 330, 0, "cmdChange"},
        {"ui.CommandButton", "cmdAddrReset", kSingle, "", 3960, 2520, 2055, 330, 0, "Rücksetzen auf 126"},
        {"ui.CommandButton", "cmdCancel", kSingle, "", 6120, 2520, 2055, 330, 0, "cmdCancel"},
        {"ui.CommandButton", "HelpButton", kSingle, "", 6120, 3000, 2055, 375, 0, "HelpButton"},
        helpPane({240, 2520, 615, 735}),
        paramSite(),
    };
    return rows;
}

const std::vector<LayoutRow>& ctlChannelAssignLayout() {
    // The selectors form one array with the indexes 0 and 4 to 10; the totalizer blocks' fields
    // (FB4, FB8) are the taller ones. The fields' labels come from their elements.
    static const std::vector<LayoutRow> rows = [] {
        // Each selector sits in frmCfgData, is 3375 wide, of control type 3, labelled "Label" and
        // shows no unit.
        auto selector = [](int16_t index, const char* tag, int32_t left, int32_t top, int32_t height,
                           int16_t tab) {
            LayoutRow row = param("ctlParameter", index, "frmCfgData", tag, {left, top, 3375, height}, tab, 3,
                                  {{"labeltext", "Label"}, {"unitwidth", 0}});
            // Only the FB4 and FB8 selectors, at 555 high, pass this test.
            if (height > 315) row.props.push_back({"labelstyle", 2});
            return row;
        };
        // The selectors form two columns at left 360 and 4080, with tops 240, 600, 960 and 1440.
        // Their tabs run from 3 to 10, down the left column and then the right.
        return std::vector<LayoutRow>{
            {"QDV730DTM.ctlHeadline", "ctlHeadline1", kSingle, "", 0, 0, 8295, 975, 12, "", true,
             {{"Title", ""}}},
            {"ui.Frame", "frmBusMasterConfig", kSingle, "", 120, 1080, 8055, 3375, 0, "frmBusMasterConfig"},
            {"ui.Frame", "frmCfgData", kSingle, "frmBusMasterConfig", 240, 360, 7575, 2175, 0, "frmCfgData"},
            selector(0, "SlaveBusParamSet_FB1", 360, 240, 315, 3),
            selector(4, "SlaveBusParamSet_FB2", 360, 600, 315, 4),
            selector(5, "SlaveBusParamSet_FB3", 360, 960, 315, 5),
            selector(6, "SlaveBusParamSet_FB4", 360, 1440, 555, 6),
            selector(7, "SlaveBusParamSet_FB5", 4080, 240, 315, 7),
            selector(8, "SlaveBusParamSet_FB6", 4080, 600, 315, 8),
            selector(9, "SlaveBusParamSet_FB7", 4080, 960, 315, 9),
            selector(10, "SlaveBusParamSet_FB8", 4080, 1440, 555, 10),
            param("ctlParameter3", kSingle, "frmBusMasterConfig", "SlaveBusParamSet_WholeString", {360, 2640, 7455,
                  540}, 11, 1, {{"labeltext", "Label"}, {"labelstyle", 2}, {"unitwidth", 0}}),
            {"ui.CommandButton", "StoreNewConfig", kSingle, "", 6120, 4560, 2055, 375, 0, "StoreNewConfig"},
            paramSite(),
        };
    }();
    return rows;
}

// The scroll pane, from 240,1560 to 8295,7455, lies within the tab strip's area, from 120,1080 to
// 8415,7575. The tab order runs TabStrip 1, HelpButton 2, headline 3, status bar 4, scroll pane 5.
const std::vector<LayoutRow>& ctlProfilViewDynLayout() {
    // The block pages are created in the scroll pane at run time and the tabs built from the
    // dictionary, so neither is stored.
    static const std::vector<LayoutRow> rows = {
        {"QDV730DTM.ctlScrollPane", "ctlScrollPane", kSingle, "", 240, 1560, 8055, 5895, 5},
        {"QDV730DTM.ctlStatus", "ctlStatus1", kSingle, "", 0, 8070, 8535, 375, 4, "", true,
         {{"CyclicRefresh", false}, {"align", 2}}},
        {"QDV730DTM.ctlHeadline", "ctlHeadline", kSingle, "", 0, 0, 8535, 975, 3},
        {"ui.CommandButton", "HelpButton", kSingle, "", 6600, 7680, 1815, 375, 2, "HelpButton"},
        helpPane({720, 7080, 855, 1095}),
        {"ui.TabStrip", "TabStrip", kSingle, "", 120, 1080, 8295, 6495, 1},
        paramSite(),
    };
    return rows;
}

// Every manufacturer row but the password row (41) gets a unit.
const std::vector<LayoutRow>& ctlProfilPhysicalBlockLayout() {
    static const std::vector<LayoutRow> rows =
        blockPage("PHYS/", {kPhysicalBlock}, {18, 42, 43, 44, 46}, helpPane({6600, 120, 375, 735}));
    return rows;
}

// Traced through blockPage, the last three rows land at tops 33480, 33840 and 34200.
const std::vector<LayoutRow>& ctlProfilTBFlowCoriolisLayout() {
    // The last rows stand below 32767 twips, beyond what a 16-bit scroll value reaches.
    static const std::vector<LayoutRow> rows =
        blockPage("TRANS/%d/FlowCori/", {kTransducerHead, kBlockStandard, kTransducerBlock},
                  {24, 25, 26, 27, 28, 29, 31, 33, 36, 43, 47, 51, 55, 60, 61, 62, 63, 72, 73, 74, 75, 76, 77, 78,
                   80, 81, 82},
                  helpPane({6960, 480, 615, 495}));
    return rows;
}

// The parts run in order: block index, standard rows, batch rows with the second heading, output
// rows, alarms and simulation.
const std::vector<LayoutRow>& ctlProfilFunctionBlockAILayout() {
    static const std::vector<LayoutRow> rows =
        blockPage("FUNC/%d/AI/",
                  {kFunctionBlockIndex, kBlockStandard, kFunctionBlockHead, kAnalogInputOut, kFunctionBlockAlarms,
                   kAnalogInputSimulation},
                  {28, 31, 32, 33, 34, 39, 42, 43, 44, 45, 46, 51, 56, 61, 66, 68}, helpPane({6960, 240, 735, 735}));
    return rows;
}

// The parts are those of the analog input page, with kTotalizerOut in place of the output rows and
// no simulation part.
const std::vector<LayoutRow>& ctlProfilFunctionBlockTOTLayout() {
    // The headings keep the names and stored captions of the analog input page.
    static const std::vector<LayoutRow> rows =
        blockPage("FUNC/%d/TOT/",
                  {kFunctionBlockIndex, kBlockStandard, kFunctionBlockHead, kTotalizerOut, kFunctionBlockAlarms},
                  {28, 31, 32, 33, 34, 42, 43, 44, 45, 46, 51, 56, 61, 66}, helpPane({7320, 240, 375, 735}));
    return rows;
}

}  // namespace QDV730DTM
