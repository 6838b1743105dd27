/*
 * Builds the physical block's part of the data model. CreateModel_PhysicalBlock lays it out in a
 * fixed order: first the block object record under "PHYS", then the block head (relative indexes 1
 * to 7), then the rows of kPhysicalBlock (relative indexes 8 to 25), which continue where the head
 * stops. AddElementRows turns each row into an element of the collection the context provides.
 * OnChange_PhysicalBlock deliberately does nothing, so changes to these standard parameters
 * trigger no rule here.
 */
#include "dictionary/DataModel_P3_PB.h"

#include "dictionary/DataModelHelpers.h"
#include "dictionary/DataModel_P3_General.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"

namespace QDV730DTM {

namespace {

// Prefix for the head and the table rows. CreateBlockObject gets "PHYS" without the slash, since
// it appends the "/" itself when it is missing.
constexpr const char* kPrefix = "PHYS/";

// The parameters behind the block head (CreateBlockHead).
// clang-format off
constexpr ElementRow kPhysicalBlock[] = {
    {"SOFTWARE_REVISION",         8, vt::VisibleString, 16, mode::Read,            flag::ReadOnly,       {.dataPosition = 0},                                    iv::Text("")},
    {"HARDWARE_REVISION",         9, vt::VisibleString, 16, mode::Read,            flag::ReadOnly,       {.dataPosition = 0},                                    iv::Text("2113100600", 16)},
    {"DEVICE_MAN_ID",            10, vt::Unsigned16,    -1, mode::Read,            flag::ReadOnly,       {.dataPosition = 0},                                    iv::Int(69)},
    {"DEVICE_ID",                11, vt::VisibleString, 16, mode::Read,            flag::ReadOnly,       {.dataPosition = 0},                                    iv::Text("")},
    {"DEVICE_SER_NUM",           12, vt::VisibleString, 16, mode::Read,            flag::ReadOnly,       {.dataPosition = 0},                                    iv::Text("")},
    {"DIAGNOSIS",                13, vt::OctetString,    4, mode::Read,            flag::ReadOnlyPolled, {.dataPosition = 0, .controlType = ctl::BitField},                  iv::Int(0)},
    {"DIAGNOSIS_EXTENSION",      14, vt::OctetString,    6, mode::Read,            flag::ReadOnlyPolled, {.dataPosition = 0, .controlType = ctl::BitField},                  iv::Int(0)},
    {"DIAGNOSIS_MASK",           15, vt::OctetString,    4, mode::Read,            flag::ReadOnly,       {.dataPosition = 0, .controlType = ctl::BitField},                  iv::Hex("31BE0080")},
    {"DIAGNOSIS_MASK_EXTENSION", 16, vt::OctetString,    6, mode::Read,            flag::ReadOnly,       {.dataPosition = 0, .controlType = ctl::BitField},                  iv::Hex("F7ABEF3F13FF")},
    {"DEVICE_CERTIFICATION",     17, vt::VisibleString, 32, mode::Read,            flag::ReadOnly,       {.dataPosition = 0, .paramOptional = true},             iv::Text("none", 32)},
    {"WRITE_LOCKING",            18, vt::Unsigned16,    -1, mode::ReadWrite,       kUnset,               {.dataPosition = 0, .controlType = ctl::Enumerated, .requiredUserLevel = access::Service}, iv::Int(2457)},
    {"FACTORY_RESET",            19, vt::Unsigned16,    -1, mode::Command,         kUnset,               {.dataPosition = 0, .controlType = ctl::Enumerated, .requiredUserLevel = access::Service}, iv::Int(0)},
    {"DESCRIPTOR",               20, vt::VisibleString, 32, mode::ReadWrite,       kUnset,               {.dataPosition = 0, .requiredUserLevel = access::Service},            iv::LangText("$(key_QDV730)")},
    {"DEVICE_MESSAGE",           21, vt::VisibleString, 32, mode::ReadWrite,       kUnset,               {.dataPosition = 0, .requiredUserLevel = access::Service},            iv::Text("Coriolis mass flow meter")},
    {"DEVICE_INSTAL_DATE",       22, vt::VisibleString, 16, mode::ReadWrite,       kUnset,               {.dataPosition = 0, .requiredUserLevel = access::Service},            iv::Blanks(16)},
    {"LOCAL_OP_ENA",             23, vt::Unsigned8,     -1, mode::Never,           flag::ReadOnly,       {.dataPosition = 0, .controlType = ctl::Enumerated, .paramOptional = true}, iv::Int(1)},
    {"IDENT_NUMBER_SELECTOR",    24, vt::Unsigned8,     -1, mode::ReadWrite,       kUnset,               {.dataPosition = 0, .controlType = ctl::Enumerated, .requiredUserLevel = access::Service}, iv::Int(1)},
    {"HW_WRITE_PROTECTION",      25, vt::Unsigned8,     -1, mode::Never,           flag::ReadOnly,       {.dataPosition = 0, .controlType = ctl::Enumerated, .paramOptional = true}, iv::Int(0)},
};
// clang-format on

}  // namespace

// The block number arrives as uint8_t and widens to the int16_t the helpers take. The three calls
// must run in this order: the rows start at relative index 8, right after the head's last index.
void CreateModel_PhysicalBlock(uint8_t blockNumber, const PXKRT02::IDTMContextPtr& DTMContext) {
    const auto parameters = DTMContext->Parameters();
    // The block object announces a physical block with parent class 1, class 250 and 84
    // parameters. View 1 sits in slot 0, so View1Address(0) = 0 * 256 + 240 = 240.
    CreateBlockObject(*parameters, "PHYS", pbfPhysicalBlock, blockNumber, com::Variant(blk::kPhysical),
                      com::Variant(int16_t{1}), com::Variant(int16_t{250}), com::Variant(blk::kPhysicalParameters),
                      com::Variant(blk::View1Address(0)));
    // Like the other settings of this block, the tag needs user level 2.
    CreateBlockHead(*parameters, kPrefix, pbfPhysicalBlock, blockNumber, 2);
    // WRITE_LOCKING starts at 2457, the value DownloadPlace_PhysicalBlock treats as unlocked, so a
    // fresh model starts with the device unlocked.
    AddElementRows(DTMContext, *parameters, kPrefix, pbfPhysicalBlock, blockNumber, kPhysicalBlock);
}

// Left empty on purpose: no other value depends on the standard parameters of this block.
void OnChange_PhysicalBlock(const std::shared_ptr<clsDataElement>&, const std::shared_ptr<PXKRT02::IParameters>&) {}

}  // namespace QDV730DTM
