/*
 * Describes the profile page of an analog input function block as one static layout: a single
 * column of rows under the tag prefix FUNC/%d/AI/, built from shared row tables and the two tables
 * defined here, plus a help pane. The constructor hands this layout to ProfileBlockPage, with the
 * BlockIndex tag of the same prefix as the block number key.
 */
#include "pages/config/ctlProfilFunctionBlockAI.h"

#include "pages/common/LayoutRows.h"

namespace QDV730DTM {

namespace {

// The first number of each row is its field index, and it need not follow array order: the
// simulation table below lists 68 before 67.
constexpr ColumnLine kAnalogInputOutLines[] = {
    columnRow(28, "OUT/Value"),
    columnRow(29, "OUT/StatusQuality", ctChoice),
    columnRow(30, "OUT/StatusLimit", ctChoice),
    columnGap(),
    columnRow(31, "PV_SCALE/Up_Val"),
    columnRow(32, "PV_SCALE/Lo_Val"),
    columnGap(),
    columnRow(33, "OUT_SCALE/Up_Val"),
    columnRow(34, "OUT_SCALE/Lo_Val"),
    columnRow(35, "OUT_SCALE/Unit", ctChoice),
    columnRow(36, "OUT_SCALE/DecPoint", ctChoice),
    columnGap(),
    columnRow(37, "LIN_TYPE", ctChoice),
    columnRow(38, "CHANNEL", ctChoice),
    columnRow(39, "PV_FTIME"),
    columnGap(),
    columnRow(40, "FSAFE_TYPE", ctChoice),
};

constexpr ColumnLine kAnalogInputSimulationLines[] = {
    columnGap(),
    columnRow(68, "SIMULATE/Value"),
    columnRow(67, "SIMULATE/StatusQuality", ctChoice),
    columnRow(69, "SIMULATE/StatusLimit", ctChoice),
    columnRow(70, "SIMULATE/Enabled", ctChoice),
};

}  // namespace

const PageLayout& ctlProfilFunctionBlockAI::Layout() {
    using namespace layout;
    // Built on the first call and shared by every instance through the returned reference.
    static const PageLayout layout{
        {7800, 29595},
        BlockColumn("FUNC/%d/AI/",
                    {kFunctionBlockIndexLines, kBlockStandardLines, kFunctionBlockHeadLines, kAnalogInputOutLines,
                     kFunctionBlockAlarmLines, kAnalogInputSimulationLines},
                    {28, 31, 32, 33, 34, 39, 42, 43, 44, 45, 46, 51, 56, 61, 66, 68}, helpPane({6960, 240, 735, 735}))};
    return layout;
}

ctlProfilFunctionBlockAI::ctlProfilFunctionBlockAI()
    : ProfileBlockPage("ctlProfilFunctionBlockAI", Layout(), "FUNC/%d/AI/BlockIndex", /*hideOnRelease=*/false) {}

}  // namespace QDV730DTM
