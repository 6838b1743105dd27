/*
 * Describes the totalizer function block page in the same way as the analog input page. It uses
 * the same shared row tables under FUNC/%d/TOT/, with totalizer rows in place of the output and
 * scaling rows, and no simulation rows.
 */
#include "pages/config/ctlProfilFunctionBlockTOT.h"

#include "pages/common/LayoutRows.h"

namespace QDV730DTM {

namespace {

// CHANNEL keeps index 38, as on the analog input page, though it stands fifth here, between 31 and
// 32.
constexpr ColumnLine kTotalizerOutLines[] = {
    columnRow(28, "TOTAL/Value"),
    columnRow(29, "TOTAL/StatusQuality", ctChoice),
    columnRow(30, "TOTAL/StatusLimit", ctChoice),
    columnRow(31, "UNIT_TOT"),
    columnRow(38, "CHANNEL", ctChoice),
    columnRow(32, "SET_TOT"),
    columnRow(33, "MODE_TOT"),
    columnRow(34, "FAIL_TOT"),
    columnRow(35, "PRESET_TOT", ctChoice),
};

}  // namespace

const PageLayout& ctlProfilFunctionBlockTOT::Layout() {
    using namespace layout;
    // The headings keep the names and stored captions of the analog input page.
    static const PageLayout layout{
        {7800, 26595},
        BlockColumn("FUNC/%d/TOT/",
                    {kFunctionBlockIndexLines, kBlockStandardLines, kFunctionBlockHeadLines, kTotalizerOutLines,
                     kFunctionBlockAlarmLines},
                    {28, 31, 32, 33, 34, 42, 43, 44, 45, 46, 51, 56, 61, 66}, helpPane({7320, 240, 375, 735}))};
    return layout;
}

ctlProfilFunctionBlockTOT::ctlProfilFunctionBlockTOT()
    : ProfileBlockPage("ctlProfilFunctionBlockTOT", Layout(), "FUNC/%d/TOT/BlockIndex", /*hideOnRelease=*/false) {}

}  // namespace QDV730DTM
