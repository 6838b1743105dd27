// What the frame says of a click on the device: every button that writes and every read button of
// the pages against a device that falls silent at each transaction of the click, stays busy, refuses
// writes or answers slowly.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "host/FrameCommunication.h"
#include "host/PageCommand.h"
#include "platform/os/Files.h"
#include "tests/support/CommandLineFixture.h"

namespace {

// ---------------------------------------------------------------------------------------------
// The buttons of the pages against the device.

struct Button {
    const char* name;
    std::vector<std::string> page;  // the page command up to the click
    const char* click;
    // Transactions of the command: those the page makes up to the click, and those of the click;
    // the click's writes come at writesAt of them (none: a read button).
    int opening;
    int clickTransactions;
    std::vector<int> writesAt;
    // Of the click's transactions, those of its command; the page's own cyclic reading follows
    // (0: all of them).
    int commandTransactions = 0;
};

const std::vector<std::string> kProtect{"page", "20", "tab", "TabStrip", "ctlProtect", "answer", "yes"};
const std::vector<std::string> kReset{"page", "20", "tab", "TabStrip", "ctlReset", "answer", "yes"};
const std::vector<std::string> kResetQdv{
    "page", "20", "tab", "TabStrip", "ctlReset", "tab", "ctlReset.TabStrip", "frmQDVReset", "answer", "yes"};
const std::vector<std::string> kCalib{"page", "20", "answer", "yes"};
const std::vector<std::string> kDiagnosis{"page", "50", "tab", "TabStrip", "frmDiagDetails", "answer", "yes"};
// The simulation's transfer writes its input and the target mode, and in manual mode the output too.
const std::vector<std::string> kSimulation{"page", "40"};
const std::vector<std::string> kSimulationManual{"page", "40", "type", "ctlSimuCh.ctlParameter(4)", "Manual (Man)"};

const Button kButtons[] = {
    {"WriteLockOn", kProtect, "ctlProtect.cmdWriteLockActivate", 8, 3, {0}},
    {"WriteLockOff", kProtect, "ctlProtect.cmdWriteLockDeactivate", 8, 3, {0}},
    {"EnableServiceCode", kProtect, "ctlProtect.cmdEnableServiceCode", 8, 3, {0}},
    {"FactoryReset", kReset, "ctlReset.cmdFactoryReset", 8, 4, {0}},
    {"WarmStart", kReset, "ctlReset.cmdWarmStart", 8, 4, {0}},
    {"AddressReset", kReset, "ctlReset.cmdAddrReset", 8, 4, {0}},
    {"AddressResetPage", {"page", "60", "answer", "yes"}, "cmdAddrReset", 0, 4, {0}},
    {"ErrorAcknowledge", kResetQdv, "ctlReset.cmdQuitErr", 8, 3, {0}},
    {"TotalizerReset", kResetQdv, "ctlReset.cmdTotReset", 8, 3, {0}},
    // The start, then the page's poll that follows the adjustment.
    {"ZeroPointStart", kCalib, "ctlCalib.cmdZeroAdjust", 8, 4, {0}, 2},
    {"DiagnosisAcknowledge", kDiagnosis, "cmdQuitErr", 17, 3, {0}},
    {"SimulationTransfer", kSimulation, "ctlSimuCh.cmdTransfer", 5, 5, {0, 2}},
    {"SimulationTransferManual", kSimulationManual, "ctlSimuCh.cmdTransfer", 5, 7, {0, 2, 4}},
    {"ReadProtection", kProtect, "ctlProtect.cmdRead", 8, 3, {}},
    {"ReadPhysicalBlock", kReset, "ctlReset.cmdRead(1)", 8, 3, {}},
    {"ReadConverter", kResetQdv, "ctlReset.cmdRead(2)", 8, 2, {}},
    {"ReadAdjustment", kCalib, "ctlCalib.cmdRead", 8, 2, {}},
};

void PrintTo(const Button& b, std::ostream* os) { *os << b.name; }

class ClickOutcome : public testsupport::PageCommandFixture, public ::testing::WithParamInterface<Button> {
  protected:
    ClickOutcome() { environment[host::kServiceCodeVariable] = "SRV-4711X"; }

