// What the user types is taken or said: every field a person can type into on every page, with a
// text it does not take for each reason the field has, is said on its own line before the page,
// fails the command and leaves the data set as it was; a later click sends what the page holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fdt/UserLevels.h"
#include "platform/os/Files.h"
#include "tests/support/CommandLineFixture.h"

namespace {

using Reach = std::vector<std::string>;  // the page command up to the field

struct Refused {
    std::string text;
    const char* why;
};
using Texts = std::vector<Refused>;

// A text of each reason a kind of field has.
const Texts kNumber{{"abc", "a form it cannot read"},      {"1e40", "out of range"},
                    {"1,5", "a form it cannot read"},  // a group of one digit, never 15
                    {"12,34", "a form it cannot read"},    {"1,5.5", "a form it cannot read"},
                    {"1,50,000", "a form it cannot read"},  // a group of two digits, never 150 000
                    {"&H10", "a form it cannot read"},      // no number a person reads, never 16
                    {"1d3", "a form it cannot read"},      {"1e-400", "out of range"}};  // never 0
// A field that holds whole numbers takes no fraction, never rounded.
const Texts kWhole{{"abc", "a form it cannot read"},      {"1e40", "out of range"},
                   {"1,5", "a form it cannot read"},      {"2.5", "a whole number is needed"},
                   {"17.5", "a whole number is needed"},  {"1,234.5", "a whole number is needed"},
                   {"&H10", "a form it cannot read"},     {"1d3", "a form it cannot read"},
                   {"1e-400", "a whole number is needed"}};
const Texts kText{{std::string(40, 'A'), "too long"},
                  {"a\xE2\x9C\x93"
                   "b",
                   "a character it refuses"}};
const Texts kSecret = kText;  // said as a mask, never as typed
const Texts kChoice{{"abc", "none of its choices"}};

const Reach kProtect{"page", "20", "tab", "TabStrip", "ctlProtect"};
const Reach kSimulation{"page", "40"};
const Reach kAddress{"page", "60"};
const Reach kChannels{"page", "65"};
const Reach kIdent{"page", "10"};
const Reach kInput{"page", "10", "tab", "TabStrip", "ctlInput"};
const Reach kAi{"page", "10", "tab", "TabStrip", "ctlIOp"};
const Reach kInputLimits{"page", "10", "tab", "TabStrip", "ctlInput", "tab", "ctlInput.TabStrip", "ctlInpMeasLimits"};
const Reach kInputConcLimits{
    "page", "10", "tab", "TabStrip", "ctlInput", "tab", "ctlInput.TabStrip", "ctlInpMeasConLimits"};
const Reach kAiLimits{"page",           "10", "tab", "TabStrip", "ctlIOp", "tab", "ctlIOp.ctlIOpFuncAI.TabStrip",
                      "picOutputLimits"};
const Reach kAiBatch{"page", "10", "tab", "TabStrip", "ctlIOp", "tab", "ctlIOp.ctlIOpFuncAI.TabStrip", "picBatch"};
const Reach kTot{"page", "10", "tab", "TabStrip", "ctlIOp", "tab", "ctlIOp.TabStrip", "ctlIOpFuncTOT4"};
const Reach kTotLimits{"page",
                       "10",
                       "tab",
                       "TabStrip",
                       "ctlIOp",
                       "tab",
                       "ctlIOp.TabStrip",
                       "ctlIOpFuncTOT4",
                       "tab",
                       "ctlIOp.ctlIOpFuncTOT.TabStrip",
                       "picOutputLimits"};
const Reach kTotBatch{"page",
                      "10",
                      "tab",
                      "TabStrip",
                      "ctlIOp",
                      "tab",
                      "ctlIOp.TabStrip",
                      "ctlIOpFuncTOT4",
                      "tab",
                      "ctlIOp.ctlIOpFuncTOT.TabStrip",
                      "picBatch"};
const Reach kProfilePb{"page", "70"};
const Reach kProfileTb{"page", "70", "tab", "TabStrip", "ctlProfilTBFlowCoriolis"};
const Reach kProfileAi{"page", "70", "tab", "TabStrip", "ctlProfilFunctionBlockAI1"};
const Reach kProfileTot{"page", "70", "tab", "TabStrip", "ctlProfilFunctionBlockTOT4"};

struct Field {
    const Reach* reach;
    const char* path;
    const Texts& texts;
};

const Field kFields[] = {
    {&kProtect, "ctlProtect.ctlParameter(0)", kSecret},               // PHYS/MANU/SERVICE_PASSWORD
    {&kSimulation, "ctlSimuCh.ctlParameter(4)", kChoice},             // FUNC/%d/AI/TARGET_MODE
    {&kSimulation, "ctlSimuCh.ctlParameter(2)", kNumber},             // FUNC/%d/AI/SIMULATE/Value
    {&kSimulation, "ctlSimuCh.ctlParameter(3)", kChoice},             // FUNC/%d/AI/SIMULATE/StatusLimit
    {&kSimulation, "ctlSimuCh.ctlParameter(1)", kChoice},             // FUNC/%d/AI/SIMULATE/StatusQuality
    {&kSimulation, "ctlSimuCh.ctlParameter(0)", kChoice},             // FUNC/%d/AI/SIMULATE/Enabled
    {&kAddress, "ctlParameter1", kWhole},                             // ~/Address
    {&kAddress, "ctlParameter2", kWhole},                             // ~/NewAddress
    {&kChannels, "ctlParameter(0)", kChoice},                         // SlaveBusParamSet_FB1
    {&kChannels, "ctlParameter(4)", kChoice},                         // SlaveBusParamSet_FB2
    {&kChannels, "ctlParameter(5)", kChoice},                         // SlaveBusParamSet_FB3
    {&kChannels, "ctlParameter(6)", kChoice},                         // SlaveBusParamSet_FB4
    {&kChannels, "ctlParameter(7)", kChoice},                         // SlaveBusParamSet_FB5
    {&kChannels, "ctlParameter(8)", kChoice},                         // SlaveBusParamSet_FB6
    {&kChannels, "ctlParameter(9)", kChoice},                         // SlaveBusParamSet_FB7
    {&kChannels, "ctlParameter(10)", kChoice},                        // SlaveBusParamSet_FB8
    {&kIdent, "ctlIdent.ctlParameter(0)", kText},                     // PHYS/TAG_DESC
    {&kIdent, "ctlIdent.ctlParameter(1)", kText},                     // PHYS/DESCRIPTOR
    {&kIdent, "ctlIdent.ctlParameter(2)", kText},                     // PHYS/DEVICE_MESSAGE
    {&kIdent, "ctlIdent.ctlParameter(11)", kText},                    // PHYS/DEVICE_INSTAL_DATE
    {&kIdent, "ctlIdent.ctlParameter(10)", kChoice},                  // PHYS/IDENT_NUMBER_SELECTOR
    {&kIdent, "ctlIdent.ctlParameter(15)", kText},                    // TRANS/1/FlowCori/MANU/_Instrument_tag_no
    {&kIdent, "ctlIdent.ctlParameter(16)", kChoice},                  // TRANS/1/FlowCori/MANU/_operator_counter_reset
    {&kInput, "ctlInput.ctlInpCtrlParam.ctlParameter(2)", kNumber},   // TRANS/1/FlowCori/MANU/_low_flow_threshold
    {&kInput, "ctlInput.ctlInpCtrlParam.ctlParameter(3)", kNumber},   // TRANS/1/FlowCori/MANU/_zero_flow_add_offset
    {&kInput, "ctlInput.ctlInpCtrlParam.ctlParameter(1)", kChoice},   // TRANS/1/FlowCori/FLOW_DIRECTION
    {&kInput, "ctlInput.ctlInpCtrlParam.ctlParameter(12)", kChoice},  // TRANS/1/FlowCori/MANU/_flow_mode
    {&kInput, "ctlInput.ctlParameter(1)", kText},                     // TRANS/1/FlowCori/TAG_DESC
    {&kAi, "ctlIOp.ctlIOpFuncAI.ctlParameter(17)", kChoice},          // FUNC/%d/AI/OUT_SCALE/Unit
    {&kAi, "ctlIOp.ctlIOpFuncAI.ctlParameter(18)", kText},            // FUNC/%d/AI/OUT_UNIT_TEXT
    {&kAi, "ctlIOp.ctlIOpFuncAI.ctlParameter(23)", kChoice},          // FUNC/%d/AI/OUT_SCALE/DecPoint
    {&kAi, "ctlIOp.ctlIOpFuncAI.ctlParameter(19)", kNumber},          // FUNC/%d/AI/PV_FTIME
    {&kAi, "ctlIOp.ctlIOpFuncAI.ctlParameter(4)", kNumber},           // FUNC/%d/AI/OUT_SCALE/Lo_Val
    {&kAi, "ctlIOp.ctlIOpFuncAI.ctlParameter(5)", kNumber},           // FUNC/%d/AI/OUT_SCALE/Up_Val
    {&kAi, "ctlIOp.ctlIOpFuncAI.ctlParameter(24)", kNumber},          // FUNC/%d/AI/PV_SCALE/Lo_Val
    {&kAi, "ctlIOp.ctlIOpFuncAI.ctlParameter(25)", kNumber},          // FUNC/%d/AI/PV_SCALE/Up_Val
    {&kAi, "ctlIOp.ctlIOpFuncAI.ctlParameter(9)", kChoice},           // FUNC/%d/AI/FSAFE_TYPE
    {&kAi, "ctlIOp.ctlIOpFuncAI.ctlParameter(10)", kNumber},          // FUNC/%d/AI/FSAFE_VALUE
    {&kAi, "ctlIOp.ctlIOpFuncAI.ctlParameter(14)", kText},            // FUNC/%d/AI/TAG_DESC
    {&kAi, "ctlIOp.ctlIOpFuncAI.ctlParameter(15)", kChoice},          // FUNC/%d/AI/CHANNEL
    {&kInputLimits, "ctlInput.ctlInpMeasLimits.ctlParameter(0)", kChoice},  // TRANS/1/FlowCori/MASS_FLOW_UNITS
    {&kInputLimits, "ctlInput.ctlInpMeasLimits.ctlParameter(3)", kChoice},  // TRANS/1/FlowCori/VOLUME_FLOW_UNITS
    {&kInputLimits, "ctlInput.ctlInpMeasLimits.ctlParameter(6)", kChoice},  // TRANS/1/FlowCori/DENSITY_UNITS
    {&kInputLimits, "ctlInput.ctlInpMeasLimits.ctlParameter(9)", kChoice},  // TRANS/1/FlowCori/TEMPERATURE_UNITS
    {&kInputConcLimits, "ctlInput.ctlInpMeasConLimits.ctlParameter(6)",
     kChoice},                                                         // TRANS/1/FlowCori/MANU/SOLUTE_FLOW_UNITS
    {&kAiLimits, "ctlIOp.ctlIOpFuncAI.ctlParameter(6)", kNumber},      // FUNC/%d/AI/LO_LO_LIM
    {&kAiLimits, "ctlIOp.ctlIOpFuncAI.ctlParameter(11)", kNumber},     // FUNC/%d/AI/LO_LIM
    {&kAiLimits, "ctlIOp.ctlIOpFuncAI.ctlParameter(16)", kNumber},     // FUNC/%d/AI/HI_HI_LIM
    {&kAiLimits, "ctlIOp.ctlIOpFuncAI.ctlParameter(21)", kNumber},     // FUNC/%d/AI/HI_LIM
    {&kAiLimits, "ctlIOp.ctlIOpFuncAI.ctlParameter(22)", kNumber},     // FUNC/%d/AI/ALARM_HYS
    {&kAiBatch, "ctlIOp.ctlIOpFuncAI.ctlParameter(0)", kWhole},        // FUNC/%d/AI/BATCH/BATCH_ID
    {&kAiBatch, "ctlIOp.ctlIOpFuncAI.ctlParameter(1)", kWhole},        // FUNC/%d/AI/BATCH/RUP
    {&kAiBatch, "ctlIOp.ctlIOpFuncAI.ctlParameter(2)", kWhole},        // FUNC/%d/AI/BATCH/OPERATION
    {&kAiBatch, "ctlIOp.ctlIOpFuncAI.ctlParameter(20)", kWhole},       // FUNC/%d/AI/BATCH/PHASE
    {&kTot, "ctlIOp.ctlIOpFuncTOT.ctlParameter(17)", kChoice},         // FUNC/%d/TOT/UNIT_TOT
    {&kTot, "ctlIOp.ctlIOpFuncTOT.ctlParameter(0)", kChoice},          // FUNC/%d/TOT/SET_TOT
    {&kTot, "ctlIOp.ctlIOpFuncTOT.ctlParameter(7)", kChoice},          // FUNC/%d/TOT/MODE_TOT
    {&kTot, "ctlIOp.ctlIOpFuncTOT.ctlParameter(1)", kChoice},          // FUNC/%d/TOT/FAIL_TOT
    {&kTot, "ctlIOp.ctlIOpFuncTOT.ctlParameter(2)", kNumber},          // FUNC/%d/TOT/PRESET_TOT
    {&kTot, "ctlIOp.ctlIOpFuncTOT.ctlParameter(14)", kText},           // FUNC/%d/TOT/TAG_DESC
    {&kTot, "ctlIOp.ctlIOpFuncTOT.ctlParameter(15)", kChoice},         // FUNC/%d/TOT/CHANNEL
    {&kTotLimits, "ctlIOp.ctlIOpFuncTOT.ctlParameter(6)", kNumber},    // FUNC/%d/TOT/LO_LO_LIM
    {&kTotLimits, "ctlIOp.ctlIOpFuncTOT.ctlParameter(11)", kNumber},   // FUNC/%d/TOT/LO_LIM
    {&kTotLimits, "ctlIOp.ctlIOpFuncTOT.ctlParameter(16)", kNumber},   // FUNC/%d/TOT/HI_HI_LIM
    {&kTotLimits, "ctlIOp.ctlIOpFuncTOT.ctlParameter(21)", kNumber},   // FUNC/%d/TOT/HI_LIM
    {&kTotLimits, "ctlIOp.ctlIOpFuncTOT.ctlParameter(22)", kNumber},   // FUNC/%d/TOT/ALARM_HYS
    {&kTotBatch, "ctlIOp.ctlIOpFuncTOT.ctlParameter(3)", kWhole},      // FUNC/%d/TOT/BATCH/BATCH_ID
    {&kTotBatch, "ctlIOp.ctlIOpFuncTOT.ctlParameter(4)", kWhole},      // FUNC/%d/TOT/BATCH/RUP
    {&kTotBatch, "ctlIOp.ctlIOpFuncTOT.ctlParameter(5)", kWhole},      // FUNC/%d/TOT/BATCH/OPERATION
    {&kTotBatch, "ctlIOp.ctlIOpFuncTOT.ctlParameter(20)", kWhole},     // FUNC/%d/TOT/BATCH/PHASE
    {&kProfilePb, "ctlScrollPane.PB.ctlParameter(12)", kText},         // PHYS/TAG_DESC
    {&kProfilePb, "ctlScrollPane.PB.ctlParameter(33)", kChoice},       // PHYS/WRITE_LOCKING
    {&kProfilePb, "ctlScrollPane.PB.ctlParameter(34)", kChoice},       // PHYS/FACTORY_RESET
    {&kProfilePb, "ctlScrollPane.PB.ctlParameter(35)", kText},         // PHYS/DESCRIPTOR
    {&kProfilePb, "ctlScrollPane.PB.ctlParameter(36)", kText},         // PHYS/DEVICE_MESSAGE
    {&kProfilePb, "ctlScrollPane.PB.ctlParameter(37)", kText},         // PHYS/DEVICE_INSTAL_DATE
    {&kProfilePb, "ctlScrollPane.PB.ctlParameter(39)", kChoice},       // PHYS/IDENT_NUMBER_SELECTOR
    {&kProfilePb, "ctlScrollPane.PB.ctlParameter(41)", kSecret},       // PHYS/MANU/SERVICE_PASSWORD
    {&kProfileTb, "ctlScrollPane.TB.ctlParameter(13)", kText},         // TRANS/%d/FlowCori/TAG_DESC
    {&kProfileTb, "ctlScrollPane.TB.ctlParameter(27)", kChoice},       // TRANS/%d/FlowCori/FLOW_DIRECTION
    {&kProfileTb, "ctlScrollPane.TB.ctlParameter(31)", kChoice},       // TRANS/%d/FlowCori/ZERO_POINT_ADJUST
    {&kProfileTb, "ctlScrollPane.TB.ctlParameter(35)", kChoice},       // TRANS/%d/FlowCori/MASS_FLOW_UNITS
    {&kProfileTb, "ctlScrollPane.TB.ctlParameter(42)", kChoice},       // TRANS/%d/FlowCori/DENSITY_UNITS
    {&kProfileTb, "ctlScrollPane.TB.ctlParameter(48)", kChoice},       // TRANS/%d/FlowCori/TEMPERATURE_UNITS
    {&kProfileTb, "ctlScrollPane.TB.ctlParameter(54)", kChoice},       // TRANS/%d/FlowCori/VOLUME_FLOW_UNITS
    {&kProfileTb, "ctlScrollPane.TB.ctlParameter(33)", kChoice},       // TRANS/%d/FlowCori/MANU/SOLUTE_FLOW_UNITS
    {&kProfileTb, "ctlScrollPane.TB.ctlParameter(64)", kNumber},       // TRANS/%d/FlowCori/MANU/_low_flow_threshold
    {&kProfileTb, "ctlScrollPane.TB.ctlParameter(77)", kChoice},       // TRANS/%d/FlowCori/MANU/_flow_mode
    {&kProfileTb, "ctlScrollPane.TB.ctlParameter(78)", kNumber},       // TRANS/%d/FlowCori/MANU/_zero_flow_add_offset
    {&kProfileTb, "ctlScrollPane.TB.ctlParameter(82)", kWhole},        // TRANS/%d/FlowCori/MANU/_resets
    {&kProfileAi, "ctlScrollPane.FB_AI.ctlParameter(13)", kText},      // FUNC/%d/AI/TAG_DESC
    {&kProfileAi, "ctlScrollPane.FB_AI.ctlParameter(16)", kChoice},    // FUNC/%d/AI/TARGET_MODE
    {&kProfileAi, "ctlScrollPane.FB_AI.ctlParameter(24)", kWhole},     // FUNC/%d/AI/BATCH/BATCH_ID
    {&kProfileAi, "ctlScrollPane.FB_AI.ctlParameter(25)", kWhole},     // FUNC/%d/AI/BATCH/RUP
    {&kProfileAi, "ctlScrollPane.FB_AI.ctlParameter(26)", kWhole},     // FUNC/%d/AI/BATCH/OPERATION
    {&kProfileAi, "ctlScrollPane.FB_AI.ctlParameter(27)", kWhole},     // FUNC/%d/AI/BATCH/PHASE
    {&kProfileAi, "ctlScrollPane.FB_AI.ctlParameter(31)", kNumber},    // FUNC/%d/AI/PV_SCALE/Up_Val
    {&kProfileAi, "ctlScrollPane.FB_AI.ctlParameter(32)", kNumber},    // FUNC/%d/AI/PV_SCALE/Lo_Val
    {&kProfileAi, "ctlScrollPane.FB_AI.ctlParameter(33)", kNumber},    // FUNC/%d/AI/OUT_SCALE/Up_Val
    {&kProfileAi, "ctlScrollPane.FB_AI.ctlParameter(34)", kNumber},    // FUNC/%d/AI/OUT_SCALE/Lo_Val
    {&kProfileAi, "ctlScrollPane.FB_AI.ctlParameter(35)", kChoice},    // FUNC/%d/AI/OUT_SCALE/Unit
    {&kProfileAi, "ctlScrollPane.FB_AI.ctlParameter(36)", kChoice},    // FUNC/%d/AI/OUT_SCALE/DecPoint
    {&kProfileAi, "ctlScrollPane.FB_AI.ctlParameter(38)", kChoice},    // FUNC/%d/AI/CHANNEL
    {&kProfileAi, "ctlScrollPane.FB_AI.ctlParameter(39)", kNumber},    // FUNC/%d/AI/PV_FTIME
    {&kProfileAi, "ctlScrollPane.FB_AI.ctlParameter(40)", kChoice},    // FUNC/%d/AI/FSAFE_TYPE
    {&kProfileAi, "ctlScrollPane.FB_AI.ctlParameter(42)", kNumber},    // FUNC/%d/AI/ALARM_HYS
    {&kProfileAi, "ctlScrollPane.FB_AI.ctlParameter(43)", kNumber},    // FUNC/%d/AI/HI_HI_LIM
    {&kProfileAi, "ctlScrollPane.FB_AI.ctlParameter(44)", kNumber},    // FUNC/%d/AI/HI_LIM
    {&kProfileAi, "ctlScrollPane.FB_AI.ctlParameter(45)", kNumber},    // FUNC/%d/AI/LO_LIM
    {&kProfileAi, "ctlScrollPane.FB_AI.ctlParameter(46)", kNumber},    // FUNC/%d/AI/LO_LO_LIM
    {&kProfileAi, "ctlScrollPane.FB_AI.ctlParameter(68)", kNumber},    // FUNC/%d/AI/SIMULATE/Value
    {&kProfileAi, "ctlScrollPane.FB_AI.ctlParameter(67)", kChoice},    // FUNC/%d/AI/SIMULATE/StatusQuality
    {&kProfileAi, "ctlScrollPane.FB_AI.ctlParameter(69)", kChoice},    // FUNC/%d/AI/SIMULATE/StatusLimit
    {&kProfileAi, "ctlScrollPane.FB_AI.ctlParameter(70)", kChoice},    // FUNC/%d/AI/SIMULATE/Enabled
    {&kProfileTot, "ctlScrollPane.FB_TOT.ctlParameter(13)", kText},    // FUNC/%d/TOT/TAG_DESC
    {&kProfileTot, "ctlScrollPane.FB_TOT.ctlParameter(24)", kWhole},   // FUNC/%d/TOT/BATCH/BATCH_ID
    {&kProfileTot, "ctlScrollPane.FB_TOT.ctlParameter(25)", kWhole},   // FUNC/%d/TOT/BATCH/RUP
    {&kProfileTot, "ctlScrollPane.FB_TOT.ctlParameter(26)", kWhole},   // FUNC/%d/TOT/BATCH/OPERATION
    {&kProfileTot, "ctlScrollPane.FB_TOT.ctlParameter(27)", kWhole},   // FUNC/%d/TOT/BATCH/PHASE
    {&kProfileTot, "ctlScrollPane.FB_TOT.ctlParameter(31)", kChoice},  // FUNC/%d/TOT/UNIT_TOT
    {&kProfileTot, "ctlScrollPane.FB_TOT.ctlParameter(38)", kChoice},  // FUNC/%d/TOT/CHANNEL
    {&kProfileTot, "ctlScrollPane.FB_TOT.ctlParameter(32)", kChoice},  // FUNC/%d/TOT/SET_TOT
    {&kProfileTot, "ctlScrollPane.FB_TOT.ctlParameter(33)", kChoice},  // FUNC/%d/TOT/MODE_TOT
    {&kProfileTot, "ctlScrollPane.FB_TOT.ctlParameter(34)", kChoice},  // FUNC/%d/TOT/FAIL_TOT
    {&kProfileTot, "ctlScrollPane.FB_TOT.ctlParameter(35)", kNumber},  // FUNC/%d/TOT/PRESET_TOT
    {&kProfileTot, "ctlScrollPane.FB_TOT.ctlParameter(42)", kNumber},  // FUNC/%d/TOT/ALARM_HYS
    {&kProfileTot, "ctlScrollPane.FB_TOT.ctlParameter(43)", kNumber},  // FUNC/%d/TOT/HI_HI_LIM
    {&kProfileTot, "ctlScrollPane.FB_TOT.ctlParameter(44)", kNumber},  // FUNC/%d/TOT/HI_LIM
    {&kProfileTot, "ctlScrollPane.FB_TOT.ctlParameter(45)", kNumber},  // FUNC/%d/TOT/LO_LIM
    {&kProfileTot, "ctlScrollPane.FB_TOT.ctlParameter(46)", kNumber},  // FUNC/%d/TOT/LO_LO_LIM
};

void PrintTo(const Field& f, std::ostream* os) { *os << f.path; }

class TypedText : public testsupport::PageCommandFixture, public ::testing::WithParamInterface<Field> {};

TEST_P(TypedText, ATextTheFieldDoesNotTakeIsSaidAndChangesNothing) {
    const Field& f = GetParam();
    // The page as it opens (online pages keep what they read), to compare with.
    ASSERT_EQ(run(*f.reach).status, host::kExitOk);
    const std::string project = read("project.qdv");
    std::vector<std::string> args = *f.reach;
    std::vector<std::string> sentences;
    std::string said;
    for (const Refused& t : f.texts) {
        args.insert(args.end(), {"type", f.path, t.text});
        const std::string shown = &f.texts == &kSecret ? "********" : t.text;
        sentences.push_back("type '" + std::string(f.path) + "' '" + shown + "': the field does not take it (" + t.why +
                            ")");
        said += "Not taken: " + sentences.back() + "\n";
    }
    const Result r = run(args);
    EXPECT_EQ(r.status, host::kExitRefused) << r.err;
    // Each on its line, in the order typed, before the page; the error line names the first.
    EXPECT_TRUE(r.out.starts_with(said)) << r.out.substr(0, 600);
    EXPECT_TRUE(has(r.err, sentences.front())) << r.err;
    if (&f.texts == &kSecret) {
        EXPECT_FALSE(has(r.out + r.err, f.texts.front().text));
    }
    EXPECT_EQ(read("project.qdv"), project);
}

INSTANTIATE_TEST_SUITE_P(EveryField, TypedText, ::testing::ValuesIn(kFields), [](const auto& p) {
    std::string name = std::string(p.param.reach->at(1)) + "_" + p.param.path;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
});

using TypedTextSaid = testsupport::PageCommandFixture;

// The writes a run sent, as the bus log has them without their time.
std::vector<std::string> writes(const std::string& log) {
    std::vector<std::string> out;
    for (size_t from = 0, end; from < log.size(); from = end + 1) {
        end = std::min(log.find('\n', from), log.size());
        const std::string line = log.substr(from, end - from);
        if (const size_t at = line.find(" write "); at != std::string::npos) out.push_back(line.substr(at));
    }
    return out;
}

// A button sends what the user meant or nothing: while a field whose value its command carries
// holds a text typed into it that it did not take, the click is refused naming that field before
// any question, nothing goes out, and the project keeps what the page leaves without the typing
// and the click (a value typed and taken beside it comes back too). A field that takes no input
// (the output), a text taken after the one refused, a block page shown anew, or a field the clicked
// command does not carry (the service code beside the write lock) lets the click send what the
// page holds.
TEST_F(TypedTextSaid, AClickWhoseFieldHoldsATextNotTakenIsRefusedAndSendsNothing) {
    using Typing = std::vector<std::pair<std::string, std::string>>;
    const std::string enabled = "ctlSimuCh.ctlParameter(0)", value = "ctlSimuCh.ctlParameter(2)";
    const std::string transfer = "ctlSimuCh.cmdTransfer", code = "ctlProtect.ctlParameter(0)";
    const struct {
        const char* name;
        const Reach& reach;
        Typing typed;
        std::vector<std::string> then;  // actions between the typing and the click
        std::string button;
        std::string refused;              // the field named; "" when the click goes out
        const char* kept = "FUNC/1/AI/";  // what the project must keep as the page alone leaves it
    } cases[] = {
        {"out of range", kSimulation, {{enabled, "Simulation on"}, {value, "1e40"}}, {}, transfer, value},
        {"a form it cannot read", kSimulation, {{enabled, "Simulation on"}, {value, "abc"}}, {}, transfer, value},
        {"nan", kSimulation, {{value, "nan"}}, {}, transfer, value},
        {"nothing", kSimulation, {{value, ""}}, {}, transfer, value},
        {"enabled, none of its choices", kSimulation, {{enabled, "abc"}}, {}, transfer, enabled},
        {"quality", kSimulation, {{"ctlSimuCh.ctlParameter(1)", "abc"}}, {}, transfer, "ctlSimuCh.ctlParameter(1)"},
        {"limit", kSimulation, {{"ctlSimuCh.ctlParameter(3)", "abc"}}, {}, transfer, "ctlSimuCh.ctlParameter(3)"},
        {"target mode", kSimulation, {{"ctlSimuCh.ctlParameter(4)", "abc"}}, {}, transfer, "ctlSimuCh.ctlParameter(4)"},
        {"after a wait of the cyclic reads", kSimulation, {{value, "1e40"}}, {"wait", "9000"}, transfer, value},
        {"the service code", kProtect, {{code, "1234567890"}}, {}, "ctlProtect.cmdServiceCode", code, "PHYS/"},
        {"the output, read-only", kSimulation, {{"ctlSimuCh.ctlParameter(7)", "1e40"}}, {}, transfer, ""},
        {"taken after it", kSimulation, {{value, "1e40"}, {value, "7.25"}}, {}, transfer, ""},
        {"another block shown", kSimulation, {{value, "1e40"}}, {"tab", "TabStrip", "ctlSimuChAI2"}, transfer, ""},
        {"the service code, then the write lock",
         kProtect,
         {{code, "1234567890"}},
         {},
         "ctlProtect.cmdWriteLockActivate",
         ""},
    };
    environment["QDV_SIM_SERVICE_CODE"] = "SRV-4711X";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path("project.qdv"));
        ASSERT_EQ(run({"new"}).status, host::kExitOk);
        std::vector<std::string> args = c.reach;
        args.insert(args.end(), c.then.begin(), c.then.end());
        ASSERT_EQ(run(args).status, host::kExitOk);
        const std::string alone = run({"get", c.kept}).out;
        std::filesystem::remove(path("project.qdv"));
        ASSERT_EQ(run({"new"}).status, host::kExitOk);

