// The Coriolis transducer block as the builders leave it: the collection order the placements
// give, and the manufacturer part.

#include <string>
#include <vector>

#include "dictionary/DataModel_P3_TB_Coriolis.h"
#include "tests/support/DictionaryFixture.h"

namespace {

using namespace dicttest;

constexpr const char* kTB = "TRANS/1/FlowCori/";

// Uses the plain dictionary fixture rather than the rules fixture, so only the built layout is
// checked.
class TransducerBlockTest : public DictionaryFixture {
  protected:
    void SetUp() override {
        DictionaryFixture::SetUp();
        // Builds after the base SetUp, so every test here starts from a freshly built dictionary.
        build();
    }
    std::shared_ptr<QDV730DTM::clsDataElement> tb(const std::string& name) const { return element(kTB + name); }
    // The block's element names behind the prefix, from first to last of the given ones.
    std::vector<std::string> orderBetween(const std::string& first, const std::string& last) const {
        // Includes both ends, because the push comes before the break. It returns an empty list
        // when the first name is absent, and runs to the end of the collection when the last is
        // absent.
        std::vector<std::string> out;
        bool in = false;
        for (const auto& n : names()) {
            if (n == kTB + first) in = true;
            if (in) out.push_back(n.substr(std::string(kTB).size()));
            if (n == kTB + last) break;
        }
        return out;
    }
};

TEST_F(TransducerBlockTest, BlockObjectAndIndexItem) {
    // BlockIndex belongs to no block type but still carries the block number 1, both as its number
    // and as its value.
    const auto index = tb("BlockIndex");
    EXPECT_EQ(index->BlockType(), QDV730DTM::pbfNoneBlock);
    EXPECT_EQ(index->BlockNumber(), 1);
    EXPECT_EQ(index->InitialValue().toLong(), 1);
    EXPECT_EQ(tb("BLK_OBJ/Number_of_Parameters")->InitialValue().toLong(), 212);
    EXPECT_EQ(tb("BLK_OBJ/Address_of_View_1")->InitialValue().toLong(), 2544);
}

TEST_F(TransducerBlockTest, ModeDirectionAndUnitsStandBeforeTheCutoff) {
    const std::vector<std::string> expected{
        "ALARM_SUM/Disabled", "CALIBR_FACTOR",      "MEASUREMENT_MODE",     "FLOW_DIRECTION",       "ZERO_POINT_UNIT",
        "NOMINAL_SIZE_UNITS", "MASS_FLOW_UNITS",    "DENSITY_UNITS",        "TEMPERATURE_UNITS",    "VOLUME_FLOW_UNITS",
        "LOW_FLOW_CUTOFF",    "ZERO_POINT",         "ZERO_POINT_ADJUST",    "NOMINAL_SIZE",         "VOLUME_FLOW/",
        "VOLUME_FLOW/Value",  "VOLUME_FLOW/Status", "VOLUME_FLOW_LO_LIMIT", "VOLUME_FLOW_HI_LIMIT", "MASS_FLOW/"};
    // The four unit elements stand between FLOW_DIRECTION and LOW_FLOW_CUTOFF, and the volume flow
    // record comes before the mass flow record.
    EXPECT_EQ(orderBetween("ALARM_SUM/Disabled", "MASS_FLOW/"), expected);
    // The manufacturer part follows the profile part.
    EXPECT_EQ(orderBetween("TEMPERATURE_HI_LIMIT", "MANU/VOLUME_CONCENTRATION/"),
              (std::vector<std::string>{"TEMPERATURE_HI_LIMIT", "MANU/VOLUME_CONCENTRATION/"}));
}

// Unlimited totals start at the single-precision bound the device reports.
TEST_F(TransducerBlockTest, UnlimitedTotalsStartAtTheSinglePrecisionBound) {
    // These are float Variants, so the check also fixes the stored type, not only the magnitude.
    EXPECT_TRUE(tb("MANU/MASS_LO_LIMIT")->InitialValue().same(com::Variant(-3.402823E+38f)));
    EXPECT_TRUE(tb("MANU/MASS_HI_LIMIT")->InitialValue().same(com::Variant(3.402823E+38f)));
}

TEST_F(TransducerBlockTest, RangesOfTheManufacturerParameters) {
    com::Variant lo, hi;
    const auto cutoff = tb("MANU/_Internal_Cutoff");
    const double steps[] = {0, 0.1, 0.2};
    // Indices 0 to 2 each give a range whose low equals its high, so the cutoff allows only 0, 0.1
    // and 0.2. GetRange returns false at index 3, which ends the list.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(cutoff->GetRange(i, lo, hi));
        EXPECT_DOUBLE_EQ(lo.toDouble(), steps[i]);
        EXPECT_DOUBLE_EQ(hi.toDouble(), steps[i]);
    }
    EXPECT_FALSE(cutoff->GetRange(3, lo, hi));

    // A single range from 10 to 240 held as 16-bit values, while _system_state has no range at
    // all.
    ASSERT_TRUE(tb("MANU/_zero_cal_duration")->GetRange(0, lo, hi));
    EXPECT_TRUE(lo.same(com::Variant(int16_t{10})));
    EXPECT_TRUE(hi.same(com::Variant(int16_t{240})));
    EXPECT_FALSE(tb("MANU/_zero_cal_duration")->GetRange(1, lo, hi));
    EXPECT_FALSE(tb("MANU/_system_state")->GetRange(0, lo, hi));
}

TEST_F(TransducerBlockTest, DtmOwnUnitsShowTheirTexts) {
    // These units come from the DTM itself, not from the standard unit codes.
    EXPECT_EQ(tb("MANU/_zero_flow_offset")->UnitString(ctx), "ns");
    EXPECT_EQ(tb("MANU/_FixedDensitySlope")->UnitString(ctx), "1/°C");
}

TEST_F(TransducerBlockTest, LocalItemsHoldNoDeviceData) {
    // Mode 0 marks items held only locally, so neither is uploaded nor downloaded.
    const auto zero = element("~/ZERO_POINT_ADJUST");
    EXPECT_EQ(zero->ElementMode(), 0);
    EXPECT_EQ(zero->ControlType(), 3);
    EXPECT_TRUE(zero->InitialValue().same(com::Variant(int16_t{0})));
    const auto channel = tb("CHANNEL");
    EXPECT_EQ(channel->ElementMode(), 0);
    EXPECT_EQ(channel->StatusFlags(), 1);
    EXPECT_EQ(channel->BlockType(), QDV730DTM::pbfNoneBlock);
    EXPECT_TRUE(channel->InitialValue().isEmpty());
    EXPECT_FALSE(channel->IsUploadParam(ctx));
    EXPECT_FALSE(zero->IsDownloadParam(ctx));
}

}  // namespace
