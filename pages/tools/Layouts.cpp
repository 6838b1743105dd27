/*
 * Holds the stored control rows of four tool pages, each kept in a function-local static vector
 * that is built on the first call and shared by every later call. A row gives the control's type,
 * its name, -1, its containing frame ("" for the page itself), its box as left, top, width and
 * height, a number, a caption and, where present, a flag and named properties. The page sizes that
 * fit these rows are the design constants in the header.
 */
#include "pages/tools/Layouts.h"

#include <cstdint>

namespace QDV730DTM {

namespace {

// The parameter site is never shown.
constexpr const char* kParamSite = "PXKCTL01.ctlParamSite";

}  // namespace

// The headline spans the design width of 9135. The log ends at 1080 + 4455 = 5535, and the check
// boxes sit below it in pairs 240 apart, with a 360 gap between pairs (5640/5880, 6240/6480,
// 6840/7080).
const std::vector<ui::LayoutRow>& ctl_TR_MonitorLayout() {
    // The log is a multi-line text box with a vertical scroll bar; every kind box starts unticked.
    static const std::vector<ui::LayoutRow> rows = {
        {"QDV730DTM.ctlHeadline", "ctlHeadline", -1, "", 0, 0, 9135, 975, 9},
        {"ui.TextBox", "txt_TransResps", -1, "", 120, 1080, 8895, 4455, 8, "", true,
         {{"text", ""}, {"multiline", true}, {"scrollbars", 2}}},
        {"ui.CheckBox", "chkDisplayConnectResponse", -1, "", 240, 5640, 3375, 255, 6, "chkDisplayConnectResponse"},
        {"ui.CheckBox", "chkDisplayDisconnectResponse", -1, "", 240, 5880, 3375, 255, 5,
         "chkDisplayDisconnectResponse"},
        {"ui.CheckBox", "chkDisplayReadResponse", -1, "", 240, 6240, 3375, 255, 4, "chkDisplayReadResponse"},
        {"ui.CheckBox", "chkDisplayWriteResponse", -1, "", 240, 6480, 3375, 255, 3, "chkDisplayWriteResponse"},
        {"ui.CheckBox", "chkDisplayAbort", -1, "", 240, 6840, 3375, 255, 2, "chkDisplayAbort"},
        {"ui.CheckBox", "chkDisplayComErr", -1, "", 240, 7080, 3375, 255, 1, "chkDisplayComErr"},
        {"ui.CheckBox", "chkDisplayAll", -1, "", 3840, 5640, 2895, 255, 0, "chkDisplayAll"},
        {"ui.CommandButton", "cmdClearAll", -1, "", 7440, 5640, 1575, 375, 7, "cmdClearAll"},
        {kParamSite, "ctlParamSite1", -1, "", 0, 0, 0, 0, 10, "", false},
    };
    return rows;
}

// The boxes of the rows in method_Analysis fit within its 6255 by 3495 size; for example, the
// picture ends at 5520 + 615 = 6135. The help button ends at 4800 + 375 = 5175, within the design
// height of 5310.
const std::vector<ui::LayoutRow>& ctlMethodAnalysisLayout() {
    // The dialog's controls sit in the frame; the timer starts inactive (interval 0).
    static const std::vector<ui::LayoutRow> rows = {
        {"QDV730DTM.ctlHeadline", "ctlHeadline1", -1, "", 0, 0, 6495, 1095, 7},
        {"ui.Frame", "method_Analysis", -1, "", 120, 1200, 6255, 3495, 0, "method_Analysis"},
        {"ui.TextBox", "txt_window", -1, "method_Analysis", 240, 360, 5055, 2175, 3, "", true,
         {{"text", ""}, {"locked", true}, {"multiline", true}, {"scrollbars", 2}}},
        {"ui.PictureBox", "PictureBox", -1, "method_Analysis", 5520, 360, 615, 615, 4},
        {"ui.Timer", "IconTimer", -1, "", 0, 0, 0, 0, 9, "", true, {{"interval", 0}}},
        {"ui.Label", "lblProgBar", -1, "method_Analysis", 240, 2640, 1215, 255, 6, "lblProgBar"},
        {"ui.ProgressBar", "ProgBar", -1, "method_Analysis", 1680, 2640, 3615, 255, 5, "", true,
         {{"min", 0}, {"max", 100}}},
        {"ui.CommandButton", "cmdOk", -1, "method_Analysis", 2520, 3000, 1335, 375, 2, "cmdOk"},
        {"ui.CommandButton", "cmdCancel", -1, "method_Analysis", 3960, 3000, 1335, 375, 1, "cmdCancel"},
        {kParamSite, "ctlParamSite1", -1, "", 0, 0, 0, 0, 10, "", false},
        {"ui.CommandButton", "HelpButton", -1, "", 4560, 4800, 1815, 375, 8, "HelpButton"},
    };
    return rows;
}

// The status bar's top of 8325 plus its height of 375 gives 8700, the design height, and its width
// of 9360 is the design width. The archive control's minheight and minwidth repeat the height and
// width of its own box.
const std::vector<ui::LayoutRow>& ctlArchiveLayout() {
    // The status bar is docked at the bottom and does not cycle here.
    static const std::vector<ui::LayoutRow> rows = {
        {"QDV730DTM.ctlStatus", "ctlStatus", -1, "", 0, 8325, 9360, 375, 0, "", true,
         {{"cyclicrefresh", false}, {"align", 2}}},
        {"PXKCTL01.ctlParamHelp", "ctlParamHelp1", -1, "", 0, 6960, 855, 1095, 0, "", true, {{"autoposition", 15}}},
        {"ui.CommandButton", "HelpButton", -1, "", 7440, 7920, 1815, 375, 0, "HelpButton"},
        {"QDV730DTM.ctlHeadline", "ctlHeadline1", -1, "", 0, 0, 9375, 975, 0, "", true, {{"title", ""}}},
        {"NKTDTMArchive.ctlDTMArchive", "ctlDTMArchive", -1, "", 120, 1080, 9135, 6675, 0, "", true,
         {{"minheight", 6675.0f},
          {"minwidth", 9135.0f},
          {"curvecount", int16_t{8}},
          {"updateactranges", true},
          {"propcolwidth", 2300}}},
        {kParamSite, "ctlParamSite1", -1, "", 0, 0, 0, 0, 0, "", false},
    };
    return rows;
}

// This list has no status bar and no help button. The picture row stops after its box, with no
// caption, flag or properties.
const std::vector<ui::LayoutRow>& ctlAboutLayout() {
    // The device picture comes from the resources folder when the texts are applied; nothing is
    // stored for it here.
    static const std::vector<ui::LayoutRow> rows = {
        {"QDV730DTM.ctlHeadline", "ctlHeadline1", -1, "", 0, 0, 6855, 975, 0, "", true, {{"title", ""}}},
        {"PXKCTL01.ctlParameter", "ctlParameter", -1, "", 120, 1080, 2775, 555, 0, "", true,
         {{"parametertag", "PHYS/BLK_OBJ/Profile_Revision"},
          {"labeltext", "PHYS/BLK_OBJ/Profile_Revision"},
          {"controltype", 3},
          {"labelstyle", 2},
          {"labelwidth", -70},
          {"unitwidth", 0}}},
        {"ui.Label", "lbl_AboutInfo", -1, "", 480, 1920, 2415, 735, 0, "About Info"},
        {"PXKCTL01.ctlParamHelp", "ctlParamHelp1", -1, "", 120, 2280, 1215, 615, 0, "", true, {{"autoposition", 15}}},
        {"ui.PictureBox", "PicDevice", -1, "", 120, 2880, 6585, 3675},
        {kParamSite, "ctlParamSite1", -1, "", 0, 0, 0, 0, 0, "", false},
    };
    return rows;
}

}  // namespace QDV730DTM