        const std::string log = path("typed.log");
        std::filesystem::remove(log);
        args = {"--bus-log", log};
        args.insert(args.end(), c.reach.begin(), c.reach.end());
        for (const auto& [field, text] : c.typed) args.insert(args.end(), {"type", field, text});
        args.insert(args.end(), c.then.begin(), c.then.end());
        args.insert(args.end(), {"answer", "yes", "click", c.button});
        const Result r = run(args);
        EXPECT_EQ(r.status, host::kExitRefused) << r.err;
        if (c.refused.empty()) {
            EXPECT_TRUE(has(r.out, "\nDone: '" + c.button + "' was carried out\n")) << r.out.substr(0, 600);
            EXPECT_FALSE(writes(read("typed.log")).empty());
            continue;
        }
        const std::string refused = "'" + c.button + "' was refused before anything was sent: the text typed into '" +
                                    c.refused + "' was not taken";
        EXPECT_TRUE(has(r.out, "\nRefused: " + refused + "\n")) << r.out.substr(0, 600);
        EXPECT_TRUE(has(r.out, "\nNot taken: answer yes (no message box offered it)\n")) << "no question was asked";
        EXPECT_TRUE(r.err.starts_with("qdv730-frame: " + refused)) << r.err;
        EXPECT_EQ(writes(read("typed.log")), std::vector<std::string>());
        EXPECT_EQ(run({"get", c.kept}).out, alone);
    }
}

