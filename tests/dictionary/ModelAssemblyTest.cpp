// The model as the assembly builds it: which elements, in which order, with which fields.

#include <algorithm>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "datamodel/SlaveBusParamSet.h"
#include "dictionary/DataModelHelpers.h"
#include "platform/runtime/IChannels.h"
#include "tests/support/DictionaryFixture.h"

namespace {

using namespace dicttest;
using QDV730DTM::clsDataElement;

// SetUp builds the whole model before every test, so each test reads a freshly assembled
// collection.
class ModelAssemblyTest : public DictionaryFixture {
  protected:
    void SetUp() override {
        DictionaryFixture::SetUp();
        build();
    }
};

// The group an element belongs to in the collection order.
std::string groupOf(const std::string& name) {
    // rfind with position 0 matches only at the start of name.
    const auto starts = [&name](const char* p) { return name.rfind(p, 0) == 0; };
    if (starts("DEVICE_DIR/")) return "directory";
    if (starts("SlaveBusParamSet_")) return "slave parameter set";
    if (starts("PHYS/BLK_OBJ/")) return "physical block object";
    if (starts("PHYS/MANU/")) return "physical block manufacturer";
    // These two PHYS names are tested before the general PHYS/ prefix, so they form a group of
    // their own.
    if (name == "PHYS/CHANNEL" || name == "PHYS/OPERATION_TIME") return "physical block DTM items";
    if (starts("PHYS/")) return "physical block";
    if (starts("TRANS/") || name == "~/ZERO_POINT_ADJUST") return "transducer block";
    // Takes the text between "FUNC/" and the next slash, so FUNC/3/AI/ST_REV gives "function block
    // 3". A name that matches no rule is its own group, which is how each ~/BLOCK/n shows up as a
    // single run.
    if (starts("FUNC/")) return "function block " + name.substr(5, name.find('/', 5) - 5);
    return name;
}

TEST_F(ModelAssemblyTest, CollectionHoldsTheGroupsInAssemblyOrder) {
    const auto all = names();
    // The nine local items must come first, in exactly this order, before any grouped element.
    const std::vector<std::string> firstItems{
        "~/Tag",           "~/Address",     "~/NewAddress", "InvokeId_ctl_TR_Monitor",
        "IsMethodRunning", "Is95_98_Or_Me", "VersionNr",    "~/BusMasterConfigurationPart",
        "~/DataStatus"};
    ASSERT_GT(all.size(), firstItems.size());
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + firstItems.size()), firstItems);

    // Collapses the remaining names into runs of neighbours that share a group, counting each run.
    // A group split across two places yields two runs and fails the checks below.
    std::vector<std::pair<std::string, int>> runs;
    for (size_t i = firstItems.size(); i < all.size(); ++i) {
        const std::string g = groupOf(all[i]);
        if (runs.empty() || runs.back().first != g)
            runs.push_back({g, 1});
        else
            ++runs.back().second;
    }
    // The first six runs and their sizes. The physical block's own elements, its manufacturer
    // elements and its DTM items must be three separate runs in this order.
    const std::vector<std::pair<std::string, int>> expected{
        {"directory", 29},      {"slave parameter set", 9},          {"physical block object", 13},
        {"physical block", 32}, {"physical block manufacturer", 51}, {"physical block DTM items", 2},
    };
    ASSERT_GE(runs.size(), expected.size());
    EXPECT_EQ(std::vector(runs.begin(), runs.begin() + expected.size()), expected);

    // Then the transducer block, and each function block after the item that names its kind.
    std::vector<std::string> rest;
    // Only the group names of the runs after those six are kept for the order check.
    for (size_t i = expected.size(); i < runs.size(); ++i) rest.push_back(runs[i].first);
    std::vector<std::string> blocks;
    // Builds the expected tail: each ~/BLOCK/n item, followed by function block n when that block
    // has elements anywhere in the model.
    for (int n = 1; n <= 8; ++n) {
        blocks.push_back("~/BLOCK/" + std::to_string(n));
        if (std::find(rest.begin(), rest.end(), "function block " + std::to_string(n)) != rest.end())
            blocks.push_back("function block " + std::to_string(n));
    }
    // A leading transducer-block run, which also takes in ~/ZERO_POINT_ADJUST, is dropped. A
    // transducer run anywhere else would make the comparison fail.
    if (!rest.empty() && rest.front() == "transducer block") rest.erase(rest.begin());
    EXPECT_EQ(rest, blocks);

    std::vector<std::string> kinds;
    // Each ~/BLOCK/n holds the kind of block n as text: blocks 4 and 8 are TOT, and the others AI.
    for (int n = 1; n <= 8; ++n) kinds.push_back(element("~/BLOCK/" + std::to_string(n))->InitialValue().toString());
    EXPECT_EQ(kinds, (std::vector<std::string>{"AI", "AI", "AI", "TOT", "AI", "AI", "AI", "TOT"}));

    // Placement inside the slave parameter set and the directory's function-block entries.
    const auto at = [&all](const std::string& n) { return std::find(all.begin(), all.end(), n) - all.begin(); };
    // The whole-string entry follows the eighth FB entry of the slave set. FB1's directory entry
    // follows TB's, and the composite entries follow FB8's entry.
    EXPECT_EQ(at("SlaveBusParamSet_WholeString"), at("SlaveBusParamSet_FB8") + 1);
    EXPECT_EQ(at("DEVICE_DIR/Comp_List_Dir_Entries/Slot_index_FB1"),
              at("DEVICE_DIR/Comp_List_Dir_Entries/TB_slot_index") + 1);
    EXPECT_EQ(at("DEVICE_DIR/Composite_Diectory_Entries"), at("DEVICE_DIR/Comp_List_Dir_Entries/Slot_index_FB8") + 1);
}

