// A zero-point start clicked on page 20, alone and beside the cyclic reading of pages 31 and 50, on
// a device that answers ever more slowly and ends the adjustment in every way it can: the click's
// words and exit status, the page's state once the polling is over, and the device's own record
// of what it did (its zero point, its converter status).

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

class ZeroPointStart : public testsupport::PageCommandFixture {
  protected:
    ZeroPointStart() { deviceImage = "dev.img"; }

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
const std::string notCarriedOut = "Failed: 'ctlCalib.cmdZeroAdjust' was not carried out: ";
const std::string following = notCarriedOut + "the device took the start, but following the adjustment failed: ";
constexpr int kOk = host::kExitOk, kFailed = host::kExitRefused;

const std::map<char, Outcome> kOutcomes{
    {'D', {done, kOk, "Idle", adjusted, false}},
    // Judged while it still ran: carried out, and the page shows how it ended.
    {'d', {done, kOk, "Failed", unchanged, true}},
    {'R',
     {notCarriedOut + "the device reports that the adjustment failed; 3 of 3 transactions answered", kFailed, "Failed",
      unchanged, true}},
    {'N',
     {notCarriedOut + "the device took the start, but the adjustment was never seen running; 3 of 3", kFailed, "Failed",
      unchanged, false}},
    {'W',
     {notCarriedOut + "write slot 9 index 29: the device answered with an error (state conflict, B5)", kFailed,
      "Failed", unchanged, false}},
    {'B', {following + "read slot 9 index 29: the device was lost", kFailed, "Failed", adjusting, false}},
    {'P', {following + "read slot 9 index 143: the device was lost", kFailed, "Failed", adjusting, false}},
    // The device lost by a read of the status bar before the poll went out, before or after the
    // adjustment's end.
    {'p', {following + "the device was lost before its read was sent", kFailed, "Failed", adjusting, false}},
    {'q', {following + "the device was lost before its read was sent", kFailed, "Failed", adjusted, false}},
};

TEST_F(ZeroPointStart, IsJudgedByWhatTheDeviceDidAtEveryAnswerDelayAloneAndBesideOtherPages) {
    enum Kind { Completes, Fails, Ignored, Refused, ReadBackLost, PollLost, AfterAFailedOne };
    const char* const pageSets[] = {"20", "20+31", "20+50"};
    // One outcome per answer delay, 0 to 6 s, for each set of pages.
    const struct {
        Kind kind;
        const char* name;
        const char* outcomes[3];
    } cases[] = {
        {Completes, "completes", {"DDDDDDD", "DDDDDDD", "DDDDDDD"}},
        {Fails, "fails", {"dddRRRR", "dRRRRRR", "ddRRRRR"}},
        {Ignored, "ignored", {"NNNNNNN", "NNNNNNN", "NNNNNNN"}},
        {Refused, "refused", {"WWWWWWW", "WWWWWWW", "WWWWWWW"}},
        {ReadBackLost, "read-back lost", {"BBBBBBB", "BBBBBBB", "BBBBBBB"}},
        {PollLost, "poll lost", {"PPpppqq", "Pqqqqqq", "Ppqqqqq"}},
        // The converter status still says the adjustment before failed: the device clears it as
        // this one starts.
        {AfterAFailedOne, "completes after a failed one", {"DDDDDDD", "DDDDDDD", "DDDDDDD"}},
    };
    const std::string field = R"(tag=~/ZERO_POINT_ADJUST kind=3 label="Zero point adjustment" value=")";
    const std::string clear = "00000000", failedBefore = "00010000";
    for (size_t set = 0; set < std::size(pageSets); ++set) {
        const std::string pages = pageSets[set];
        for (int delay = 0; delay <= 6; ++delay) {
            const std::string late = "option answer-delay " + std::to_string(delay * 1000) + "\n";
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
                const Outcome& expected = kOutcomes.at(c.outcomes[set][delay]);
                SCOPED_TRACE(std::string(c.name) + " on page " + pages + " at " + late);
                // The device falls silent at the read-back, or at that status read.
                const auto lostAt = [&](auto line) {
                    return "option lose-after " + std::to_string(line - log.begin() - 1) + "\n";
                };
                const std::map<Kind, std::string> options{
                    {Completes, ""},
                    {Fails, "option zero-point-adjust fail\n"},
                    {Ignored, "option zero-point-adjust ignore\n"},
                    {Refused, "option zero-point-adjust refuse\n"},
                    {ReadBackLost, lostAt(write + 1)},
                    {PollLost, lostAt(poll)},
                    {AfterAFailedOne, ""},
                };
                freshDevice(c.kind == AfterAFailedOne ? failedBefore : clear, late + options.at(c.kind));
                const std::string zeroPoint = entry(q::kZeroPoint);
                const Result r = start(pages);
                EXPECT_EQ(r.status, expected.status) << r.err;
                EXPECT_NE(r.out.find(expected.said), std::string::npos) << r.out;
                const size_t at = r.out.find(field);
                ASSERT_NE(at, std::string::npos);
                const size_t from = at + field.size();
                EXPECT_EQ(r.out.substr(from, r.out.find('"', from) - from), expected.shown);
                const char* device = entry(q::kZeroPointAdjust) == "01"  ? adjusting
                                     : entry(q::kZeroPoint) != zeroPoint ? adjusted
                                                                         : unchanged;
                EXPECT_STREQ(device, expected.device);
                EXPECT_EQ(entry(q::kConverterStatus), expected.zeroFailed ? failedBefore : clear);
            }
        }
    }
}

}  // namespace