// A number is taken as a person reads it, group separators and all, never cut where a reading stops.
TEST_F(TypedTextSaid, ANumberWithGroupSeparatorsIsTakenWhole) {
    const struct {
        std::vector<std::string> args;
        const char* shown;
    } cases[] = {
        {{"page", "40", "type", "ctlSimuCh.ctlParameter(2)", "1,234.5"}, R"(value="1234.5")"},  // Float
        {{"page", "40", "type", "ctlSimuCh.ctlParameter(2)", "-12,345,678"}, R"(value="-1.234568E+07")"},
        {{"--lang", "1031", "page", "40", "type", "ctlSimuCh.ctlParameter(2)", "1,234.5"}, R"(value="1234.5")"},
        {{"page", "70", "tab", "TabStrip", "ctlProfilFunctionBlockAI1", "type", "ctlScrollPane.FB_AI.ctlParameter(24)",
          "1,500"},
         R"(value="1500")"},  // an unsigned 32
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const Result r = run(c.args);
        EXPECT_EQ(r.status, host::kExitOk) << r.err;
        EXPECT_TRUE(has(r.out, c.shown)) << r.out.substr(0, 300);
    }
}

// A whole number in any form a person writes one is taken by a whole-number field of pages 10, 60
// and 70, and shown and saved as that number.
TEST_F(TypedTextSaid, AWholeNumberFieldTakesAWholeNumberInEveryForm) {
    const struct {
        const Reach* reach;
        const char* field;
        const char* tag;        // as the page shows it
        const char* parameter;  // where it is saved; none for the page's own entry
    } fields[] = {
        {&kAiBatch, "ctlIOp.ctlIOpFuncAI.ctlParameter(1)", "FUNC/%d/AI/BATCH/RUP", "FUNC/1/AI/BATCH/RUP"},
        {&kTotBatch, "ctlIOp.ctlIOpFuncTOT.ctlParameter(20)", "FUNC/%d/TOT/BATCH/PHASE", "FUNC/4/TOT/BATCH/PHASE"},
        {&kProfileAi, "ctlScrollPane.FB_AI.ctlParameter(26)", "FUNC/%d/AI/BATCH/OPERATION",
         "FUNC/1/AI/BATCH/OPERATION"},
        {&kProfileTot, "ctlScrollPane.FB_TOT.ctlParameter(24)", "FUNC/%d/TOT/BATCH/BATCH_ID",
         "FUNC/4/TOT/BATCH/BATCH_ID"},
        {&kAddress, "ctlParameter2", "~/NewAddress", nullptr},
    };
    const struct {
        const char* text;
        const char* value;
    } texts[] = {{"1e1", "10"}, {" 12 ", "12"}, {"+13", "13"}, {"1.4e1", "14"}, {"15.0", "15"}, {"-0", "0"}};
    for (const auto& f : fields)
        for (const auto& t : texts) {
            SCOPED_TRACE(std::string(f.field) + " '" + t.text + "'");
            std::vector<std::string> args = *f.reach;
            args.insert(args.end(), {"type", f.field, t.text});
            const Result r = run(args);
            EXPECT_EQ(r.status, host::kExitOk) << r.err;
            const size_t line = r.out.find(std::string("tag=") + f.tag + " ");
            ASSERT_NE(line, std::string::npos);
            EXPECT_TRUE(
                has(r.out.substr(line, r.out.find('\n', line) - line), std::string("value=\"") + t.value + "\""))
                << r.out.substr(line, 200);
            if (f.parameter) {
                EXPECT_TRUE(has(run({"get", f.parameter}).out, std::string("<fdt:Display string=\"") + t.value + "\""));
            }
        }
}