// One expected table row. Slot and index -1 mark elements that are not exchanged with the device,
// and data position -1 appears on record nodes.
struct Row {
    const char* path;
    int slot, index, blockType, blockNumber, relIndex, dataPosition;
    int valueType, length, mode, flags, level, controlType;
    com::Variant initial;
};

// Sample rows from every group. Directory positions follow the record layout: Number_FB at byte 10
// and Slot_index_FBk at 12 + 4·(k+1), so FB3 sits at 28. Its value 784 is 3·256 + 16, meaning slot
// 3 and first index 16.
std::vector<Row> expectedRows() {
    // The default bus configuration is the byte array decoded from kDefaultSlaveBusParamSet, while
    // SlaveBusParamSet_WholeString keeps that hex text as a string.
    com::Variant defaultSet;
    QDV730DTM::HexStrToByteArray(defaultSet, QDV730DTM::kDefaultSlaveBusParamSet);
    // blanks(n) is n spaces, the padding of fixed-width text fields such as the 32-character tag.
    const auto blanks = [](int n) { return com::Variant(std::string(n, ' ')); };
    // clang-format off
    return {
        {"~/Tag",                                   -1, -1, -1, -1, -1, -1, 14, -1, 144, 0, 1, 1, blanks(32)},
        {"~/Address",                               -1, -1, -1, -1, -1, -1,  2,  1, 144, 0, 2, 1, com::Variant(int16_t{126})},
        {"IsMethodRunning",                         -1, -1, -1, -1, -1, -1, 10,  1,   0, 0, 1, 1, com::Variant(false)},
        {"~/BusMasterConfigurationPart",            -1, -1, -1, -1, -1, -1,  1,  0,  16, 0, 2, 1, defaultSet},
        {"~/DataStatus",                            -1, -1, -1, -1, -1, -1,  2,  1,   0, 1, 1, 1, com::Variant()},
        {"SlaveBusParamSet_FB4",                    -1, -1, -1, -1, -1, -1,  2,  1,  16, 0, 3, 3, com::Variant(int16_t{5})},
        {"SlaveBusParamSet_FB5",                    -1, -1, -1, -1, -1, -1,  2,  1,  16, 0, 3, 3, com::Variant(int16_t{4})},
        {"SlaveBusParamSet_WholeString",            -1, -1, -1, -1, -1, -1, 14, -1,  16, 1, 3, 1, com::Variant(QDV730DTM::kDefaultSlaveBusParamSet)},
        {"DEVICE_DIR/Header/",                       1,  0,  0,  0,  0,  0,  1, 12,   0, 1, 1, 1, com::Variant()},
        {"DEVICE_DIR/Comp_List_Dir_Entries/Number_FB", 1, 1, 0,  0,  1, 10,  3,  2,   0, 1, 1, 1, com::Variant(int16_t{8})},
        {"DEVICE_DIR/Comp_List_Dir_Entries/Slot_index_FB3", 1, 1, 0, 0, 1, 28, 3, 2,  0, 1, 1, 1, com::Variant(int32_t{784})},
        {"DEVICE_DIR/Composite_Diectory_Entries_continue", 1, 3, 0, 0, 3, 0, 1, 16,   0, 1, 1, 1, com::Variant()},
        {"PHYS/BLK_OBJ/",                            0, 16,  1,  0,  0, -1,  0,  0,   1, 0, 1, 1, com::Variant()},
        {"PHYS/BLK_OBJ/Class",                       0, 16,  1,  0,  0,  3,  2,  1, 144, 1, 1, 3, com::Variant(int16_t{250})},
        {"PHYS/BLK_OBJ/DD_Reference",                0, 16,  1,  0,  0,  4,  7,  4, 144, 1, 1, 1, com::Variant(int16_t{0})},
        {"PHYS/BLK_OBJ/Address_of_View_1",           0, 16,  1,  0,  0, 17,  3,  2, 144, 1, 1, 1, com::Variant(int16_t{240})},
        {"PHYS/ST_REV",                              0, 17,  1,  0,  1,  0,  3,  2, 145, 1, 1, 1, com::Variant(int16_t{0})},
        {"PHYS/TAG_DESC",                            0, 18,  1,  0,  2,  0, 14, 32, 147, 0, 2, 1, blanks(32)},
        {"PHYS/MODE_BLK/Permitted",                  0, 22,  1,  0,  6,  1,  2,  1, 144, 1, 1, 4, com::Variant(int16_t{8})},
        {"PHYS/HARDWARE_REVISION",                   0, 25,  1,  0,  9,  0, 14, 16, 145, 1, 1, 1, com::Variant("2113100600      ")},
        {"PHYS/DIAGNOSIS",                           0, 29,  1,  0, 13,  0,  1,  4, 145, 1, 1, 4, com::Variant(bytes({0, 0, 0, 0}))},
        {"PHYS/DIAGNOSIS_MASK_EXTENSION",            0, 32,  1,  0, 16,  0,  1,  6, 145, 1, 1, 4, com::Variant(bytes({0xF7, 0xAB, 0xEF, 0x3F, 0x13, 0xFF}))},
        {"PHYS/DEVICE_CERTIFICATION",                0, 33,  1,  0, 17,  0, 14, 32, 145, 1, 1, 1, com::Variant("none" + std::string(28, ' '))},
        {"PHYS/FACTORY_RESET",                       0, 35,  1,  0, 19,  0,  3,  2, 151, 0, 2, 3, com::Variant(int16_t{0})},
        {"PHYS/DESCRIPTOR",                          0, 36,  1,  0, 20,  0, 14, 32, 147, 0, 2, 1, com::Variant("QDV730 Coriolis")},
        {"PHYS/HW_WRITE_PROTECTION",                 0, 41,  1,  0, 25,  0,  2,  1,   0, 1, 1, 3, com::Variant(int16_t{0})},
        {"PHYS/MANU/DIAGNOSIS_EXTENSION/Diagnosis_Extension_Qdv", 0, 30, 1, 0, 14, 0, 1, 4, 144, 1, 1, 4, com::Variant(bytes({0, 0, 0, 0}))},
        // Flags 2 and 3 lose the dynamic bit in the slot/index pass.
        {"PHYS/MANU/SERVICE_PASSWORD",               0, 72,  1,  0, 56,  0, 14,  9, 151, 0, 2, 1, blanks(9)},
        {"PHYS/MANU/_supervisor_password",           0, 74,  1,  0, 58,  0, 14,  9, 145, 1, 2, 1, com::Variant("QWERTZUIO")},
        {"PHYS/MANU/OPERATION_HOUR/milliseconds",    0, 76,  1,  0, 60,  0, 16,  4, 144, 1, 1, 1, com::Variant(int16_t{0})},
        {"PHYS/MANU/_current_output/_current_max",   0, 90,  1,  0, 74,  2,  8,  4, 144, 0, 1, 1, com::Variant(int16_t{100})},
        {"PHYS/MANU/_cal_18mA",                      0, 92,  1,  0, 76,  0,  8,  4, 145, 1, 1, 1, com::Variant(18.0)},
        {"PHYS/MANU/_current_test_mode/",            0, 93,  1,  0, 77, -1,  0,  0,   1, 1, 1, 1, com::Variant()},
        {"PHYS/MANU/_display/velocity_unit",         0, 99,  1,  0, 83, 15,  2,  1, 144, 0, 1, 1, com::Variant(int16_t{0})},
        {"PHYS/CHANNEL",                            -1, -1, -1, -1, -1, -1,  3,  2,   0, 1, 1, 1, com::Variant()},
        {"PHYS/OPERATION_TIME",                     -1, -1, -1, -1, -1, -1, 14, -1, 144, 1, 1, 1, com::Variant("0;00:00:00")},
        {"~/BLOCK/4",                               -1, -1, -1, -1, -1, -1, 14, -1,   0, 0, 1, 1, com::Variant("TOT")},
    };
    // clang-format on
}

