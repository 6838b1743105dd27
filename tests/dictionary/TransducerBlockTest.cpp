// The Coriolis transducer block as the builders leave it: rows field by field, the collection
// order the placements give, and the manufacturer part.

#include <string>
#include <vector>

#include "dictionary/DataModel_P3_TB_Coriolis.h"
#include "tests/dictionary/DictionaryFixture.h"

namespace {

using namespace dicttest;

constexpr const char* kTB = "TRANS/1/FlowCori/";

class TransducerBlockTest : public DictionaryFixture {
  protected:
    void SetUp() override {
        DictionaryFixture::SetUp();
        build();
    }
    std::shared_ptr<QDV730DTM::clsDataElement> tb(const std::string& name) const {
        return element(kTB + name);
    }
    // The block's element names behind the prefix, from first to last of the given ones.
    std::vector<std::string> orderBetween(const std::string& first, const std::string& last) const {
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

// One row as the model holds it after the assembly (flag &H2 cleared, slot and index set).
struct Row {
    const char* path;
    int relIndex;
    int type;
    int length;
    int mode;
    int flags;
    int position;
    int control;
    int unit;
    int userLevel;
    com::Variant initial;
};

void expectRow(const QDV730DTM::clsDataElement& e, const Row& r) {
    SCOPED_TRACE(r.path);
    EXPECT_EQ(e.BlockType(), QDV730DTM::pbfTransducerBlock);
    EXPECT_EQ(e.BlockNumber(), 1);
    EXPECT_EQ(e.RelIndex(), r.relIndex);
    EXPECT_EQ(e.Slot(), 9);
    EXPECT_EQ(e.index(), r.relIndex + 16);
    EXPECT_EQ(e.ValueType(), r.type);
    EXPECT_EQ(e.ValueTypeLength(), r.length);
    EXPECT_EQ(e.ElementMode(), r.mode);
    EXPECT_EQ(e.StatusFlags(), r.flags);
    EXPECT_EQ(e.DataPosition(), r.position);
    EXPECT_EQ(e.ControlType(), r.control);
    EXPECT_EQ(e.nInitUnit(), r.unit);
    EXPECT_EQ(e.RequiredUserLevel(), r.userLevel);
    EXPECT_TRUE(e.InitialValue().same(r.initial)) << e.InitialValue().toString();
}

TEST_F(TransducerBlockTest, ProfileRowsFieldByField) {
    const Row rows[] = {
        {"TAG_DESC", 2, 14, 32, 147, 0, 0, 1, 0, 1, com::Variant(std::string(32, ' '))},
        {"MODE_BLK/Permitted", 6, 2, 1, 144, 1, 1, 4, 0, 1, com::Variant(int16_t{8})},
        {"CALIBR_FACTOR", 8, 8, 4, 145, 1, 0, 1, 0, 1, com::Variant(int16_t{5000})},    // read only
        {"ZERO_POINT_ADJUST", 13, 2, 1, 151, 0, 0, 3, 0, 1, com::Variant(int16_t{0})},  // a command
        {"ZERO_POINT_UNIT", 14, 3, 2, 145, 1, 0, 3, 0, 1, com::Variant(int16_t{1057})},
        {"NOMINAL_SIZE", 15, 8, 4, 145, 1, 0, 1, 1013, 2, com::Variant(0.0)},
        {"VOLUME_FLOW_UNITS", 18, 3, 2, 147, 0, 0, 3, 0, 2, com::Variant(int16_t{1349})},
        {"MASS_FLOW_LO_LIMIT", 23, 8, 4, 145, 1, 0, 1, 1322, 1, com::Variant(-0.3333333)},
        {"DENSITY/Status", 25, 2, 1, 144, 1, 4, 3, 0, 1, com::Variant(int16_t{3})},
        {"TEMPERATURE/Value", 29, 8, 4, 144, 1, 0, 1, 1000, 1, com::Variant(273.15)},
        {"TEMPERATURE/Status", 29, 2, 1, 144, 1, 4, 3, 0, 1, com::Variant(int16_t{0})},
        {"TEMPERATURE_HI_LIMIT", 32, 8, 4, 145, 1, 0, 1, 1000, 1, com::Variant(423.15)},
    };
    for (const auto& r : rows) expectRow(*tb(r.path), r);

    const auto index = tb("BlockIndex");
    EXPECT_EQ(index->BlockType(), QDV730DTM::pbfNoneBlock);
    EXPECT_EQ(index->BlockNumber(), 1);
    EXPECT_EQ(index->InitialValue().toLong(), 1);
    EXPECT_EQ(tb("BLK_OBJ/Number_of_Parameters")->InitialValue().toLong(), 212);
    EXPECT_EQ(tb("BLK_OBJ/Address_of_View_1")->InitialValue().toLong(), 2544);
}

TEST_F(TransducerBlockTest, ModeDirectionAndUnitsStandBeforeTheCutoff) {
    const std::vector<std::string> expected{
        "ALARM_SUM/Disabled", "CALIBR_FACTOR",        "MEASUREMENT_MODE",     "FLOW_DIRECTION",
        "ZERO_POINT_UNIT",    "NOMINAL_SIZE_UNITS",   "MASS_FLOW_UNITS",      "DENSITY_UNITS",
        "TEMPERATURE_UNITS",  "VOLUME_FLOW_UNITS",    "LOW_FLOW_CUTOFF",      "ZERO_POINT",
        "ZERO_POINT_ADJUST",  "NOMINAL_SIZE",         "VOLUME_FLOW/",         "VOLUME_FLOW/Value",
        "VOLUME_FLOW/Status", "VOLUME_FLOW_LO_LIMIT", "VOLUME_FLOW_HI_LIMIT", "MASS_FLOW/"};
    EXPECT_EQ(orderBetween("ALARM_SUM/Disabled", "MASS_FLOW/"), expected);
    // The manufacturer part follows the profile part.
    EXPECT_EQ(orderBetween("TEMPERATURE_HI_LIMIT", "MANU/VOLUME_CONCENTRATION/"),
              (std::vector<std::string>{"TEMPERATURE_HI_LIMIT", "MANU/VOLUME_CONCENTRATION/"}));
}

TEST_F(TransducerBlockTest, ManufacturerRowsFieldByField) {
    const Row rows[] = {
        {"MANU/SOLUTE_FLOW_UNITS", 69, 3, 2, 147, 0, 0, 3, 0, 2, com::Variant(int16_t{1322})},
        {"MANU/MASS_UNITS", 105, 3, 2, 145, 1, 0, 3, 0, 2, com::Variant(int16_t{1088})},
        {"MANU/VIEW_M3/SOLUTE_unit", 120, 3, 2, 144, 1, 26, 3, 0, 2, com::Variant(int16_t{1088})},
        {"MANU/VIEW_M1/SOLUTE_FLOW_status", 118, 2, 1, 144, 1, 32, 3, 0, 1, com::Variant(int16_t{3})},
        {"MANU/VIEW_M1/VOLUME_FLOW_value", 118, 8, 4, 144, 1, 0, 1, 1349, 1, com::Variant(0.0)},
        {"MANU/_converter_status", 127, 1, 4, 145, 1, 0, 4, 0, 1, com::Variant(std::vector<uint8_t>(4, 0))},
        {"MANU/_mass_flow_rate_LPF", 125, 8, 0, 145, 1, 0, 0, 1318, 1, com::Variant(int16_t{0})},
        {"MANU/_zero_cal_duration", 148, 2, 0, 145, 1, 0, 0, 1054, 1, com::Variant(int16_t{30})},
        {"MANU/_Instrument_tag_no", 152, 14, 10, 147, 0, 0, 0, 0, 1, com::Variant("QDV730    ")},
        {"MANU/_internal_proc_ctl_max", 179, 8, 0, 145, 1, 0, 0, 1100, 1, com::Variant(int16_t{2})},
        {"MANU/_resets", 208, 2, 1, 149, 0, 0, 1, 0, 1, com::Variant(int16_t{0})},
        {"MANU/_density_calibration/", 210, 0, 0, 0, 0, -1, 1, 0, 1, com::Variant()},
        {"MANU/_density_calibration/_density_value", 210, 8, 4, 144, 0, 1, 1, 0, 1, com::Variant(0.0)},
        {"MANU/VIEW1/TEMPERATURE_Status", 224, 2, 1, 144, 1, 27, 3, 0, 1, com::Variant(int16_t{0})},
    };
    for (const auto& r : rows) expectRow(*tb(r.path), r);

    // Unlimited totals start at the single-precision bound the device reports.
    EXPECT_TRUE(tb("MANU/MASS_LO_LIMIT")->InitialValue().same(com::Variant(-3.402823E+38f)));
    EXPECT_TRUE(tb("MANU/MASS_HI_LIMIT")->InitialValue().same(com::Variant(3.402823E+38f)));
}

TEST_F(TransducerBlockTest, RangesOfTheManufacturerParameters) {
    com::Variant lo, hi;
    const auto cutoff = tb("MANU/_Internal_Cutoff");
    const double steps[] = {0, 0.1, 0.2};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(cutoff->GetRange(i, lo, hi));
        EXPECT_DOUBLE_EQ(lo.toDouble(), steps[i]);
        EXPECT_DOUBLE_EQ(hi.toDouble(), steps[i]);
    }
    EXPECT_FALSE(cutoff->GetRange(3, lo, hi));

    ASSERT_TRUE(tb("MANU/_zero_cal_duration")->GetRange(0, lo, hi));
    EXPECT_TRUE(lo.same(com::Variant(int16_t{10})));
    EXPECT_TRUE(hi.same(com::Variant(int16_t{240})));
    EXPECT_FALSE(tb("MANU/_zero_cal_duration")->GetRange(1, lo, hi));
    EXPECT_FALSE(tb("MANU/_system_state")->GetRange(0, lo, hi));
}

TEST_F(TransducerBlockTest, DtmOwnUnitsShowTheirTexts) {
    EXPECT_EQ(tb("MANU/_zero_flow_offset")->UnitString(ctx), "ns");
    EXPECT_EQ(tb("MANU/_FixedDensitySlope")->UnitString(ctx), "1/°C");
}

TEST_F(TransducerBlockTest, LocalItemsHoldNoDeviceData) {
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