// Every other way a field takes no text: held back by the page, read-only, no text field at all.
TEST_F(TypedTextSaid, ATextNoFieldCouldTakeIsSaidWithItsReason) {
    const struct {
        std::vector<std::string> args;
        const char* line;
    } cases[] = {
        // Locked for the user's level: refused as the page refuses a command, the code masked.
        {{"--user", "operator", "page", "20", "tab", "TabStrip", "ctlProtect", "type", "ctlProtect.ctlParameter(0)",
          "123456789"},
         "Refused: type 'ctlProtect.ctlParameter(0)' '********' was refused: the user level does not allow it"},
        {{"page", "20", "tab", "TabStrip", "ctlProtect", "type", "ctlProtect.ctlParameter(1)", "1"},
         "Not taken: type 'ctlProtect.ctlParameter(1)' '1': the field is read-only"},
        {{"page", "90", "type", "txt_window", "abc"}, "Not taken: type 'txt_window' 'abc': the field is read-only"},
        {{"page", "20", "tab", "TabStrip", "ctlProtect", "type", "ctlProtect.cmdRead", "x"},
         "Not taken: type 'ctlProtect.cmdRead' 'x': the control takes no text"},
        {{"page", "60", "type", "ctlParameter2", std::string(41, '7')},
         "Not taken: type 'ctlParameter2' '7777777777777777777777777777777777777777...': the field does not take it "
         "(out of range)"},
        {{"page", "60", "@60", "type", "ctlParameter2", "-1"},
         "Not taken: @60 type 'ctlParameter2' '-1': the field does not take it (out of range)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The page opened without the text first: online pages keep what they read.
        const auto typed = std::find_if(c.args.begin(), c.args.end(),
                                        [](const std::string& w) { return w == "type" || w.starts_with("@"); });
        ASSERT_EQ(run({c.args.begin(), typed}).status, host::kExitOk);
        const std::string project = read("project.qdv");
        const Result r = run(c.args);
        EXPECT_EQ(r.status, host::kExitRefused) << r.err;
        EXPECT_TRUE(r.out.starts_with(std::string(c.line) + "\n")) << r.out.substr(0, 300);
        EXPECT_EQ(read("project.qdv"), project);
    }
}

// A text typed into a field the page holds back for the user's level is refused, as a click is, and
// counted with the refused in the error line, never as a text not taken; a text typed sends nothing,
// and its line does not say otherwise.
TEST_F(TypedTextSaid, ATextHeldBackForTheUserLevelIsCountedWithTheRefused) {
    const struct {
        Reach reach;
        const char* field;
        const char* text;
        const char* shown;  // the text as the line echoes it
        size_t level;       // the lowest user level whose text the field takes
        const char* click;  // given after the text
    } cases[] = {
        {kProtect, "ctlProtect.ctlParameter(0)", "123456789", "********", 2, "ctlProtect.cmdServiceCode"},
        {kChannels, "ctlParameter(4)", "Empty position (00)", "Empty position (00)", 3, "StoreNewConfig"},
        {kSimulation, "ctlSimuCh.ctlParameter(2)", "5", "5", 2, "ctlSimuCh.cmdTransfer"},
    };
    for (const auto& c : cases)
        for (size_t level = 0; level < c.level; ++level) {
            const std::string user(FDT::kUserLevelNames[level]);
            SCOPED_TRACE(std::string(c.field) + " " + user);
            std::vector<std::string> args{"--user", user};
            args.insert(args.end(), c.reach.begin(), c.reach.end());
            args.insert(args.end(), {"type", c.field, c.text, "answer", "no", "click", c.click});
            const Result r = run(args);
            const std::string sentence =
                "type '" + std::string(c.field) + "' '" + c.shown + "' was refused: the user level does not allow it";
            EXPECT_EQ(r.status, host::kExitRefused) << r.err;
            EXPECT_TRUE(r.out.starts_with("Refused: " + sentence + "\n")) << r.out.substr(0, 300);
            EXPECT_TRUE(r.err.starts_with("qdv730-frame: " + sentence)) << r.err;
            EXPECT_FALSE(has(r.out + r.err, "not taken")) << r.out.substr(0, 300) << r.err;
            EXPECT_FALSE(has(r.out + r.err, "type '" + std::string(c.field) + "' '" + c.shown +
                                                "' was refused before anything was sent"));
        }
}

// A click the page refuses for what was entered, while its field holds a text typed into it that it
// did not take, is refused for that text, not for the value the page holds instead; a text taken
// after it puts the page's own reason back. A control that takes no text at all (a read-only
// field, a button) holds none: what was typed into it is no reason.
TEST_F(TypedTextSaid, AClickRefusedWhileItsFieldHoldsATextNotTakenNamesThatText) {
    const std::string field = "ctlProtect.ctlParameter(0)";
    const std::string byText = "the text typed into '" + field + "' was not taken";
    const std::string byPage = "the page says: Service code: the code must have exactly 9 characters.";
    const struct {
        std::vector<std::pair<std::string, std::string>> typed;  // control and text, in turn
        std::string why;
    } cases[] = {
        {{{field, "1234567890"}}, byText},  // too long
        {{{field, "1234\t6789"}}, byText},  // a TAB, nine characters
        {{{field,
           "1234\xE2\x9C\x93"
           "678"}},
         byText},                                                         // a character it refuses, nine characters
        {{{field, "CODE"}, {field, "1234567890"}}, byText},               // a short code taken first
        {{{field, "SRV-4711X"}, {field, "1234567890"}}, byText},          // a code of 9 taken first
        {{{field, "12345678"}}, byPage},                                  // too short, taken: the page's reason
        {{{field, "1234567890"}, {field, "12345678"}}, byPage},           // taken after one not taken
        {{{"ctlProtect.ctlParameter(1)", "1"}, {field, "abc"}}, byPage},  // a read-only field's text
        {{{"ctlProtect.cmdRead", "x"}, {field, "abc"}}, byPage},          // a button's text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.back().first + " " + c.typed.front().second);
        std::vector<std::string> args = kProtect;
        for (const auto& [control, text] : c.typed) args.insert(args.end(), {"type", control, text});
        args.insert(args.end(), {"answer", "yes", "click", "ctlProtect.cmdServiceCode"});
        const Result r = run(args);
        EXPECT_EQ(r.status, host::kExitRefused) << r.err;
        const std::string refused = "'ctlProtect.cmdServiceCode' was refused before anything was sent: " + c.why;
        EXPECT_TRUE(has(r.out, "\nRefused: " + refused + "\n")) << r.out.substr(0, 600);
        EXPECT_TRUE(r.err.starts_with("qdv730-frame: " + refused)) << r.err;
    }
}

// An echo ends at its closing quote: a quote in the echoed text or path is escaped as \', a
// backslash as \\; a double quote needs no escape between single quotes.
TEST_F(TypedTextSaid, AnEchoEscapesTheQuoteThatEndsIt) {
    const std::string field = "ctlProtect.ctlParameter(1)";  // read-only: every text is said
    const struct {
        std::vector<std::string> actions;
        const char* said;
    } cases[] = {
        {{"type", field, "x': the field is read-only\tz"},
         "Not taken: type 'ctlProtect.ctlParameter(1)' 'x\\': the field is read-only\\x09z': the field is read-only"},
        {{"type", field, "a\"b"}, "Not taken: type 'ctlProtect.ctlParameter(1)' 'a\"b': the field is read-only"},
        {{"type", field, "a\\b\\'"},
         "Not taken: type 'ctlProtect.ctlParameter(1)' 'a\\\\b\\\\\\'': the field is read-only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        std::vector<std::string> args = kProtect;
        args.insert(args.end(), c.actions.begin(), c.actions.end());
        const Result r = run(args);
        EXPECT_EQ(r.status, host::kExitRefused) << r.err;
        EXPECT_TRUE(r.out.starts_with(std::string(c.said) + "\n")) << r.out.substr(0, 300);
        EXPECT_EQ(r.err, "qdv730-frame: " + std::string(c.said).substr(std::string("Not taken: ").size()) + "\n");
    }
    const struct {
        const char* path;
        const char* said;
    } paths[] = {
        {"a'b", "the page has no control 'a\\'b'"},
        {"a\"b", "the page has no control 'a\"b'"},
        {"a\\'", "the page has no control 'a\\\\\\''"},
    };
    for (const auto& p : paths) {
        SCOPED_TRACE(p.said);
        const Result r = run({"page", "20", "click", p.path});
        EXPECT_EQ(r.status, host::kExitUsage);
        EXPECT_EQ(r.err, "qdv730-frame: " + std::string(p.said) + "\n");
    }
}

TEST_F(TypedTextSaid, ATextTakenAfterOneNotTakenGoesInAndTheCommandStillFails) {
    const Result r = run({"page", "60", "type", "ctlParameter2", "200", "type", "ctlParameter2", "45", "type",
                          "ctlParameter2", "x", "click", "cmdChange"});
    EXPECT_EQ(r.status, host::kExitRefused);
    EXPECT_TRUE(
        r.out.starts_with("Not taken: type 'ctlParameter2' '200': the field does not take it (out of range)\n"
                          "Not taken: type 'ctlParameter2' 'x': the field does not take it (a form it cannot "
                          "read)\nNo command: 'cmdChange' gave the device no command\n"))
        << r.out.substr(0, 400);
    EXPECT_TRUE(has(r.err, "'200': the field does not take it (out of range) (and 1 more text not taken)")) << r.err;
    EXPECT_TRUE(has(run({"get", "~/Address"}).out, R"(<fdt:Display string="45")"));
}

}  // namespace
