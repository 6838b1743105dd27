// The pages through the command-line frame under faults: a device that is lost, busy, answers
// errors or answers late while a page cycles or runs a command; hostile text typed into fields;
// a dictionary without the pages' texts; a page closed while its command or method runs. Each
// run must end normally, tell the user, and leave the data set as it was where input is refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "host/PageCommand.h"
#include "pages/tools/TransactionLine.h"
#include "tests/support/CommandLineFixture.h"

namespace robusttest {
namespace {

// The frame on a library folder of its own, so that a test may change its dictionary.
class RobustPages : public testsupport::OwnLibraryPageCommandFixture {
  protected:
    // The value the project holds for path, as the parameter document displays it.
    std::string stored(const std::string& path) {
        const Result r = run({"get", path});
        std::smatch m;
        static const std::regex display(R"re(<fdt:Display string="([^"]*)")re");
        return std::regex_search(r.out, m, display) ? m[1].str() : "<" + r.err + ">";
    }
};

// ---------------------------------------------------------------------------------------------
// A device that fails while a page cycles or runs a command.

struct DeviceFault {
    const char* name;
    std::function<void(host::SimulatedDevice&)> apply;
    const char* told;  // what the page shows of it; nullptr: the device answers in the end, no failure
};

const DeviceFault kFaults[] = {
    {"Lost", [](host::SimulatedDevice& d) { d.loseAfter(0); }, "Reading from the device failed"},
    {"LostLater", [](host::SimulatedDevice& d) { d.loseAfter(40); }, "Reading from the device failed"},
    {"Refused", [](host::SimulatedDevice& d) { d.refuseConnections(true); }, "No connection to the device"},
    {"Errors", [](host::SimulatedDevice& d) { d.injectError(0xB6, 1000); }, "icon=AnyErr"},
    {"Busy", [](host::SimulatedDevice& d) { d.injectBusy(1000); }, nullptr},
    {"Slow", [](host::SimulatedDevice& d) { d.setAnswerDelay(6000); }, nullptr},
};

struct PageRun {
    const char* name;
    std::vector<std::string> args;
};

const PageRun kRuns[] = {
    {"MeasuredValueCycle", {"page", "31", "wait", "20000"}},
    {"DiagnosisCycle", {"page", "50", "wait", "20000"}},
    {"ZeroPointAdjustment", {"page", "20", "answer", "yes", "click", "ctlCalib.cmdZeroAdjust", "wait", "20000"}},
    {"WarmStart",
     {"page", "20", "tab", "TabStrip", "ctlReset", "answer", "yes", "click", "ctlReset.cmdWarmStart", "wait", "20000"}},
    {"WriteLock",
     {"page", "20", "tab", "TabStrip", "ctlProtect", "answer", "yes", "click", "ctlProtect.cmdWriteLockActivate",
      "wait", "20000"}},
};

// Test names say the case; the values need not be printed.
void PrintTo(const PageRun& r, std::ostream* os) { *os << r.name; }
void PrintTo(const DeviceFault& f, std::ostream* os) { *os << f.name; }

class DeviceFaults : public RobustPages, public ::testing::WithParamInterface<std::tuple<PageRun, DeviceFault>> {};

TEST_P(DeviceFaults, ThePageEndsNormallyAndTellsTheUser) {
    const auto& [page, fault] = GetParam();
    prepareDevice = fault.apply;
    const Result r = run(page.args);
    // A command the fault kept from the device is named, with the page's message.
    if (r.status == host::kExitRefused) {
        EXPECT_TRUE(has(r.err, "was not carried out")) << r.err;
    } else {
        ASSERT_EQ(r.status, host::kExitOk) << r.err;
        EXPECT_EQ(r.err, "");
    }
    if (fault.told) {
        EXPECT_TRUE(has(r.out, fault.told)) << r.out;
    } else {
        // A device busy for good refuses commands in the end; reads get through between.
        if (r.status == host::kExitOk) {
            EXPECT_FALSE(has(r.out, "failed")) << r.out;
        }
        EXPECT_TRUE(has(r.out, "ctlCycle: ctlCycle cycling")) << r.out;
    }
    // An adjustment the device never ran does not read as started or running.
    if (fault.told && std::string(page.name) == "ZeroPointAdjustment") {
        EXPECT_FALSE(has(r.out, R"(label="Zero point adjustment" value="Started")")) << r.out;
        EXPECT_FALSE(has(r.out, R"(label="Zero point adjustment" value="Adjustment running")")) << r.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, DeviceFaults,
                         ::testing::Combine(::testing::ValuesIn(kRuns), ::testing::ValuesIn(kFaults)),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param).name) + "_" + std::get<1>(p.param).name;
                         });

// A cyclic reading that cannot connect says so, as a one-shot command does; one whose device is
// lost under its reads says its reading failed. Alike for the pages that read as they open and for
// the cycle box ticked by hand, whose line says what the page said.
TEST_F(RobustPages, ACycleSaysWhetherItCouldNotConnectOrItsReadFailed) {
    const std::string connect = "No connection to the device could be established.";
    const std::string read = "Reading from the device failed; cyclic reading has stopped.";
    const auto count = [](const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    };
    const auto refused = [](host::SimulatedDevice& d) { d.refuseConnections(true); };
    const auto lost = [](host::SimulatedDevice& d) { d.loseAfter(20); };
    const struct {
        std::vector<std::string> args;
        std::function<void(host::SimulatedDevice&)> fault;
        size_t connects, reads;
        int status;
    } cases[] = {
        {{"page", "20"}, refused, 1, 0, host::kExitOk},
        {{"page", "31"}, refused, 1, 0, host::kExitOk},
        {{"page", "40"}, refused, 1, 0, host::kExitOk},
        {{"page", "50"}, refused, 1, 0, host::kExitOk},
        {{"page", "31", "click", "ctlStatus.ctlCycle.chkCycle"}, refused, 2, 0, host::kExitRefused},
        {{"page", "31", "wait", "20000"}, lost, 0, 1, host::kExitOk},
        {{"page", "50", "wait", "20000"}, lost, 0, 1, host::kExitOk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1] + (c.args.size() > 2 ? " " + c.args[2] : ""));
        prepareDevice = c.fault;
        const Result r = run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(count(r.out, "Message: " + connect + " -> OK"), c.connects) << r.out;
        EXPECT_EQ(count(r.out, "Message: " + read + " -> OK"), c.reads) << r.out;
        if (c.status == host::kExitRefused) {
            EXPECT_TRUE(has(r.err, "'ctlStatus.ctlCycle.chkCycle' was not carried out: the page has no connection"))
                << r.err;
            EXPECT_TRUE(has(r.err, "the page says: " + connect)) << r.err;
            EXPECT_FALSE(has(r.err, read)) << r.err;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Hostile text typed into fields.

struct Typed {
    const char* name;
    std::vector<std::string> open;  // the page command up to the field's actions
    std::string field;
    std::string tag;
    std::string text;
    std::optional<std::string> taken;  // what the data set then holds; none: refused, unchanged
};

const std::string kLong(100000, 'A');
const std::vector<std::string> kOffline{"page", "10"};
const std::vector<std::string> kAddress{"page", "60"};
// The threshold sits on the Input tab, which a person opens first.
const std::vector<std::string> kOfflineInput{"page", "10", "tab", "TabStrip", "ctlInput"};
const std::string kTag = "PHYS/TAG_DESC";
const std::string kThreshold = "TRANS/1/FlowCori/MANU/_low_flow_threshold";
const std::string kNewAddress = "~/NewAddress";
const std::string kIdentField = "ctlIdent.ctlParameter(0)";
const std::string kThresholdField = "ctlInput.ctlInpCtrlParam.ctlParameter(2)";

const Typed kTyped[] = {
    // Longer than the element: refused, never cut and taken.
    {"TagLong", kOffline, kIdentField, kTag, std::string(131000, 'A'), std::nullopt},
    {"TagOneTooLong", kOffline, kIdentField, kTag, std::string(33, 'A'), std::nullopt},
    {"TagFull", kOffline, kIdentField, kTag, std::string(32, 'A'), std::string(32, 'A')},
    // A tag holds printable characters only: control characters and NUL are refused.
    {"TagControl", kOffline, kIdentField, kTag, "ab\x01\x07\x1b[2Jcd", std::nullopt},
    {"TagNul", kOffline, kIdentField, kTag, std::string("ab\0cd", 5), std::nullopt},
    {"TagInvalidUtf8", kOffline, kIdentField, kTag, "ab\xff\xfe\xc3", std::nullopt},
    {"TagOutsideCodePage", kOffline, kIdentField, kTag, "\xe2\x84\xa6\xf0\x9f\x98\x80", std::nullopt},
    {"ThresholdLong", kOfflineInput, kThresholdField, kThreshold, kLong, std::nullopt},
    {"ThresholdWord", kOfflineInput, kThresholdField, kThreshold, "abc", std::nullopt},
    {"ThresholdHuge", kOfflineInput, kThresholdField, kThreshold, "1e400", std::nullopt},
    {"ThresholdNan", kOfflineInput, kThresholdField, kThreshold, "nan", std::nullopt},
    {"ThresholdNegative", kOfflineInput, kThresholdField, kThreshold, "-5", std::nullopt},
    {"ThresholdNul", kOfflineInput, kThresholdField, kThreshold, std::string("1\0002", 3), std::nullopt},
    {"ThresholdInRange", kOfflineInput, kThresholdField, kThreshold, "2.5", "2.5[%]"},
    {"AddressLong", kAddress, "ctlParameter2", kNewAddress, std::string(100000, '9'), std::nullopt},
    {"AddressHigh", kAddress, "ctlParameter2", kNewAddress, "127", std::nullopt},
    {"AddressNegative", kAddress, "ctlParameter2", kNewAddress, "-1", std::nullopt},
    {"AddressWord", kAddress, "ctlParameter2", kNewAddress, "seven", std::nullopt},
    {"AddressInvalidUtf8", kAddress, "ctlParameter2", kNewAddress, "1\xff", std::nullopt},
    {"AddressNul", kAddress, "ctlParameter2", kNewAddress, std::string("1\0002", 3), std::nullopt},
    {"AddressFraction", kAddress, "ctlParameter2", kNewAddress, "12.5", std::nullopt},  // never rounded
    {"CurrentAddressHigh", kAddress, "ctlParameter1", "~/Address", "300", std::nullopt},
};

void PrintTo(const Typed& t, std::ostream* os) { *os << t.name; }

class HostileInput : public RobustPages, public ::testing::WithParamInterface<Typed> {};

TEST_P(HostileInput, IsRefusedWithTheFieldsErrorOrTakenWhole) {
    const Typed& t = GetParam();
    const std::string before = stored(t.tag);
    const std::string address = stored("~/Address");
    std::vector<std::string> args = t.open;
    args.insert(args.end(), {"type", t.field, t.text});
    // The new address goes into the data set only with Change.
    if (t.field == "ctlParameter2") args.insert(args.end(), {"click", "cmdChange"});
    const Result r = run(args);
    // A refused text is said on its line, cut to a line's length, and fails the command.
    if (!t.taken) {
        ASSERT_EQ(r.status, host::kExitRefused) << r.err.substr(0, 300);
        EXPECT_TRUE(r.out.starts_with("Not taken: type '" + t.field + "' '")) << r.out.substr(0, 300);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err.substr(0, 300);
        EXPECT_LT(r.err.size(), 300u) << r.err.substr(0, 300);
    } else {
        ASSERT_EQ(r.status, host::kExitOk) << r.err.substr(0, 300);
        EXPECT_EQ(r.err, "");
    }
    // The field's icon, from the end of its line (the value may be long).
    const size_t at = r.out.find("tag=" + t.tag + " ");
    ASSERT_NE(at, std::string::npos) << r.out.substr(0, 3000);
    const std::string line = r.out.substr(at, r.out.find('\n', at) - at);
    const size_t icon = line.rfind(" icon=");
    ASSERT_NE(icon, std::string::npos) << line.substr(0, 300);
    const std::string shown = line.substr(icon + 6, line.find(' ', icon + 6) - icon - 6);
    if (!t.taken) {
        EXPECT_TRUE(shown == "InputErr" || shown == "RangeErr") << shown;
        EXPECT_EQ(stored(t.tag), before);
        EXPECT_EQ(stored("~/Address"), address) << "a refused new address changes nothing";
    } else {
        EXPECT_EQ(shown, "Changed");
        EXPECT_EQ(stored(t.tag), *t.taken);
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, HostileInput, ::testing::ValuesIn(kTyped),
                         [](const auto& p) { return std::string(p.param.name); });

// The service code: a text that is no code of nine characters is refused with a message and
// nothing is sent, and the frame says the click was refused; whatever is typed never shows.
TEST_F(RobustPages, HostileServiceCodesAreRefusedAndNeverShown) {
    const struct {
        const char* name;
        std::string text;
        bool sent;
        bool fieldRefuses = false;  // the field does not take it: that is why the click is refused
    } cases[] = {
        {"empty", "", false},
        {"short", "1234", false},
        {"one short", "12345678", false},
        {"one too long", "1234567890", false, true},
        {"invalid UTF-8", "\xff\xfe\xfd", false, true},
        {"long", kLong, false, true},
        {"control characters and NUL",
         std::string("12\0"
                     "4567\x01"
                     "9",
                     9),
         false, true},
        {"nine", "123456789", true},
    };
    for (const auto& c : cases) {
        const std::string log = path("bus.log");
        std::filesystem::remove(log);
        const Result r =
            run({"--bus-log", log, "page", "20", "tab", "TabStrip", "ctlProtect", "type", "ctlProtect.ctlParameter(0)",
                 c.text, "answer", "yes", "click", "ctlProtect.cmdServiceCode"});
        ASSERT_EQ(r.status, c.sent ? host::kExitOk : host::kExitRefused) << c.name << ": " << r.err.substr(0, 300);
        EXPECT_EQ(has(read("bus.log"), " write "), c.sent) << c.name;
        EXPECT_EQ(has(r.out, "Message: Write \u201cService code\u201d to the device now? -> Yes"), c.sent)
            << c.name << r.out;
        if (!c.sent) {
            EXPECT_TRUE(has(r.out, "Message: Service code: the code must have exactly 9 characters."))
                << c.name << r.out;
            const std::string why = c.fieldRefuses
                                        ? "the text typed into 'ctlProtect.ctlParameter(0)' was not taken"
                                        : "the page says: Service code: the code must have exactly 9 characters.";
            EXPECT_TRUE(has(r.err, "'ctlProtect.cmdServiceCode' was refused before anything was sent: " + why))
                << c.name << r.err;
        }
        EXPECT_TRUE(has(r.out, R"(label="Service code" value="********")")) << c.name;
        if (c.text.size() >= 4) {
            EXPECT_FALSE(has(r.out, c.text.substr(0, 4))) << c.name;
        }
        EXPECT_FALSE(has(run({"get", "PHYS/MANU/SERVICE_PASSWORD"}).out, "1234")) << c.name;
    }
}

// ---------------------------------------------------------------------------------------------
// A dictionary without the pages' own texts.

TEST_F(RobustPages, WithoutThePagesTextsCaptionsKeepTheirStoredTexts) {
    const std::string file = "lib/XMLData/DTMDictionary.xml";
    const std::string xml =
        std::regex_replace(read(file), std::regex(R"(\s*<entry key="ctl[^"]*" text="[^"]*"/>)"), "");
    ASSERT_NE(xml, read(file));
    ASSERT_TRUE(os::writeFile(path(file), xml));
    const struct {
        const char* id;
        const char* page;
        const char* stored;  // a caption as the page stores it
    } pages[] = {
        {"10", "ctlOffline", R"(frmOutScale: Frame "frmOutScale")"},
        {"20", "ctlOnline", R"(cmdWriteLockActivate: CommandButton "cmdWriteLockActivate")"},
        {"31", "ctlMeasure", ""},
        {"50", "ctlDiagnosis", R"(frmDiagOverview: Frame "frmDiagOverview")"},
        {"60", "ctlAddress", R"(cmdChange: CommandButton "cmdChange")"},
        {"90", "ctlMethodAnalysis", R"(cmdOk: CommandButton "OK")"},
    };
    for (const auto& p : pages) {
        const Result r = run({"page", p.id, "wait", "5000"});
        ASSERT_EQ(r.status, host::kExitOk) << p.id << ": " << r.err;
        EXPECT_EQ(r.err, "") << p.id;
        EXPECT_TRUE(r.out.starts_with(std::string(p.page) + "\n")) << r.out.substr(0, 200);
        EXPECT_TRUE(has(r.out, p.stored)) << p.id << "\n" << r.out;
        EXPECT_FALSE(has(r.out, "Message:")) << p.id << "\n" << r.out;
    }
}

// ---------------------------------------------------------------------------------------------
// Closing a page while its method or command runs.

TEST_F(RobustPages, AMethodLeftRunningByAClosedPageDoesNotBlockTheNextOne) {
    Result r = run({"page", "90", "click", "cmdOk"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_TRUE(has(r.out, "Message: The analysis is still in progress.")) << r.out;

    r = run({"page", "90", "click", "cmdOk", "click", "cmdOk", "click", "cmdOk", "click", "cmdOk", "click", "cmdOk"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_FALSE(has(r.out, "Another analysis")) << r.out;
    EXPECT_FALSE(has(r.out, "Message:")) << r.out;
    EXPECT_TRUE(read("lib/Analysis.txt").starts_with("Device Name= QDV730\r\n"));
}

TEST_F(RobustPages, AClosedPageLeavesTheDeviceToTheNextPage) {
    const std::string device = path("device.img");
    // The frame waits for an answer only so long: past that it ends the connection.
    const auto tooSlow = [](host::SimulatedDevice& d) { d.setAnswerDelay(host::kAnswerBoundMs + 1000); };
    // The image keeps the delay for the next command unless it is taken off.
    const auto quick = [](host::SimulatedDevice& d) { d.setAnswerDelay(0); };
    const struct {
        const char* name;
        std::vector<std::string> command;
        std::function<void(host::SimulatedDevice&)> fault;
    } cases[] = {
        {"adjustment", {"answer", "yes", "click", "ctlCalib.cmdZeroAdjust"}, quick},
        // The page tells of its failed reading before the question.
        {"adjustment on a slow device", {"answer", "ok", "answer", "yes", "click", "ctlCalib.cmdZeroAdjust"}, tooSlow},
        {"warm start", {"tab", "TabStrip", "ctlReset", "answer", "yes", "click", "ctlReset.cmdWarmStart"}, quick},
        {"write lock on a slow device",
         {"tab", "TabStrip", "ctlProtect", "answer", "ok", "answer", "yes", "click", "ctlProtect.cmdWriteLockActivate"},
         tooSlow},
    };
    for (const auto& c : cases) {
        prepareDevice = c.fault;
        std::vector<std::string> args{"--device", device, "page", "20"};
        args.insert(args.end(), c.command.begin(), c.command.end());
        Result r = run(args);
        if (has(c.name, "slow")) {
            ASSERT_EQ(r.status, host::kExitRefused) << c.name << ": " << r.err;
            EXPECT_TRUE(has(r.err, "'" + c.command.back() +
                                       "' was not carried out: the page has no connection: the device "
                                       "did not answer within 120 s"))
                << c.name << ": " << r.err;
        } else {
            ASSERT_EQ(r.status, host::kExitOk) << c.name << ": " << r.err;
            EXPECT_EQ(r.err, "") << c.name;
        }

        prepareDevice = quick;
        r = run({"--device", device, "page", "20", "wait", "60000"});
        ASSERT_EQ(r.status, host::kExitOk) << c.name << ": " << r.err;
        EXPECT_FALSE(has(r.out, "Message:")) << c.name << "\n" << r.out;
        // A write the closed page had not sent yet is not sent by anyone later: nothing locked.
        const std::string image = read("device.img");
        EXPECT_FALSE(has(image, "\n0 34 0000")) << c.name;
        EXPECT_TRUE(has(r.out, "ctlCycle: ctlCycle cycling")) << c.name << "\n" << r.out;
    }

    // Nor is a command the closed page had not sent kept in the data set.
    prepareDevice = quick;
    ASSERT_EQ(run({"--device", device, "page", "20", "wait", "5000"}).status, host::kExitOk);
    const std::string unlocked = run({"get", "PHYS/WRITE_LOCKING"}).out;
    prepareDevice = tooSlow;
    ASSERT_EQ(run({"--device", device, "page", "20", "tab", "TabStrip", "ctlProtect", "answer", "ok", "answer", "yes",
                   "click", "ctlProtect.cmdWriteLockActivate"})
                  .status,
              host::kExitRefused);
    EXPECT_EQ(run({"get", "PHYS/WRITE_LOCKING"}).out, unlocked);
}

// ---------------------------------------------------------------------------------------------
// Hostile responses on the transaction monitor: one line each, and the bytes of a secret address
// never show, whichever address the document writes where.

TEST(MonitorLine, HostileResponsesGiveOneLineAndHideSecretBytes) {
    const QDV730DTM::MonitorKinds all{true, true, true, true, true, true};
    const auto secret = [](const std::string& slot, const std::string& index) { return slot == "0" && index == "72"; };
    const std::string fdt = R"(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml">)";
    const struct {
        std::string doc;
        std::string line;
    } cases[] = {
        {fdt +
             R"(<ReadResponse slot="1" index="8"><fdt:CommunicationData slot="0" index="72" data="313233"/></ReadResponse></FDT>)",
         "ReadResp  slot=1  index=8  errcode=  Bytes=<hidden>"},
        {fdt +
             R"(<ReadResponse slot="0" index="72"><fdt:CommunicationData slot="1" index="8" data="313233"/></ReadResponse></FDT>)",
         "ReadResp  slot=0  index=72  errcode=  Bytes=<hidden>"},
        // The address read as its type reads it, the blanks around it collapsed: the secret is
        // asked of 0 and 72; another address with blanks shows its bytes.
        {fdt +
             R"(<ReadResponse slot=" 0 " index="&#9;72&#10;"><fdt:CommunicationData data="313233"/></ReadResponse></FDT>)",
         "ReadResp  slot= 0   index= 72   errcode=  Bytes=<hidden>"},
        {fdt + R"(<ReadResponse slot=" 1" index="8 "><fdt:CommunicationData data="313233"/></ReadResponse></FDT>)",
         "ReadResp  slot= 1  index=8   errcode=  Bytes=313233"},
        // The shape with no namespace: its data are read, and hidden.
        {R"(<FDT><ReadResponse slot="1" index="8"><CommunicationData slot="0" index="72" byteArray="313233"/></ReadResponse></FDT>)",
         "ReadResp  slot=1  index=8  errcode=  Bytes=<hidden>"},
        {fdt + R"(<fdt:CommunicationError tag="T" errorCode="5" descriptor="a&#13;&#10;ReadResp  forged&#9;x"/></FDT>)",
         "CommErr   commError=  tag=T  errcode=5  descriptor=a  ReadResp  forged x"},
        {fdt + R"(<WriteResponse slot="1&#10;" index="&#9;"/></FDT>)", "WritResp  slot=1   index=   errcode="},
        // Not well-formed: no line at all.
        {fdt + R"(<WriteResponse slot="1&#10;" index="&#0;"/></FDT>)", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(QDV730DTM::TransactionResponseLine(c.doc, all, secret), c.line) << c.doc;
}

}  // namespace
}  // namespace robusttest
