// Every page command that writes to the device against every fault of the simulated device: the
// command is carried out, or the page says why and the frame exits 1 naming it. A confirmed
// command never ends with nothing sent and success reported.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "host/PageCommand.h"
#include "tests/support/CommandLineFixture.h"

namespace {

struct Fault {
    const char* name;
    std::function<void(host::SimulatedDevice&)> apply;
    bool carriedOut;  // whether the command must get through
};

const Fault kFaults[] = {
    {"None", {}, true},
    {"Lost", [](host::SimulatedDevice& d) { d.loseAfter(0); }, false},
    {"Refused", [](host::SimulatedDevice& d) { d.refuseConnections(true); }, false},
    {"BusyTwice", [](host::SimulatedDevice& d) { d.injectBusy(2); }, true},
    {"BusyForever", [](host::SimulatedDevice& d) { d.injectBusy(100000); }, false},
    {"ErrorAnswers", [](host::SimulatedDevice& d) { d.injectError(0xB6, 100000); }, false},
    {"Slow400", [](host::SimulatedDevice& d) { d.setAnswerDelay(400); }, true},
    {"Slow2000", [](host::SimulatedDevice& d) { d.setAnswerDelay(2000); }, true},
    {"Slow5000", [](host::SimulatedDevice& d) { d.setAnswerDelay(5000); }, true},
};

struct Command {
    const char* name;
    std::vector<std::string> page;  // the page command; its last action is the command's click
};

const std::vector<std::string> kProtect{"page", "20", "tab", "TabStrip", "ctlProtect", "answer", "yes"};
const std::vector<std::string> kReset{"page", "20", "tab", "TabStrip", "ctlReset", "answer", "yes"};

std::vector<std::string> with(std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

const Command kCommands[] = {
    {"WriteLock", with(kProtect, {"click", "ctlProtect.cmdWriteLockActivate"})},
    {"ServiceCode",
     with(kProtect, {"type", "ctlProtect.ctlParameter(0)", "SRV-4711X", "click", "ctlProtect.cmdServiceCode"})},
    {"EnableServiceCode", with(kProtect, {"click", "ctlProtect.cmdEnableServiceCode"})},
    {"FactoryReset", with(kReset, {"click", "ctlReset.cmdFactoryReset"})},
    {"WarmStart", with(kReset, {"click", "ctlReset.cmdWarmStart"})},
    {"AddressReset", with(kReset, {"click", "ctlReset.cmdAddrReset"})},
    {"ErrorAcknowledge", with(kReset, {"tab", "ctlReset.TabStrip", "frmQDVReset", "click", "ctlReset.cmdQuitErr"})},
    {"AddressResetPage", {"page", "60", "answer", "yes", "click", "cmdAddrReset"}},
    {"ZeroPoint", {"page", "20", "answer", "yes", "click", "ctlCalib.cmdZeroAdjust"}},
    {"SimulationTransfer",
     {"page", "40", "tab", "TabStrip", "ctlSimuChAI3", "type", "ctlSimuCh.ctlParameter(0)", "Simulation on", "click",
      "ctlSimuCh.cmdTransfer"}},
    {"DiagnosisAcknowledge",
     {"page", "50", "tab", "TabStrip", "frmDiagDetails", "answer", "yes", "click", "cmdQuitErr"}},
};

class DeviceCommandFaults : public testsupport::PageCommandFixture {
  protected:
    DeviceCommandFaults() { environment[host::kServiceCodeVariable] = "SRV-4711X"; }
};

TEST_F(DeviceCommandFaults, EveryCommandIsCarriedOutOrNamedWithThePagesMessage) {
    const std::string told[] = {"Message: No connection to the device could be established. -> OK",
                                "Message: Writing to the device failed. -> OK"};
    for (const auto& fault : kFaults) {
        for (const auto& command : kCommands) {
            SCOPED_TRACE(std::string(command.name) + " / " + fault.name);
            const std::string log = path(std::string("bus-") + command.name + "-" + fault.name + ".log");
            prepareDevice = fault.apply;
            std::vector<std::string> args{"--bus-log", log};
            args.insert(args.end(), command.page.begin(), command.page.end());
            const Result r = run(args);
            // The pages write only their commands: a write the device took is the command.
            std::istringstream bus(os::readFile(log).value_or(""));
            bool written = false;
            for (std::string line; std::getline(bus, line);)
                written = written || (has(line, " write ") && has(line, " error=00"));
            const bool toldUser = has(r.out, told[0]) || has(r.out, told[1]);
            if (fault.carriedOut) {
                EXPECT_EQ(r.status, host::kExitOk) << r.err << "\n" << r.out;
                EXPECT_TRUE(written) << os::readFile(log).value_or("");
                EXPECT_FALSE(toldUser) << r.out;
            } else {
                EXPECT_EQ(r.status, host::kExitRefused) << r.out;
                EXPECT_TRUE(has(r.err, "'" + command.page.back() + "' was not carried out")) << r.err;
                EXPECT_TRUE(toldUser) << r.out;
            }
        }
    }
}

}  // namespace

namespace {

// The frame's patience is per answer: slow answers behind the page's polls take the write far
// past two minutes and the command still completes; an answer slower than the bound ends the
// connection before the write goes out (the page has told of its failed reading first).
TEST_F(DeviceCommandFaults, SlowAnswersAreWaitedForEachWithinTheBound) {
    const std::vector<std::string> acknowledge{"page",   "50",  "tab",   "TabStrip",  "frmDiagDetails",
                                               "answer", "yes", "click", "cmdQuitErr"};
    const struct {
        int64_t delayMs;
        int status;
    } cases[] = {
        {20500, host::kExitOk},
        {24000, host::kExitOk},
        {host::kAnswerBoundMs / 3, host::kExitOk},
        {host::kAnswerBoundMs + 1, host::kExitRefused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delayMs);
        prepareDevice = [&c](host::SimulatedDevice& d) { d.setAnswerDelay(c.delayMs); };
        const std::string log = path("bus-" + std::to_string(c.delayMs) + ".log");
        std::vector<std::string> args{"--bus-log", log};
        args.insert(args.end(), acknowledge.begin(), acknowledge.end());
        if (c.status != host::kExitOk) args.insert(args.end() - 4, {"answer", "ok"});
        const Result r = run(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        const std::string bus = os::readFile(log).value_or("");
        EXPECT_EQ(has(bus, " write slot=9 index=224 data=02 error=00"), c.status == host::kExitOk) << bus;
        if (c.status == host::kExitOk) {
            EXPECT_EQ(r.err, "");
            EXPECT_FALSE(has(r.out, "failed")) << r.out;
            EXPECT_FALSE(has(r.out, "Cut off:")) << r.out;
        } else {
            EXPECT_TRUE(has(r.err,
                            "'cmdQuitErr' was not carried out: the page has no connection: the device did not "
                            "answer within 120 s"))
                << r.err;
        }
    }
}

// A read button tells nothing of an upload that did not complete; the frame, which saw the
// upload's connection to the device that fell silent while the page opened fail, names the click.
TEST_F(DeviceCommandFaults, AReadWhoseUploadDidNotCompleteIsNamed) {
    prepareDevice = [](host::SimulatedDevice& d) { d.loseAfter(7); };
    const Result r = run({"page", "20", "tab", "TabStrip", "ctlProtect", "click", "ctlProtect.cmdRead"});
    EXPECT_EQ(r.status, host::kExitRefused) << r.err;
    EXPECT_TRUE(has(r.err,
                    "'ctlProtect.cmdRead' was not carried out: the page has no connection: the connection "
                    "could not be made"))
        << r.err;
    EXPECT_TRUE(has(r.out, "ctlProtect: ctlProtect")) << "the page is printed as it stands";

    prepareDevice = {};
    EXPECT_EQ(run({"page", "20", "tab", "TabStrip", "ctlProtect", "click", "ctlProtect.cmdRead"}).status,
              host::kExitOk);
}

}  // namespace

namespace {

// A command that does not go out, or that the device does not take, leaves the project as it was:
// the frame saves the project after the command, so an unsent command value would be saved as a
// clean value and sent by the next download.
TEST_F(DeviceCommandFaults, ACommandNotCarriedOutLeavesTheProjectsValue) {
    const std::vector<std::string> protect{"page", "20", "tab", "TabStrip", "ctlProtect"};
    const std::vector<std::string> reset{"page", "20", "tab", "TabStrip", "ctlReset"};
    const std::vector<std::string> converter = with(reset, {"tab", "ctlReset.TabStrip", "frmQDVReset"});
    const std::vector<std::string> diagnosis{"page", "50", "tab", "TabStrip", "frmDiagDetails"};
    const std::vector<std::string> address{"page", "60"};
    const char* lock = "PHYS/WRITE_LOCKING";
    const char* command = "PHYS/FACTORY_RESET";
    const char* resets = "TRANS/1/FlowCori/MANU/_resets";
    const struct {
        std::vector<std::string> page;
        const char* click;
        const char* element;
    } buttons[] = {
        {protect, "ctlProtect.cmdWriteLockActivate", lock},
        {protect, "ctlProtect.cmdWriteLockDeactivate", lock},
        {protect, "ctlProtect.cmdEnableServiceCode", command},
        {reset, "ctlReset.cmdFactoryReset", command},
        {reset, "ctlReset.cmdWarmStart", command},
        {reset, "ctlReset.cmdAddrReset", command},
        {converter, "ctlReset.cmdTotReset", resets},
        {converter, "ctlReset.cmdQuitErr", resets},
        {diagnosis, "cmdQuitErr", resets},
        {address, "cmdAddrReset", command},
    };
    const struct {
        const char* name;
        const char* answer;
        std::function<void(host::SimulatedDevice&)> fault;
    } faults[] = {
        {"No", "no", {}},
        {"Refused", "yes", [](host::SimulatedDevice& d) { d.setErrorAnswer(0xB7); }},
        {"Busy", "yes", [](host::SimulatedDevice& d) { d.setErrorAnswer(0xC2); }},
        {"Lost", "yes", [](host::SimulatedDevice& d) { d.loseAfter(0); }},
    };
    for (const auto& b : buttons) {
        for (const auto& f : faults) {
            SCOPED_TRACE(std::string(b.click) + " / " + f.name);
            prepareDevice = {};
            const Result held = run({"get", b.element});
            ASSERT_EQ(held.status, host::kExitOk) << held.err;
            prepareDevice = f.fault;
            const Result click = run(with(b.page, {"answer", f.answer, "click", b.click}));
            EXPECT_TRUE(has(click.out, "-> " + std::string(f.answer == std::string("no") ? "No" : "Yes"))) << click.out;
            prepareDevice = {};
            EXPECT_EQ(run({"get", b.element}).out, held.out);
        }
    }
    // Nothing the commands set reaches the device with the next download.
    const Result download = run({"--bus-log", path("download.log"), "download"});
    EXPECT_EQ(download.status, host::kExitOk) << download.err;
    EXPECT_TRUE(has(read("download.log"), " write slot=0 index=34 data=0999 error=00")) << read("download.log");
}

}  // namespace
