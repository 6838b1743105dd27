#pragma once
// A block page of the profile view: one long column of parameter rows of one block, labelled
// with each parameter's relative index. The view creates it in its scroll pane, sets BlockIndex
// and starts it under a nested id; the same object serves every block of its kind.
//
// The page's width follows its host (every control but the block-number row widens with it) and
// its height always follows its content, so the pane takes its scroll range from the rows.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "pages/common/NavigationPage.h"
#include "pages/common/PageLayout.h"
#include "platform/controls/ctlParameter.h"

namespace QDV730DTM {

class ProfileBlockPage : public NavigationPage {
  public:
    // Focuses the row the path names and scrolls the hosting pane to it; no pending path of the
    // function manager is taken up here.
    bool ShowControl(const std::string& controlPfad, const std::string& ctlName) override;

  protected:
    // narrowTag: the tag of the row that keeps its width ("" when every control widens).
    ProfileBlockPage(std::string className, const PageLayout& layout, std::string narrowTag, bool hideOnRelease);

    void onResize() override;

  private:
    std::string narrowTag_;
    int32_t lastWidth_;
    int32_t lastHeight_;
};

// One line of a block page's column: a parameter row, a heading, or the gap before a further
// group of rows. Rows stand one below the other, 360 below a normal row and 600 below a tall one
// (a bit list); a gap adds to that, and a heading gives the top of the row that follows it.
struct ColumnLine {
    enum Kind : uint8_t { Row, Gap, Heading } kind;
    int16_t index = -1;                                    // row: control index
    const char* text = "";                                 // row: member below the block prefix; heading: label name
    PXKCTL01::ControlType controlType = PXKCTL01::ctEdit;  // row
    int32_t top = 0;                                       // heading
    int32_t firstRow = 0;                                  // heading: top of the first row under it
    int32_t height = 375;                                  // heading
    int32_t gap = 120;                                     // gap
    const char* caption = "";                              // heading
};

constexpr ColumnLine columnRow(int16_t index, const char* member, PXKCTL01::ControlType kind = PXKCTL01::ctEdit) {
    return {.kind = ColumnLine::Row, .index = index, .text = member, .controlType = kind};
}
constexpr ColumnLine columnGap(int32_t gap = 120) { return {.kind = ColumnLine::Gap, .gap = gap}; }
constexpr ColumnLine columnHeading(const char* name, int32_t top, const char* caption, int32_t firstRow,
                                   int32_t height = 375) {
    return {.kind = ColumnLine::Heading,
            .text = name,
            .top = top,
            .firstRow = firstRow,
            .height = height,
            .caption = caption};
}

// The rows of a block page: its column in parts, the help pane and the site. prefix: the block's
// path before each member; unitRows: the rows that store a unit text.
std::vector<ui::LayoutRow> BlockColumn(const std::string& prefix,
                                       std::initializer_list<std::span<const ColumnLine>> parts,
                                       std::initializer_list<int16_t> unitRows, const ui::LayoutRow& help);

// The parts several block pages share.
using PXKCTL01::ctBitEnum;
using PXKCTL01::ctChoice;

// The block standard rows 1 to 23 after the block index, alike on the transducer and function
// block pages.
inline constexpr ColumnLine kBlockStandardLines[] = {
    columnGap(),
    columnRow(1, "BLK_OBJ/Block_Object", ctChoice),
    columnRow(2, "BLK_OBJ/Parent_Class", ctChoice),
    columnRow(3, "BLK_OBJ/Class", ctChoice),
    columnRow(4, "BLK_OBJ/DD_Reference"),
    columnRow(5, "BLK_OBJ/DD_Revision"),
    columnRow(6, "BLK_OBJ/Profile", ctChoice),
    columnRow(7, "BLK_OBJ/Profile_Revision", ctChoice),
    columnRow(8, "BLK_OBJ/Execution_Time"),
    columnRow(9, "BLK_OBJ/Number_of_Parameters"),
    columnRow(10, "BLK_OBJ/Address_of_View_1"),
    columnRow(11, "BLK_OBJ/Number_of_Views"),
    columnGap(),
    columnRow(12, "ST_REV"),
    columnRow(13, "TAG_DESC"),
    columnRow(14, "STRATEGY"),
    columnRow(15, "ALERT_KEY"),
    columnGap(),
    columnRow(16, "TARGET_MODE", ctChoice),
    columnRow(17, "MODE_BLK/Actual", ctChoice),
    columnRow(18, "MODE_BLK/Permitted", ctBitEnum),
    columnRow(19, "MODE_BLK/Normal", ctChoice),
    columnGap(),
    columnRow(20, "ALARM_SUM/Current", ctBitEnum),
    columnRow(21, "ALARM_SUM/Unacknowledged", ctBitEnum),
    columnRow(22, "ALARM_SUM/Unreported", ctBitEnum),
    columnRow(23, "ALARM_SUM/Disabled", ctBitEnum),
};

// The first part of both function block pages after the standard rows, rows 24 to 27.
inline constexpr ColumnLine kFunctionBlockIndexLines[] = {
    columnHeading("lblBlockStd", 240, "Block Standard Parameter:", 720),
    columnRow(0, "BlockIndex"),
};

inline constexpr ColumnLine kFunctionBlockHeadLines[] = {
    columnGap(),
    columnRow(24, "BATCH/BATCH_ID"),
    columnRow(25, "BATCH/RUP"),
    columnRow(26, "BATCH/OPERATION"),
    columnRow(27, "BATCH/PHASE"),
    columnHeading("lblFuncAIBlockStd", 12720, "Function Block Analog Input Standard Parameter:", 13200),
};

// The limits and the four alarm records, the same on both function block pages.
inline constexpr ColumnLine kFunctionBlockAlarmLines[] = {
    columnGap(),
    columnRow(42, "ALARM_HYS"),
    columnRow(43, "HI_HI_LIM"),
    columnRow(44, "HI_LIM"),
    columnRow(45, "LO_LIM"),
    columnRow(46, "LO_LO_LIM"),
    columnGap(),
    columnRow(48, "HI_HI_ALM/Unacknowledged"),
    columnRow(47, "HI_HI_ALM/AlarmState", ctChoice),
    columnRow(49, "HI_HI_ALM/TimeStamp"),
    columnRow(50, "HI_HI_ALM/Subcode"),
    columnRow(51, "HI_HI_ALM/Value"),
    columnGap(),
    columnRow(53, "HI_ALM/Unacknowledged"),
    columnRow(52, "HI_ALM/AlarmState", ctChoice),
    columnRow(54, "HI_ALM/TimeStamp"),
    columnRow(55, "HI_ALM/Subcode"),
    columnRow(56, "HI_ALM/Value"),
    columnGap(),
    columnRow(58, "LO_ALM/Unacknowledged"),
    columnRow(57, "LO_ALM/AlarmState", ctChoice),
    columnRow(59, "LO_ALM/TimeStamp"),
    columnRow(60, "LO_ALM/Subcode"),
    columnRow(61, "LO_ALM/Value"),
    columnGap(),
    columnRow(63, "LO_LO_ALM/Unacknowledged"),
    columnRow(62, "LO_LO_ALM/AlarmState", ctChoice),
    columnRow(64, "LO_LO_ALM/TimeStamp"),
    columnRow(65, "LO_LO_ALM/Subcode"),
    columnRow(66, "LO_LO_ALM/Value"),
};

}  // namespace QDV730DTM
