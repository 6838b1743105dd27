// Several pages of one instance in one page command: the transaction monitor sees the traffic of
// the page beside it, the archive records the measured values of the page beside it, actions
// name their page, and a command of one page reads as it always did.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <sstream>

#include "host/Qdv730Parameters.h"
#include "platform/com/ProcessCaches.h"
#include "platform/fdt/CommunicationDocuments.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "tests/support/CommandLineFixture.h"

namespace {

class SeveralPages : public testsupport::OwnLibraryPageCommandFixture {
  protected:
    void SetUp() override {
        OwnLibraryPageCommandFixture::SetUp();
        const std::string ini = path("lib/Resources/DTM.ini");
        const std::string text = std::regex_replace(read("lib/Resources/DTM.ini"), std::regex("DTMFeatures=[^\r\n]*"),
                                                    "DTMFeatures=DTMDeveloper");
        ASSERT_TRUE(os::writeFile(ini, text));
    }

    // The printed page of a function, from its heading to the next one.
    static std::string pageOf(const std::string& out, int function) {
        const std::string heading = "== function " + std::to_string(function) + " ==\n";
        const size_t from = out.find(heading);
        if (from == std::string::npos) return "";
        const size_t to = out.find("== function ", from + heading.size());
        return out.substr(from + heading.size(), to == std::string::npos ? to : to - from - heading.size());
    }
};

TEST_F(SeveralPages, TheMonitorShowsTheTrafficOfAPageOpenedAfterItWithTheServiceCodeHidden) {
    deviceImage = "dev.img";
    environment[host::kServiceCodeVariable] = "SRV-4711X";
    const Result r =
        run({"page", "80+20", "click", "chkDisplayAll", "@20", "tab", "TabStrip", "ctlProtect", "@20", "type",
             "ctlProtect.ctlParameter(0)", "SRV-4711X", "answer", "yes", "@20", "click", "ctlProtect.cmdServiceCode"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    const std::string monitor = pageOf(r.out, 80), online = pageOf(r.out, 20);
    ASSERT_TRUE(monitor.starts_with("ctl_TR_Monitor\n")) << r.out;
    ASSERT_TRUE(online.starts_with("ctlOnline\n")) << r.out;
    const auto [slot, index] = host::qdv730::kServicePassword;
    const std::string address = "slot=" + std::to_string(slot) + "  index=" + std::to_string(index);
    EXPECT_TRUE(has(monitor, "WritResp  " + address)) << monitor;
    // The secret is never read back after its write; the rights are.
    EXPECT_FALSE(has(monitor, "ReadResp  " + address)) << monitor;
    EXPECT_TRUE(has(monitor, "ReadResp  slot=0  index=75  errcode=  Bytes=")) << monitor;
    // The code itself shows nowhere: neither in the monitor nor on the page.
    for (const std::string& secret : {std::string("SRV-4711X"), FDT::toHex({'S', 'R', 'V', '-', '4', '7', '1', '1'})})
        EXPECT_FALSE(has(r.out, secret)) << secret;
}

TEST_F(SeveralPages, TheArchiveRecordsTheMeasuredValuesOfThePageBesideItOverAWait) {
    const Result r = run({"page", "33+31", "wait", "8000"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    const std::string archive = pageOf(r.out, 33);
    ASSERT_TRUE(archive.starts_with("ctlArchive\n")) << r.out;
    std::smatch curve;
    ASSERT_TRUE(std::regex_search(archive, curve, std::regex("curve 0 \"Mass flow\" \\[kg/s\\] on:([^\n]*)\n")))
        << archive;
    // Samples as time = value, the time the device's in ISO 8601 from 2024-01-01: the stamps
    // follow the command's wait, and the flow moves.
    std::vector<std::pair<std::string, double>> samples;
    const std::string line = curve[1];
    static const std::regex sample(" ([0-9T:.-]+)=([-0-9.e]+)");
    for (auto it = std::sregex_iterator(line.begin(), line.end(), sample); it != std::sregex_iterator(); ++it)
        samples.emplace_back((*it)[1], std::stod((*it)[2]));
    ASSERT_GE(samples.size(), 3u) << line;
    EXPECT_EQ(samples.front().first, "2024-01-01T00:00:00") << line;
    EXPECT_EQ(samples.back().first, "2024-01-01T00:00:08") << line;
    EXPECT_NE(samples.back().second, samples[1].second) << line;
}

TEST_F(SeveralPages, TraceLinesKeepTheComputersTimeWhileTheArchiveStampsTheDevicesTime) {
    const std::string ini = path("lib/Resources/DTM.ini");
    ASSERT_TRUE(os::writeFile(ini, std::regex_replace(read("lib/Resources/DTM.ini"), std::regex("Trace=Off"),
                                                      "Trace=ExternalFile", std::regex_constants::format_first_only)));
    // The computer's clock, set far from the device's day so that a stamp tells which it came from.
    auto computer = std::make_shared<os::VirtualClock>(os::LocalTime{2031, 3, 4, 10, 0, 0, 0});
    const auto previous = os::setClock(computer);
    com::EmptyProcessCaches();  // the trace switch is read afresh
    const Result r = run({"page", "33+31", "wait", "8000"});
    com::EmptyProcessCaches();
    os::setClock(previous);
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    const std::string trace = read("lib/TraceInfoFile.txt");
    std::istringstream lines(trace);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
        ASSERT_TRUE(line.starts_with("2031-03-04 10:00:00 ")) << "line " << count << ": " << line;
    EXPECT_GT(count, 100) << "the pages trace as they open and read";
    EXPECT_TRUE(has(pageOf(r.out, 33), "2024-01-01T00:00:08=")) << r.out;
}

TEST_F(SeveralPages, AnActionOnAPageTheCommandDoesNotOpenIsBadUsage) {
    struct Case {
        std::vector<std::string> args;
        const char* why;
    };
    const Case cases[] = {
        {{"page", "20", "@80", "click", "chkDisplayAll"}, "'@80' names a page this command does not open (20)"},
        {{"page", "31+33", "wait", "10", "@20", "click", "cmdRead"}, "does not open (31, 33)"},
        {{"page", "20+20"}, "named twice"},
        {{"page", "20+"}, "whole number"},
        {{"page", "20", "@x", "click", "cmdRead"}, "whole number"},
        {{"page", "20+80", "@80", "wait", "10"}, "goes before click, type or tab"},
        {{"page", "20+80", "@80"}, "needs an action"},
    };
    const std::string project = read("project.qdv");
    for (const Case& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.status, host::kExitUsage) << c.why;
        EXPECT_TRUE(has(r.err, c.why)) << r.err;
        EXPECT_EQ(r.out, "") << c.why;
    }
    EXPECT_EQ(read("project.qdv"), project);
}

TEST_F(SeveralPages, APageAloneReadsAsItDoesAndAsTheFirstOfSeveral) {
    const Result alone = run({"page", "20", "tab", "TabStrip", "ctlProtect"});
    ASSERT_EQ(alone.status, host::kExitOk) << alone.err;
    EXPECT_TRUE(alone.out.starts_with("ctlOnline\n")) << alone.out;
    EXPECT_FALSE(has(alone.out, "== function")) << alone.out;
    // The same actions with the monitor opened after the page.
    const Result both = run({"page", "20+80", "@20", "tab", "TabStrip", "ctlProtect"});
    ASSERT_EQ(both.status, host::kExitOk) << both.err;
    EXPECT_TRUE(both.out.starts_with("== function 20 ==\nctlOnline\n")) << both.out;
    EXPECT_EQ(pageOf(both.out, 20), alone.out);
    EXPECT_TRUE(pageOf(both.out, 80).starts_with("ctl_TR_Monitor\n")) << both.out;
    // Opened before the page, the monitor changes nothing the page shows (its data-set state included).
    const Result before = run({"page", "80+20", "@20", "tab", "TabStrip", "ctlProtect"});
    ASSERT_EQ(before.status, host::kExitOk) << before.err;
    EXPECT_EQ(pageOf(before.out, 20), alone.out);
}

// On a slow device the pages' cyclic reading keeps an answer always on its way: the frame clicks
// once every page has its connection and the data it reads first, and waits after the click only
// for the work the click started. Nothing is given up on, and no reading fails.
TEST_F(SeveralPages, OnASlowDeviceAClickWaitsForThePagesFirstDataNotForTheirCyclicReading) {
    const struct {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {{"page", "20+50", "@20", "click", "HelpButton"}, "No command: 'HelpButton' gave the device no command\n"},
        {{"page", "20+31", "@20", "click", "HelpButton"}, "No command: 'HelpButton' gave the device no command\n"},
        {{"page", "40+20", "@20", "click", "ctlCalib.cmdRead"}, "Done: 'ctlCalib.cmdRead' was carried out\n"},
        {{"page", "20+50+31", "@20", "click", "ctlCalib.cmdRead", "@50", "click", "HelpButton"},
         "Done: 'ctlCalib.cmdRead' was carried out\nMessage: The help file was not found. -> OK\nNo command: "
         "'HelpButton' gave the device no command\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1]);
        deviceImage = "slow-" + c.args[1] + ".img";
        ASSERT_TRUE(os::writeFile(path(deviceImage), "option answer-delay 1000\n"));
        std::vector<std::string> args{"--bus-log", path(deviceImage + ".log")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = run(args);
        EXPECT_EQ(r.status, host::kExitOk) << r.err;
        EXPECT_TRUE(has(r.out, c.said)) << r.out;
        EXPECT_FALSE(has(r.out, "failed")) << r.out;
        const std::string bus = read(deviceImage + ".log");
        EXPECT_LT(std::count(bus.begin(), bus.end(), '\n'), 500);
        std::smatch clock;
        const std::string image = read(deviceImage);
        ASSERT_TRUE(std::regex_search(image, clock, std::regex("state clock ([0-9]+)"))) << image;
        EXPECT_LT(std::stoll(clock[1]), 60 * 60 * 1000) << "an hour of device time";
    }
}

// A click beside a page that reads cyclically on a slow device, the device lost at every
// transaction from the opening to the click's last read: the verdict counts and names the click's
// own transactions only, and a loss that stopped it before its write went out is said as such.
TEST_F(SeveralPages, AClickBesideACyclicPageIsJudgedByItsOwnTransactionsWhereverTheDeviceIsLost) {
    const std::vector<std::string> command{"page",
                                           "20+50",
                                           "@20",
                                           "tab",
                                           "TabStrip",
                                           "ctlProtect",
                                           "answer",
                                           "yes",
                                           "@20",
                                           "click",
                                           "ctlProtect.cmdWriteLockActivate"};
    auto click = [&](const std::string& options) {
        deviceImage = "beside.img";
        const std::string log = path("beside.log");
        std::remove(log.c_str());
        EXPECT_TRUE(os::writeFile(path(deviceImage), "option answer-delay 1000\n" + options));
        std::vector<std::string> args{"--bus-log", log};
        args.insert(args.end(), command.begin(), command.end());
        return run(args);
    };
    // Where the click's write goes in the traffic of both pages.
    const Result sound = click("");
    ASSERT_EQ(sound.status, host::kExitOk) << sound.err;
    const std::string bus = read("beside.log");
    const size_t writeAt = bus.find(" write slot=0 index=34 ");
    ASSERT_NE(writeAt, std::string::npos) << bus;
    const int write = static_cast<int>(std::count(bus.begin(), bus.begin() + static_cast<long>(writeAt), '\n'));

    const std::string named = "'ctlProtect.cmdWriteLockActivate' was ";
    bool lostBeforeWrite = false;
    for (int lost = 0; lost <= write + 3; ++lost) {
        SCOPED_TRACE("lose-after " + std::to_string(lost));
        const Result r = click("option lose-after " + std::to_string(lost) + "\n");
        // The reads of either page beside the click are never its own.
        EXPECT_FALSE(has(r.out, " slot 9 index ")) << r.out;
        if (lost < write) {
            EXPECT_EQ(r.status, host::kExitRefused);
            const bool before = has(r.out, "Failed: " + named +
                                               "not carried out: the device was lost before its write "
                                               "was sent; the page says: Writing to the device failed.\n");
            // Early on the pages have lost their connection when the click comes; later the loss
            // stops the click itself, up to its write.
            EXPECT_TRUE(before || (!lostBeforeWrite &&
                                   has(r.out, "Failed: " + named + "not carried out: the page has no connection: ")))
                << r.out;
            lostBeforeWrite = lostBeforeWrite || before;
            EXPECT_FALSE(has(r.out, "transactions answered")) << r.out;
        } else if (lost == write) {
            EXPECT_EQ(r.status, host::kExitRefused);
            EXPECT_TRUE(has(r.out, "Failed: " + named +
                                       "not carried out: write slot 0 index 34: the device was lost; 0 "
                                       "of 1 transactions answered;"))
                << r.out;
        } else if (lost <= write + 2) {
            EXPECT_EQ(r.status, host::kExitOk) << r.err;
            EXPECT_TRUE(has(r.out, "Cut off: " + named + "carried out; its read-back was cut off: read slot 0 index "))
                << r.out;
        } else {
            EXPECT_EQ(r.status, host::kExitOk) << r.err;
            EXPECT_TRUE(has(r.out, "Done: " + named + "carried out\n")) << r.out;
        }
    }
    EXPECT_TRUE(lostBeforeWrite);
}

}  // namespace