// Compares every column, and compares the initial value with same(), which also checks the
// Variant's type. On failure it prints the type name, since equal text of different types would
// look alike.
TEST_F(ModelAssemblyTest, ElementsCarryTheirTableFields) {
    for (const auto& r : expectedRows()) {
        SCOPED_TRACE(r.path);
        const auto e = element(r.path);
        EXPECT_EQ(e->Slot(), r.slot);
        EXPECT_EQ(e->index(), r.index);
        EXPECT_EQ(e->BlockType(), r.blockType);
        EXPECT_EQ(e->BlockNumber(), r.blockNumber);
        EXPECT_EQ(e->RelIndex(), r.relIndex);
        EXPECT_EQ(e->DataPosition(), r.dataPosition);
        EXPECT_EQ(e->ValueType(), r.valueType);
        EXPECT_EQ(e->ValueTypeLength(), r.length);
        EXPECT_EQ(e->ElementMode(), r.mode);
        EXPECT_EQ(e->StatusFlags(), r.flags);
        EXPECT_EQ(e->RequiredUserLevel(), r.level);
        EXPECT_EQ(e->ControlType(), r.controlType);
        EXPECT_TRUE(e->InitialValue().same(r.initial))
            << com::typeName(e->InitialValue()) << " " << e->InitialValue().toString();
        EXPECT_EQ(e->ValueFormat(), "");
    }
}

