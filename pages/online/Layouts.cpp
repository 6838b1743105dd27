/*
 * Holds the stored control rows of the online service and simulation pages. Each page has a
 * function that returns a reference to a static vector built on its first call. Rows are plain
 * lists of named controls, fields, help panes and parameter sites. A row's parent string places it
 * inside a frame, and the props beside it set the label, unit and value display. The protect,
 * calibration and reset tabs share one help-pane box and one parameter-site box, and one bit-list
 * property set serves the diagnosis fields.
 */
#include "pages/online/Layouts.h"

#include "pages/common/LayoutRows.h"

namespace QDV730DTM {

using namespace layout;

namespace {

// These boxes are used by the protect, calibration and reset tabs at y 4440; the simulation
// channel tab sets its own pair 210 higher.
constexpr Box kPageHelpPane{120, 4440, 855, 405};
constexpr Box kPageParamSite{1080, 4440, 480, 375};

// A field that lists the bits of a diagnosis value, its label above it.
const Props kBitList{
    {"controltype", 4}, {"labelstyle", 2}, {"labelwidth", -38}, {"unitwidth", 0}, {"unittext", "Unit"}};

}  // namespace

// The tab strip lists ctlCalib, ctlReset, ctlProtect, the reverse of the rows' order, so the first
// tab is the last nested page listed. The status bar here sets cyclicrefresh true.
const std::vector<ui::LayoutRow>& ctlOnlineLayout() {
    // The nested pages are numbered in this order: ctlStatus, ctlProtect, ctlReset, ctlCalib.
    static const std::vector<ui::LayoutRow> rows = {
        named("QDV730DTM.ctlStatus", "ctlStatus", "", kStatusBar, {{"cyclicrefresh", true}}),
        helpPane(kTopHelpPane, false),
        named("QDV730DTM.ctlProtect", "ctlProtect", "", kTabPage),
        named("QDV730DTM.ctlReset", "ctlReset", "", kTabPage),
        named("QDV730DTM.ctlCalib", "ctlCalib", "", kTabPage),
        named("ui.CommandButton", "HelpButton", "", kHelpButton),
        named("QDV730DTM.ctlHeadline", "ctlHeadline1", "", kHeadline, {{"title", ""}}),
        named("ui.TabStrip", "TabStrip", "", kTabStrip, {{"tabs", "ctlCalib|ctlReset|ctlProtect"}}),
        paramSite(kTopParamSite),
    };
    return rows;
}

const std::vector<ui::LayoutRow>& ctlProtectLayout() {
    // Every control except the frame itself, the help pane and the parameter site is parented to
    // this frame.
    constexpr const char* frame = "frmServiceAccess";
    static const std::vector<ui::LayoutRow> rows = {
        helpPane(kPageHelpPane, false),
        named("ui.Frame", frame, "", {120, 120, 8745, 4200}),
        named("ui.CommandButton", "cmdEnableServiceCode", frame, {5970, 2040, 2535, 495}),
        named("ui.CommandButton", "cmdServiceCode", frame, {5970, 1440, 2535, 495}),
        named("ui.CommandButton", "cmdRead", frame, {3105, 3360, 2535, 495}),
        named("ui.CommandButton", "cmdWriteLockDeactivate", frame, {240, 2040, 2535, 495}),
        named("ui.CommandButton", "cmdWriteLockActivate", frame, {240, 1440, 2535, 495}),
        // The service code is a secret: the field shows a fixed mask and never echoes it.
        field(0, frame, {5280, 360, 3225, 855}, "PHYS/MANU/SERVICE_PASSWORD",
              {{"controltype", 1},
               {"labelstyle", 2},
               {"labelwidth", -55},
               {"unitwidth", 0},
               {"unittext", "Unit"},
               {"masked", true}}),
        field(1, frame, {240, 360, 4800, 855}, "PHYS/MANU/ACCESS_RIGHTS",
              {{"controltype", 1},
               {"labelstyle", 2},
               {"labelwidth", -55},
               {"unitwidth", 0},
               {"unittext", "Unit"}}),
        paramSite(kPageParamSite),
    };
    return rows;
}

const std::vector<ui::LayoutRow>& ctlCalibLayout() {
    constexpr const char* frame = "frmTrim";
    // The timer row starts disabled with an interval of 4000, and the zero-point field is locked.
    // Both that field and the diagnosis list sit in frmTrim, the list filling the frame's left
    // side at 3600 high.
    static const std::vector<ui::LayoutRow> rows = {
        helpPane(kPageHelpPane, false),
        named("ui.Timer", "tmrCycle", "", {7920, 4440, 420, 420}, {{"enabled", false}, {"interval", 4000}}),
        named("ui.Frame", frame, "", {120, 120, 8745, 4200}),
        named("ui.CommandButton", "cmdRead", frame, {5280, 1680, 3225, 495}),
        named("ui.CommandButton", "cmdZeroAdjust", frame, {5280, 1080, 3225, 495}),
        field(2, frame, {240, 360, 4800, 3600}, "PHYS/MANU/DIAGNOSIS_EXTENSION/Diagnosis_Extension_Qdv", kBitList),
        field(0, frame, {5280, 360, 3225, 495}, "~/ZERO_POINT_ADJUST",
              {{"controltype", 4},
               {"locked", true},
               {"labelstyle", 2},
               {"labelwidth", -40},
               {"unitwidth", 0},
               {"valueuppercase", true},
               {"valueformat", "0.0##"},
               {"valueforecolor", kWindowText}}),
        named("ui.CommandButton", "cmdCancel", frame, {5280, 2280, 3225, 495}),
        // Drawn over the left end of cmdCancel.
        named("ui.CheckBox", "chkCycle", frame, {5340, 2400, 255, 255}),
        paramSite(kPageParamSite),
    };
    return rows;
}

const std::vector<ui::LayoutRow>& ctlResetLayout() {
    constexpr const char* qdv = "frmQDVReset";
    constexpr const char* cm = "frmCMReset";
    // Both frames take this one box, so they overlap exactly, and the tab strip at the end names
    // both as its tabs, covering them from y 0. Each frame holds a cmdRead at the same spot, told
    // apart by the number after the name: 2 in the QDV frame and 1 in the CM frame.
    constexpr Box kFrame{120, 420, 8745, 3840};
    // The converter status field uses the same value settings as the calibration tab's zero-point
    // field, without the lock. The two diagnosis lists share kBitList.
    static const std::vector<ui::LayoutRow> rows = {
        named("ui.Frame", qdv, "", kFrame),
        row("ui.CommandButton", "cmdRead", 2, qdv, {6000, 2160, 2535, 495}, "cmdRead"),
        named("ui.CommandButton", "cmdInstrReset", qdv, {6000, 360, 2535, 495}),
        named("ui.CommandButton", "cmdTotReset", qdv, {6000, 960, 2535, 495}),
        named("ui.CommandButton", "cmdQuitErr", qdv, {6000, 1560, 2535, 495}),
        field(5, qdv, {240, 360, 5520, 3255}, "TRANS/1/FlowCori/MANU/_converter_status",
              {{"controltype", 4},
               {"labelstyle", 2},
               {"labelwidth", -40},
               {"unitwidth", 0},
               {"valueuppercase", true},
               {"valueformat", "0.0##"},
               {"valueforecolor", kWindowText}}),
        named("ui.Frame", cm, "", kFrame),
        row("ui.CommandButton", "cmdRead", 1, cm, {6000, 2160, 2535, 495}, "cmdRead"),
        named("ui.CommandButton", "cmdWarmStart", cm, {6000, 960, 2535, 495}),
        named("ui.CommandButton", "cmdFactoryReset", cm, {6000, 360, 2535, 495}),
        named("ui.CommandButton", "cmdAddrReset", cm, {6000, 1560, 2535, 495}),
        field(0, cm, {240, 360, 5520, 2055}, "PHYS/DIAGNOSIS", kBitList),
        field(3, cm, {240, 2520, 5520, 1095}, "PHYS/MANU/DIAGNOSIS_EXTENSION/Diagnosis_Extension_Profibus",
              kBitList),
        helpPane(kPageHelpPane),
        named("ui.TabStrip", "TabStrip", "", {0, 0, 8985, 4380}, {{"tabs", "frmCMReset|frmQDVReset"}}),
        paramSite(kPageParamSite),
    };
    return rows;
}

// Its status bar also sets cyclicrefresh true, and here the rows begin with the channel page
// rather than the status bar.
const std::vector<ui::LayoutRow>& ctlSimulationLayout() {
    // The nested pages are numbered in this order: ctlSimuCh, ctlStatus. The one stored tab is
    // replaced by the run-time tab list as soon as the page starts.
    static const std::vector<ui::LayoutRow> rows = {
        named("QDV730DTM.ctlSimuCh", "ctlSimuCh", "", kTabPage),
        named("ui.CommandButton", "HelpButton", "", kHelpButton),
        named("QDV730DTM.ctlStatus", "ctlStatus", "", kStatusBar, {{"cyclicrefresh", true}}),
        named("QDV730DTM.ctlHeadline", "ctlHeadline", "", kHeadline, {{"title", ""}}),
        helpPane(kTopHelpPane),
        named("ui.TabStrip", "TabStrip", "", kTabStrip, {{"tabs", "ctlSimuChAI"}}),
        paramSite(kTopParamSite),
    };
    return rows;
}

const std::vector<ui::LayoutRow>& ctlSimuChLayout() {
    constexpr const char* out = "frmOutputSim";
    constexpr const char* in = "frmInputSim";
    // Three rows of fields per frame, two columns.
    constexpr Box r1l{240, 300, 4080, 405}, r1r{4440, 300, 4080, 405};
    // Cells are 4080 wide and 405 high, with rows 540 apart at y 300, 840 and 1380. The right
    // column starts at x 4440, 120 past the left cell's end at 4320. The second row has only a
    // left cell, which holds the value fields.
    constexpr Box r2l{240, 840, 4080, 405};
    constexpr Box r3l{240, 1380, 4080, 405}, r3r{4440, 1380, 4080, 405};
    // Builds a field whose props start with label style 2 and control type 1 and then take the
    // given width entries in order. A field given no labelwidth entry therefore gets none from
    // here.
    auto simField = [](int16_t index, const char* frame, Box b, const char* tag, Props widths) {
        Props p{{"labelstyle", 2}, {"controltype", 1}};
        for (auto& w : widths) p.push_back(w);
        return field(index, frame, b, tag, std::move(p));
    };
    // Both frames use the same cells, and in each the index order does not follow the rows. For
    // example, the input frame lists 2, 3, 1, 0, while Enabled, index 0, takes the top-left cell.
    static const std::vector<ui::LayoutRow> rows = {
        named("ui.CommandButton", "cmdRead", "", {4920, 4230, 1935, 495}),
        named("ui.CommandButton", "cmdTransfer", "", {6930, 4230, 1935, 495}),
        named("ui.Frame", out, "", {120, 2160, 8745, 1935}),
        simField(4, out, r1l, "FUNC/%d/AI/TARGET_MODE", {{"labelwidth", -50}, {"unitwidth", 0}}),
        simField(5, out, r1r, "FUNC/%d/AI/MODE_BLK/Actual", {{"labelwidth", -50}, {"unitwidth", 0}}),
        simField(6, out, r3l, "FUNC/%d/AI/OUT/StatusQuality", {{"labelwidth", -50}, {"unitwidth", 0}}),
        simField(7, out, r2l, "FUNC/%d/AI/OUT/Value", {{"labelwidth", -50}, {"unitwidth", -50}}),
        simField(8, out, r3r, "FUNC/%d/AI/OUT/StatusLimit", {{"labelwidth", -50}, {"unitwidth", 0}}),
        named("ui.Frame", in, "", {120, 120, 8745, 1935}),
        // These three keep the control's own label width.
        simField(2, in, r2l, "FUNC/%d/AI/SIMULATE/Value", {{"unitwidth", -50}}),
        simField(3, in, r3r, "FUNC/%d/AI/SIMULATE/StatusLimit", {{"unitwidth", 0}}),
        simField(1, in, r3l, "FUNC/%d/AI/SIMULATE/StatusQuality", {{"unitwidth", 0}}),
        simField(0, in, r1l, "FUNC/%d/AI/SIMULATE/Enabled", {{"labelwidth", -50}, {"unitwidth", 0}}),
        helpPane({120, 4230, 855, 405}),
        paramSite({1080, 4230, 480, 375}),
    };
    return rows;
}

}  // namespace QDV730DTM
