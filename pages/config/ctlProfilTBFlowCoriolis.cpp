/*
 * Describes the Coriolis flow transducer block page: a head table with the BlockIndex row, the
 * shared standard rows, and a long table of transducer rows under TRANS/%d/FlowCori/, with a help
 * pane. Sections are split by gap rows, two of them given an explicit height of 360 in place of
 * the default. The constructor gives ProfileBlockPage the BlockIndex tag of this prefix as the
 * block number key.
 */
#include "pages/config/ctlProfilTBFlowCoriolis.h"

#include "pages/common/LayoutRows.h"

namespace QDV730DTM {

namespace {

// Takes the place of the function blocks' index table. Its heading passes a fifth argument, 255,
// and its single row, index 0, is the BlockIndex field itself.
constexpr ColumnLine kTransducerHeadLines[] = {
    columnHeading("lblBlockStd", 240, "Block Standard Parameter:", 720, 255),
    columnRow(0, "BlockIndex"),
};

// Field indices are not in array order. The solute flow unit and limits use 33, 38 and 49, which
// sit between the mass flow and temperature numbers, and 65 and 79 are not used in this table.
// Check for a free index before adding a row.
constexpr ColumnLine kTransducerBlockLines[] = {
    columnHeading("lblTransPressBlockStd", 11160, "Pressure Transducer Block Standard Parameter:", 11520),
    columnRow(24, "CALIBR_FACTOR"),
    columnRow(25, "LOW_FLOW_CUTOFF"),
    columnRow(26, "MEASUREMENT_MODE"),
    columnRow(27, "FLOW_DIRECTION"),
    columnRow(30, "ZERO_POINT", ctChoice),
    columnRow(31, "ZERO_POINT_ADJUST"),
    columnRow(28, "ZERO_POINT_UNIT"),
    columnRow(29, "NOMINAL_SIZE"),
    columnRow(41, "NOMINAL_SIZE_UNITS", ctChoice),
    columnGap(),
    columnRow(32, "MASS_FLOW/Value", ctChoice),
    columnRow(34, "MASS_FLOW/Status", ctChoice),
    columnRow(35, "MASS_FLOW_UNITS"),
    columnRow(36, "MASS_FLOW_LO_LIMIT"),
    columnRow(37, "MASS_FLOW_HI_LIMIT", ctChoice),
    columnGap(),
    columnRow(39, "DENSITY/Value", ctChoice),
    columnRow(40, "DENSITY/Status", ctChoice),
    columnRow(42, "DENSITY_UNITS", ctChoice),
    columnRow(43, "DENSITY_LO_LIMIT"),
    columnRow(44, "DENSITY_HI_LIMIT", ctChoice),
    columnGap(),
    columnRow(46, "TEMPERATURE/Value", ctChoice),
    columnRow(47, "TEMPERATURE/Status"),
    columnRow(48, "TEMPERATURE_UNITS", ctChoice),
    columnRow(50, "TEMPERATURE_LO_LIMIT", ctChoice),
    columnRow(51, "TEMPERATURE_HI_LIMIT"),
    columnHeading("lblTransPressBlockSpec", 20760, "Pressure Transducer Block herstellerspezifische Parameter:", 21360),
    columnRow(45, "VOLUME_FLOW/Value", ctChoice),
    columnRow(52, "VOLUME_FLOW/Status", ctChoice),
    columnRow(54, "VOLUME_FLOW_UNITS", ctChoice),
    columnRow(55, "VOLUME_FLOW_LO_LIMIT"),
    columnRow(56, "VOLUME_FLOW_HI_LIMIT", ctChoice),
    columnGap(),
    columnRow(58, "MANU/VOLUME_CONCENTRATION/Value", ctChoice),
    columnRow(59, "MANU/VOLUME_CONCENTRATION/Status", ctChoice),
    columnRow(60, "MANU/VOLUME_CONCENTRATION_UNITS"),
    columnRow(61, "MANU/VOLUME_CONCENTRATION_LO_LIMIT"),
    columnRow(62, "MANU/VOLUME_CONCENTRATION_HI_LIMIT"),
    columnGap(),
    columnRow(63, "MANU/MASS_CONCENTRATION/Value"),
    columnRow(66, "MANU/MASS_CONCENTRATION/Status"),
    columnRow(67, "MANU/MASS_CONCENTRATION_UNITS"),
    columnRow(68, "MANU/MASS_CONCENTRATION_LO_LIMIT"),
    columnRow(69, "MANU/MASS_CONCENTRATION_HI_LIMIT"),
    columnGap(),
    columnRow(70, "MANU/DEG_BAUME/Value"),
    columnRow(71, "MANU/DEG_BAUME/Status", ctChoice),
    columnRow(72, "MANU/DEG_BAUME_UNITS"),
    columnRow(73, "MANU/DEG_BAUME_LO_LIMIT"),
    columnRow(74, "MANU/DEG_BAUME_HI_LIMIT"),
    columnGap(),
    columnRow(75, "MANU/SOLUTE_FLOW/Value"),
    columnRow(76, "MANU/SOLUTE_FLOW/Status"),
    columnRow(33, "MANU/SOLUTE_FLOW_UNITS"),
    columnRow(38, "MANU/SOLUTE_FLOW_LO_LIMIT"),
    columnRow(49, "MANU/SOLUTE_FLOW_HI_LIMIT"),
    columnGap(),
    columnRow(53, "MANU/_converter_status"),
    columnRow(57, "MANU/_system_state"),
    columnRow(64, "MANU/_low_flow_threshold"),
    columnGap(360),
    columnRow(77, "MANU/_flow_mode"),
    columnRow(78, "MANU/_zero_flow_add_offset"),
    columnGap(360),
    columnRow(80, "MANU/_conc_function"),
    columnRow(81, "MANU/_transducer_type"),
    columnRow(82, "MANU/_resets"),
};

}  // namespace

// The height 35205 spans the whole column. The third argument lists 27 field indices, and every
// one of them is a row of kTransducerBlockLines, none from the head or shared standard tables.
const PageLayout& ctlProfilTBFlowCoriolis::Layout() {
    using namespace layout;
    // The last rows stand below 32767 twips, beyond what a 16-bit scroll value reaches.
    static const PageLayout layout{
        {7800, 35205},
        BlockColumn("TRANS/%d/FlowCori/", {kTransducerHeadLines, kBlockStandardLines, kTransducerBlockLines},
                    {24, 25, 26, 27, 28, 29, 31, 33, 36, 43, 47, 51, 55, 60,
                     61, 62, 63, 72, 73, 74, 75, 76, 77, 78, 80, 81, 82},
                    helpPane({6960, 480, 615, 495}))};
    return layout;
}

// In the profile view this kind is marked BlockNumber::One, so the page is given BlockIndex 1
// whatever block the tab key holds.
ctlProfilTBFlowCoriolis::ctlProfilTBFlowCoriolis()
    : ProfileBlockPage("ctlProfilTBFlowCoriolis", Layout(), "TRANS/%d/FlowCori/BlockIndex", /*hideOnRelease=*/false) {}

}  // namespace QDV730DTM
