// A zero-point start clicked on page 20, alone and beside the cyclic reading of pages 31 and 50, on
// a device that answers as a real bus does and then ever more slowly, and ends the adjustment in
// every way it can, in a command that waits for that end and in one that does not: the click's
// words and exit status, the page's state and what the project stores of it, the device's own
// record of what it did (its zero point, its converter status), and what page 20 shows in the
// commands after it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

#include "host/DeviceImage.h"
#include "host/Qdv730Parameters.h"
#include "host/Summary.h"
#include "platform/fdt/CommunicationDocuments.h"
#include "tests/support/CommandLineFixture.h"

namespace {

namespace q = host::qdv730;

// The pages open beside page 20.
const char* const kPageSets[] = {"20", "20+31", "20+50"};

class ZeroPointClick : public testsupport::PageCommandFixture {
  protected:
    ZeroPointClick() { deviceImage = "dev.img"; }

    std::string entry(q::Address a) const {
        const host::DeviceImage image = host::DeviceImage::load(path(deviceImage));
        const auto* bytes = image.find(a.slot, a.index);
        return bytes ? FDT::toHex(*bytes) : "none";
    }
    // A new project on a new device image: the built-in device, its converter status as given,
    // with the option lines.
    void freshDevice(const std::string& converterStatus, const std::string& options) {
        std::filesystem::remove(path("project.qdv"));
        ASSERT_EQ(run({"new"}).status, host::kExitOk);
        host::DeviceImage image = q::defaultImage();
        std::vector<uint8_t> status;
        for (size_t k = 0; k < converterStatus.size(); k += 2)
            status.push_back(static_cast<uint8_t>(std::stoi(converterStatus.substr(k, 2), nullptr, 16)));
        image.set(q::kConverterStatus.slot, q::kConverterStatus.index, status);
        ASSERT_TRUE(os::writeFile(path(deviceImage), image.toText() + options));
        std::filesystem::remove(path("bus.log"));
    }
    // The start clicked on page 20 among pages, and with wait the page's polling to its end.
    Result start(const std::string& pages, bool wait = true) {
        std::vector<std::string> args{"--bus-log", path("bus.log"), "page", pages, "answer", "yes"};
        if (pages != "20") args.emplace_back("@20");
        args.insert(args.end(), {"click", "ctlCalib.cmdZeroAdjust"});
        if (wait) args.insert(args.end(), {"wait", "60000"});
        return run(args);
    }
    // The lines of the bus log, from 1.
    std::vector<std::string> busLog() const {
        std::vector<std::string> lines{""};
        std::istringstream in(read("bus.log"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

class ZeroPointStart : public ZeroPointClick, public ::testing::WithParamInterface<size_t> {};

// What one run comes to.
struct Outcome {
    std::string said;  // the click's line begins so
    int status;
    std::string shown;  // the page's state at the end of the command
    const char* device;
    bool zeroFailed;  // the converter status says the last adjustment failed
};

// The device's record: the zero point adjusted, none, or an adjustment it still has to end (a
// device lost ends it at its next answer, which never comes).
const char *const adjusted = "adjusted", *const unchanged = "unchanged", *const adjusting = "adjusting";
const std::string done = "Done: 'ctlCalib.cmdZeroAdjust' was carried out\n";
const std::string stillRunning =
    "Done: 'ctlCalib.cmdZeroAdjust' was carried out; the adjustment was still running when the command ended\n";
const std::string notCarriedOut = "Failed: 'ctlCalib.cmdZeroAdjust' was not carried out: ";
const std::string following = notCarriedOut + "the device took the start, but following the adjustment failed: ";
constexpr int kOk = host::kExitOk, kFailed = host::kExitRefused;

const std::map<char, Outcome> kOutcomes{
    {'D', {done, kOk, "Idle", adjusted, false}},
    // Its command ended while it still ran (how it ends, the device has still to tell).
    {'S', {stillRunning, kOk, "Adjustment running", adjusting, false}},
    // Counted are the transactions of the start and its polls up to the read that saw the end, the
    // page's own or another's.
    {'R', {notCarriedOut + "the device reports that the adjustment failed; ", kFailed, "Failed", unchanged, true}},
    {'N',
     {notCarriedOut + "the device took the start, but the adjustment was never seen running; 3 of 3", kFailed, "Failed",
      unchanged, false}},
    {'W',
     {notCarriedOut + "write slot 9 index 29: the device answered with an error (state conflict, B5)", kFailed,
      "Failed", unchanged, false}},
    // The same, and then the status bar read the idle device with its converter status clear.
    {'n',
     {notCarriedOut + "the device took the start, but the adjustment was never seen running; 3 of 3", kFailed, "Idle",
      unchanged, false}},
    {'w',
     {notCarriedOut + "write slot 9 index 29: the device answered with an error (state conflict, B5)", kFailed, "Idle",
      unchanged, false}},
    {'B', {following + "read slot 9 index 29: the device was lost", kFailed, "Failed", adjusting, false}},
    {'P', {following + "read slot 9 index 143: the device was lost", kFailed, "Failed", adjusting, false}},
    // The device lost by a read of the status bar before the poll went out, before or after the
    // adjustment's end.
    {'p', {following + "the device was lost before its read was sent", kFailed, "Failed", adjusting, false}},
    {'q', {following + "the device was lost before its read was sent", kFailed, "Failed", adjusted, false}},
};

// The states page 20 shows by their numbers, as the project stores them.
const std::map<std::string, std::string> kStored{
    {"Idle", "0"}, {"Started", "1"}, {"Adjustment running", "2"}, {"Failed", "4"}};

TEST_P(ZeroPointStart, IsJudgedByWhatTheDeviceDidAtEveryAnswerDelayAloneAndBesideOtherPages) {
    enum Kind { Completes, Fails, Hangs, Ignored, Refused, ReadBackLost, PollLost, AfterAFailedOne };
    const int delays[] = {50, 0, 1000, 2000, 3000, 4000, 5000, 6000};
    // One outcome per answer delay, as above, for each set of pages: the start followed by a wait
    // that reaches the adjustment's end, and alone, its command ending as soon as its reads judge
    // it; then what page 20 shows in the next commands: one that reads cyclically for 40 s, and its
    // Read button after that (nullptr: not looked at, the device is gone).
    const struct {
        Kind kind;
        const char* name;
        const char* waited[3];
        const char* alone[3];
        const char* next[2];
    } cases[] = {
        {Completes,
         "completes",
         {"DDDDDDDD", "DDDDDDDD", "DDDDDDDD"},
         {"SSSSDDDD", "SSDDDDDD", "SSSDDDDD"},
         {"Idle", "Idle"}},
        // An idle device that says its latest adjustment failed reads "Failed", whoever reads it.
        {Fails,
         "fails",
         {"RRRRRRRR", "RRRRRRRR", "RRRRRRRR"},
         {"SSSSRRRR", "SSRRRRRR", "SSSRRRRR"},
         {"Failed", "Failed"}},
        // Its command reads 1 for ever.
        {Hangs,
         "hangs",
         {"SSSSSSSS", "SSSSSSSS", "SSSSSSSS"},
         {"SSSSSSSS", "SSSSSSSS", "SSSSSSSS"},
         {nullptr, nullptr}},
        // Never seen running, or refused: "Failed" until a read of the idle device, the status bar's
        // in the same command where its wait reaches that read, shows it idle.
        {Ignored,
         "ignored",
         {"nnnnnnnn", "nnnNNNNN", "nnnnnNNN"},
         {"NNNNNNNN", "NNNNNNNN", "NNNNNNNN"},
         {"Idle", "Idle"}},
        {Refused,
         "refused",
         {"wwwwwwww", "wwwWWWWW", "wwwwwWWW"},
         {"WWWWWWWW", "WWWWWWWW", "WWWWWWWW"},
         {"Idle", "Idle"}},
        {ReadBackLost,
         "read-back lost",
         {"BBBBBBBB", "BBBBBBBB", "BBBBBBBB"},
         {"BBBBBBBB", "BBBBBBBB", "BBBBBBBB"},
         {nullptr, nullptr}},
        {PollLost,
         "poll lost",
         {"PPPpppqq", "PPqqqqqq", "PPpqqqqq"},
         {"PPPpppqq", "PPqqqqqq", "PPpqqqqq"},
         {nullptr, nullptr}},
        // The converter status still says the adjustment before failed: the device clears it as
        // this one starts.
        {AfterAFailedOne,
         "completes after a failed one",
         {"DDDDDDDD", "DDDDDDDD", "DDDDDDDD"},
         {"SSSSDDDD", "SSDDDDDD", "SSSDDDDD"},
         {"Idle", "Idle"}},
    };
    const std::string field = R"(tag=~/ZERO_POINT_ADJUST kind=3 label="Zero point adjustment" value=")";
    const auto shownIn = [&](const std::string& out) {
        const size_t at = out.find(field);
        if (at == std::string::npos) return std::string("(no field)");
        const size_t from = at + field.size();
        return out.substr(from, out.find('"', from) - from);
    };
    const auto stored = [&] {
        const std::string doc = run({"get", "~/ZERO_POINT_ADJUST"}).out;
        const std::string display = "<fdt:Display string=\"";
        const size_t at = doc.find(display);
        if (at == std::string::npos) return std::string("(none)");
        const size_t from = at + display.size();
        return doc.substr(from, doc.find('"', from) - from);
    };
    const std::string clear = "00000000", failedBefore = "00010000";
    const size_t set = GetParam();
    const std::string pages = kPageSets[set];
    {
        for (size_t d = 0; d < std::size(delays); ++d) {
            const std::string late = "option answer-delay " + std::to_string(delays[d]) + "\n";
            // Where the start's write and the status read of the poll after its read-back go out.
            freshDevice(clear, late);
            ASSERT_EQ(start(pages, false).status, kOk);
            const auto log = busLog();
            const auto write = std::find_if(log.begin(), log.end(), [](const std::string& l) {
                return l.find("write slot=9 index=29 ") != std::string::npos;
            });
            ASSERT_NE(write, log.end());
            const auto poll = std::find_if(write + 2, log.end(), [](const std::string& l) {
                return l.find("read slot=9 index=143 ") != std::string::npos;
            });
            ASSERT_NE(poll, log.end());
            for (const auto& c : cases) {
                // The device falls silent at the read-back, or at that status read.
                const auto lostAt = [&](auto line) {
                    return "option lose-after " + std::to_string(line - log.begin() - 1) + "\n";
                };
                const std::map<Kind, std::string> options{
                    {Completes, ""},
                    {Fails, "option zero-point-adjust fail\n"},
                    {Hangs, "option zero-point-adjust hang\n"},
                    {Ignored, "option zero-point-adjust ignore\n"},
                    {Refused, "option zero-point-adjust refuse\n"},
                    {ReadBackLost, lostAt(write + 1)},
                    {PollLost, lostAt(poll)},
                    {AfterAFailedOne, ""},
                };
                for (const bool waited : {true, false}) {
                    const Outcome& expected = kOutcomes.at((waited ? c.waited : c.alone)[set][d]);
                    SCOPED_TRACE(std::string(c.name) + " on page " + pages + " at " + late +
                                 (waited ? "waited for" : "alone"));
                    freshDevice(c.kind == AfterAFailedOne ? failedBefore : clear, late + options.at(c.kind));
                    const std::string zeroPoint = entry(q::kZeroPoint);
                    const Result r = start(pages, waited);
                    EXPECT_EQ(r.status, expected.status) << r.err;
                    EXPECT_NE(r.out.find(expected.said), std::string::npos) << r.out;
                    EXPECT_EQ(shownIn(r.out), expected.shown);
                    EXPECT_EQ(stored(), kStored.at(expected.shown));
                    const char* device = entry(q::kZeroPointAdjust) == "01"  ? adjusting
                                         : entry(q::kZeroPoint) != zeroPoint ? adjusted
                                                                             : unchanged;
                    EXPECT_STREQ(device, expected.device);
                    EXPECT_EQ(entry(q::kConverterStatus), expected.zeroFailed ? failedBefore : clear);
                    if (!c.next[0]) continue;
                    const std::vector<std::vector<std::string>> next{{"page", "20", "wait", "40000"},
                                                                     {"page", "20", "click", "ctlCalib.cmdRead"}};
                    // A device so slow that its connection and the status bar's first round of eight
                    // reads take longer than 40 s leaves the 40 s command without a read of the
                    // adjustment: it shows what was stored.
                    const bool readsTheCommand = 9 * delays[d] <= 40000;
                    for (size_t k = 0; k < next.size(); ++k) {
                        SCOPED_TRACE("then " + next[k][2]);
                        const Result n = run(next[k]);
                        const std::string shown = k == 0 && !readsTheCommand ? expected.shown : c.next[k];
                        EXPECT_EQ(n.status, kOk) << n.err;
                        EXPECT_EQ(shownIn(n.out), shown);
                        EXPECT_EQ(stored(), kStored.at(shown));
                    }
                }
            }
        }
    }
}

// A start whose adjustment goes on is said once a read of its command sees the end, after the
// actions that came meanwhile, or as its command ends; each click keeps its place in the command's
// error line. A following given up (the user's Cancel, a second start that goes out on the same
// group) is judged by the latest read of the adjustment its command made: carried out and still
// running where that read saw it running, by its end where a later read (the status bar's) saw it
// end; the second start's write is its own. A poll lost after the start was seen going on fails
// it as its following, named, also where that poll was still on its way as a later click came.
TEST_F(ZeroPointClick, AStartLeftRunningIsSaidAtItsEndOrAsItsCommandEnds) {
    // Where the status read of the second poll after the start goes out, one answer a second late.
    const std::vector<std::string> laterClick{"wait", "3000", "click", "ctlStatus.ctlCycle.chkCycle", "wait", "60000"};
    std::string laterPollLost;
    {
        freshDevice("00000000", "option answer-delay 1000\n");
        std::vector<std::string> args{"--bus-log", path("bus.log"), "page",  "20",
                                      "answer",    "yes",           "click", "ctlCalib.cmdZeroAdjust"};
        args.insert(args.end(), laterClick.begin(), laterClick.end());
        ASSERT_EQ(run(args).status, kOk);
        const auto log = busLog();
        auto at = std::find_if(log.begin(), log.end(), [](const std::string& l) {
            return l.find("write slot=9 index=29 ") != std::string::npos;
        });
        for (int poll = 0; poll < 2 && at != log.end(); ++poll)
            at = std::find_if(at + 1, log.end(), [](const std::string& l) {
                return l.find("read slot=9 index=143 ") != std::string::npos;
            });
        ASSERT_NE(at, log.end());
        laterPollLost = "option answer-delay 1000\noption lose-after " + std::to_string(at - log.begin() - 1) + "\n";
    }
    const std::string start = "'ctlCalib.cmdZeroAdjust'";
    const std::string givenUp =
        "Done: " + start + " was carried out; the adjustment was still running when its following was given up";
    const std::string reported = "Failed: " + start +
                                 " was not carried out: the device reports that the adjustment failed; 3 of 3 "
                                 "transactions answered";
    const std::string writeLock = "'ctlProtect.cmdWriteLockActivate'";
    const struct {
        const char* name;
        std::string options;
        std::vector<std::string> actions;  // after "page 20 answer yes click ctlCalib.cmdZeroAdjust"
        std::vector<std::string> lines;    // the verdicts, in the order said
        int status;
        std::string err;
    } cases[] = {
        {"cancelled",
         "",
         {"click", "ctlCalib.cmdCancel"},
         {"No command: 'ctlCalib.cmdCancel' gave the device no command", givenUp},
         kOk,
         ""},
        {"cancelled, its end read after",
         "option zero-point-adjust fail\n",
         {"click", "ctlCalib.cmdCancel", "wait", "60000"},
         {"No command: 'ctlCalib.cmdCancel' gave the device no command", reported},
         kFailed,
         ""},
        {"its end after another click",
         "option zero-point-adjust fail\n",
         {"tab", "TabStrip", "ctlProtect", "click", "ctlProtect.cmdWriteLockActivate", "wait", "60000"},
         {"Refused: " + writeLock + " was refused before anything was sent: the user level does not allow it",
          reported},
         kFailed,
         start +
             " was not carried out: the device reports that the adjustment failed; 3 of 3 transactions answered (and "
             "1 more click refused: " +
             writeLock + ")"},
        {"its end after a read",
         "option zero-point-adjust fail\n",
         {"wait", "10000", "click", "ctlCalib.cmdRead", "wait", "60000"},
         {"Done: 'ctlCalib.cmdRead' was carried out", reported},
         kFailed,
         ""},
        {"a later poll lost",
         laterPollLost,
         laterClick,
         {"No command: 'ctlStatus.ctlCycle.chkCycle' gave the device no command",
          "Failed: " + start +
              " was not carried out: the device took the start, but following the adjustment "
              "failed: read slot 9 index 143: the device was lost; 2 of 3 transactions answered"},
         kFailed,
         ""},
        {"a second start",
         "option zero-point-adjust fail\n",
         {"answer", "yes", "click", "ctlCalib.cmdZeroAdjust", "wait", "60000"},
         {"Failed: " + start +
              " was not carried out: write slot 9 index 29: the device answered with an "
              "error (state conflict, B5); 0 of 1 transactions answered, 1 answered with an error; the page says: "
              "Writing to the device failed.",
          reported},
         kFailed,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshDevice("00000000", c.options);
        std::vector<std::string> args{"--user", "operator", "page",  "20",
                                      "answer", "yes",      "click", "ctlCalib.cmdZeroAdjust"};
        args.insert(args.end(), c.actions.begin(), c.actions.end());
        const Result r = run(args);
        std::vector<std::string> lines;
        std::istringstream out(r.out);
        for (std::string line; std::getline(out, line);)
            if (line.starts_with("Done: ") || line.starts_with("Failed: ") || line.starts_with("Refused: ") ||
                line.starts_with("No command: "))
                lines.push_back(line);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, ZeroPointStart, ::testing::Range(size_t{0}, std::size(kPageSets)),
                         [](const ::testing::TestParamInfo<size_t>& p) {
                             const std::string pages = kPageSets[p.param];
                             return pages == "20" ? std::string("Alone") : "BesidePage" + pages.substr(3);
                         });

}  // namespace