    // Runs the button's command on a device image of options; the bus log's lines come back too.
    Result click(const Button& b, const std::string& options, std::vector<std::string>* bus = nullptr) {
        static int n = 0;
        const std::string image = path("dev" + std::to_string(++n) + ".img");
        const std::string log = path("bus" + std::to_string(n) + ".log");
        EXPECT_TRUE(os::writeFile(image, options));
        std::vector<std::string> args{"--device", image, "--bus-log", log};
        args.insert(args.end(), b.page.begin(), b.page.end());
        args.insert(args.end(), {"click", b.click});
        Result r = run(args);
        if (bus) {
            bus->clear();
            const std::string text = os::readFile(log).value_or("");
            for (size_t from = 0, end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
                bus->push_back(text.substr(from, end - from));
        }
        return r;
    }
    void expect(const Result& r, int status, const std::string& err, const std::string& out = "") {
        EXPECT_EQ(r.status, status) << r.err;
        if (err.empty()) {
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_TRUE(has(r.err, err)) << r.err;
        }
        if (!out.empty()) {
            EXPECT_TRUE(has(r.out, out)) << r.out;
        }
    }
};

TEST_P(ClickOutcome, TheDeviceLostAtEachTransaction) {
    const Button& b = GetParam();
    const std::string named = "'" + std::string(b.click) + "' was ";
    // The transactions as the table has them, the click's writes where it says.
    std::vector<std::string> bus;
    const Result sound = click(b, "option answer-delay 0\n", &bus);
    expect(sound, host::kExitOk, "");
    ASSERT_EQ(static_cast<int>(bus.size()), b.opening + b.clickTransactions);
    for (int k = 0; k < static_cast<int>(bus.size()); ++k) {
        const bool write = std::find(b.writesAt.begin(), b.writesAt.end(), k - b.opening) != b.writesAt.end();
        EXPECT_EQ(has(bus[k], " write "), write) << k << ": " << bus[k];
    }

    for (int lost = 0; lost <= b.opening + b.clickTransactions; ++lost) {
        SCOPED_TRACE("lose-after " + std::to_string(lost));
        const Result r = click(b, "option lose-after " + std::to_string(lost) + "\n", &bus);
        const bool reads = b.writesAt.empty();
        const int first = reads ? 0 : b.opening + b.writesAt.front(), last = reads ? 0 : b.opening + b.writesAt.back();
        if (lost >= b.opening + b.clickTransactions) {
            expect(r, host::kExitOk, "");
            EXPECT_FALSE(has(r.out, "Cut off:")) << r.out;
        } else if (!reads && lost > last) {
            // Every write went through: a read-back cut off does not undo them.
            expect(r, host::kExitOk, "", "Cut off: " + named + "carried out; its read-back was cut off: read slot ");
        } else if (!reads && lost > first) {
            // Some writes went through, the rest were lost or never sent.
            expect(r, host::kExitRefused, named + "partly carried out: write slot ");
        } else {
            expect(r, host::kExitRefused, named + "not carried out: ");
        }
    }
}

TEST_P(ClickOutcome, BusyErrorAnswersAndSlowAnswers) {
    const Button& b = GetParam();
    const bool reads = b.writesAt.empty();
    const std::string notCarriedOut = "'" + std::string(b.click) + "' was not carried out: ";
    const struct {
        const char* options;
        int status;
        std::string err;
    } cases[] = {
        {"option busy 100000\n", host::kExitRefused, notCarriedOut + (reads ? "read slot " : "write slot ")},
        {"option error-answer B6\n", reads ? host::kExitOk : host::kExitRefused,
         reads ? "" : notCarriedOut + "write slot "},
        // The click waits for the connection and for each answer.
        {"option answer-delay 400\n", host::kExitOk, ""},
        {"option answer-delay 30000\n", host::kExitOk, ""},
        // The page's connection is given up on before the click; the click's own fares no better.
        {"option answer-delay 130000\n", host::kExitRefused,
         notCarriedOut + (b.opening > 0 ? "the page has no connection: " : "the connection: ") +
             "the device did not answer within 120 s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const Result r = click(b, c.options);
        expect(r, c.status, c.err);
        if (c.status == host::kExitOk) {
            EXPECT_FALSE(has(r.out, "Not connected")) << r.out;
        }
    }
}

// From each transaction of the click on, the device answers too late or with an error, for reads
// and writes alike: the click's write decides, and a read button needs every read.
TEST_P(ClickOutcome, ALateOrAnErrorAnswerFromEachTransactionOfTheClickOn) {
    const Button& b = GetParam();
    const std::string named = "'" + std::string(b.click) + "' ";
    const struct {
        const char* options;  // the count follows
        const char* why;
        const char* atTheWrite;
        bool late;
    } faults[] = {
        {"option answer-delay 150000\noption delay-after ", "the device did not answer within 120 s",
         "may have been carried out: write slot ", true},
        {"option error-answer A9\noption error-after ", "the device answered with an error (feature not supported, A9)",
         "was not carried out: write slot ", false},
    };
    const bool reads = b.writesAt.empty();
    const int first = reads ? -1 : b.opening + b.writesAt.front(), last = reads ? -1 : b.opening + b.writesAt.back();
    auto isWrite = [&](int k) {
        return std::find(b.writesAt.begin(), b.writesAt.end(), k - b.opening) != b.writesAt.end();
    };
    for (const auto& f : faults) {
        for (int from = b.opening; from < b.opening + b.clickTransactions; ++from) {
            SCOPED_TRACE(f.options + std::to_string(from));
            const Result r = click(b, f.options + std::to_string(from) + "\n");
            if (reads) {
                expect(r, host::kExitRefused, named + "was not carried out: read slot ");
                EXPECT_TRUE(has(r.err, " transactions answered")) << r.err;
            } else if (from < first) {
                expect(r, host::kExitRefused, named + "was not carried out: ");
            } else if (from == first) {
                expect(r, host::kExitRefused, named + f.atTheWrite);
            } else if (f.late && b.commandTransactions > 0 && from >= b.opening + b.commandTransactions) {
                // The page's cyclic reading after the command: no click waits for its answers.
                expect(r, host::kExitOk, "", "Done: " + named + "was carried out\n");
                continue;
            } else if (from > last) {
                expect(r, host::kExitOk, "",
                       "Cut off: " + named + "was carried out; its read-back was cut off: read slot ");
            } else if (f.late && isWrite(from)) {
                // A later write of several left without an answer: the device may have taken it.
                expect(r, host::kExitRefused, named + "may have been carried out: write slot ");
            } else {
                expect(r, host::kExitRefused, named + "was partly carried out: ");
            }
            EXPECT_TRUE(has(r.err + r.out, f.why)) << r.err << r.out;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, ClickOutcome, ::testing::ValuesIn(kButtons),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
