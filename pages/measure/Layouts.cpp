/*
 * Builds the stored layout rows of the measured value pages and the output pages. Each row names a
 * control type, a control name, its parent and a box, or binds an array index to a parameter tag
 * through field(). The two top pages list their nested tab pages, status bar, help button,
 * headline, help pane, tab strip and parameter site. The nested pages lay out their fields, and
 * the flow and concentration pages both go through barPage. Each function fills a function-local
 * static once, on its first call, and returns a reference to it, so every caller shares one list.
 */
#include "pages/measure/Layouts.h"

#include "pages/common/LayoutRows.h"

namespace QDV730DTM {

using namespace layout;

namespace {

// Help pane and parameter site boxes shared by barPage and the overview page; the output pages
// give their own boxes instead.
constexpr Box kPageHelpPane{8040, 60, 855, 405};
constexpr Box kPageParamSite{8040, 540, 480, 375};

// Used for both the bar and its limit marks, and only on bars whose storedColours is set.
constexpr int32_t kBlue = 0xFF0000;

// One measured value of a bar page: its frame, the picture box that holds bar and value field,
// the bar, the four tags and the array indexes of the fields.
struct BarValue {
    const char* frame;
    const char* picture;
    const char* bar;
    // True gives the bar stored colours and a range of 20 to 80; false leaves its Props empty, so
    // the bar keeps its own defaults.
    bool storedColours;
    const char* value;
    const char* status;
    const char* lo;
    const char* hi;
    // The members are in value, status, lo, hi order, which is not the order the rows are pushed
    // in. The volume flow entry 6, 7, 5, 4, for example, gives value 6, status 7, lo 5 and hi 4.
    int16_t valueIndex, statusIndex, loIndex, hiIndex;
};

// Starts with the help pane and ends with the parameter site. In between, each value adds seven
// rows: frame, picture box, bar, value, lower limit, upper limit and status. Only the frame's top
// changes from one value to the next, while the children's boxes repeat unchanged under their
// named parent.
std::vector<ui::LayoutRow> barPage(const BarValue (&values)[4]) {
    std::vector<ui::LayoutRow> rows{helpPane(kPageHelpPane)};
    int32_t top = 0;
    for (const BarValue& v : values) {
        // Empty unless storedColours is set, so the bar row carries no properties otherwise.
        Props colours;
        if (v.storedColours)
            colours = {{"Color", kBlue}, {"LimitColor", kBlue}, {"RangeMin", 20}, {"RangeMax", 80}};
        rows.push_back(named("ui.Frame", v.frame, "", {120, top, 7800, 1200}));
        rows.push_back(named("ui.PictureBox", v.picture, v.frame, {120, 210, 7560, 375}));
        rows.push_back(named("QDV730DTM.ctlBar", v.bar, v.picture, {0, 0, 5040, 375}, colours));
        // The value field shares the picture box with the bar. The bar spans 0 to 5040, and the
        // field starts at 5100 with no label.
        rows.push_back(field(v.valueIndex, v.picture, {5100, 0, 2460, 375}, v.value,
                             {{"controltype", 1}, {"labelwidth", 0}, {"unitwidth", -41}}));
        // The two limits share one line at 630, each 3720 wide. Both are locked, and only the
        // upper one also sets a unit width.
        rows.push_back(field(v.loIndex, v.frame, {120, 630, 3720, 255}, v.lo,
                             {{"controltype", 1}, {"locked", true}, {"labelwidth", -40}}));
        rows.push_back(
            field(v.hiIndex, v.frame, {3960, 630, 3720, 255}, v.hi,
                  {{"controltype", 1}, {"locked", true}, {"labelwidth", -40}, {"unitwidth", -25}}));
        // Status takes the full picture width of 7560 on the frame's last line.
        rows.push_back(field(v.statusIndex, v.frame, {120, 900, 7560, 255}, v.status,
                             {{"controltype", 1}, {"labelwidth", -25}, {"unitwidth", 0}}));
        // Frames are 1200 high and step 1215, so their tops are 0, 1215, 2430 and 3645, with a 15
        // gap between them.
        top += 1215;
    }
    rows.push_back(paramSite(kPageParamSite));
    return rows;
}

}  // namespace

// The tab strip lists overview, flow, concentration, while the nested pages are stored as
// overview, concentration, flow. Tab order and collection order therefore differ. Only the status
// bar asks for cyclic refresh, and the headline's title is stored empty.
const std::vector<ui::LayoutRow>& ctlMeasureLayout() {
    // The nested pages are numbered in this order: ctlMeasOView, ctlMeasConc, ctlMeasFlow,
    // ctlStatus.
    static const std::vector<ui::LayoutRow> rows = {
        named("QDV730DTM.ctlMeasOView", "ctlMeasOView", "", kTabPage),
        named("QDV730DTM.ctlMeasConc", "ctlMeasConc", "", kTabPage),
        named("QDV730DTM.ctlMeasFlow", "ctlMeasFlow", "", kTabPage),
        named("ui.CommandButton", "HelpButton", "", kHelpButton),
        named("QDV730DTM.ctlStatus", "ctlStatus", "", kStatusBar, {{"cyclicrefresh", true}}),
        named("QDV730DTM.ctlHeadline", "ctlHeadline", "", kHeadline, {{"title", ""}}),
        helpPane(kTopHelpPane),
        named("ui.TabStrip", "TabStrip", "", kTabStrip, {{"tabs", "ctlMeasOView|ctlMeasFlow|ctlMeasConc"}}),
        paramSite(kTopParamSite),
    };
    // The static is built on first call and lives to program end, so the returned reference stays
    // valid.
    return rows;
}

// One row per value and one per status for eight measured values, read in order from the fields
// table. Their array indexes are not in row order: mass flow takes 0 and 1, but volume flow takes
// 6 and 7.
const std::vector<ui::LayoutRow>& ctlMeasOViewLayout() {
    struct Row {
        int16_t index;
        const char* tag;
    };
    // Value and status of each measured value, top to bottom.
    static constexpr Row fields[] = {
        {0, "TRANS/1/FlowCori/MASS_FLOW/Value"},
        {1, "TRANS/1/FlowCori/MASS_FLOW/Status"},
        {6, "TRANS/1/FlowCori/VOLUME_FLOW/Value"},
        {7, "TRANS/1/FlowCori/VOLUME_FLOW/Status"},
        {8, "TRANS/1/FlowCori/DENSITY/Value"},
        {11, "TRANS/1/FlowCori/DENSITY/Status"},
        {12, "TRANS/1/FlowCori/TEMPERATURE/Value"},
        {15, "TRANS/1/FlowCori/TEMPERATURE/Status"},
        {2, "TRANS/1/FlowCori/MANU/VOLUME_CONCENTRATION/Value"},
        {3, "TRANS/1/FlowCori/MANU/VOLUME_CONCENTRATION/Status"},
        {4, "TRANS/1/FlowCori/MANU/MASS_CONCENTRATION/Value"},
        {5, "TRANS/1/FlowCori/MANU/MASS_CONCENTRATION/Status"},
        {9, "TRANS/1/FlowCori/MANU/DEG_BAUME/Value"},
        {10, "TRANS/1/FlowCori/MANU/DEG_BAUME/Status"},
        {13, "TRANS/1/FlowCori/MANU/SOLUTE_FLOW/Value"},
        {14, "TRANS/1/FlowCori/MANU/SOLUTE_FLOW/Status"},
    };
    // The lambda runs once, when the static is first initialised.
    static const std::vector<ui::LayoutRow> rows = [] {
        std::vector<ui::LayoutRow> r{helpPane(kPageHelpPane)};
        // The 16 passes match the 16 entries of fields. Even passes are values and odd passes are
        // statuses.
        for (int i = 0; i < 16; ++i) {
            const bool status = i % 2 == 1;
            // Pairs stand a little further apart than the two rows of a pair.
            const int32_t top = 60 + (i / 2) * 600 + (status ? 270 : 0);
            // Status rows get a label width of 150 and no unit. Value rows get 120 and a unit
            // width of -25. No row names a parent.
            r.push_back(field(fields[i].index, "", {120, top, 7800, 255}, fields[i].tag,
                              status ? Props{{"controltype", 1}, {"labelwidth", 150}, {"unitwidth", 0}}
                                     : Props{{"controltype", 1}, {"labelwidth", 120}, {"unitwidth", -25}}));
        }
        // As in barPage, the parameter site is the last row.
        r.push_back(paramSite(kPageParamSite));
        return r;
    }();
    return rows;
}

// Four flow values in mass, volume, density, temperature order, each with its own frame, picture
// and bar names.
const std::vector<ui::LayoutRow>& ctlMeasFlowLayout() {
    static constexpr BarValue values[4] = {
        {"frmMassFlow", "Picture2", "barMassFlow", true, "TRANS/1/FlowCori/MASS_FLOW/Value",
         "TRANS/1/FlowCori/MASS_FLOW/Status", "TRANS/1/FlowCori/MASS_FLOW_LO_LIMIT",
         "TRANS/1/FlowCori/MASS_FLOW_HI_LIMIT", 0, 1, 2, 3},
        {"frmVolFlow", "Picture1", "barVolFlow", true, "TRANS/1/FlowCori/VOLUME_FLOW/Value",
         "TRANS/1/FlowCori/VOLUME_FLOW/Status", "TRANS/1/FlowCori/VOLUME_FLOW_LO_LIMIT",
         "TRANS/1/FlowCori/VOLUME_FLOW_HI_LIMIT", 6, 7, 5, 4},
        {"frmDensity", "Picture3", "barDensity", true, "TRANS/1/FlowCori/DENSITY/Value",
         "TRANS/1/FlowCori/DENSITY/Status", "TRANS/1/FlowCori/DENSITY_LO_LIMIT",
         "TRANS/1/FlowCori/DENSITY_HI_LIMIT", 8, 11, 10, 9},
        {"frmTemp", "Picture4", "barTemp", true, "TRANS/1/FlowCori/TEMPERATURE/Value",
         "TRANS/1/FlowCori/TEMPERATURE/Status", "TRANS/1/FlowCori/TEMPERATURE_LO_LIMIT",
         "TRANS/1/FlowCori/TEMPERATURE_HI_LIMIT", 12, 15, 14, 13},
    };
    // Built once from the table above and kept for every later call.
    static const std::vector<ui::LayoutRow> rows = barPage(values);
    return rows;
}

// Same shape as the flow page over the concentration values. The indexes repeat the flow page's
// pattern of 0-3, 6/7/5/4, 8/11/10/9 and 12/15/14/13.
const std::vector<ui::LayoutRow>& ctlMeasConcLayout() {
    // The volume concentration bar stores no colours or range: it keeps the bar's defaults.
    static constexpr BarValue values[4] = {
        {"frmVolConc", "Picture2", "barVolConc", false, "TRANS/1/FlowCori/MANU/VOLUME_CONCENTRATION/Value",
         "TRANS/1/FlowCori/MANU/VOLUME_CONCENTRATION/Status",
         "TRANS/1/FlowCori/MANU/VOLUME_CONCENTRATION_LO_LIMIT",
         "TRANS/1/FlowCori/MANU/VOLUME_CONCENTRATION_HI_LIMIT", 0, 1, 2, 3},
        {"frmMassConc", "Picture1", "barMassConc", true, "TRANS/1/FlowCori/MANU/MASS_CONCENTRATION/Value",
         "TRANS/1/FlowCori/MANU/MASS_CONCENTRATION/Status",
         "TRANS/1/FlowCori/MANU/MASS_CONCENTRATION_LO_LIMIT",
         "TRANS/1/FlowCori/MANU/MASS_CONCENTRATION_HI_LIMIT", 6, 7, 5, 4},
        {"frmDegBaume", "Picture3", "barDegBaume", true, "TRANS/1/FlowCori/MANU/DEG_BAUME/Value",
         "TRANS/1/FlowCori/MANU/DEG_BAUME/Status", "TRANS/1/FlowCori/MANU/DEG_BAUME_LO_LIMIT",
         "TRANS/1/FlowCori/MANU/DEG_BAUME_HI_LIMIT", 8, 11, 10, 9},
        {"frmSolidFlow", "Picture4", "barSolidFlow", true, "TRANS/1/FlowCori/MANU/SOLUTE_FLOW/Value",
         "TRANS/1/FlowCori/MANU/SOLUTE_FLOW/Status", "TRANS/1/FlowCori/MANU/SOLUTE_FLOW_LO_LIMIT",
         "TRANS/1/FlowCori/MANU/SOLUTE_FLOW_HI_LIMIT", 12, 15, 14, 13},
    };
    // Built once from the table above and kept for every later call.
    static const std::vector<ui::LayoutRow> rows = barPage(values);
    return rows;
}

// Unlike ctlMeasureLayout, the status bar comes before the help button here. Because rows follow
// the page's control collection, swapping them changes that order.
const std::vector<ui::LayoutRow>& ctlMeasOutputsLayout() {
    // The nested pages are numbered in this order: ctlMeasOutOView, ctlMeasOutAI, ctlMeasOutTOT,
    // ctlStatus. The stored tabs are replaced by the run-time tab list.
    static const std::vector<ui::LayoutRow> rows = {
        named("QDV730DTM.ctlMeasOutOView", "ctlMeasOutOView", "", kTabPage),
        named("QDV730DTM.ctlMeasOutAI", "ctlMeasOutAI", "", kTabPage),
        named("QDV730DTM.ctlMeasOutTOT", "ctlMeasOutTOT", "", kTabPage),
        named("QDV730DTM.ctlStatus", "ctlStatus", "", kStatusBar, {{"cyclicrefresh", true}}),
        named("ui.CommandButton", "HelpButton", "", kHelpButton),
        named("QDV730DTM.ctlHeadline", "ctlHeadline", "", kHeadline, {{"title", ""}}),
        helpPane(kTopHelpPane),
        named("ui.TabStrip", "TabStrip", "", kTabStrip,
              {{"tabs", "ctlMeasOutOView|ctlMeasOutAI1|ctlMeasOutTOT1"}}),
        paramSite(kTopParamSite),
    };
    return rows;
}

// Lays out a grid with one row per block, numbered 1 to 8, and a value, quality and simulation
// column. Blocks 4 and 8 have a total value and quality but no simulation cell.
const std::vector<ui::LayoutRow>& ctlMeasOutOViewLayout() {
    enum Column { kValue, kQuality, kSim };
    struct Cell {
        int16_t index;
        int block;
        Column column;
        const char* tag;
    };
    // Array index order; a cell's row is its block, from block 1 at the top.
    static constexpr Cell cells[] = {
        {0, 1, kValue, "FUNC/1/AI/OUT/Value"},
        {1, 2, kQuality, "FUNC/2/AI/OUT/StatusQuality"},
        {2, 2, kValue, "FUNC/2/AI/OUT/Value"},
        {3, 2, kSim, "FUNC/2/AI/SIMULATE/Enabled"},
        {4, 1, kQuality, "FUNC/1/AI/OUT/StatusQuality"},
        {5, 3, kQuality, "FUNC/3/AI/OUT/StatusQuality"},
        {6, 3, kValue, "FUNC/3/AI/OUT/Value"},
        {7, 3, kSim, "FUNC/3/AI/SIMULATE/Enabled"},
        {8, 5, kValue, "FUNC/5/AI/OUT/Value"},
        {9, 6, kValue, "FUNC/6/AI/OUT/Value"},
        {10, 7, kValue, "FUNC/7/AI/OUT/Value"},
        {11, 4, kValue, "FUNC/4/TOT/TOTAL/Value"},
        {12, 8, kValue, "FUNC/8/TOT/TOTAL/Value"},
        {13, 5, kQuality, "FUNC/5/AI/OUT/StatusQuality"},
        {14, 6, kQuality, "FUNC/6/AI/OUT/StatusQuality"},
        {15, 5, kSim, "FUNC/5/AI/SIMULATE/Enabled"},
        {16, 6, kSim, "FUNC/6/AI/SIMULATE/Enabled"},
        {17, 7, kQuality, "FUNC/7/AI/OUT/StatusQuality"},
        {18, 7, kSim, "FUNC/7/AI/SIMULATE/Enabled"},
        {19, 4, kQuality, "FUNC/4/TOT/TOTAL/StatusQuality"},
        {20, 8, kQuality, "FUNC/8/TOT/TOTAL/StatusQuality"},
        {31, 1, kSim, "FUNC/1/AI/SIMULATE/Enabled"},
    };
    struct Label {
        const char* name;
        int block;
    };
    static constexpr Label rowLabels[] = {{"lblAI1", 1}, {"lblAI2", 2}, {"lblAI3", 3},  {"lblAI7", 7},
                                          {"lblAI6", 6}, {"lblAI5", 5}, {"lblTOT4", 4}, {"lblTOT8", 8}};
    // Only left, width and height count here, since each cell takes its top from rowTop.
    constexpr Box columns[] = {{2640, 0, 3000, 375}, {5760, 0, 1800, 375}, {7680, 0, 1185, 375}};
    // Block 1 sits at 540 and each further block adds 480, so block 8 sits at 3900.
    auto rowTop = [](int block) { return 540 + (block - 1) * 480; };
    // Captures columns and rowTop by reference. That holds because the lambda runs immediately,
    // inside the static's initialisation.
    static const std::vector<ui::LayoutRow> rows = [&] {
        std::vector<ui::LayoutRow> r{helpPane({120, 4440, 855, 405})};
        for (const Cell& c : cells) {
            // Copies the column box so that setting top does not change the shared column.
            Box b = columns[c.column];
            b.top = rowTop(c.block);
            // Every cell is locked and has no label. Only the value column keeps a unit, with a
            // width of -50.
            r.push_back(field(c.index, "", b, c.tag,
                              {{"controltype", 1},
                               {"locked", true},
                               {"labelwidth", 0},
                               {"unitwidth", c.column == kValue ? -50 : 0}}));
        }
        // The line's end x2 of 8865 equals its left plus width, 120 + 8745, at the height of 420,
        // between the headings and the first row.
        r.push_back(named("ui.Line", "Line1", "", {120, 420, 8745, 0},
                          {{"x1", 120}, {"y1", 420}, {"x2", 8865}, {"y2", 420}}));
        // Sits next to the help pane: 120 + 855 ends at 975, and the parameter site starts at
        // 1080.
        r.push_back(paramSite({1080, 4440, 480, 375}));
        // The column headings sit at 120, above the line, and reuse each column's left and width.
        r.push_back(named("ui.Label", "lblSim", "", {columns[kSim].left, 120, columns[kSim].width, 255}));
        r.push_back(
            named("ui.Label", "lblQuality", "", {columns[kQuality].left, 120, columns[kQuality].width, 255}));
        r.push_back(
            named("ui.Label", "lblValue", "", {columns[kValue].left, 120, columns[kValue].width, 255}));
        // The labels are listed as 1, 2, 3, 7, 6, 5, 4, 8. Each is still placed by its block, so
        // list order only sets collection order.
        for (const Label& l : rowLabels)
            r.push_back(named("ui.Label", l.name, "", {120, rowTop(l.block), 2400, 375}));
        return r;
    }();
    return rows;
}

// A single analog output block page whose tags carry a %d marker instead of a fixed number. The
// upper scale field is pushed before the lower one, so it comes first in the collection.
const std::vector<ui::LayoutRow>& ctlMeasOutAILayout() {
    constexpr const char* value = "frmMeasOutAI";
    constexpr const char* status = "frmMeasOutAIStatus";
    constexpr const char* simulate = "frmMeasOutAISimulate";
    // The bar keeps its default colours and range.
    static const std::vector<ui::LayoutRow> rows = {
        named("ui.Frame", value, "", {120, 120, 8745, 1935}),
        named("ui.PictureBox", "Picture2", value, {120, 240, 8505, 615}),
        named("QDV730DTM.ctlBar", "barAIOut", "Picture2", {0, 0, 5670, 615}),
        field(0, "Picture2", {5760, 120, 2745, 375}, "FUNC/%d/AI/OUT/Value",
              {{"controltype", 1}, {"labelwidth", 0}, {"unitwidth", -41}}),
        field(3, value, {4440, 1020, 4185, 375}, "FUNC/%d/AI/OUT_SCALE/Up_Val",
              {{"controltype", 1}, {"labelwidth", -40}, {"unitwidth", -25}, {"locked", true}}),
        field(2, value, {120, 1020, 4200, 375}, "FUNC/%d/AI/OUT_SCALE/Lo_Val",
              {{"controltype", 1}, {"labelwidth", -40}, {"locked", true}}),
        named("ui.Frame", status, "", {120, 2160, 8745, 735}),
        field(4, status, {120, 300, 4200, 375}, "FUNC/%d/AI/OUT/StatusLimit",
              {{"controltype", 1}, {"labelwidth", -22}, {"unitwidth", 0}}),
        field(5, status, {4440, 300, 4185, 375}, "FUNC/%d/AI/OUT/StatusQuality",
              {{"controltype", 1}, {"labelwidth", -15}, {"unitwidth", 0}}),
        named("ui.Frame", simulate, "", {120, 3000, 8745, 735}),
        field(6, simulate, {120, 300, 4200, 375}, "FUNC/%d/AI/SIMULATE/Enabled",
              {{"controltype", 1}, {"labelwidth", -40}, {"unitwidth", 0}, {"locked", true}}),
        field(7, simulate, {4440, 300, 4185, 375}, "FUNC/%d/AI/MODE_BLK/Actual",
              {{"controltype", 1}, {"labelwidth", -40}, {"unitwidth", 0}}),
        helpPane({120, 3960, 855, 405}),
        paramSite({1080, 3960, 480, 375}),
    };
    // Built once on first call and kept for every later call.
    return rows;
}

// The status frame is listed first, although it sits below the total frame, at 1200 against 120.
const std::vector<ui::LayoutRow>& ctlMeasOutTOTLayout() {
    constexpr const char* status = "frmMeasOutTOTStatus";
    constexpr const char* total = "frmMeasOutTOT";
    static const std::vector<ui::LayoutRow> rows = {
        named("ui.Frame", status, "", {120, 1200, 8745, 735}),
        field(4, status, {120, 300, 4200, 375}, "FUNC/%d/TOT/TOTAL/StatusLimit",
              {{"controltype", 1}, {"labelwidth", -22}, {"unitwidth", 0}}),
        field(5, status, {4440, 300, 4185, 375}, "FUNC/%d/TOT/TOTAL/StatusQuality",
              {{"controltype", 1}, {"labelwidth", -15}, {"unitwidth", 0}}),
        named("ui.Frame", total, "", {120, 120, 8745, 975}),
        named("ui.PictureBox", "Picture2", total, {120, 240, 8505, 615}),
        // Label and unit keep the control's own widths.
        field(2, "Picture2", {120, 120, 8265, 375}, "FUNC/%d/TOT/TOTAL/Value", {{"controltype", 1}}),
        helpPane({120, 2040, 855, 405}),
        paramSite({1080, 2040, 480, 375}),
    };
    // Built once on first call and kept for every later call.
    return rows;
}

}  // namespace QDV730DTM
