/*
 * Holds the stored layout and behaviour of the per-block alarm page, a NavigationPage in nested
 * block form. Its field tags carry a "%d" block number and a "%ch" block kind, resolved through
 * the link template. An inner tab strip switches between the alarm summary frame and the limits
 * frame. The constructor wires the strip's click, and InitControls makes the same call once the
 * base has set up the controls, so the frame that matches the current tab shows from the start.
 * NewLinkTemplate adds the block's kind to the base template. As a result, one layout serves
 * analog input and totalizer blocks alike.
 */
#include "pages/diagnosis/ctlAlarmAI.h"

#include "pages/common/LayoutRows.h"
#include "pages/common/TabStrips.h"
#include "pages/common/clsParamLink.h"
#include "platform/controls/ctlParameter.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"

namespace QDV730DTM {

const PageLayout& ctlAlarmAILayout() {
    using namespace layout;
    using PXKCTL01::ctBitEnum;
    using PXKCTL01::ctEdit;
    // The four summary entries are bit lists with the label above and no unit column.
    const Props summary{controlType(ctBitEnum), kLabelAbove, kNoUnit};
    // Each limit group: unacknowledged, alarm state, subcode, the limit (shown, not edited here)
    // and the value that raised the alarm.
    const Props acknowledged{controlType(ctEdit), {"labelwidth", -50}, kNoUnit};
    const Props state{controlType(ctEdit), kLabelTwoFifths, kNoUnit};
    const Props limit{controlType(ctEdit), kLabelTwoFifths, kUnitQuarter, kLocked};
    const Props value{controlType(ctEdit), kLabelTwoFifths, kUnitQuarter};
    // Built once on the first call; the Props locals are only read during that construction. The
    // field numbers are control array indices, not layout order: lower warning 0–4, upper warning
    // 5–9, lower alarm 10–14, upper alarm 15–19, summary 20–23. Only the lower warning's limit and
    // value also show unit text. The upper frames sit in the top row and the lower frames in the
    // bottom row, with the warnings and alarms in swapped columns.
    static const PageLayout layout{
        {8895, 6240},
        {
            helpPane({8400, 0, 375, 375}),
            frame("frmAlarmSummary", "", {120, 480, 8655, 5640}),
            frame("frmAlarmLimits", "", {120, 480, 8655, 5640}),
            frame("frmUpperWarn", "frmAlarmLimits", {4380, 240, 4155, 2610}),
            frame("frmLowerAlarm", "frmAlarmLimits", {4380, 2970, 4155, 2610}),
            frame("frmUpperAlarm", "frmAlarmLimits", {120, 240, 4155, 2610}),
            frame("frmLowerWarn", "frmAlarmLimits", {120, 2970, 4155, 2610}),
            // The whole control array after the frames, the summary first.
            field(20, "frmAlarmSummary", {120, 240, 8415, 1275}, "FUNC/%d/%ch/ALARM_SUM/Current", summary),
            field(21, "frmAlarmSummary", {120, 1575, 8415, 1275}, "FUNC/%d/%ch/ALARM_SUM/Unacknowledged", summary),
            field(22, "frmAlarmSummary", {120, 2910, 8415, 1275}, "FUNC/%d/%ch/ALARM_SUM/Unreported", summary),
            field(23, "frmAlarmSummary", {120, 4245, 8415, 1275}, "FUNC/%d/%ch/ALARM_SUM/Disabled", summary),
            field(5, "frmUpperWarn", {120, 300, 3915, 315}, "FUNC/%d/%ch/HI_ALM/Unacknowledged", acknowledged),
            field(6, "frmUpperWarn", {120, 750, 3915, 315}, "FUNC/%d/%ch/HI_ALM/AlarmState", state),
            field(7, "frmUpperWarn", {120, 1200, 3915, 315}, "FUNC/%d/%ch/HI_ALM/Subcode", state),
            field(8, "frmUpperWarn", {120, 1650, 3915, 315}, "FUNC/%d/%ch/HI_LIM", limit),
            field(9, "frmUpperWarn", {120, 2100, 3915, 315}, "FUNC/%d/%ch/HI_ALM/Value", value),
            field(10, "frmLowerAlarm", {120, 300, 3915, 315}, "FUNC/%d/%ch/LO_LO_ALM/Unacknowledged", acknowledged),
            field(11, "frmLowerAlarm", {120, 750, 3915, 315}, "FUNC/%d/%ch/LO_LO_ALM/AlarmState", state),
            field(12, "frmLowerAlarm", {120, 1200, 3915, 315}, "FUNC/%d/%ch/LO_LO_ALM/Subcode", state),
            field(13, "frmLowerAlarm", {120, 1650, 3915, 315}, "FUNC/%d/%ch/LO_LO_LIM", limit),
            field(14, "frmLowerAlarm", {120, 2100, 3915, 315}, "FUNC/%d/%ch/LO_LO_ALM/Value", value),
            field(15, "frmUpperAlarm", {120, 300, 3915, 315}, "FUNC/%d/%ch/HI_HI_ALM/Unacknowledged", acknowledged),
            field(16, "frmUpperAlarm", {120, 750, 3915, 315}, "FUNC/%d/%ch/HI_HI_ALM/AlarmState", state),
            field(17, "frmUpperAlarm", {120, 1200, 3915, 315}, "FUNC/%d/%ch/HI_HI_ALM/Subcode", state),
            field(18, "frmUpperAlarm", {120, 1650, 3915, 315}, "FUNC/%d/%ch/HI_HI_LIM", limit),
            field(19, "frmUpperAlarm", {120, 2100, 3915, 315}, "FUNC/%d/%ch/HI_HI_ALM/Value", value),
            field(0, "frmLowerWarn", {120, 300, 3915, 315}, "FUNC/%d/%ch/LO_ALM/Unacknowledged", acknowledged),
            field(1, "frmLowerWarn", {120, 750, 3915, 315}, "FUNC/%d/%ch/LO_ALM/AlarmState", state),
            field(2, "frmLowerWarn", {120, 1200, 3915, 315}, "FUNC/%d/%ch/LO_ALM/Subcode", state),
            field(3, "frmLowerWarn", {120, 1650, 3915, 315}, "FUNC/%d/%ch/LO_LIM",
                  {controlType(ctEdit), kLabelTwoFifths, kUnitQuarter, kUnitText, kLocked}),
            field(4, "frmLowerWarn", {120, 2100, 3915, 315}, "FUNC/%d/%ch/LO_ALM/Value",
                  {controlType(ctEdit), kLabelTwoFifths, kUnitQuarter, kUnitText}),
            tabStrip({0, 0, 8895, 6240}, "frmAlarmSummary|frmAlarmLimits"),
            paramSite(),
        }};
    return layout;
}

// kBlockPage and NavForm::Nested make this a block page shown inside a host rather than a page of
// its own.
ctlAlarmAI::ctlAlarmAI() : NavigationPage("ctlAlarmAI", ctlAlarmAILayout(), kBlockPage, NavForm::Nested) {
    // Switching the inner tab only shows the other frame: the host reads all alarm records.
    get<ui::TabStrip>("TabStrip")->Click.connect([this] { DesignTabStrip_Click(*this); });
}

std::shared_ptr<clsParamLink> ctlAlarmAI::NewLinkTemplate() {
    // Starts from the base template, so any prefix or other settings the base puts there are kept.
    // Only the channel is overwritten.
    auto link = NavigationPage::NewLinkTemplate();
    // A block of no known kind binds no field.
    link->channel = BlockKind(GetDTMContext(), BlockIndex());
    return link;
}

// The base step comes first so that the controls exist before the click handler picks which frame
// to show.
void ctlAlarmAI::InitControls() {
    NavigationPage::InitControls();
    DesignTabStrip_Click(*this);
}

}  // namespace QDV730DTM
