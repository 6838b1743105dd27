// What the frame says of a click on the device: every button that writes and every read button of
// the pages against a device that falls silent at each transaction of the click, stays busy, refuses
// writes or answers slowly.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "host/DeviceImage.h"
#include "host/FrameCommunication.h"
#include "host/PageCommand.h"
#include "host/Qdv730Parameters.h"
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
    // The polls after its write judge it: a fault after the write fails it in the page's terms.
    bool followed = false;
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
    // The start, its read-back, then the page's poll that follows it.
    {"ZeroPointStart", kCalib, "ctlCalib.cmdZeroAdjust", 8, 4, {0}, true},
    {"DiagnosisAcknowledge", kDiagnosis, "cmdQuitErr", 17, 3, {0}},
    {"SimulationTransfer", kSimulation, "ctlSimuCh.cmdTransfer", 5, 5, {0, 2}},
    {"SimulationTransferManual", kSimulationManual, "ctlSimuCh.cmdTransfer", 5, 7, {0, 2, 4}},
    {"ReadProtection", kProtect, "ctlProtect.cmdRead", 8, 3, {}},
    {"ReadPhysicalBlock", kReset, "ctlReset.cmdRead(1)", 8, 3, {}},
    {"ReadConverter", kResetQdv, "ctlReset.cmdRead(2)", 8, 2, {}},
    {"ReadAdjustment", kCalib, "ctlCalib.cmdRead", 8, 2, {}},
    // Ticked by hand, the zero point's Follow box reads as a Read button: its first poll.
    {"FollowAdjustment", {"page", "20"}, "ctlCalib.chkCycle", 8, 2, {}},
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
        } else if (b.followed && lost > last) {
            expect(r, host::kExitRefused,
                   named + "not carried out: the device took the start, but following the adjustment failed: ");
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
        // A start followed by polls too slow to see it running fails.
        {"option answer-delay 30000\n", b.followed ? host::kExitRefused : host::kExitOk,
         b.followed ? notCarriedOut + "the device took the start, but the adjustment was never seen running" : ""},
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
// and writes alike: the click's write decides, and a read button needs every read. A write left
// without an answer may have been taken; only the last of the click's writes leaves the click open,
// as the others stop the writes after them.
TEST_P(ClickOutcome, ALateOrAnErrorAnswerFromEachTransactionOfTheClickOn) {
    const Button& b = GetParam();
    const std::string named = "'" + std::string(b.click) + "' ";
    const struct {
        const char* options;  // the count follows
        const char* why;
        bool late;
    } faults[] = {
        {"option answer-delay 150000\noption delay-after ", "the device did not answer within 120 s", true},
        {"option error-answer A9\noption error-after ", "the device answered with an error (feature not supported, A9)",
         false},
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
            } else if (f.late && from == last) {
                expect(r, host::kExitRefused, named + "may have been carried out: write slot ");
            } else if (from == first) {
                expect(r, host::kExitRefused, named + "was not carried out: write slot ");
            } else if (b.followed && from > last) {
                expect(r, host::kExitRefused,
                       named +
                           "was not carried out: the device took the start, but following the adjustment failed: read "
                           "slot ");
            } else if (from > last) {
                expect(r, host::kExitOk, "",
                       "Cut off: " + named + "was carried out; its read-back was cut off: read slot ");
            } else {
                expect(r, host::kExitRefused, named + "was partly carried out: ");
            }
            if (f.late && isWrite(from) && from != last) {
                EXPECT_TRUE(has(r.err, "and the device may have taken it, and the writes after it were never sent"))
                    << r.err;
            }
            EXPECT_TRUE(has(r.err + r.out, f.why)) << r.err << r.out;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// A Read button beside the cyclic reading of another page: the device lost by that reading before
// the button's reads went out is the reason named, never a bare failure of the page.

using ReadBesideCyclicPage = testsupport::PageCommandFixture;

TEST_F(ReadBesideCyclicPage, TheDeviceLostBeforeItsReadsWentOutIsNamed) {
    const struct {
        const char* click;
        std::vector<std::string> reach;  // on page 20, up to the click
    } buttons[] = {
        {"ctlProtect.cmdRead", {"@20", "tab", "TabStrip", "ctlProtect"}},
        {"ctlReset.cmdRead(1)", {"@20", "tab", "TabStrip", "ctlReset"}},
        {"ctlReset.cmdRead(2)",
         {"@20", "tab", "TabStrip", "ctlReset", "@20", "tab", "ctlReset.TabStrip", "frmQDVReset"}},
        {"ctlCalib.cmdRead", {}},
    };
    // Every reason the frame may give, by where the device was lost: before the click had its
    // connection, before its reads went out, at one of its reads.
    const std::string reasons[] = {"the page has no connection: ", "the device was lost before its read was sent",
                                   "read slot "};
    for (const auto& b : buttons) {
        bool lostBeforeRead = false;
        // From a loss before the click to none within it, in steps that keep the test quick.
        for (int lost = 39; lost <= 81; lost += 6) {
            SCOPED_TRACE(std::string(b.click) + " lose-after " + std::to_string(lost));
            deviceImage = "beside" + std::to_string(lost) + ".img";
            ASSERT_TRUE(os::writeFile(path(deviceImage),
                                      "option answer-delay 1000\noption lose-after " + std::to_string(lost) + "\n"));
            std::vector<std::string> args{"page", "31+20"};
            args.insert(args.end(), b.reach.begin(), b.reach.end());
            args.insert(args.end(), {"@20", "click", b.click});
            const Result r = run(args);
            EXPECT_FALSE(has(r.err, "its page reports that it failed")) << r.err;
            if (r.status == host::kExitOk) continue;
            EXPECT_EQ(r.status, host::kExitRefused) << r.err;
            const std::string failed = "'" + std::string(b.click) + "' was not carried out: ";
            EXPECT_TRUE(std::any_of(std::begin(reasons), std::end(reasons), [&](const std::string& why) {
                return has(r.err, failed + why);
            })) << r.err;
            lostBeforeRead = lostBeforeRead || has(r.err, failed + reasons[1]);
        }
        EXPECT_TRUE(lostBeforeRead) << b.click;
    }
}

// ---------------------------------------------------------------------------------------------
// The cyclic reading box: ticked, it asks the device for data as a Read button does.

using CyclicReadingBox = testsupport::PageCommandFixture;

// The box starts ticked: the first click stops the reading, the second starts it again, and its
// first reading is judged as a Read button, the fault at its first and at its last read.
TEST_F(CyclicReadingBox, ItsFirstReadingIsJudgedAsAReadButton) {
    const std::string box = "ctlStatus.ctlCycle.chkCycle";
    auto click = [&](const std::string& options, std::string* bus = nullptr) {
        static int n = 0;
        deviceImage = "box" + std::to_string(++n) + ".img";
        EXPECT_TRUE(os::writeFile(path(deviceImage), "option answer-delay 0\n" + options));
        const Result r = run({"--bus-log", path(deviceImage + ".log"), "page", "31", "click", box, "click", box});
        if (bus) *bus = read(deviceImage + ".log");
        return r;
    };
    std::string bus;
    const Result sound = click("", &bus);
    EXPECT_EQ(sound.status, host::kExitOk) << sound.err;
    EXPECT_TRUE(
        has(sound.out, "No command: '" + box + "' gave the device no command\nDone: '" + box + "' was carried out\n"))
        << sound.out;
    // The opening reads what the box's reading reads again.
    const int reads = static_cast<int>(std::count(bus.begin(), bus.end(), '\n')) / 2;
    ASSERT_GT(reads, 1);
    const struct {
        const char* options;  // the position follows
        const char* why;
    } faults[] = {
        {"option error-answer A9\noption error-after ",
         "the device answered with an error (feature not supported, A9)"},
        {"option lose-after ", "the device was lost"},
        {"option answer-delay 150000\noption delay-after ", "the device did not answer within 120 s"},
    };
    for (const auto& f : faults)
        for (const int at : {reads, 2 * reads - 1}) {
            SCOPED_TRACE(f.options + std::to_string(at));
            const Result r = click(f.options + std::to_string(at) + "\n");
            EXPECT_EQ(r.status, host::kExitRefused) << r.err;
            EXPECT_TRUE(has(r.out, "Failed: '" + box + "' was not carried out: read slot ")) << r.out;
            EXPECT_TRUE(has(r.out, f.why)) << r.out;
            EXPECT_TRUE(has(r.err, "'" + box + "' was not carried out: read slot ")) << r.err;
        }
}

// ---------------------------------------------------------------------------------------------
// Several clicks, and the boxes of the opening.

using SeveralClicks = testsupport::PageCommandFixture;

// Every click of a command is judged and said on its own line, in order; the exit status is the
// worst of them and the error line names the first that was not carried out and the others.
TEST_F(SeveralClicks, EveryClickIsSaidAndTheWorstDecides) {
    const struct {
        const char* name;
        const char* options;
        std::vector<std::string> actions;  // after the protection tab is shown
        int status;
        std::vector<std::string> lines;  // the verdict lines, in order
        const char* error;               // the error line, "" for none
    } cases[] = {
        {"two writes the device answers too late",
         "option answer-delay 150000\noption delay-after 8\n",
         {"answer", "yes", "click", "ctlProtect.cmdWriteLockActivate", "answer", "yes", "click",
          "ctlProtect.cmdWriteLockDeactivate"},
         host::kExitRefused,
         {"Unknown: 'ctlProtect.cmdWriteLockActivate' may have been carried out: write slot 0 index 34 got no answer "
          "(the device did not answer within 120 s)",
          "Unknown: 'ctlProtect.cmdWriteLockDeactivate' may have been carried out: write slot 0 index 34 got no "
          "answer (the device did not answer within 120 s)"},
         "(and 1 more click that may have been carried out: 'ctlProtect.cmdWriteLockDeactivate')"},
        {"a read, a question answered No, a write refused",
         "option error-answer B6\n",
         {"click", "ctlProtect.cmdRead", "answer", "no", "click", "ctlProtect.cmdWriteLockActivate", "answer", "yes",
          "click", "ctlProtect.cmdWriteLockActivate"},
         host::kExitRefused,
         {"Done: 'ctlProtect.cmdRead' was carried out",
          "Declined: 'ctlProtect.cmdWriteLockActivate' was not sent: the question was answered No",
          "Failed: 'ctlProtect.cmdWriteLockActivate' was not carried out: write slot 0 index 34: the device answered "
          "with an error (access denied, B6)"},
         "qdv730-frame: 'ctlProtect.cmdWriteLockActivate' was not carried out: write slot 0 index 34: "},
        {"a write refused, then a click the page refuses",
         "option error-answer B6\n",
         {"answer", "yes", "click", "ctlProtect.cmdWriteLockActivate", "type", "ctlProtect.ctlParameter(0)", "1234",
          "click", "ctlProtect.cmdServiceCode"},
         host::kExitRefused,
         {"Failed: 'ctlProtect.cmdWriteLockActivate' was not carried out",
          "Refused: 'ctlProtect.cmdServiceCode' was refused before anything was sent"},
         "Writing to the device failed. (and 1 more click refused: 'ctlProtect.cmdServiceCode')"},
        {"three clicks carried out",
         "option answer-delay 0\n",
         {"answer", "yes", "click", "ctlProtect.cmdWriteLockActivate", "click", "ctlProtect.cmdRead", "answer", "yes",
          "click", "ctlProtect.cmdWriteLockDeactivate"},
         host::kExitOk,
         {"Done: 'ctlProtect.cmdWriteLockActivate' was carried out", "Done: 'ctlProtect.cmdRead' was carried out",
          "Done: 'ctlProtect.cmdWriteLockDeactivate' was carried out"},
         ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        deviceImage = "several" + std::to_string(++n) + ".img";
        ASSERT_TRUE(os::writeFile(path(deviceImage), c.options));
        std::vector<std::string> args{"page", "20", "tab", "TabStrip", "ctlProtect"};
        args.insert(args.end(), c.actions.begin(), c.actions.end());
        const Result r = run(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        size_t at = 0;
        for (const auto& line : c.lines) {
            const size_t found = r.out.find(line, at);
            EXPECT_NE(found, std::string::npos) << line << "\n" << r.out;
            if (found != std::string::npos) at = found + line.size();
        }
        EXPECT_TRUE(std::string(c.error).empty() ? r.err.empty() : has(r.err, c.error)) << r.err;
    }
}

// The question a foreign device brings comes while the page opens: answers given before the first
// action serve it, and later ones serve the boxes of the clicks. A question is never a failure.
TEST_F(SeveralClicks, AnswersGivenFirstServeTheDeviceCheckOfTheOpening) {
    host::DeviceImage foreign = host::qdv730::defaultImage();
    foreign.set(host::qdv730::kDeviceManId.slot, host::qdv730::kDeviceManId.index, {0x00, 0x0C});
    const std::string check = "Cancel the connection? -> ";
    const struct {
        const char* name;
        std::vector<std::string> actions;
        int status;
        std::vector<std::string> said;  // in order
        bool wrote;
    } cases[] = {
        {"no answer: the default cancels", {}, host::kExitOk, {check + "Yes", "\"Not connected\""}, false},
        {"No keeps the connection", {"answer", "no"}, host::kExitOk, {check + "No", "\"Connected\""}, false},
        {"kept, then a write confirmed",
         {"answer", "no", "tab", "TabStrip", "ctlProtect", "answer", "yes", "click", "ctlProtect.cmdWriteLockActivate"},
         host::kExitOk,
         {check + "No", "Carry out", "-> Yes", "Done: 'ctlProtect.cmdWriteLockActivate' was carried out"},
         true},
        {"cancelled at the opening, the click's own connection kept",
         {"tab", "TabStrip", "ctlProtect", "answer", "yes", "answer", "no", "click", "ctlProtect.cmdWriteLockActivate"},
         host::kExitOk,
         {check + "Yes", "-> Yes", check + "No", "Done: 'ctlProtect.cmdWriteLockActivate' was carried out"},
         true},
        {"the click's connection cancelled at the check",
         {"tab", "TabStrip", "ctlProtect", "answer", "yes", "answer", "yes", "click",
          "ctlProtect.cmdWriteLockActivate"},
         host::kExitRefused,
         {check + "Yes", "-> Yes", check + "Yes",
          "Failed: 'ctlProtect.cmdWriteLockActivate' was not carried out: the connection was cancelled at the device "
          "check"},
         false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        deviceImage = "foreign" + std::to_string(++n) + ".img";
        foreign.save(path(deviceImage));
        std::vector<std::string> args{"--bus-log", path(deviceImage + ".log"), "page", "20"};
        args.insert(args.end(), c.actions.begin(), c.actions.end());
        const Result r = run(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_FALSE(has(r.out, "Not taken")) << r.out;
        size_t at = 0;
        for (const auto& text : c.said) {
            const size_t found = r.out.find(text, at);
            EXPECT_NE(found, std::string::npos) << text << "\n" << r.out;
            if (found != std::string::npos) at = found + text.size();
        }
        EXPECT_EQ(has(read(deviceImage + ".log"), " write slot=0 index=34 data=0000 error=00"), c.wrote);
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, ClickOutcome, ::testing::ValuesIn(kButtons),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
