/*
 * Builds the static device directory under "DEVICE_DIR/" from two constant row tables and a
 * generated run of rows: a header record at element 0, the composite list at element 1, one
 * slot-index entry for each function block, then two octet-string records. Every row is added with
 * block type pbfDeviceDirectory and block number 0, and no context is passed, which fits because
 * none of these rows computes its initial value. The head table must go in first: the loop that
 * makes the function-block entries takes its count from the initial value of the head's Number_FB
 * element.
 */
#include "dictionary/DataModel_DevDir.h"

#include <string>

#include "dictionary/DataModelHelpers.h"
#include "platform/runtime/IParameters.h"

namespace QDV730DTM {

namespace {

// Joined before every row path of this file. The lookup of Number_FB below spells out the full
// path, "DEVICE_DIR/" plus the row path.
constexpr const char* kPrefix = "DEVICE_DIR/";

// Every directory element: mode 0, write protected, block type 0, block number 0.
// clang-format off
constexpr ElementRow kDirectoryHead[] = {
    {"Header/",                              0, vt::OctetString, 12, mode::Never,           flag::ReadOnly,       {.dataPosition = 0},  iv::Empty()},
    {"Header/Dir_ID",                        0, vt::Unsigned16,  -1, mode::Never,           flag::ReadOnly,       {.dataPosition = 0},  iv::Int(0)},
    {"Header/Dir_Rev_No",                    0, vt::Unsigned16,  -1, mode::Never,           flag::ReadOnly,       {.dataPosition = 2},  iv::Int(1)},
    {"Header/No_Dir_Obj",                    0, vt::Unsigned16,  -1, mode::Never,           flag::ReadOnly,       {.dataPosition = 4},  iv::Int(1)},
    {"Header/No_Dir_Entries",                0, vt::Unsigned16,  -1, mode::Never,           flag::ReadOnly,       {.dataPosition = 6},  iv::Int(13)},
    {"Header/First_Comp_List_Dir_Entry",     0, vt::Unsigned16,  -1, mode::Never,           flag::ReadOnly,       {.dataPosition = 8},  iv::Int(1)},
    {"Header/No_Comp_List_Dir_Entry",        0, vt::Unsigned16,  -1, mode::Never,           flag::ReadOnly,       {.dataPosition = 10}, iv::Int(3)},
    {"Comp_List_Dir_Entries/",               1, vt::OctetString, 12, mode::Never,           flag::ReadOnly,       {.dataPosition = 0},  iv::Empty()},
    {"Comp_List_Dir_Entries/PB_Comp_Entry",  1, vt::Unsigned8,   -1, mode::Never,           flag::ReadOnly,       {.dataPosition = 0},  iv::Int(1)},
    {"Comp_List_Dir_Entries/PB_Comp_Entry2", 1, vt::Unsigned8,   -1, mode::Never,           flag::ReadOnly,       {.dataPosition = 1},  iv::Int(4)},
    {"Comp_List_Dir_Entries/Number_PB",      1, vt::Unsigned16,  -1, mode::Never,           flag::ReadOnly,       {.dataPosition = 2},  iv::Int(1)},
    {"Comp_List_Dir_Entries/TB_Comp_Entry",  1, vt::Unsigned8,   -1, mode::Never,           flag::ReadOnly,       {.dataPosition = 4},  iv::Int(1)},
    {"Comp_List_Dir_Entries/TB_Comp_Entry2", 1, vt::Unsigned8,   -1, mode::Never,           flag::ReadOnly,       {.dataPosition = 5},  iv::Int(5)},
    {"Comp_List_Dir_Entries/Number_TB",      1, vt::Unsigned16,  -1, mode::Never,           flag::ReadOnly,       {.dataPosition = 6},  iv::Int(1)},
    {"Comp_List_Dir_Entries/FB_Comp_Entry",  1, vt::Unsigned8,   -1, mode::Never,           flag::ReadOnly,       {.dataPosition = 8},  iv::Int(1)},
    {"Comp_List_Dir_Entries/FB_Comp_Entry2", 1, vt::Unsigned8,   -1, mode::Never,           flag::ReadOnly,       {.dataPosition = 9},  iv::Int(6)},
    {"Comp_List_Dir_Entries/Number_FB",      1, vt::Unsigned16,  -1, mode::Never,           flag::ReadOnly,       {.dataPosition = 10}, iv::Int(8)},
    {"Comp_List_Dir_Entries/PB_slot_index",  1, vt::Unsigned16,  -1, mode::Never,           flag::ReadOnly,       {.dataPosition = 12}, iv::Int(16)},
    {"Comp_List_Dir_Entries/TB_slot_index",  1, vt::Unsigned16,  -1, mode::Never,           flag::ReadOnly,       {.dataPosition = 16}, iv::Int(2320)},
};
// After the slot-index entries of the function blocks. (The name is written so.)
constexpr ElementRow kDirectoryTail[] = {
    {"Composite_Diectory_Entries",           1, vt::OctetString, 40, mode::Never,           flag::ReadOnly,       {.dataPosition = 12}, iv::Empty()},
    {"Composite_Diectory_Entries_continue",  3, vt::OctetString, 16, mode::Never,           flag::ReadOnly,       {.dataPosition = 0},  iv::Empty()},
};
// clang-format on

}  // namespace

// Adds the head rows, then eight generated slot-index rows, then the tail rows, all in that order.
void CreateModel_DeviceDirectory(PXKRT02::IParameters& parameters) {
    // Must run before the lookup below, which reads Number_FB and so needs this table's elements
    // to exist already.
    AddElementRows(nullptr, parameters, kPrefix, pbfDeviceDirectory, 0, kDirectoryHead);

    // One slot-index entry a function block: slot in the high byte, index 16 in the low byte.
    const int16_t count =
        GetElement(parameters, "DEVICE_DIR/Comp_List_Dir_Entries/Number_FB")->InitialValue().toInteger();
    // With Number_FB's initial value of 8, i runs from 1 to 8. A count of 0 or less would add no
    // entries.
    for (int16_t i = 1; i <= count; ++i) {
        // Paths are numbered from 1: "Comp_List_Dir_Entries/Slot_index_FB1" through
        // "Slot_index_FB8".
        const std::string path = "Comp_List_Dir_Entries/Slot_index_FB" + std::to_string(i);
        // The decimal digits of i followed by "10" are read as hexadecimal. For example, i = 3
        // gives "310", which is 0x310 = 784: slot 3 in the high byte and 0x10 = 16 in the low
        // byte.
        const int32_t slotIndex = std::stoi(std::to_string(i) + "10", nullptr, 16);
        // The entries start after TB_slot_index at position 16 and step by 4. i = 1 is placed at
        // 20 and i = 8 at 48.
        const ElementRow row{
            path.c_str(),      1, vt::Unsigned16, -1, mode::Never, flag::ReadOnly, {.dataPosition = 16 + 4 * i},
            iv::Lng(slotIndex)};
        // The row borrows path's buffer through c_str(), so it has to be added within the same
        // iteration, before path is destroyed.
        AddElementRow(nullptr, parameters, kPrefix, pbfDeviceDirectory, 0, row);
    }

    // Added after the generated entries. The first tail record shares element 1 at data position
    // 12 with a length of 40. The second is a 16-byte record at element 3.
    AddElementRows(nullptr, parameters, kPrefix, pbfDeviceDirectory, 0, kDirectoryTail);
}

}  // namespace QDV730DTM