// The elements of the local items, the directory and the physical block.
bool ownGroup(const std::string& name) {
    // True for everything outside the transducer block and the function blocks.
    const std::string g = groupOf(name);
    return g != "transducer block" && g.rfind("function block ", 0) != 0;
}

TEST_F(ModelAssemblyTest, ModelWideInvariants) {
    int optional = 0, ranged = 0, secret = 0;
    for (const auto& item : parameters->Elements()) {
        const auto e = element(item->Name());
        SCOPED_TRACE(e->Name());
        // No element of the model keeps the Dynamic bit; the checks after this line cover only
        // local items, the directory and the physical block.
        EXPECT_EQ(e->StatusFlags() & QDV730DTM::sf::Dynamic, 0);
        if (!ownGroup(e->Name())) continue;
        const bool diagnosisPart = e->Name().rfind("PHYS/MANU/DIAGNOSIS_EXTENSION/", 0) == 0;
        // Raw byte order goes with OctetString, except under PHYS/MANU/DIAGNOSIS_EXTENSION/, whose
        // octet strings are expected without it.
        EXPECT_EQ(e->RawByteOrder(), e->ValueType() == QDV730DTM::vt::OctetString && !diagnosisPart);
        if (e->BlockType() == QDV730DTM::pbfNoneBlock) {
            EXPECT_EQ(e->Slot(), -1);
            EXPECT_EQ(e->index(), -1);
        }
        // Every directory element is expected to have mode 0 and flags 1.
        if (e->BlockType() == QDV730DTM::pbfDeviceDirectory) {
            EXPECT_EQ(e->ElementMode(), 0);
            EXPECT_EQ(e->StatusFlags(), 1);
        }
        com::Variant lo, hi;
        // Counts ranges, optional marks and secrets so that the totals below pin down how many
        // own-group elements carry each.
        if (e->GetRange(0, lo, hi)) ++ranged;
        optional += e->ParamOptional();
        secret += e->Secret();
    }
    EXPECT_EQ(optional, 3);  // DEVICE_CERTIFICATION, LOCAL_OP_ENA, HW_WRITE_PROTECTION
    EXPECT_EQ(ranged, 7);    // two addresses, four serial numbers, one display format
    // The two secrets are the two password elements checked next.
    EXPECT_EQ(secret, 2);
    EXPECT_TRUE(element("PHYS/MANU/SERVICE_PASSWORD")->Secret());
    EXPECT_TRUE(element("PHYS/MANU/_supervisor_password")->Secret());
}

