// The analog input blocks as the builder leaves them: defaults derived from the transducer
// variable each block reads, collection order and ranges.

#include <string>
#include <vector>

#include "dictionary/DataModel_P3_FB_AI.h"
#include "tests/support/DictionaryFixture.h"

namespace {

using namespace dicttest;
using QDV730DTM::GetPathFunctionBlockAI;

// Builds the whole dictionary before each test and reaches an AI block's elements by block number
// and a path relative to the block.
class AnalogInputBlockTest : public DictionaryFixture {
  protected:
    void SetUp() override {
        DictionaryFixture::SetUp();
        // build() runs after the base SetUp, so each test sees the builder's output and nothing
        // edited.
        build();
    }
    std::shared_ptr<QDV730DTM::clsDataElement> ai(int n, const std::string& name) const {
        return element(GetPathFunctionBlockAI(static_cast<int16_t>(n)) + name);
    }
};

// The elements that carry the block's default unit.
constexpr const char* kInBlockUnit[] = {"OUT/Value",        "PV_SCALE/Up_Val", "PV_SCALE/Lo_Val", "OUT_SCALE/Up_Val",
                                        "OUT_SCALE/Lo_Val", "FSAFE_VALUE",     "ALARM_HYS",       "HI_HI_LIM",
                                        "HI_LIM",           "LO_LIM",          "LO_LO_LIM",       "HI_HI_ALM/Value",
                                        "HI_ALM/Value",     "LO_ALM/Value",    "LO_LO_ALM/Value", "SIMULATE/Value"};

// The channel, output unit, limits and hysteresis of each listed block must match the transducer
// variable it reads; blocks 4 and 8 are not among the cases.
TEST_F(AnalogInputBlockTest, EachBlockReadsItsTransducerVariable) {
    // lo and hi are the default lower and upper limits, and hysteresis the default ALARM_HYS.
    struct Case {
        int block;
        int16_t channel;
        int16_t unit;
        float lo, hi, hysteresis;
    };
    // In each row ALARM_HYS is one hundredth of hi, e.g. 423.15 gives 4.2315 and 7718.75 gives
    // 77.1875.
    const Case cases[] = {
        {1, 277, 1322, -0.16666665f, 0.16666665f, 0.0016666665f},  // half the mass-flow limits
        {2, 281, 1103, 0.000082f, 3.0f, 0.03f},
        {3, 285, 1000, 233.15f, 423.15f, 4.2315f},
        {5, 273, 1349, -7718.75f, 7718.75f, 77.1875f},  // half the volume-flow limits
        {6, 316, 1343, 0.0f, 100.0f, 1.0f},
        {7, 324, 1322, -0.16666665f, 0.16666665f, 0.0016666665f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        // The expected unit is wrapped as int32_t{c.unit}, while the channel is compared as the
        // int16_t from the case.
        EXPECT_TRUE(ai(c.block, "CHANNEL")->InitialValue().same(com::Variant(c.channel)));
        EXPECT_TRUE(ai(c.block, "OUT_SCALE/Unit")->InitialValue().same(com::Variant(int32_t{c.unit})));
        // Both upper scale values and both high limits default to hi, only the two low limits take
        // lo, and both scale lower values stay 0.
        for (const char* hiPath : {"PV_SCALE/Up_Val", "OUT_SCALE/Up_Val", "HI_HI_LIM", "HI_LIM"})
            EXPECT_TRUE(ai(c.block, hiPath)->InitialValue().same(com::Variant(c.hi))) << hiPath;
        for (const char* loPath : {"LO_LIM", "LO_LO_LIM"})
            EXPECT_TRUE(ai(c.block, loPath)->InitialValue().same(com::Variant(c.lo))) << loPath;
        for (const char* zeroPath : {"PV_SCALE/Lo_Val", "OUT_SCALE/Lo_Val"})
            EXPECT_TRUE(ai(c.block, zeroPath)->InitialValue().same(com::Variant(0.0f))) << zeroPath;
        // Compared within float ulps rather than with same(), unlike the other defaults.
        EXPECT_FLOAT_EQ(ai(c.block, "ALARM_HYS")->InitialValue().asSingle(), c.hysteresis);
        // Each of the sixteen elements in kInBlockUnit takes the unit code from the case.
        for (const char* u : kInBlockUnit) EXPECT_EQ(ai(c.block, u)->nInitUnit(), c.unit) << u;
        // PV_FTIME carries code 900 in every block, which the table shows as "s" (checked for
        // block 5 below).
        EXPECT_EQ(ai(c.block, "PV_FTIME")->nInitUnit(), 900);
        // The view 1 address is the block number times 256 plus 240, e.g. block 3 gives 1008.
        EXPECT_EQ(ai(c.block, "BLK_OBJ/Address_of_View_1")->InitialValue().toLong(), c.block * 256 + 240);
    }
    EXPECT_EQ(ai(5, "PV_FTIME")->UnitString(ctx), "s");
}

// BlockIndex holds the block number as an int16, 5 for block 5.
TEST_F(AnalogInputBlockTest, BlockIndexItemHoldsTheBlockNumber) {
    EXPECT_TRUE(ai(5, "BlockIndex")->InitialValue().same(com::Variant(int16_t{5})));
}

// Compares block 6's whole element list in collection order, without the BLK_OBJ entries.
// OUT_SCALE/Unit must come before OUT, and the limits before CHANNEL.
TEST_F(AnalogInputBlockTest, OutputUnitStandsBeforeOutAndLimitsBeforeTheChannel) {
    const std::string prefix = GetPathFunctionBlockAI(6);
    std::vector<std::string> block;
    // rfind(prefix, 0) == 0 tests for the prefix at the start; cutting the prefix off leaves names
    // relative to the block.
    for (const auto& n : names())
        if (n.rfind(prefix, 0) == 0 && n.find("BLK_OBJ/") == std::string::npos)
            block.push_back(n.substr(prefix.size()));
    // Names ending in '/' are record nodes, each listed directly before its members.
    const std::vector<std::string> expected{"BlockIndex",
                                            "ST_REV",
                                            "TAG_DESC",
                                            "STRATEGY",
                                            "ALERT_KEY",
                                            "TARGET_MODE",
                                            "MODE_BLK/",
                                            "MODE_BLK/Actual",
                                            "MODE_BLK/Permitted",
                                            "MODE_BLK/Normal",
                                            "ALARM_SUM/",
                                            "ALARM_SUM/Current",
                                            "ALARM_SUM/Unacknowledged",
                                            "ALARM_SUM/Unreported",
                                            "ALARM_SUM/Disabled",
                                            "BATCH/",
                                            "BATCH/BATCH_ID",
                                            "BATCH/RUP",
                                            "BATCH/OPERATION",
                                            "BATCH/PHASE",
                                            "OUT_SCALE/Unit",
                                            "OUT/",
                                            "OUT/Value",
                                            "OUT/StatusQuality",
                                            "OUT/StatusLimit",
                                            "PV_SCALE/",
                                            "PV_SCALE/Up_Val",
                                            "PV_SCALE/Lo_Val",
                                            "LIN_TYPE",
                                            "OUT_SCALE/",
                                            "OUT_SCALE/Up_Val",
                                            "OUT_SCALE/Lo_Val",
                                            "OUT_SCALE/DecPoint",
                                            "ALARM_HYS",
                                            "HI_HI_LIM",
                                            "HI_LIM",
                                            "LO_LIM",
                                            "LO_LO_LIM",
                                            "CHANNEL",
                                            "PV_FTIME",
                                            "FSAFE_TYPE",
                                            "FSAFE_VALUE",
                                            "HI_HI_ALM/",
                                            "HI_HI_ALM/Unacknowledged",
                                            "HI_HI_ALM/AlarmState",
                                            "HI_HI_ALM/TimeStamp",
                                            "HI_HI_ALM/Subcode",
                                            "HI_HI_ALM/Value",
                                            "HI_ALM/",
                                            "HI_ALM/Unacknowledged",
                                            "HI_ALM/AlarmState",
                                            "HI_ALM/TimeStamp",
                                            "HI_ALM/Subcode",
                                            "HI_ALM/Value",
                                            "LO_ALM/",
                                            "LO_ALM/Unacknowledged",
                                            "LO_ALM/AlarmState",
                                            "LO_ALM/TimeStamp",
                                            "LO_ALM/Subcode",
                                            "LO_ALM/Value",
                                            "LO_LO_ALM/",
                                            "LO_LO_ALM/Unacknowledged",
                                            "LO_LO_ALM/AlarmState",
                                            "LO_LO_ALM/TimeStamp",
                                            "LO_LO_ALM/Subcode",
                                            "LO_LO_ALM/Value",
                                            "SIMULATE/",
                                            "SIMULATE/StatusQuality",
                                            "SIMULATE/StatusLimit",
                                            "SIMULATE/Value",
                                            "SIMULATE/Enabled",
                                            "OUT_UNIT_TEXT",
                                            "VIEW1/",
                                            "VIEW1/ST_REV",
                                            "VIEW1/MODE_BLK_Actual",
                                            "VIEW1/MODE_BLK_Permitted",
                                            "VIEW1/MODE_BLK_Normal",
                                            "VIEW1/ALARM_SUM_Current",
                                            "VIEW1/ALARM_SUM_Unacknowledged",
                                            "VIEW1/ALARM_SUM_Unreported",
                                            "VIEW1/ALARM_SUM_Disabled",
                                            "VIEW1/OUT_Value",
                                            "VIEW1/OUT_StatusQuality"};
    EXPECT_EQ(block, expected);
}

// Each range is probed just inside and just outside its bound: PV_FTIME up to 30, FSAFE_VALUE down
// to about -8.507e37, ALARM_HYS from 0 upward.
TEST_F(AnalogInputBlockTest, RangesOfFilterTimeFailSafeValueAndHysteresis) {
    struct Case {
        const char* path;
        com::Variant value;
        bool inside;
    };
    const Case cases[] = {
        {"PV_FTIME", com::Variant(30.0f), true},
        {"PV_FTIME", com::Variant(30.01f), false},
        {"FSAFE_VALUE", com::Variant(-8.507075866E+37f), true},
        {"FSAFE_VALUE", com::Variant(-8.6E+37f), false},
        {"ALARM_HYS", com::Variant(0.0f), true},
        {"ALARM_HYS", com::Variant(-0.001f), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.value.toString());
        // A result of 0 from CalcParamErrorFlags counts as inside the range, and any other result
        // as outside.
        EXPECT_EQ(ai(1, c.path)->CalcParamErrorFlags(ctx, c.value) == 0, c.inside);
    }
}

}  // namespace
