/*
 * Builds the stored control rows of the offline parameter pages; each accessor fills a
 * function-local static vector once and returns it by reference. Small helpers make the repeated
 * row shapes: nested pages, one-line block fields, the block panels' strip, and limitPage, which
 * expands each LimitFrame into a frame and three transducer fields. Rows must stay in
 * control-collection order, so moving one reorders the collection. The offline page nests the
 * identification, input and function block pages, and the input and function block pages nest
 * further pages of their own.
 */
#include "pages/offline/Layouts.h"

#include "pages/common/LayoutRows.h"

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>

namespace QDV730DTM {

namespace {

using namespace layout;
using ui::DesignProp;
using ui::LayoutRow;

// Font string given only to the bold BlockIndex field of the analog input layout.
constexpr const char* kFontBold = "MS Sans Serif,8.25,bold";
// Index slot of rows built outside param; param rows carry their own index instead.
constexpr int16_t kSingle = -1;

DesignProp labelWidth(int v) { return {"labelwidth", v}; }
DesignProp unitWidth(int v) { return {"unitwidth", v}; }
// Only rows that list unitText get the "Unit" text; limitPage leaves it off each unit selector.
DesignProp unitText() { return {"unittext", "Unit"}; }


// Nested page row: class QDV730DTM.<className>, control name className, no index, stored visible;
// "ctlIdent" gives class "QDV730DTM.ctlIdent". The composed class name passes through keep, as the
// tag does in limitPage.
LayoutRow nestedPage(const char* className, int32_t left, int32_t top, int32_t width, int32_t height,
                     int16_t tab, std::initializer_list<DesignProp> props = {}) {
    return {keep(std::string("QDV730DTM.") + className), className, kSingle, "", left, top, width, height,
            tab, "", true, props};
}

// A one-line field of a block panel: plain control type, no tab stop of its own.
LayoutRow panelField(int16_t index, const char* container, const char* tag, int32_t left, int32_t top,
                     int32_t width, std::initializer_list<DesignProp> more) {
    // Every panel field has height 315, tab 0 and control type 1; only index, container, tag,
    // position, width and properties vary.
    return param("ctlParameter", index, container, tag, {left, top, width, 315}, 0, 1, more);
}

// The strip over the panels of a block page, one tab a panel.
LayoutRow panelTabs(const char* tabs) {
    // All block panel strips share this rectangle, at 0,960 and 9015 by 4095, stored visible.
    return row("ui.TabStrip", "TabStrip", kSingle, "", {0, 960, 9015, 4095}, "", true, {{"tabs", tabs}});
}

// One quantity of a measuring limit page: a frame with the unit, the low and the high limit.
struct LimitFrame {
    // Frame control name; its three fields use it as their container.
    const char* name;
    // Frame position on the page; every frame is 4455 by 1935.
    int32_t left, top;
    const char* quantity;  // below the transducer block's prefix
    int16_t index[3];      // unit, low limit, high limit
    int16_t tab[3];
};

// Rows come out as the help row, then per frame the frame and its unit, low and high field, then
// the parameter site: four frames give 1 + 16 + 1 = 18 rows.
std::vector<LayoutRow> limitPage(const LayoutRow& help, std::initializer_list<LimitFrame> frames) {
    static const char* const kSuffix[3] = {"_UNITS", "_LO_LIMIT", "_HI_LIMIT"};
    // The help row is placed first, ahead of every frame, and so keeps position 0 of the
    // collection.
    std::vector<LayoutRow> rows{help};
    for (const LimitFrame& f : frames) {
        rows.push_back(frame(f.name, "", {f.left, f.top, 4455, 1935}));
        for (int i = 0; i < 3; ++i) {
            // For quantity "DENSITY" and i = 1 the tag is "TRANS/1/FlowCori/DENSITY_LO_LIMIT".
            const char* tag = keep(std::string("TRANS/1/FlowCori/") + f.quantity + kSuffix[i]);
            // Fields stack inside the frame at tops 360, 840 and 1320, each 4215 wide.
            LayoutRow row = param("ctlParameter", f.index[i], f.name, tag, {120, 360 + 480 * i, 4215, 315},
                                  f.tab[i], 1, {labelWidth(-35), unitWidth(-25)});
            // The unit selector, i = 0, gets no unit text; the two limits do.
            if (i > 0) row.props.push_back(unitText());
            rows.push_back(std::move(row));
        }
    }
    // Every layout in this file ends with the parameter site row.
    rows.push_back(paramSite());
    return rows;
}

}  // namespace

// The status bar sits below the pages at top 8295 with cyclic refresh off. ctlIdent, listed last,
// is 480 taller than the other two nested pages, and the strip lists the tabs Ident, Input, IOp,
// the reverse of their row order; the tab values fall from 7 to 4 down the first four rows.
const std::vector<LayoutRow>& ctlOfflineLayout() {
    // The three tab pages share one rectangle; the tab click decides which one shows.
    static const std::vector<LayoutRow> rows = {
        nestedPage("ctlStatus", 0, 8295, 9735, 330, 7, {{"CyclicRefresh", false}, {"align", 2}}),
        nestedPage("ctlIOp", 240, 1440, 9255, 5655, 6),
        nestedPage("ctlInput", 240, 1440, 9255, 5655, 5),
        nestedPage("ctlIdent", 240, 1440, 9255, 6135, 4),
        {"ui.CommandButton", "HelpButton", kSingle, "", 7800, 7800, 1815, 375, 0, "HelpButton"},
        helpPane({8520, 720, 615, 975}),
        {"QDV730DTM.ctlHeadline", "ctlHeadline1", kSingle, "", 0, 0, 9735, 975, 0, "", true, {{"Title", ""}}},
        {"ui.TabStrip", "TabStrip", kSingle, "", 120, 1080, 9495, 6615, 3, "", true,
         {{"tabs", "ctlIdent|ctlInput|ctlIOp"}}},
        paramSite(),
    };
    return rows;
}

const std::vector<LayoutRow>& ctlIdentLayout() {
    // Built by a lambda so the field table can be expanded in a loop; it runs once.
    static const std::vector<LayoutRow> rows = [] {
        std::vector<LayoutRow> r = {
            frame("frmOperUnit", "", {0, 0, 9255, 1335}),
            frame("frmDevice", "", {0, 1440, 9255, 3135}, "frmIdent"),
            frame("frmSigConv", "", {0, 4680, 9255, 1455}),
        };
        struct Field {
            int16_t index;
            const char* frame;
            const char* tag;
            int32_t left, top, width, height;
            int16_t tab;
            int labelWidth;
            int16_t controlType;
        };
        // Listed in tab order, 2 to 24, so the index column is out of sequence: DEVICE_SER_NUM,
        // index 5, follows indices 6 and 7. Each index from 0 to 20 appears exactly once, 21
        // fields in all.
        static const Field fields[] = {
            {0, "frmOperUnit", "PHYS/TAG_DESC", 240, 240, 5895, 315, 2, -35, 1},
            {1, "frmOperUnit", "PHYS/DESCRIPTOR", 240, 600, 5895, 315, 3, -35, 1},
            {2, "frmOperUnit", "PHYS/DEVICE_MESSAGE", 240, 960, 5895, 315, 4, -35, 1},
            {3, "frmDevice", "PHYS/DEVICE_MAN_ID", 240, 240, 3855, 315, 6, -55, 1},
            {4, "frmDevice", "PHYS/DEVICE_ID", 240, 600, 3855, 315, 7, -55, 1},
            {6, "frmDevice", "PHYS/SOFTWARE_REVISION", 240, 1320, 3855, 315, 8, -55, 1},
            {7, "frmDevice", "PHYS/HARDWARE_REVISION", 240, 1680, 3855, 315, 9, -55, 1},
            {5, "frmDevice", "PHYS/DEVICE_SER_NUM", 240, 960, 3855, 315, 10, -55, 1},
            {8, "frmDevice", "PHYS/BLK_OBJ/Profile_Revision", 240, 2040, 3855, 315, 11, -55, 1},
            {11, "frmDevice", "PHYS/DEVICE_INSTAL_DATE", 4560, 240, 4575, 315, 12, -43, 1},
            {9, "frmDevice", "PHYS/ST_REV", 240, 2400, 3855, 315, 13, -55, 1},
            {10, "frmDevice", "PHYS/IDENT_NUMBER_SELECTOR", 240, 2760, 5055, 315, 14, -41, 1},
            {14, "frmDevice", "PHYS/MANU/ACCESS_RIGHTS", 4560, 1680, 4575, 1275, 15, -43, 4},
            {17, "frmDevice", "PHYS/MANU/VELMAR_IDENTNUMBER", 4560, 1320, 4575, 315, 16, -43, 1},
            {15, "frmDevice", "TRANS/1/FlowCori/MANU/_Instrument_tag_no", 4560, 600, 4575, 315, 17, -43, 1},
            {16, "frmDevice", "TRANS/1/FlowCori/MANU/_operator_counter_reset", 4560, 960, 4575, 315, 18, -43, 3},
            {12, "frmSigConv", "PHYS/MANU/_version", 240, 240, 3855, 315, 20, -55, 1},
            {13, "frmSigConv", "PHYS/MANU/_sub_version", 240, 600, 3855, 315, 21, -55, 1},
            {18, "frmSigConv", "PHYS/MANU/_backend_serial_number", 240, 960, 3855, 315, 22, -55, 1},
            {19, "frmSigConv", "PHYS/MANU/_front_end_serial_number", 4560, 240, 3615, 315, 23, -55, 1},
            {20, "frmSigConv", "PHYS/MANU/_system_serial_number", 4560, 600, 3615, 315, 24, -55, 1},
        };
        // Every identification field gets unit width 0 and the unit text; only the label width and
        // control type vary between rows.
        for (const Field& f : fields)
            r.push_back(param("ctlParameter", f.index, f.frame, f.tag, {f.left, f.top, f.width, f.height}, f.tab,
                              f.controlType, {labelWidth(f.labelWidth), unitWidth(0), unitText()}));
        // Help pane and parameter site close the page after the three frames and 21 fields, 26
        // rows in all.
        r.push_back(helpPane({8640, 3960, 735, 975}));
        r.push_back(paramSite());
        return r;
    }();
    return rows;
}

// The two transducer fields above the strip, ST_REV and TAG_DESC, take tabs 1 and 2 and the strip
// takes tab 0; ctlInpMeasLimits is 120 taller than the other two nested pages.
const std::vector<LayoutRow>& ctlInputLayout() {
    // The tab pages are numbered for their invoke ids in this order, not in the order of the tabs.
    static const std::vector<LayoutRow> rows = {
        nestedPage("ctlInpCtrlParam", 120, 1320, 9015, 4095, 6),
        nestedPage("ctlInpMeasConLimits", 120, 1320, 9015, 4095, 5),
        nestedPage("ctlInpMeasLimits", 120, 1320, 9015, 4215, 4),
        helpPane({8640, 240, 615, 735}),
        {"ui.TabStrip", "TabStrip", kSingle, "", 0, 840, 9255, 4815, 0, "", true,
         {{"tabs", "ctlInpCtrlParam|ctlInpMeasLimits|ctlInpMeasConLimits"}}},
        param("ctlParameter", 0, "", "TRANS/1/FlowCori/ST_REV", {5280, 240, 3615, 315}, 1, 1,
              {labelWidth(-55), unitWidth(0)}),
        param("ctlParameter", 1, "", "TRANS/1/FlowCori/TAG_DESC", {240, 240, 4695, 315}, 2, 1,
              {labelWidth(-20), unitWidth(0), unitText()}),
        paramSite(),
    };
    return rows;
}

// Fields run top to bottom in steps of 480, from 120 to 2520, but rows follow tab order, so
// CALIBR_FACTOR at top 2040 comes second; _conc_function sits alone in the frame at the bottom,
// with tab 1.
const std::vector<LayoutRow>& ctlInpCtrlParamLayout() {
    static const std::vector<LayoutRow> rows = {
        helpPane({7440, 2040, 495, 735}),
        frame("frmCtrlParamOption", "", {0, 3120, 9015, 975}),
        param("ctlParameter", 9, "frmCtrlParamOption", "TRANS/1/FlowCori/MANU/_conc_function", {120, 360, 4935,
              315}, 1, 1, {labelWidth(-55), unitWidth(0)}),
        param("ctlParameter", 0, "", "TRANS/1/FlowCori/CALIBR_FACTOR", {120, 2040, 4935, 315}, 2, 1,
              {labelWidth(-55), unitWidth(0)}),
        param("ctlParameter", 2, "", "TRANS/1/FlowCori/MANU/_low_flow_threshold", {120, 120, 4935, 315}, 3, 1,
              {labelWidth(-55), unitWidth(-10), unitText()}),
        param("ctlParameter", 3, "", "TRANS/1/FlowCori/MANU/_zero_flow_add_offset", {120, 600, 4935, 315}, 4, 1,
              {labelWidth(-55), unitWidth(-10), unitText()}),
        param("ctlParameter", 1, "", "TRANS/1/FlowCori/FLOW_DIRECTION", {120, 1080, 4935, 315}, 5, 1,
              {labelWidth(-55), unitWidth(0), unitText()}),
        param("ctlParameter", 12, "", "TRANS/1/FlowCori/MANU/_flow_mode", {120, 1560, 4935, 315}, 6, 1,
              {labelWidth(-55), unitWidth(0)}),
        param("ctlParameter", 4, "", "TRANS/1/FlowCori/NOMINAL_SIZE", {120, 2520, 4935, 315}, 7, 1,
              {labelWidth(-55), unitWidth(-10), unitText()}),
        paramSite(),
    };
    return rows;
}

// The four frames form a 2 by 2 grid. Indices 0 to 11 run row by row, mass, volume, density,
// temperature, while tabs run down the left column first: mass 2 to 4, density 6 to 8, volume 10
// to 12, temperature 14 to 16.
const std::vector<LayoutRow>& ctlInpMeasLimitsLayout() {
    static const std::vector<LayoutRow> rows = limitPage(helpPane({8160, 3120, 855, 1095}), {
        {"frmMassFlowLimit", 0, 120, "MASS_FLOW", {0, 1, 2}, {2, 3, 4}},
        {"frmVolFlowLimit", 4560, 120, "VOLUME_FLOW", {3, 4, 5}, {10, 11, 12}},
        {"frmDensityLimit", 0, 2160, "DENSITY", {6, 7, 8}, {6, 7, 8}},
        {"frmTempLimit", 4560, 2160, "TEMPERATURE", {9, 10, 11}, {14, 15, 16}},
    });
    return rows;
}

// Same grid as the measuring limits page, but indices start in the top right frame, volume
// concentration 0 to 2, and tabs visit mass concentration 1 to 3, Baume 5 to 7, solute flow 9 to
// 11, then volume concentration 13 to 15.
const std::vector<LayoutRow>& ctlInpMeasConLimitsLayout() {
    static const std::vector<LayoutRow> rows = limitPage(helpPane({8040, 0, 495, 615}), {
        {"frmMassConLimit", 0, 120, "MANU/MASS_CONCENTRATION", {9, 10, 11}, {1, 2, 3}},
        {"frmVolConLimit", 4560, 120, "MANU/VOLUME_CONCENTRATION", {0, 1, 2}, {13, 14, 15}},
        {"frmDegBaumeLimit", 0, 2160, "MANU/DEG_BAUME", {3, 4, 5}, {5, 6, 7}},
        {"frmSolidLimit", 4560, 2160, "MANU/SOLUTE_FLOW", {6, 7, 8}, {9, 10, 11}},
    });
    return rows;
}

// Both block pages start on block 1; the strip names them ctlIOpFuncAI1 and ctlIOpFuncTOT1 and
// takes tab 1, ahead of the pages' tabs 2 and 3.
const std::vector<LayoutRow>& ctlIOpLayout() {
    // The block tabs are rebuilt at start; the stored ones only name the two block pages.
    static const std::vector<LayoutRow> rows = {
        nestedPage("ctlIOpFuncAI", 120, 480, 9015, 5055, 3, {{"BlockIndex", int16_t(1)}}),
        nestedPage("ctlIOpFuncTOT", 120, 480, 9015, 5055, 2, {{"BlockIndex", int16_t(1)}}),
        helpPane({7920, 5160, 1095, 615}),
        {"ui.TabStrip", "TabStrip", kSingle, "", 0, 120, 9255, 5535, 1, "", true,
         {{"tabs", "ctlIOpFuncAI1|ctlIOpFuncTOT1"}}},
        paramSite(),
    };
    return rows;
}

const std::vector<LayoutRow>& ctlIOpFuncAILayout() {
    // Each panel is followed by what it holds. The panels are not switched at start, so only the
    // first one is stored visible: its rectangle covers the other two.
    static const std::vector<LayoutRow> rows = [] {
        // Width of the output scale and PV range fields; the fail-safe fields use 6495 and the
        // limit and batch fields 4815.
        constexpr int32_t w = 4095;
        return std::vector<LayoutRow>{
            helpPane({6840, 480, 615, 615}),
            {"ui.PictureBox", "pictMeas", kSingle, "", 120, 1320, 8775, 3615},
            frame("frmOutScale", "pictMeas", {4440, 0, 4335, 2475}),
            panelField(17, "frmOutScale", "FUNC/%d/AI/OUT_SCALE/Unit", 120, 240, w,
                       {labelWidth(-55), unitWidth(0)}),
            panelField(18, "frmOutScale", "FUNC/%d/AI/OUT_UNIT_TEXT", 120, 600, w,
                       {labelWidth(-55), unitWidth(0)}),
            panelField(23, "frmOutScale", "FUNC/%d/AI/OUT_SCALE/DecPoint", 120, 960, w,
                       {labelWidth(-55), unitWidth(0)}),
            panelField(19, "frmOutScale", "FUNC/%d/AI/PV_FTIME", 120, 1320, w,
                       {labelWidth(-55), unitWidth(-15)}),
            panelField(4, "frmOutScale", "FUNC/%d/AI/OUT_SCALE/Lo_Val", 120, 1680, w,
                       {labelWidth(-27), unitWidth(-33), unitText()}),
            panelField(5, "frmOutScale", "FUNC/%d/AI/OUT_SCALE/Up_Val", 120, 2040, w,
                       {labelWidth(-27), unitWidth(-33), unitText()}),
            frame("frmPvRange", "pictMeas", {0, 1440, 4335, 1035}),
            panelField(24, "frmPvRange", "FUNC/%d/AI/PV_SCALE/Lo_Val", 120, 240, w,
                       {labelWidth(-27), unitWidth(-33), unitText()}),
            panelField(25, "frmPvRange", "FUNC/%d/AI/PV_SCALE/Up_Val", 120, 600, w,
                       {labelWidth(-27), unitWidth(-33), unitText()}),
            frame("frmFailSafe", "pictMeas", {0, 2520, 8775, 1035}),
            panelField(9, "frmFailSafe", "FUNC/%d/AI/FSAFE_TYPE", 120, 240, 6495, {unitWidth(0)}),
            panelField(10, "frmFailSafe", "FUNC/%d/AI/FSAFE_VALUE", 120, 600, 6495,
                       {unitWidth(-25), unitText()}),
            {"ui.PictureBox", "picOutputLimits", kSingle, "", 120, 1440, 5535, 2535, 0, "", false},
            frame("frmOutLimits", "picOutputLimits", {0, 0, 5055, 2175}),
            panelField(6, "frmOutLimits", "FUNC/%d/AI/LO_LO_LIM", 120, 240, 4815,
                       {labelWidth(-40), unitWidth(-30), unitText()}),
            panelField(11, "frmOutLimits", "FUNC/%d/AI/LO_LIM", 120, 600, 4815,
                       {labelWidth(-40), unitWidth(-30), unitText()}),
            panelField(16, "frmOutLimits", "FUNC/%d/AI/HI_HI_LIM", 120, 960, 4815,
                       {labelWidth(-40), unitWidth(-30), unitText(), {"valueformat", "0.0"}}),
            panelField(21, "frmOutLimits", "FUNC/%d/AI/HI_LIM", 120, 1320, 4815,
                       {labelWidth(-40), unitWidth(-30), unitText()}),
            panelField(22, "frmOutLimits", "FUNC/%d/AI/ALARM_HYS", 120, 1680, 4815,
                       {labelWidth(-40), unitWidth(-30), unitText()}),
            {"ui.PictureBox", "picBatch", kSingle, "", 120, 1440, 5175, 1935, 0, "", false},
            frame("frmBatchInfo", "picBatch", {0, 0, 5055, 1815}),
            panelField(0, "frmBatchInfo", "FUNC/%d/AI/BATCH/BATCH_ID", 120, 240, 4815, {labelWidth(-40)}),
            panelField(1, "frmBatchInfo", "FUNC/%d/AI/BATCH/RUP", 120, 600, 4815, {labelWidth(-40)}),
            panelField(2, "frmBatchInfo", "FUNC/%d/AI/BATCH/OPERATION", 120, 960, 4815, {labelWidth(-40)}),
            panelField(20, "frmBatchInfo", "FUNC/%d/AI/BATCH/PHASE", 120, 1320, 4815, {labelWidth(-40)}),
            panelTabs("pictMeas|picOutputLimits|picBatch"),
            panelField(12, "", "FUNC/%d/AI/BlockIndex", 6120, 1200, 1815,
                       {labelWidth(-55), unitWidth(0), {"labeltext", "Block Index"}, {"font", kFontBold}}),
            panelField(13, "", "FUNC/%d/AI/ST_REV", 5280, 120, 3615, {labelWidth(-55), unitWidth(0)}),
            panelField(14, "", "FUNC/%d/AI/TAG_DESC", 240, 120, 4695, {labelWidth(-20), unitWidth(0)}),
            panelField(15, "", "FUNC/%d/AI/CHANNEL", 240, 480, 4695, {labelWidth(-20), unitWidth(0)}),
            paramSite(),
        };
    }();
    // Only HI_HI_LIM sets a value format, "0.0"; the header fields ST_REV, TAG_DESC, CHANNEL and
    // the bold BlockIndex sit outside the panels and come after the strip in the row order.
    return rows;
}

// Unlike the analog input page it has no BlockIndex field, and UNIT_TOT sits directly in picMeas
// rather than in a frame.
const std::vector<LayoutRow>& ctlIOpFuncTOTLayout() {
    // As the analog input page: panels followed by their content, only the first panel visible.
    static const std::vector<LayoutRow> rows = [] {
        // One width, 4815, serves every panel field here; the header fields set their own widths.
        constexpr int32_t w = 4815;
        return std::vector<LayoutRow>{
            helpPane({6360, 480, 735, 615}),
            {"ui.PictureBox", "picMeas", kSingle, "", 120, 1320, 8775, 3615},
            panelField(17, "picMeas", "FUNC/%d/TOT/UNIT_TOT", 120, 120, w, {labelWidth(-35), unitWidth(0)}),
            frame("frmTotSettings", "picMeas", {0, 480, 5055, 1755}),
            panelField(0, "frmTotSettings", "FUNC/%d/TOT/SET_TOT", 120, 240, w,
                       {labelWidth(-35), unitWidth(0), unitText()}),
            panelField(7, "frmTotSettings", "FUNC/%d/TOT/MODE_TOT", 120, 600, w,
                       {labelWidth(-35), unitWidth(0), unitText()}),
            panelField(1, "frmTotSettings", "FUNC/%d/TOT/FAIL_TOT", 120, 960, w,
                       {labelWidth(-35), unitWidth(0), unitText()}),
            panelField(2, "frmTotSettings", "FUNC/%d/TOT/PRESET_TOT", 120, 1320, w,
                       {labelWidth(-35), unitWidth(-25), unitText()}),
            {"ui.PictureBox", "picOutputLimits", kSingle, "", 120, 1440, 6015, 2415, 0, "", false},
            frame("frmOutLimits", "picOutputLimits", {0, 0, 5055, 2175}),
            panelField(6, "frmOutLimits", "FUNC/%d/TOT/LO_LO_LIM", 120, 240, w,
                       {labelWidth(-40), unitWidth(-30), unitText()}),
            panelField(11, "frmOutLimits", "FUNC/%d/TOT/LO_LIM", 120, 600, w,
                       {labelWidth(-40), unitWidth(-30), unitText()}),
            panelField(16, "frmOutLimits", "FUNC/%d/TOT/HI_HI_LIM", 120, 960, w,
                       {labelWidth(-40), unitWidth(-30), unitText()}),
            panelField(21, "frmOutLimits", "FUNC/%d/TOT/HI_LIM", 120, 1320, w,
                       {labelWidth(-40), unitWidth(-30), unitText()}),
            panelField(22, "frmOutLimits", "FUNC/%d/TOT/ALARM_HYS", 120, 1680, w,
                       {labelWidth(-40), unitWidth(-30), unitText()}),
            {"ui.PictureBox", "picBatch", kSingle, "", 120, 1440, 5295, 1935, 0, "", false},
            frame("frmBatchInfo", "picBatch", {0, 0, 5055, 1815}),
            panelField(3, "frmBatchInfo", "FUNC/%d/TOT/BATCH/BATCH_ID", 120, 240, w, {labelWidth(-40)}),
            panelField(4, "frmBatchInfo", "FUNC/%d/TOT/BATCH/RUP", 120, 600, w, {labelWidth(-40)}),
            panelField(5, "frmBatchInfo", "FUNC/%d/TOT/BATCH/OPERATION", 120, 960, w, {labelWidth(-40)}),
            panelField(20, "frmBatchInfo", "FUNC/%d/TOT/BATCH/PHASE", 120, 1320, w, {labelWidth(-40)}),
            panelTabs("picMeas|picOutputLimits|picBatch"),
            panelField(13, "", "FUNC/%d/TOT/ST_REV", 5280, 120, 3615, {labelWidth(-55), unitWidth(0)}),
            panelField(14, "", "FUNC/%d/TOT/TAG_DESC", 240, 120, 4695, {labelWidth(-20), unitWidth(0)}),
            panelField(15, "", "FUNC/%d/TOT/CHANNEL", 240, 480, 4695, {labelWidth(-20), unitWidth(0)}),
            paramSite(),
        };
    }();
    return rows;
}

}  // namespace QDV730DTM
