/*
 * Builds the design-time rows of four diagnosis pages: the diagnosis view with its overview,
 * detail and block info frames, the block detail page, the alarm view, and the analog input alarm
 * page. Each builder fills a vector of LayoutRow values, using stack for fields placed one below
 * another and kBlockTable for a grid. The public accessors build each vector once, on the first
 * call, into a function-local static and return a reference to it. Frames that share one rectangle
 * are listed together in the tabs property of their page's tab strip.
 */
#include "pages/diagnosis/Layouts.h"

#include "pages/common/LayoutRows.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace QDV730DTM {

namespace {

using namespace layout;
using ui::DesignProp;
using ui::LayoutRow;

// Bit lists get the height of several lines, value fields one line.
constexpr int32_t kLine = 315;
constexpr int32_t kBits = 1275;

// One field for stack: its field index, its tag, and its control type, where 4 gets the height
// kBits and any other value kLine. It also says whether the field gets labelstyle 2 and whether it
// is locked.
struct StackedField {
    int16_t index;
    const char* tag;
    int16_t controlType;
    bool labelStyle2;
    bool locked;
};

// Fields one below the other down a frame.
void stack(std::vector<LayoutRow>& rows, const char* frame, int32_t top,
           std::initializer_list<StackedField> fields) {
    for (const StackedField& f : fields) {
        std::vector<DesignProp> props{{"controltype", static_cast<int>(f.controlType)}};
        if (f.labelStyle2) props.push_back({"labelstyle", 2});
        if (f.locked) props.push_back({"locked", true});
        const int32_t height = f.controlType == 4 ? kBits : kLine;
        // All stacked fields share left 120 and width 8655, so they end at 8775, the same x as the
        // right end of the block info line.
        rows.push_back(field(f.index, frame, {120, top, 8655, height}, f.tag, std::move(props)));
        // Each field starts 45 below the previous one. In the overview, OPERATION_TIME (type 1) at
        // 240 ends at 555, so DIAGNOSIS (type 4) starts at 600; being 1275 high, it moves the next
        // top to 1920.
        top += height + 45;
    }
}

// One cell of the block table: its field index and tag, its row and its column (tag, static
// revision, actual mode, simulation).
struct BlockCell {
    int16_t index;
    const char* tag;
    int row;
    int column;
};

// Rows 0 and 1 are the physical and transducer blocks, and rows 2 to 9 are function blocks 1 to 8.
// Only the analog input rows have a column 3 cell. Field indices are not in row order: the
// totalizer in row 5 uses 46 to 48.
constexpr BlockCell kBlockTable[] = {
    {1, "PHYS/TAG_DESC", 0, 0},
    {17, "PHYS/ST_REV", 0, 1},
    {18, "PHYS/MODE_BLK/Actual", 0, 2},
    {19, "TRANS/1/FlowCori/TAG_DESC", 1, 0},
    {20, "TRANS/1/FlowCori/ST_REV", 1, 1},
    {21, "TRANS/1/FlowCori/MODE_BLK/Actual", 1, 2},
    {22, "FUNC/1/AI/TAG_DESC", 2, 0},
    {23, "FUNC/1/AI/ST_REV", 2, 1},
    {24, "FUNC/1/AI/MODE_BLK/Actual", 2, 2},
    {31, "FUNC/1/AI/SIMULATE/Enabled", 2, 3},
    {25, "FUNC/2/AI/TAG_DESC", 3, 0},
    {26, "FUNC/2/AI/ST_REV", 3, 1},
    {27, "FUNC/2/AI/MODE_BLK/Actual", 3, 2},
    {32, "FUNC/2/AI/SIMULATE/Enabled", 3, 3},
    {28, "FUNC/3/AI/TAG_DESC", 4, 0},
    {29, "FUNC/3/AI/ST_REV", 4, 1},
    {30, "FUNC/3/AI/MODE_BLK/Actual", 4, 2},
    {33, "FUNC/3/AI/SIMULATE/Enabled", 4, 3},
    {46, "FUNC/4/TOT/TAG_DESC", 5, 0},
    {47, "FUNC/4/TOT/ST_REV", 5, 1},
    {48, "FUNC/4/TOT/MODE_BLK/Actual", 5, 2},
    {34, "FUNC/5/AI/TAG_DESC", 6, 0},
    {35, "FUNC/5/AI/ST_REV", 6, 1},
    {36, "FUNC/5/AI/MODE_BLK/Actual", 6, 2},
    {43, "FUNC/5/AI/SIMULATE/Enabled", 6, 3},
    {37, "FUNC/6/AI/TAG_DESC", 7, 0},
    {38, "FUNC/6/AI/ST_REV", 7, 1},
    {39, "FUNC/6/AI/MODE_BLK/Actual", 7, 2},
    {44, "FUNC/6/AI/SIMULATE/Enabled", 7, 3},
    {40, "FUNC/7/AI/TAG_DESC", 8, 0},
    {41, "FUNC/7/AI/ST_REV", 8, 1},
    {42, "FUNC/7/AI/MODE_BLK/Actual", 8, 2},
    {45, "FUNC/7/AI/SIMULATE/Enabled", 8, 3},
    {49, "FUNC/8/TOT/TAG_DESC", 9, 0},
    {50, "FUNC/8/TOT/ST_REV", 9, 1},
    {51, "FUNC/8/TOT/MODE_BLK/Actual", 9, 2},
};

// Column positions of the block table (left, width), the first being the row names.
constexpr int32_t kColumnLeft[] = {1920, 5280, 6480, 7800};
constexpr int32_t kColumnWidth[] = {3255, 1095, 1215, 975};
// Row r stands at 720 + r*480, so row 9 (FUNC/8/TOT) is at 5040. A cell's left and width come from
// kColumnLeft and kColumnWidth by its column number.
constexpr int32_t kRowTop = 720, kRowStep = 480;

// Rows for the diagnosis view. Three frames share the rectangle below the tabs, and the block
// detail control takes the same rectangle. Then come the help button and pane, status, headline,
// tab strip and parameter site. The tab list's frmDiagBlock is the frame of the block detail
// layout.
std::vector<LayoutRow> buildDiagnosis() {
    std::vector<LayoutRow> rows;
    constexpr int32_t kL = 240, kT = 1440, kW = 8895, kH = 6240;  // the area below the tabs

    rows.push_back({"ui.Frame", "frmDiagOverview", -1, "", kL, kT, kW, kH, 0, "frmDiagOverview"});
    // Overview and detail fields both start 240 below their frame's top. TAG_DESC and
    // DEVICE_INSTAL_DATE are locked, and DIAGNOSIS and ACCESS_RIGHTS use labelstyle 2.
    stack(rows, "frmDiagOverview", 240,
          {{53, "PHYS/OPERATION_TIME", 1, false, false},
           {52, "PHYS/DIAGNOSIS", 4, true, false},
           {3, "PHYS/DEVICE_MAN_ID", 1, false, false},
           {2, "PHYS/TAG_DESC", 1, false, true},
           {4, "PHYS/DEVICE_ID", 1, false, false},
           {5, "PHYS/DEVICE_SER_NUM", 1, false, false},
           {6, "PHYS/SOFTWARE_REVISION", 1, false, false},
           {7, "PHYS/HARDWARE_REVISION", 1, false, false},
           {11, "PHYS/DEVICE_INSTAL_DATE", 1, false, true},
           {12, "PHYS/MANU/ACCESS_RIGHTS", 1, true, false},
           {14, "TRANS/1/FlowCori/MANU/_system_state", 1, false, false},
           {0, "TRANS/1/FlowCori/MANU/_transducer_type", 1, false, false}});

    rows.push_back({"ui.Frame", "frmDiagDetails", -1, "", kL, kT, kW, kH, 0, "frmDiagDetails"});
    // The button's top, 5640, lies below the detail fields: three bit lists stacked from 240 put
    // EEPROM_WRITE_CYCLES at 4200, ending at 4515.
    rows.push_back({"ui.CommandButton", "cmdQuitErr", -1, "frmDiagDetails", 6960, 5640, 1815, 375, 0, "cmdQuitErr"});
    stack(rows, "frmDiagDetails", 240,
          {{15, "PHYS/MANU/DIAGNOSIS_EXTENSION/Diagnosis_Extension_Qdv", 4, true, false},
           {16, "PHYS/MANU/DIAGNOSIS_EXTENSION/Diagnosis_Extension_Profibus", 4, true, false},
           {13, "TRANS/1/FlowCori/MANU/_converter_status", 4, true, false},
           {10, "PHYS/MANU/EEPROM_WRITE_CYCLES", 1, false, false}});

    rows.push_back({"ui.Frame", "frmDiagBlockInfo", -1, "", kL, kT, kW, kH, 0, "frmDiagBlockInfo"});
    // The line at y 555 runs from 120 to 8775. It lies under the headings, which sit at 240 and
    // end at 495, and above the first table row at 720.
    rows.push_back({"ui.Line", "Line1", -1, "frmDiagBlockInfo", 120, 555, 8655, 0, 0, "", true,
                    {{"x1", 120}, {"y1", 555}, {"x2", 8775}, {"y2", 555}}});
    const char* headings[] = {"lblBlock", "lblTAG", "lblST_REV", "lblMode", "lblSim"};
    // Heading 0 names the block column at 120, 1695 wide like the row labels. Headings 1 to 4 take
    // the table's column positions.
    const int32_t headingLeft[] = {120, kColumnLeft[0], kColumnLeft[1], kColumnLeft[2], kColumnLeft[3]};
    const int32_t headingWidth[] = {1695, kColumnWidth[0], kColumnWidth[1], kColumnWidth[2], kColumnWidth[3]};
    for (int i = 0; i < 5; ++i)
        rows.push_back({"ui.Label", headings[i], -1, "frmDiagBlockInfo", headingLeft[i], 240, headingWidth[i], 255,
                        0, headings[i]});
    const char* rowNames[] = {"lblPhys", "lblTrans", "lblAI1", "lblAI2", "lblAI3",
                              "lblTOT4", "lblAI5",   "lblAI6", "lblAI7", "lblTOT8"};
    // The ten row labels match rows 0 to 9 of kBlockTable and use the same top formula.
    for (int r = 0; r < 10; ++r)
        rows.push_back({"ui.Label", rowNames[r], -1, "frmDiagBlockInfo", 120, kRowTop + r * kRowStep, 1695, 255, 0,
                        rowNames[r]});
    for (const BlockCell& c : kBlockTable) {
        std::vector<DesignProp> props{{"controltype", 1}, {"labelwidth", 0}};
        // Tag and simulation cells are locked; static revision and actual mode are not. Every cell
        // gets labelwidth 0 and the height kLine.
        if (c.column == 0 || c.column == 3) props.push_back({"locked", true});
        rows.push_back(field(c.index, "frmDiagBlockInfo", {kColumnLeft[c.column],
                             kRowTop + c.row * kRowStep, kColumnWidth[c.column], kLine}, c.tag, std::move(props)));
    }

    // Nothing stored: the view starts on the physical block.
    rows.push_back({"QDV730DTM.ctlDiagBlock", "ctlDiagBlock", -1, "", kL, kT, kW, kH});
    rows.push_back({"ui.CommandButton", "HelpButton", -1, "", 7440, 7890, 1815, 375, 0, "HelpButton"});
    rows.push_back(helpPane({120, 7890, 375, 375}));
    rows.push_back({"QDV730DTM.ctlStatus", "ctlStatus", -1, "", 0, 8325, 9360, 375, 0, "", true,
                    {{"cyclicrefresh", true}}});
    rows.push_back({"QDV730DTM.ctlHeadline", "ctlHeadline", -1, "", 0, 0, 9360, 975, 0, "", true, {{"title", ""}}});
    // Replaced by the run-time tab list when the page starts.
    rows.push_back({"ui.TabStrip", "TabStrip", -1, "", 120, 1080, 9135, 6720, 0, "", true,
                    {{"tabs", "frmDiagOverview|frmDiagDetails|frmDiagBlockInfo|frmDiagBlock"}}});
    rows.push_back(paramSite());
    return rows;
}

// Rows of the block detail page: nine ctlParameter fields and one locked ctlChannelParameter,
// stacked in one frame. Every tag starts with the %blk/ placeholder rather than a fixed block
// prefix.
std::vector<LayoutRow> buildDiagBlock() {
    struct Row {
        const char* name;
        int16_t index;
        const char* tag;
        bool locked;
    };
    static constexpr Row kFields[] = {
        {"ctlParameter", 15, "%blk/BLK_OBJ/Block_Object", false},
        {"ctlParameter", 0, "%blk/BLK_OBJ/Parent_Class", false},
        {"ctlParameter", 1, "%blk/BLK_OBJ/Class", false},
        {"ctlParameter", 2, "%blk/BLK_OBJ/DD_Reference", false},
        {"ctlParameter", 3, "%blk/BLK_OBJ/DD_Revision", false},
        {"ctlParameter", 4, "%blk/BLK_OBJ/Profile", false},
        {"ctlParameter", 5, "%blk/BLK_OBJ/Profile_Revision", false},
        {"ctlParameter", 6, "%blk/ST_REV", false},
        {"ctlParameter", 7, "%blk/MODE_BLK/Actual", false},
        {"ctlChannelParameter", -1, "%blk/CHANNEL", true},
    };
    std::vector<LayoutRow> rows;
    rows.push_back({"ui.Frame", "frmDiagBlock", -1, "", 120, 120, 8655, 4380, 0, "frmDiagBlock"});
    int32_t top = 360;
    // Steps of 390 from 360 put the tenth row at 3870, ending at 4185, inside the 4380-high frame.
    for (const Row& r : kFields) {
        std::vector<DesignProp> props{{"controltype", 1}, {"labelwidth", -40}};
        if (r.locked) props.push_back({"locked", true});
        // namedField takes the control name from the row, so the CHANNEL row, with index -1, is
        // created as a ctlChannelParameter.
        rows.push_back(namedField(r.name, r.index, "frmDiagBlock", {120, top, 8415, kLine}, r.tag, std::move(props)));
        top += 390;
    }
    // The help pane at 4680 lies below the frame, which ends at 120 + 4380 = 4500.
    rows.push_back(helpPane({120, 4680, 375, 375}));
    rows.push_back(paramSite());
    return rows;
}

// Rows of the alarm view: help button and pane, status, and the ctlAlarmAI page in the rectangle
// 240, 1440, 8895, 6240, the same one the diagnosis frames use. Then come the headline, a one-tab
// strip and the parameter site.
std::vector<LayoutRow> buildAlarm() {
    return {
        {"ui.CommandButton", "HelpButton", -1, "", 7440, 7890, 1815, 375, 0, "HelpButton"},
        {"QDV730DTM.ctlStatus", "ctlStatus", -1, "", 0, 8325, 9360, 375, 0, "", true, {{"cyclicrefresh", true}}},
        helpPane({120, 7890, 375, 375}),
        // No block index stored: the block page starts on block 1.
        {"QDV730DTM.ctlAlarmAI", "ctlAlarmAI", -1, "", 240, 1440, 8895, 6240},
        {"QDV730DTM.ctlHeadline", "ctlHeadline1", -1, "", 0, 0, 9360, 975, 0, "", true, {{"title", ""}}},
        // Replaced by the run-time tab list when the page starts.
        {"ui.TabStrip", "TabStrip", -1, "", 120, 1080, 9135, 6720, 0, "", true, {{"tabs", "ctlAlarmAI1"}}},
        paramSite(),
    };
}

// Rows of the analog input alarm page: a summary frame and a limits frame on the same rectangle,
// named in an inner tab strip, with four group frames inside the limits frame.
std::vector<LayoutRow> buildAlarmAI() {
    struct Group {
        const char* frame;
        int32_t left, top;
    };
    // Two columns (left 120 and 4380) by two rows (top 240 and 2970). Each frame is 4155 by 2610,
    // so it ends at 4275 and 2850, clear of its neighbours.
    static constexpr Group kGroups[] = {
        {"frmUpperWarn", 4380, 240},
        {"frmLowerAlarm", 4380, 2970},
        {"frmUpperAlarm", 120, 240},
        {"frmLowerWarn", 120, 2970},
    };
    // The rows of one frame must stay contiguous in kLimitFields. The loop below restarts top at
    // 300 whenever the frame changes, so a frame whose rows came in two runs would get overlapping
    // fields.
    struct Row {
        const char* frame;
        int16_t index;
        const char* tag;
        int labelWidth;
        int unitWidth;
        bool locked;
        bool unitText;
    };
    // Each limit group: unacknowledged, alarm state, subcode, the limit (shown, not edited here)
    // and the value that raised the alarm.
    static constexpr Row kLimitFields[] = {
        {"frmUpperWarn", 5, "FUNC/%d/%ch/HI_ALM/Unacknowledged", -50, 0, false, false},
        {"frmUpperWarn", 6, "FUNC/%d/%ch/HI_ALM/AlarmState", -40, 0, false, false},
        {"frmUpperWarn", 7, "FUNC/%d/%ch/HI_ALM/Subcode", -40, 0, false, false},
        {"frmUpperWarn", 8, "FUNC/%d/%ch/HI_LIM", -40, -25, true, false},
        {"frmUpperWarn", 9, "FUNC/%d/%ch/HI_ALM/Value", -40, -25, false, false},
        {"frmLowerAlarm", 10, "FUNC/%d/%ch/LO_LO_ALM/Unacknowledged", -50, 0, false, false},
        {"frmLowerAlarm", 11, "FUNC/%d/%ch/LO_LO_ALM/AlarmState", -40, 0, false, false},
        {"frmLowerAlarm", 12, "FUNC/%d/%ch/LO_LO_ALM/Subcode", -40, 0, false, false},
        {"frmLowerAlarm", 13, "FUNC/%d/%ch/LO_LO_LIM", -40, -25, true, false},
        {"frmLowerAlarm", 14, "FUNC/%d/%ch/LO_LO_ALM/Value", -40, -25, false, false},
        {"frmUpperAlarm", 15, "FUNC/%d/%ch/HI_HI_ALM/Unacknowledged", -50, 0, false, false},
        {"frmUpperAlarm", 16, "FUNC/%d/%ch/HI_HI_ALM/AlarmState", -40, 0, false, false},
        {"frmUpperAlarm", 17, "FUNC/%d/%ch/HI_HI_ALM/Subcode", -40, 0, false, false},
        {"frmUpperAlarm", 18, "FUNC/%d/%ch/HI_HI_LIM", -40, -25, true, false},
        {"frmUpperAlarm", 19, "FUNC/%d/%ch/HI_HI_ALM/Value", -40, -25, false, false},
        {"frmLowerWarn", 0, "FUNC/%d/%ch/LO_ALM/Unacknowledged", -50, 0, false, false},
        {"frmLowerWarn", 1, "FUNC/%d/%ch/LO_ALM/AlarmState", -40, 0, false, false},
        {"frmLowerWarn", 2, "FUNC/%d/%ch/LO_ALM/Subcode", -40, 0, false, false},
        {"frmLowerWarn", 3, "FUNC/%d/%ch/LO_LIM", -40, -25, true, true},
        {"frmLowerWarn", 4, "FUNC/%d/%ch/LO_ALM/Value", -40, -25, false, true},
    };
    // The %d and %ch placeholders stay in the tags as written. Summary field i gets index 20 + i
    // and top 240 + i*1335, giving 240, 1575, 2910 and 4245; the last ends at 5520, inside the
    // 5640-high frame.
    static constexpr const char* kSummary[] = {
        "FUNC/%d/%ch/ALARM_SUM/Current", "FUNC/%d/%ch/ALARM_SUM/Unacknowledged",
        "FUNC/%d/%ch/ALARM_SUM/Unreported", "FUNC/%d/%ch/ALARM_SUM/Disabled"};

    std::vector<LayoutRow> rows;
    rows.push_back(helpPane({8400, 0, 375, 375}));
    rows.push_back({"ui.Frame", "frmAlarmSummary", -1, "", 120, 480, 8655, 5640, 0, "frmAlarmSummary"});
    rows.push_back({"ui.Frame", "frmAlarmLimits", -1, "", 120, 480, 8655, 5640, 0, "frmAlarmLimits"});
    for (const Group& g : kGroups)
        rows.push_back({"ui.Frame", g.frame, -1, "frmAlarmLimits", g.left, g.top, 4155, 2610, 0, g.frame});

    // The whole control array after the frames, the summary first.
    for (int16_t i = 0; i < 4; ++i)
        rows.push_back(field(static_cast<int16_t>(20 + i), "frmAlarmSummary", {120, 240 + i * 1335,
                             8415, kBits}, kSummary[i], {{"controltype", 4}, {"labelstyle", 2}, {"unitwidth", 0}}));
    // Each group gets five fields at 300, 750, 1200, 1650 and 2100; the last ends at 2415, inside
    // the 2610-high group frame.
    int32_t top = 300;
    const char* frame = "";
    for (const Row& r : kLimitFields) {
        // frame starts empty, so the first row always begins a new run. The comparison goes
        // through string_view, so it compares content, not pointers.
        if (std::string_view(frame) != r.frame) {
            top = 300;
            frame = r.frame;
        }
        std::vector<DesignProp> props{{"controltype", 1}, {"labelwidth", r.labelWidth}, {"unitwidth", r.unitWidth}};
        // The unit text is set only on rows marked unitText. The four limit rows are the locked
        // ones.
        if (r.unitText) props.push_back({"unittext", "Unit"});
        if (r.locked) props.push_back({"locked", true});
        rows.push_back(field(r.index, r.frame, {120, top, 3915, kLine}, r.tag, std::move(props)));
        top += 450;
    }
    // The inner strip covers the control's own area, 8895 by 6240, the size the alarm view gives
    // ctlAlarmAI.
    rows.push_back({"ui.TabStrip", "TabStrip", -1, "", 0, 0, 8895, 6240, 0, "", true,
                    {{"tabs", "frmAlarmSummary|frmAlarmLimits"}}});
    rows.push_back(paramSite());
    return rows;
}

}  // namespace

// Built on the first call. C++ makes the initialization of a function-local static thread-safe,
// and the returned reference stays valid for the rest of the program.
const std::vector<ui::LayoutRow>& ctlDiagnosisLayout() {
    static const std::vector<ui::LayoutRow> rows = buildDiagnosis();
    return rows;
}

const std::vector<ui::LayoutRow>& ctlDiagBlockLayout() {
    static const std::vector<ui::LayoutRow> rows = buildDiagBlock();
    return rows;
}

const std::vector<ui::LayoutRow>& ctlAlarmLayout() {
    static const std::vector<ui::LayoutRow> rows = buildAlarm();
    return rows;
}

const std::vector<ui::LayoutRow>& ctlAlarmAILayout() {
    static const std::vector<ui::LayoutRow> rows = buildAlarmAI();
    return rows;
}

}  // namespace QDV730DTM
