// Unit changes of the transducer variables, and the zero-point adjustment's state.

#include <sstream>
#include <string>
#include <vector>

#include "dictionary/ZeroPointAdjustment.h"
#include "platform/runtime/CommandRun.h"
#include "tests/support/CommandReports.h"
#include "tests/support/DictionaryFixture.h"
#include "tests/support/ScriptedPrompt.h"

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

// The zero-point adjustment's state, set by one rule from every read of the command and the
// converter status (whoever reads them) and from what the page tells of its start, its Follow box
// and its polls; the start's run tells how the adjustment stands by the latest read of it. Each
// script is what the device answered and the page did, in order; after each step the state.
//   go: a start's write goes out      ok / okLost: taken, its read-back answered / lost   bad: refused
//   T / U: the Follow box ticked / unticked     c0, c1, c7: a read of the command (running is 1)
//   s / S: a read of the converter status, clear / "Zero adjustment failed"
//   p / x / q: a poll of the page ended, answered / failed / never sent     rf: a Read that failed
//   w: the command's write answered, e: a read of it answered with an error (no read of the device)
TEST_F(TransducerBlockRulesTest, TheZeroPointStateIsSetByEveryReadThroughOneRule) {
    using QDV730DTM::ZeroPointAdjustment;
    const std::string command = std::string(kTB) + "ZERO_POINT_ADJUST";
    const std::string status = std::string(kTB) + "MANU/_converter_status";
    auto prompt = std::make_shared<testsupport::ScriptedPrompt>();
    ctx->Prompt(prompt);
    // The device's answer to a read, as the data model takes it.
    const auto read = [&](const std::string& path, const com::Variant& value, int32_t errorFlags = 0) {
        const auto e = element(path);
        e->DeviceValue(value);
        e->TransientValue(value);
        e->StatusFlags((e->StatusFlags() & ~QDV730DTM::sf::DeviceErrorMask) | errorFlags);
        model->readAnswer = true;
        parameters->NotifyChanged(e, "");
        model->readAnswer = false;
        e->StatusFlags(e->StatusFlags() & ~QDV730DTM::sf::DeviceErrorMask);
    };
    const struct {
        const char* name;
        int16_t held;  // the state as the project held it
        const char* script;
        const char* states;
        std::vector<std::string> told;  // what the start's run reported, in order
    } cases[] = {
        {"followed to an end the device reports good",
         0,
         "go c1 ok T s c1 p s c0 p s c0 p",
         "0222222233300",
         {"Begun", "Continues", "Continues CarriedOut", "CarriedOut"}},
        {"followed to an end whose failure is read before it",
         0,
         "go c1 ok T s c1 p S c0 p",
         "0222222244",
         {"Begun", "Continues", "Failed ReportedFailed"}},
        {"followed to an end whose failure is read after it",
         0,
         "go c1 ok T s c1 p s c0 p S c0 p",
         "0222222233444",
         {"Begun", "Continues", "Continues CarriedOut", "Failed ReportedFailed"}},
        {"given up, its end read by another page",
         0,
         "go c1 ok T s c1 p U s c1 S c0",
         "022222222224",
         {"Begun", "Continues", "Continues GivenUp", "Failed ReportedFailed"}},
        {"given up, no end read",
         0,
         "go c1 ok T s c1 p U s c1",
         "0222222222",
         {"Begun", "Continues", "Continues GivenUp"}},
        {"never seen running in four polls, then read idle",
         0,
         "go c0 ok T s c0 p s c0 p s c0 p s c0 p s c0",
         "001111111111111400",
         {"Begun", "Failed NeverSeenRunning"}},
        {"a poll lost, then its end read",
         0,
         "go c1 ok T s c1 p x U s c1 s c0 s",
         "02222224442200",
         {"Begun", "Continues", "Continues Failed FollowFailed", "Continues CarriedOut", "CarriedOut"}},
        {"a poll that never went out",
         0,
         "go c1 ok T s c1 p q U",
         "022222222",
         {"Begun", "Continues", "Continues Failed FollowFailed"}},
        {"ticked again, followed to its end",
         0,
         "go c1 ok T s c1 p U T s c0 p s c0 p",
         "022222222233300",
         {"Begun", "Continues", "Continues GivenUp", "Continues", "Continues CarriedOut", "CarriedOut"}},
        {"a second start refused, the first's end read after it",
         0,
         "go c1 ok T s c1 p U go bad S c0",
         "022222222444",
         {"Begun", "Continues", "Continues GivenUp", "Failed ReportedFailed"}},
        {"a second start taken after the first's end",
         0,
         "go c1 ok T s c1 p U s c0 go c1 ok",
         "0222222220022",
         {"Begun", "Continues", "Continues GivenUp", "Continues CarriedOut", "Begun", "Failed Closed"}},
        {"its read-back lost, never seen running",
         0,
         "go okLost T s c0 p s c0 p s c0 p s c0 p",
         "011111111111114",
         {"Begun", "Failed FollowFailed"}},
        // Outside a following every read of an idle device says idle or failed, whatever was held.
        {"a Failed held from before", 4, "s c0 S c0 c1 s c0", "4044220", {}},
        {"an upload, the command read before the status", 0, "c0 S c0 s", "0440", {}},
        {"a refused start", 2, "go bad c1 s c0", "24220", {}},
        {"a Read that failed", 0, "rf c0", "40", {}},
        {"a box ticked by hand while the device adjusts", 0, "T s c1 p s c0 p s c0", "002223330", {}},
        {"what no read of the device brought", 0, "w e c7 e", "0022", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new instance, as the next command opens one.
        model->record = QDV730DTM::DictionaryAssembly().createDeviceRecord();
        auto& adjustment = *ZeroPointAdjustment::Of(*parameters);
        const auto display = element("~/ZERO_POINT_ADJUST");
        display->TransientValue(com::Variant(c.held));
        display->DeviceValue(com::Variant(c.held));
        prompt->reports.clear();
        std::string states;
        std::istringstream steps(c.script);
        for (std::string step; steps >> step;) {
            if (step == "go") adjustment.Starting();
            if (step == "ok" || step == "okLost")
                adjustment.StartEnded(ctx, false, step == "ok", PXKRT02::CommandRun::Begin(ctx, "start"));
            if (step == "bad") adjustment.StartEnded(ctx, true, true, std::nullopt);
            if (step == "T" || step == "U") adjustment.Ticked(ctx, step == "T");
            if (step[0] == 'c') read(command, com::Variant(uint8_t(step[1] - '0')));
            if (step == "s" || step == "S") read(status, com::Variant(bytes({0x00, uint8_t(step == "S"), 0x00, 0x00})));
            if (step == "p" || step == "x" || step == "q") adjustment.Polled(ctx, step == "x", step != "q");
            if (step == "rf") adjustment.ReadFailed(ctx);
            if (step == "w") edit(command, com::Variant(int16_t{1}));
            if (step == "e") read(command, com::Variant(uint8_t{1}), QDV730DTM::sf::DeviceErrorMask & 0x100000);
            states += std::to_string(ZeroPointAdjustment::State(*parameters));
            EXPECT_EQ(display->DeviceValue().toLong(), ZeroPointAdjustment::State(*parameters)) << step;
        }
        EXPECT_EQ(states, c.states) << c.script;
        EXPECT_EQ(testsupport::describe(prompt->reports), c.told);
    }
}

}  // namespace
