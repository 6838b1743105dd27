/*
 * Describes the identification tab as one stored layout and builds the page from it. Three frames
 * stacked down the page hold the operating unit's texts, the device identity, and the signal
 * converter's versions and serial numbers. Each paramField names its frame, a parameter path, a
 * box, a second number, a control type, and label and unit settings. Layout builds the table once
 * as a function-local static and returns the same reference after that. The constructor hands the
 * table to NavigationPage as a nested page with default traits.
 */
#include "pages/offline/ctlIdent.h"

#include "pages/common/LayoutRows.h"

namespace QDV730DTM {

// Most fields read PHYS paths; the instrument tag number and the operator counter reset come from
// TRANS/1/FlowCori instead. ACCESS_RIGHTS is the one bit-enum field, 1275 high, so it runs from
// 1680 down to 2955 inside the 3135-high device frame.
const PageLayout& ctlIdent::Layout() {
    using namespace layout;
    // The second number of each field rises from 2 to 24 down the list, skipping 5 and 19. The
    // first number follows neither the list nor the rows: in frmDevice's left column, indices 3 to
    // 7 stand at heights 240 to 1680, but 5 is listed after 6 and 7.
    static const PageLayout layout{
        {9390, 6180},
        {
            frame("frmOperUnit", "", {0, 0, 9255, 1335}),
            frame("frmDevice", "", {0, 1440, 9255, 3135}, "frmIdent"),
            frame("frmSigConv", "", {0, 4680, 9255, 1455}),
            paramField(0, "frmOperUnit", "PHYS/TAG_DESC", {240, 240, 5895, 315}, 2, ctEdit,
                       {labelWidth(-35), kNoUnit, kUnitText}),
            paramField(1, "frmOperUnit", "PHYS/DESCRIPTOR", {240, 600, 5895, 315}, 3, ctEdit,
                       {labelWidth(-35), kNoUnit, kUnitText}),
            paramField(2, "frmOperUnit", "PHYS/DEVICE_MESSAGE", {240, 960, 5895, 315}, 4, ctEdit,
                       {labelWidth(-35), kNoUnit, kUnitText}),
            paramField(3, "frmDevice", "PHYS/DEVICE_MAN_ID", {240, 240, 3855, 315}, 6, ctEdit,
                       {labelWidth(-55), kNoUnit, kUnitText}),
            paramField(4, "frmDevice", "PHYS/DEVICE_ID", {240, 600, 3855, 315}, 7, ctEdit,
                       {labelWidth(-55), kNoUnit, kUnitText}),
            paramField(6, "frmDevice", "PHYS/SOFTWARE_REVISION", {240, 1320, 3855, 315}, 8, ctEdit,
                       {labelWidth(-55), kNoUnit, kUnitText}),
            paramField(7, "frmDevice", "PHYS/HARDWARE_REVISION", {240, 1680, 3855, 315}, 9, ctEdit,
                       {labelWidth(-55), kNoUnit, kUnitText}),
            paramField(5, "frmDevice", "PHYS/DEVICE_SER_NUM", {240, 960, 3855, 315}, 10, ctEdit,
                       {labelWidth(-55), kNoUnit, kUnitText}),
            paramField(8, "frmDevice", "PHYS/BLK_OBJ/Profile_Revision", {240, 2040, 3855, 315}, 11, ctEdit,
                       {labelWidth(-55), kNoUnit, kUnitText}),
            paramField(11, "frmDevice", "PHYS/DEVICE_INSTAL_DATE", {4560, 240, 4575, 315}, 12, ctEdit,
                       {labelWidth(-43), kNoUnit, kUnitText}),
            paramField(9, "frmDevice", "PHYS/ST_REV", {240, 2400, 3855, 315}, 13, ctEdit,
                       {labelWidth(-55), kNoUnit, kUnitText}),
            paramField(10, "frmDevice", "PHYS/IDENT_NUMBER_SELECTOR", {240, 2760, 5055, 315}, 14, ctEdit,
                       {labelWidth(-41), kNoUnit, kUnitText}),
            paramField(14, "frmDevice", "PHYS/MANU/ACCESS_RIGHTS", {4560, 1680, 4575, 1275}, 15, ctBitEnum,
                       {labelWidth(-43), kNoUnit, kUnitText}),
            paramField(17, "frmDevice", "PHYS/MANU/VELMAR_IDENTNUMBER", {4560, 1320, 4575, 315}, 16, ctEdit,
                       {labelWidth(-43), kNoUnit, kUnitText}),
            paramField(15, "frmDevice", "TRANS/1/FlowCori/MANU/_Instrument_tag_no", {4560, 600, 4575, 315}, 17, ctEdit,
                       {labelWidth(-43), kNoUnit, kUnitText}),
            paramField(16, "frmDevice", "TRANS/1/FlowCori/MANU/_operator_counter_reset", {4560, 960, 4575, 315}, 18,
                       ctChoice, {labelWidth(-43), kNoUnit, kUnitText}),
            paramField(12, "frmSigConv", "PHYS/MANU/_version", {240, 240, 3855, 315}, 20, ctEdit,
                       {labelWidth(-55), kNoUnit, kUnitText}),
            paramField(13, "frmSigConv", "PHYS/MANU/_sub_version", {240, 600, 3855, 315}, 21, ctEdit,
                       {labelWidth(-55), kNoUnit, kUnitText}),
            paramField(18, "frmSigConv", "PHYS/MANU/_backend_serial_number", {240, 960, 3855, 315}, 22, ctEdit,
                       {labelWidth(-55), kNoUnit, kUnitText}),
            paramField(19, "frmSigConv", "PHYS/MANU/_front_end_serial_number", {4560, 240, 3615, 315}, 23, ctEdit,
                       {labelWidth(-55), kNoUnit, kUnitText}),
            paramField(20, "frmSigConv", "PHYS/MANU/_system_serial_number", {4560, 600, 3615, 315}, 24, ctEdit,
                       {labelWidth(-55), kNoUnit, kUnitText}),
            helpPane({8640, 3960, 735, 975}),
            paramSite(),
        }};
    return layout;
}

ctlIdent::ctlIdent() : NavigationPage("ctlIdent", Layout(), PageTraits{}, NavForm::Nested) {}

}  // namespace QDV730DTM
