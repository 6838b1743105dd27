/*
 * Describes the physical block page as one static table of rows under PHYS/, in three headed
 * sections, with a help pane. Unlike the function and transducer block pages, its tag prefix has
 * no %d. Its constructor passes an empty BlockIndex key and sets hideOnRelease to true, where the
 * other block pages pass false.
 */
#include "pages/config/ctlProfilPhysicalBlock.h"

#include "pages/common/LayoutRows.h"

namespace QDV730DTM {

namespace {

// Field indices do not follow array order. MODE_BLK/Normal uses 45 and MANU/VELMAR_IDENTNUMBER
// uses 18, and DIAGNOSIS_MASK (30) stands before DIAGNOSIS_EXTENSION (29). Keep each index unique
// when adding rows, since the index, not the position, names the field.
constexpr ColumnLine kPhysicalBlockLines[] = {
    columnHeading("lblBlockStd", 240, "Block Standard Parameter:", 720),
    columnRow(0, "BLK_OBJ/Block_Object", ctChoice),
    columnRow(1, "BLK_OBJ/Parent_Class", ctChoice),
    columnRow(2, "BLK_OBJ/Class", ctChoice),
    columnRow(3, "BLK_OBJ/DD_Reference"),
    columnRow(4, "BLK_OBJ/DD_Revision"),
    columnRow(5, "BLK_OBJ/Profile", ctChoice),
    columnRow(6, "BLK_OBJ/Profile_Revision", ctChoice),
    columnRow(7, "BLK_OBJ/Execution_Time"),
    columnRow(8, "BLK_OBJ/Number_of_Parameters"),
    columnRow(9, "BLK_OBJ/Address_of_View_1"),
    columnRow(10, "BLK_OBJ/Number_of_Views"),
    columnGap(),
    columnRow(11, "ST_REV"),
    columnRow(12, "TAG_DESC"),
    columnRow(13, "STRATEGY"),
    columnRow(14, "ALERT_KEY"),
    columnGap(),
    columnRow(15, "TARGET_MODE", ctChoice),
    columnRow(16, "MODE_BLK/Actual", ctChoice),
    columnRow(17, "MODE_BLK/Permitted", ctBitEnum),
    columnRow(45, "MODE_BLK/Normal", ctChoice),
    columnGap(),
    columnRow(19, "ALARM_SUM/Current", ctBitEnum),
    columnRow(20, "ALARM_SUM/Unacknowledged", ctBitEnum),
    columnRow(21, "ALARM_SUM/Unreported", ctBitEnum),
    columnRow(22, "ALARM_SUM/Disabled", ctBitEnum),
    columnHeading("lblPhysBlockStd", 10680, "Physical Block Standard Parameter:", 11160),
    columnRow(23, "SOFTWARE_REVISION"),
    columnRow(24, "HARDWARE_REVISION"),
    columnRow(25, "DEVICE_MAN_ID", ctChoice),
    columnRow(26, "DEVICE_ID"),
    columnRow(27, "DEVICE_SER_NUM"),
    columnRow(28, "DIAGNOSIS", ctBitEnum),
    columnRow(30, "DIAGNOSIS_MASK", ctBitEnum),
    columnRow(29, "DIAGNOSIS_EXTENSION"),
    columnRow(31, "DIAGNOSIS_MASK_EXTENSION"),
    columnRow(32, "DEVICE_CERTIFICATION"),
    columnRow(33, "WRITE_LOCKING", ctChoice),
    columnRow(34, "FACTORY_RESET", ctChoice),
    columnRow(35, "DESCRIPTOR"),
    columnRow(36, "DEVICE_MESSAGE"),
    columnRow(37, "DEVICE_INSTAL_DATE"),
    columnRow(38, "LOCAL_OP_ENA", ctChoice),
    columnRow(39, "IDENT_NUMBER_SELECTOR", ctChoice),
    columnRow(40, "HW_WRITE_PROTECTION", ctChoice),
    columnHeading("lblPhysBlockSpec", 18240, "Physical Block herstellerspezifische Parameter:", 18720),
    // The password row masks its value by itself.
    columnRow(41, "MANU/SERVICE_PASSWORD"),
    columnRow(42, "MANU/ACCESS_RIGHTS"),
    columnRow(43, "MANU/OPERATION_HOUR/days"),
    columnRow(44, "MANU/OPERATION_HOUR/milliseconds"),
    columnRow(18, "MANU/VELMAR_IDENTNUMBER"),
    columnRow(46, "MANU/EEPROM_WRITE_CYCLES"),
};

}  // namespace

const PageLayout& ctlProfilPhysicalBlock::Layout() {
    using namespace layout;
    // The column takes a single table, because the block standard rows are listed in
    // kPhysicalBlockLines itself rather than taken from the shared tables the other block pages
    // use. The list of indices 18, 42, 43, 44 and 46 names only rows of the manufacturer section.
    static const PageLayout layout{
        {7710, 21300},
        BlockColumn("PHYS/", {kPhysicalBlockLines}, {18, 42, 43, 44, 46}, helpPane({6600, 120, 375, 735}))};
    return layout;
}

// The empty key matches the %d-free prefix above: there is no block number to substitute into any
// tag of this page.
ctlProfilPhysicalBlock::ctlProfilPhysicalBlock()
    : ProfileBlockPage("ctlProfilPhysicalBlock", Layout(), "", /*hideOnRelease=*/true) {}

}  // namespace QDV730DTM
