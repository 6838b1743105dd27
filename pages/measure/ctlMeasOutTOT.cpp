#include "pages/measure/ctlMeasOutTOT.h"

#include "pages/common/LayoutRows.h"
#include "platform/controls/ctlParameter.h"

namespace QDV730DTM {

namespace {
// Block 4 is the first totalizer.
constexpr PageTraits kTraits{.hideOnRelease = false, .blockIndexLink = true, .blockIndexDefault = 4};
}  // namespace

const PageLayout& ctlMeasOutTOTLayout() {
    using namespace layout;
    using PXKCTL01::ctEdit;
    static const PageLayout layout{
        {8985, 4890},
        {
            frame("frmMeasOutTOTStatus", "", {120, 1200, 8745, 735}),
            field(4, "frmMeasOutTOTStatus", {120, 300, 4200, 375}, "FUNC/%d/TOT/TOTAL/StatusLimit",
                  {controlType(ctEdit), {"labelwidth", -22}, kNoUnit}),
            field(5, "frmMeasOutTOTStatus", {4440, 300, 4185, 375}, "FUNC/%d/TOT/TOTAL/StatusQuality",
                  {controlType(ctEdit), {"labelwidth", -15}, kNoUnit}),
            frame("frmMeasOutTOT", "", {120, 120, 8745, 975}),
            named("ui.PictureBox", "Picture2", "frmMeasOutTOT", {120, 240, 8505, 615}),
            // Label and unit keep the control's own widths.
            field(2, "Picture2", {120, 120, 8265, 375}, "FUNC/%d/TOT/TOTAL/Value", {controlType(ctEdit)}),
            helpPane({120, 2040, 855, 405}),
            paramSite({1080, 2040, 480, 375}),
        }};
    return layout;
}

ctlMeasOutTOT::ctlMeasOutTOT() : OutputBlockPage("ctlMeasOutTOT", ctlMeasOutTOTLayout(), "TOT", kTraits) {}

}  // namespace QDV730DTM
