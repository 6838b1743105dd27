#include "pages/common/Layouts.h"

namespace QDV730DTM {

const std::vector<ui::LayoutRow>& ctlStatusLayout() {
    // The image keys are how the bar finds its pictures; the pictures themselves are not stored.
    static const std::vector<ui::LayoutRow> rows = {
        {"ui.ImageList", "imgList", -1, "", 0, 0, 0, 0, 0, "", true,
         {{"images", "k_saved|k_empty|k_online|k_mixed|k_ok|k_changed|k_commErr|k_diagErr"},
          {"imagewidth", 16},
          {"imageheight", 16}}},
        {"QDV730DTM.ctlCycle", "ctlCycle", -1, "", 6240, 120, 2175, 240, 1, "", true, {{"Interval", 4000}}},
        {"ui.StatusBar", "stbar", -1, "", 0, 180, 9225, 330, 0, "", true,
         {{"panels", "pnlOnOffline=Offline|ctlCycle=|pnlDiagnosis=Diagnosis|pnlParamChange=Parameter change"}}},
        {"PXKCTL01.ctlParamSite", "ctlParamSite1", -1, "", 0, 0, 0, 0, 0, "", false},
    };
    return rows;
}

}  // namespace QDV730DTM
