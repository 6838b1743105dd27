// Unit changes of the transducer variables, and the zero-point display item.

#include <string>
#include <vector>

#include "platform/runtime/IGUIManager.h"
#include "tests/support/DictionaryFixture.h"

namespace {

using namespace dicttest;

constexpr const char* kTB = "TRANS/1/FlowCori/";

class TransducerBlockRulesTest : public RulesFixture {};

TEST_F(TransducerBlockRulesTest, MassFlowUnitConvertsValueLimitsAndTheScalesOfItsReaders) {
    const std::string tb = kTB;
    element(tb + "MASS_FLOW/Value")->TransientValue(com::Variant(1.0f));
    // Blocks 1 and 2 read the mass flow, block 3 the volume flow.
    element("FUNC/2/AI/CHANNEL")->TransientValue(com::Variant(int16_t{277}));
    element("FUNC/3/AI/CHANNEL")->TransientValue(com::Variant(int16_t{273}));

    edit(tb + "MASS_FLOW_UNITS", com::Variant(int16_t{1318}));  // kg/s -> g/s

    EXPECT_FLOAT_EQ(element(tb + "MASS_FLOW/Value")->TransientValue().toSingle(), 1000.0f);
    EXPECT_NEAR(element(tb + "MASS_FLOW_HI_LIMIT")->TransientValue().toDouble(), 333.3333, 1e-3);
    for (const char* p : {"MASS_FLOW/Value", "MASS_FLOW_LO_LIMIT", "MASS_FLOW_HI_LIMIT"})
        EXPECT_EQ(element(tb + p)->nTransientUnit(), 1318) << p;
    // AI 1 reads the mass flow from the start: its scale follows into g/s.
    EXPECT_NEAR(element("FUNC/1/AI/PV_SCALE/Up_Val")->TransientValue().toDouble(), 166.6667, 1e-3);
    EXPECT_EQ(element("FUNC/2/AI/SIMULATE/Value")->nTransientUnit(), 1318);
    EXPECT_EQ(element("FUNC/3/AI/PV_SCALE/Up_Val")->nTransientUnit(), 1000);  // its own unit stays
    EXPECT_EQ(element("FUNC/4/TOT/TOTAL/Value")->nTransientUnit(), 1088);

    const std::vector<std::string> expected{tb + "MASS_FLOW_UNITS",      tb + "MASS_FLOW/Value",
                                            tb + "MASS_FLOW_LO_LIMIT",   tb + "MASS_FLOW_HI_LIMIT",
                                            "FUNC/1/AI/PV_SCALE/Lo_Val", "FUNC/1/AI/PV_SCALE/Up_Val",
                                            "FUNC/1/AI/SIMULATE/Value",  "FUNC/2/AI/PV_SCALE/Lo_Val",
                                            "FUNC/2/AI/PV_SCALE/Up_Val", "FUNC/2/AI/SIMULATE/Value"};
    EXPECT_EQ(announcedNames(), expected);
}

TEST_F(TransducerBlockRulesTest, EachUnitElementMovesItsOwnVariable) {
    struct Case {
        const char* unit;
        int16_t code;
        const char* value;
        const char* reader;  // the AI block that reads it from the start, or nullptr
    };
    const Case cases[] = {
        {"DENSITY_UNITS", 1100, "DENSITY/Value", "FUNC/2/AI/PV_SCALE/Up_Val"},
        {"TEMPERATURE_UNITS", 1001, "TEMPERATURE_LO_LIMIT", "FUNC/3/AI/PV_SCALE/Up_Val"},
        {"VOLUME_FLOW_UNITS", 1347, "VOLUME_FLOW_HI_LIMIT", "FUNC/5/AI/SIMULATE/Value"},
        {"MANU/MASS_CONCENTRATION_UNITS", 1342, "MANU/MASS_CONCENTRATION/Value", "FUNC/6/AI/PV_SCALE/Lo_Val"},
        {"MANU/SOLUTE_FLOW_UNITS", 1324, "MANU/SOLUTE_FLOW_HI_LIMIT", "FUNC/7/AI/PV_SCALE/Up_Val"},
        {"MANU/DEG_BAUME_UNITS", 1112, "MANU/DEG_BAUME_LO_LIMIT", nullptr},
        {"MANU/VOLUME_CONCENTRATION_UNITS", 1342, "MANU/VOLUME_CONCENTRATION_HI_LIMIT", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        edit(std::string(kTB) + c.unit, com::Variant(c.code));
        EXPECT_EQ(element(std::string(kTB) + c.value)->nTransientUnit(), c.code);
        if (c.reader) {
            EXPECT_EQ(element(c.reader)->nTransientUnit(), c.code);
        }
    }
    // Temperature: 233.15 K is -40 °C.
    EXPECT_NEAR(element(std::string(kTB) + "TEMPERATURE_LO_LIMIT")->TransientValue().toDouble(), -40.0, 1e-4);
}

TEST_F(TransducerBlockRulesTest, UnitsWithoutARuleConvertNothing) {
    for (const char* unit : {"MANU/VELOCITY_UNITS", "MANU/VIEW_M1/VOLUME_FLOW_unit"}) {
        SCOPED_TRACE(unit);
        edit(std::string(kTB) + unit, com::Variant(int16_t{1063}));
        EXPECT_EQ(announcedNames(), std::vector<std::string>{std::string(kTB) + unit});
    }
    EXPECT_EQ(element(std::string(kTB) + "MANU/VELOCITY/Value")->nTransientUnit(), 1061);
}

TEST_F(TransducerBlockRulesTest, WithoutFunctionBlocksOnlyTheTransducerFollows) {
    element("DEVICE_DIR/Comp_List_Dir_Entries/Number_FB")->InitialValue(com::Variant(int16_t{0}));
    edit(std::string(kTB) + "MASS_FLOW_UNITS", com::Variant(int16_t{1324}));
    EXPECT_EQ(element(std::string(kTB) + "MASS_FLOW_HI_LIMIT")->nTransientUnit(), 1324);
    EXPECT_EQ(element("FUNC/1/AI/PV_SCALE/Up_Val")->nTransientUnit(), 1322);
}

TEST_F(TransducerBlockRulesTest, ZeroPointDisplayFollowsTheCommandUnlessAPageFollowsAnAdjustment) {
    const auto display = element("~/ZERO_POINT_ADJUST");
    const std::string command = std::string(kTB) + "ZERO_POINT_ADJUST";

    element(command)->DeviceValue(com::Variant(uint8_t{1}));
    edit(command, com::Variant(int16_t{1}));
    EXPECT_EQ(display->TransientValue().toLong(), 1);
    EXPECT_EQ(display->DeviceValue().toLong(), 1);
    EXPECT_TRUE(announced(takeChanges(), "~/ZERO_POINT_ADJUST"));

    // A page following its adjustment owns the item.
    ctx->GUIs()->CycleActive(true);
    display->TransientValue(com::Variant(int16_t{2}));
    edit(command, com::Variant(int16_t{3}));
    EXPECT_EQ(display->TransientValue().toLong(), 2);
    EXPECT_FALSE(announced(takeChanges(), "~/ZERO_POINT_ADJUST"));

    // Without one, a value the item took from the device is not kept once the device changes.
    ctx->GUIs()->CycleActive(false);
    edit(command, com::Variant(int16_t{0}));
    EXPECT_EQ(display->TransientValue().toLong(), 0);
    EXPECT_TRUE(announced(takeChanges(), "~/ZERO_POINT_ADJUST"));
}

// An end the page judged (3 finished, 4 failed) stays while the device is idle, but gives way
// to a device that reports an adjustment running, unless a page follows the adjustment itself. A
// start the page wrote and never read back is no report of the device. An idle device whose
// converter status, as read, says its latest adjustment failed (bit 8) shows failed wherever the
// item would take the device's idle, never idle as after a success.
TEST_F(TransducerBlockRulesTest, AJudgedEndOfTheZeroPointGivesWayOnlyToADeviceThatAdjusts) {
    const auto display = element("~/ZERO_POINT_ADJUST");
    const std::string command = std::string(kTB) + "ZERO_POINT_ADJUST";
    const auto status = element(std::string(kTB) + "MANU/_converter_status");
    struct Case {
        int16_t held;
        bool pageFollows;
        int16_t device;  // as read
        int16_t value;   // as the element holds it
        long shown;
        bool zeroFailed = false;  // the converter status as read says the latest adjustment failed
    } cases[] = {
        {4, false, 0, 0, 4},       {3, false, 0, 0, 3},       {4, false, 1, 1, 1},      {3, false, 1, 1, 1},
        {4, true, 1, 1, 4},        {3, true, 1, 1, 3},        {4, false, 0, 1, 4},      {3, false, 0, 1, 3},
        {0, false, 0, 0, 4, true}, {2, false, 0, 0, 4, true}, {0, true, 0, 0, 4, true}, {1, false, 0, 0, 4, true},
        {0, false, 0, 1, 1, true}, {4, false, 1, 1, 1, true}, {2, true, 0, 0, 2, true},
    };
    for (const auto& c : cases) {
        display->TransientValue(com::Variant(c.held));
        ctx->GUIs()->CycleActive(c.pageFollows);
        status->DeviceValue(com::Variant(std::vector<uint8_t>{0x00, uint8_t(c.zeroFailed ? 0x01 : 0x00), 0x00, 0x00}));
        takeChanges();
        element(command)->DeviceValue(com::Variant(c.device));
        edit(command, com::Variant(c.value));
        EXPECT_EQ(display->TransientValue().toLong(), c.shown)
            << c.held << " " << c.pageFollows << " " << c.device << " " << c.zeroFailed;
        EXPECT_EQ(announced(takeChanges(), "~/ZERO_POINT_ADJUST"), c.shown != c.held) << c.held << " " << c.device;
    }
}

}  // namespace
