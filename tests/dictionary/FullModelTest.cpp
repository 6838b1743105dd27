// The whole model of a new instance: its size, the share of every block, the addresses the
// slot/index pass gives, and what the pass leaves on every block.

#include <map>
#include <string>

#include "dictionary/DataModel_P3_FB_AI.h"
#include "dictionary/DataModel_P3_FB_TOT.h"
#include "dictionary/DataModel_P3_TB_Coriolis.h"
#include "platform/runtime/IChannels.h"
#include "tests/support/DictionaryFixture.h"

namespace {

using namespace dicttest;

class FullModelTest : public DictionaryFixture {
  protected:
    void SetUp() override {
        DictionaryFixture::SetUp();
        build();
    }
    // Elements whose path starts with prefix.
    int count(const std::string& prefix) const {
        int n = 0;
        for (const auto& name : names())
            if (name.rfind(prefix, 0) == 0) ++n;
        return n;
    }
};

TEST_F(FullModelTest, ModelHasEveryElementAndTwentyChannels) {
    EXPECT_EQ(parameters->Count(), 1201);
    EXPECT_EQ(parameters->Channels()->Count(), 20);
}

TEST_F(FullModelTest, EachBlockHasItsShare) {
    const std::pair<std::string, int> blocks[] = {
        // profile 48 + block object 13; manufacturer 90 measured + 62 copies + 81 parameters + 11
        // made directly: 10 records, nodes and commands under "MANU/", and CHANNEL
        {"TRANS/1/FlowCori/", 61 + 90 + 62 + 81 + 11},
        {"TRANS/1/FlowCori/MANU/", 90 + 62 + 81 + 10},
        {"FUNC/1/AI/", 96},
        {"FUNC/2/AI/", 96},
        {"FUNC/3/AI/", 96},
        {"FUNC/5/AI/", 96},
        {"FUNC/6/AI/", 96},
        {"FUNC/7/AI/", 96},
        {"FUNC/4/TOT/", 83},
        {"FUNC/8/TOT/", 83},
        {"~/ZERO_POINT_ADJUST", 1},
    };
    for (const auto& [prefix, n] : blocks) EXPECT_EQ(count(prefix), n) << prefix;
}

}  // namespace

namespace {

TEST_F(FullModelTest, AddressesAndUserLevelsOfTheBlocks) {
    struct Case {
        const char* path;
        int slot;
        int index;
        int userLevel;
    };
    const Case cases[] = {
        {"TRANS/1/FlowCori/BlockIndex", -1, -1, 1},  // never exchanged with the device
        {"TRANS/1/FlowCori/BLK_OBJ/", 9, 16, 1},
        {"TRANS/1/FlowCori/MASS_FLOW_UNITS", 9, 38, 2},
        {"TRANS/1/FlowCori/MANU/_density_cal_status", 9, 227, 1},
        {"TRANS/1/FlowCori/MANU/VIEW1/TEMPERATURE_Status", 9, 240, 1},
        {"TRANS/1/FlowCori/CHANNEL", -1, -1, 1},
        {"~/ZERO_POINT_ADJUST", -1, -1, 1},
        {"FUNC/1/AI/BlockIndex", -1, -1, 1},
        {"FUNC/1/AI/ST_REV", 1, 17, 1},  // the one element of an AI block a user may always write
        {"FUNC/2/AI/TAG_DESC", 2, 18, 2},
        {"FUNC/7/AI/OUT_UNIT_TEXT", 7, 51, 2},
        {"FUNC/3/AI/VIEW1/OUT_Value", 3, 240, 2},
        {"FUNC/4/TOT/ST_REV", 4, 17, 2},
        {"FUNC/8/TOT/VIEW1/", 8, 240, 2},
        {"FUNC/8/TOT/LO_LO_ALM/Value", 8, 41, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto e = element(c.path);
        EXPECT_EQ(e->Slot(), c.slot);
        EXPECT_EQ(e->index(), c.index);
        EXPECT_EQ(e->RequiredUserLevel(), c.userLevel);
    }
}

TEST_F(FullModelTest, MeasuredValuesEndWriteProtectedButNotPolled) {
    // The builders mark measured values dynamic; the assembly leaves them write protected only.
    for (const char* path : {"FUNC/1/AI/OUT/Value", "FUNC/6/AI/OUT/StatusLimit", "FUNC/4/TOT/TOTAL/Value",
                             "TRANS/1/FlowCori/MASS_FLOW/Value", "TRANS/1/FlowCori/MANU/_system_state"})
        EXPECT_EQ(element(path)->StatusFlags(), 1) << path;
    for (const auto& e : parameters->Elements()) EXPECT_EQ(e->StatusFlags() & 2, 0) << e->Name();
}

}  // namespace

namespace {

// A record is written whole: none of its members goes to the device on its own, so a record a
// user's level keeps back keeps all its members back (what a download counts as kept).
TEST_F(FullModelTest, MembersOfARecordNeverGoToTheDeviceOnTheirOwn) {
    int records = 0;
    for (const auto& name : names()) {
        if (!name.ends_with('/') || !(element(name)->ElementMode() & QDV730DTM::em::Download)) continue;
        ++records;
        for (const auto& member : parameters->GetChildren(name)) {
            SCOPED_TRACE(member->Name());
            EXPECT_EQ(member->ElementMode() & QDV730DTM::em::Download, 0);
        }
    }
    EXPECT_GT(records, 0);
}

}  // namespace