TEST_F(ModelAssemblyTest, RangesValidityUnitsAndChannels) {
    struct Range {
        const char* path;
        com::Variant lo, hi;
    };
    const Range ranges[] = {
        {"~/NewAddress", com::Variant(int16_t{0}), com::Variant(int16_t{126})},
        {"PHYS/MANU/_front_end_serial_number", com::Variant(int16_t{0}), com::Variant(int32_t{16777215})},
        {"PHYS/MANU/_solute_total_disp_format", com::Variant(int16_t{0}), com::Variant(int16_t{7})},
    };
    for (const auto& r : ranges) {
        SCOPED_TRACE(r.path);
        com::Variant lo, hi;
        ASSERT_TRUE(element(r.path)->GetRange(0, lo, hi));
        EXPECT_TRUE(lo.same(r.lo));
        EXPECT_TRUE(hi.same(r.hi));
    }

    // DataStatus starts out invalid, while all eight slave-set FB entries start out valid.
    EXPECT_FALSE(element("~/DataStatus")->Validity());
    for (int n = 1; n <= 8; ++n) EXPECT_TRUE(element("SlaveBusParamSet_FB" + std::to_string(n))->Validity());

    // The days member of OPERATION_HOUR carries unit code 902, and the model's unit table resolves
    // 902 to "days" and 901 to "ms".
    EXPECT_EQ(element("PHYS/MANU/OPERATION_HOUR/days")->nInitUnit(), 902);
    EXPECT_EQ(model->units->PROFIBUSProfil3UnitString(901), "ms");
    EXPECT_EQ(model->units->PROFIBUSProfil3UnitString(902), "days");
    EXPECT_EQ(model->units->PROFIBUSProfil3UnitHelpKey(902), "help");

    EXPECT_EQ(parameters->Channels()->Count(), 20);
}

// Within the function blocks, only an AI block's ST_REV is at level 1. TOT's ST_REV and the other
// AI elements need level 2.
TEST_F(ModelAssemblyTest, FunctionBlocksNeedTheServiceLevelExceptAnAnalogInputsRevision) {
    EXPECT_EQ(element("FUNC/3/AI/ST_REV")->RequiredUserLevel(), 1);
    EXPECT_EQ(element("FUNC/3/AI/TAG_DESC")->RequiredUserLevel(), 2);
    EXPECT_EQ(element("FUNC/4/TOT/ST_REV")->RequiredUserLevel(), 2);
}

// Uses the bare fixture so that each build reads the ini written just before it. Without
// DefaultSupervisorPassword under [Security], the password's initial value is expected to be
// empty.
TEST_F(DictionaryFixture, SupervisorPasswordComesOnlyFromTheSettings) {
    writeIni("[Security]\nDefaultSupervisorPassword=ABCDEFGHI\n");
    build();
    EXPECT_EQ(element("PHYS/MANU/_supervisor_password")->InitialValue().toString(), "ABCDEFGHI");

    writeIni("[TimeCritical]\n");
    build();
    EXPECT_EQ(element("PHYS/MANU/_supervisor_password")->InitialValue().toString(), "");
}

// The first build runs with the fixture's own settings and keeps the 1000-byte file. The second
// runs with an ini that holds only the password, and even a one-byte file is deleted.
TEST_F(DictionaryFixture, ModelCreationCapsTheTraceFile) {
    const std::string trace = path("TraceInfoFile.txt").string();
    ASSERT_TRUE(os::writeFile(trace, std::string(1000, 'x')));
    build();  // 10 MB allowed
    EXPECT_TRUE(std::filesystem::exists(trace));

    writeIni("[Security]\nDefaultSupervisorPassword=QWERTZUIO\n");
    ASSERT_TRUE(os::writeFile(trace, "x"));
    build();  // no setting: any non-empty file goes
    EXPECT_FALSE(std::filesystem::exists(trace));
}

// Two builds in a row give the same names in the same order, so the second build does not append
// to what the first one left.
TEST_F(DictionaryFixture, RebuildStartsFromAnEmptyCollection) {
    build();
    const auto first = names();
    build();
    EXPECT_EQ(names(), first);
}

}  // namespace
