// One simulated device across separate commands of the frame, kept in its image as a user keeps
// it with --device: what one command starts, a later one sees go on.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "host/DeviceImage.h"
#include "host/Qdv730Parameters.h"
#include "host/Summary.h"
#include "platform/com/FirstFew.h"
#include "platform/fdt/CommunicationDocuments.h"
#include "platform/os/Files.h"
#include "tests/support/CommandLineFixture.h"

namespace {

class DeviceAcrossCommands : public testsupport::PageCommandFixture {
  protected:
    DeviceAcrossCommands() {
        deviceImage = "dev.img";
        environment[host::kServiceCodeVariable] = "SRV-4711X";
    }
    std::string entry(uint8_t slot, uint8_t index) const {
        const host::DeviceImage image = host::DeviceImage::load(path(deviceImage));
        const auto* bytes = image.find(slot, index);
        return bytes ? FDT::toHex(*bytes) : "none";
    }
    Result ok(const std::vector<std::string>& args) {
        Result r = run(args);
        EXPECT_EQ(r.status, host::kExitOk) << r.err;
        return r;
    }
};

TEST_F(DeviceAcrossCommands, AdjustmentAndServiceRightsGoOnInTheNextCommandTheSameEveryRun) {
    std::vector<std::string> outputs[2];
    std::string images[2];
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        deviceImage = "dev" + std::to_string(round) + ".img";
        auto& out = outputs[round];
        out.push_back(ok({"upload"}).out);
        out.push_back(ok({"page", "20", "answer", "yes", "click", "ctlCalib.cmdZeroAdjust"}).out);
        EXPECT_EQ(entry(9, 29), "01");
        const std::string zeroPoint = entry(9, 28);
        // Time passes only in commands; this one is on another page.
        out.push_back(ok({"page", "31", "wait", "20000"}).out);
        EXPECT_EQ(entry(9, 29), "01") << "still adjusting after 20 s";
        out.push_back(ok({"page", "20", "wait", "12000"}).out);
        EXPECT_EQ(entry(9, 29), "00");
        EXPECT_NE(entry(9, 28), zeroPoint);
        EXPECT_EQ(entry(9, 28).substr(0, 8), "3C449BA6") << "the adjusted zero point, 0.012";

        out.push_back(ok({"page", "20", "tab", "TabStrip", "ctlProtect", "answer", "yes", "click",
                          "ctlProtect.cmdEnableServiceCode"})
                          .out);
        EXPECT_EQ(entry(0, 75), "02");
        out.push_back(ok({"page", "20", "tab", "TabStrip", "ctlProtect", "type", "ctlProtect.ctlParameter(0)",
                          "SRV-4711X", "answer", "yes", "click", "ctlProtect.cmdServiceCode"})
                          .out);
        EXPECT_EQ(entry(0, 75), "06") << "service rights";
        images[round] = read(deviceImage);
        EXPECT_EQ(images[round].find(FDT::toHex({'S', 'R', 'V', '-', '4', '7', '1', '1', 'X'})), std::string::npos);
        // The next round starts on a new project as well.
        std::filesystem::remove(path("project.qdv"));
        ASSERT_EQ(run({"new"}).status, host::kExitOk);
    }
    EXPECT_EQ(outputs[0], outputs[1]);
    EXPECT_EQ(images[0], images[1]);
}

TEST_F(DeviceAcrossCommands, FaultsTheImageAsksForShowInTheBusLogAndCountDown) {
    struct Case {
        const char* option;
        const char* command;
        const char* logged;
        const char* kept;  // what the image says afterwards
    };
    const Case cases[] = {
        {"option connect refuse", "upload", " connect address=126 error=refused", "option connect refuse\n"},
        {"option lose-after 3", "upload", " error=lost", "state lost 1\n"},
        {"option busy 2", "upload", " error=C2", ""},
        {"option answer-delay 300", "upload", " error=00 delay=300", "option answer-delay 300\n"},
        {"option error-answer B6", "download", " write slot=", "option error-answer B6\n"},
    };
    const std::string builtIn = host::qdv730::defaultImage().toText();
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.option);
        deviceImage = "fault" + std::to_string(k) + ".img";
        const std::string log = path("bus" + std::to_string(k) + ".log");
        ASSERT_TRUE(os::writeFile(path(deviceImage), builtIn + c.option + "\n"));
        const Result r = run({"--bus-log", log, c.command});
        EXPECT_TRUE(r.err.find("warning") == std::string::npos) << r.err;
        const std::string lines = read("bus" + std::to_string(k) + ".log");
        EXPECT_NE(lines.find(c.logged), std::string::npos) << lines.substr(0, 400);
        EXPECT_NE(read(deviceImage).find(c.kept), std::string::npos);
    }
    // Counted down: the busy answers are used up, the lost device stays lost.
    EXPECT_EQ(read("fault2.img").find("option busy"), std::string::npos);
    deviceImage = "fault1.img";
    const Result lost = run({"--bus-log", path("bus1.log"), "upload"});
    EXPECT_EQ(lost.status, host::kExitRefused);
    EXPECT_NE(read("bus1.log").find(" connect address=126 error=refused"), std::string::npos);
    // Every write answered with the image's error.
    const std::string writes = read("bus4.log");
    EXPECT_NE(writes.find(" write "), std::string::npos);
    for (size_t at = writes.find(" write "); at != std::string::npos; at = writes.find(" write ", at + 1))
        EXPECT_EQ(writes.substr(writes.find(" error=", at), 10), " error=B6\n");
}

// A project saved locked downloads whole: the lock goes after every other write, and the device is
// left locked as saved. Saved unlocked, it unlocks a locked device before the other writes.
TEST_F(DeviceAcrossCommands, TheWriteLockGoesWhereItLeavesEveryOtherWritePossible) {
    const std::string fresh = host::qdv730::defaultImage().toText();
    std::string locked = fresh;
    const size_t unlocked = locked.find("\n0 34 0999\n");
    ASSERT_NE(unlocked, std::string::npos);
    locked.replace(unlocked, 11, "\n0 34 0000\n");
    const struct {
        const char* button;
        const std::string& device;  // the one clicked on, and the one downloaded to
        const char* lock;           // WRITE_LOCKING as the click leaves it
        bool last;
    } cases[] = {
        {"ctlProtect.cmdWriteLockActivate", fresh, "0000", true},
        {"ctlProtect.cmdWriteLockDeactivate", locked, "0999", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        deviceImage = "clicked.img";
        ASSERT_TRUE(os::writeFile(path(deviceImage), c.device));
        ok({"page", "20", "tab", "TabStrip", "ctlProtect", "answer", "yes", "click", c.button});
        ASSERT_EQ(entry(0, 34), c.lock);
        deviceImage = "downloaded.img";
        ASSERT_TRUE(os::writeFile(path(deviceImage), c.device));
        std::filesystem::remove(path("bus.log"));
        const Result r = ok({"--bus-log", path("bus.log"), "download"});
        EXPECT_TRUE(r.out.starts_with("Downloaded 140 parameter(s) to the device")) << r.out;
        std::vector<std::string> writes;
        const std::string log = read("bus.log");
        for (size_t at = log.find(" write "); at != std::string::npos; at = log.find(" write ", at + 1))
            writes.push_back(log.substr(at + 1, log.find('\n', at) - at - 1));
        ASSERT_EQ(writes.size(), 140u);
        EXPECT_EQ(c.last ? writes.back() : writes.front(),
                  std::string("write slot=0 index=34 data=") + c.lock + " error=00");
        EXPECT_EQ(
            std::count_if(writes.begin(), writes.end(), [](const std::string& w) { return w.ends_with("error=00"); }),
            140);
        EXPECT_EQ(entry(0, 34), c.lock);
    }
}

// Whatever one command leaves the device in, the next takes without a warning and goes on from:
// its clock never runs back and stops at its bound, a hanging adjustment still hangs.
TEST_F(DeviceAcrossCommands, TheNextCommandTakesWhatTheDeviceWroteWithoutAWord) {
    const std::string kMax = std::to_string(host::SimulatedDevice::kMaxClockMs);
    const std::string kNearTheBound = std::to_string(host::SimulatedDevice::kMaxClockMs - 1000);
    const std::string nearTheBound = host::qdv730::defaultImage().toText() + "state clock " + kNearTheBound + "\n";
    const std::vector<std::string> adjust{"page", "20", "answer", "yes", "click", "ctlCalib.cmdZeroAdjust"};
    struct Step {
        std::string clock;
        std::string adjusting;  // ZERO_POINT_ADJUST
    };
    struct Case {
        const char* name;
        std::string image;
        std::vector<std::string> command;
        Step left, next;  // after the command, after the next one (5 s on)
    };
    const Case cases[] = {
        {"a hanging adjustment", "option zero-point-adjust hang\n", adjust, {"0", "01"}, {"5000", "01"}},
        {"a clock run past its bound", nearTheBound, {"page", "31", "wait", "5000"}, {kMax, "00"}, {kMax, "00"}},
        {"an adjustment that would end past the bound", nearTheBound, adjust, {kNearTheBound, "01"}, {kMax, "00"}},
    };
    auto expectStep = [this](const Step& step) {
        EXPECT_EQ(host::DeviceImage::load(path(deviceImage)).state("clock"), step.clock);
        EXPECT_EQ(entry(9, 29), step.adjusting);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(os::writeFile(path(deviceImage), c.image));
        ok(c.command);
        expectStep(c.left);
        EXPECT_EQ(ok({"page", "20", "wait", "5000"}).err, "");
        expectStep(c.next);
    }
}

// A started zero-point adjustment, shown over the commands after it on a device that answers
// ever more slowly or goes otherwise, alone and beside the cyclic reading of other pages: the
// start's command ends once its reads judge it, never on "Started", and one that ends while the
// adjustment still runs says so. Its own read-back counts: an adjustment seen running there and
// over by the first poll ends "Done" and idle, however many reads stand between. Only where every
// read after the start was answered and none saw it running is it "never seen running"; a read lost
// or refused after the start fails the following of it, named; an end the device reports as failed
// fails it. A failed one shows "Failed" until a read finds the device idle, in a later command as
// in its own, and then what the converter status says: idle where it is clear (the commands that
// open page 20 on a slow device end before its first reads), failed where it says the adjustment
// failed, and "Failed" for good where the device answers no more. What the device did is in its
// image: the zero point it adjusted.
TEST_F(DeviceAcrossCommands, AZeroPointStartIsJudgedInItsCommandAndStaysSoInTheNext) {
    const std::string running = "Adjustment running", failed = "Failed", idle = "Idle";
    const std::vector<std::string> alone{"page", "20", "answer", "yes", "click", "ctlCalib.cmdZeroAdjust"};
    const std::vector<std::string> beside31{"page", "20+31", "answer", "yes", "@20", "click", "ctlCalib.cmdZeroAdjust"};
    const std::vector<std::string> beside50{"page", "50+20", "answer", "yes", "@20", "click", "ctlCalib.cmdZeroAdjust"};
    const std::vector<std::vector<std::string>> after{
        {"page", "31", "wait", "35000"},
        {"page", "20"},
        {"page", "20", "wait", "20000"},
        {"page", "20", "wait", "60000"},
    };
    const std::string done = "Done: 'ctlCalib.cmdZeroAdjust' was carried out\n";
    const std::string stillRunning =
        "Done: 'ctlCalib.cmdZeroAdjust' was carried out; the adjustment was still running when the command ended\n";
    const std::string notCarriedOut = "Failed: 'ctlCalib.cmdZeroAdjust' was not carried out: ";
    const std::string neverRunning =
        notCarriedOut + "the device took the start, but the adjustment was never seen running; ";
    const std::string following = notCarriedOut + "the device took the start, but following the adjustment failed: ";
    const std::string reportedFailed = notCarriedOut + "the device reports that the adjustment failed; ";
    const std::string refused =
        notCarriedOut + "write slot 9 index 29: the device answered with an error (state conflict, B5); ";
    const std::vector<std::string> staysFailed{failed, "", failed, failed, failed};
    const std::vector<std::string> failedTillRead{failed, "", idle, idle, idle};
    auto delay = [](int ms) { return "option answer-delay " + std::to_string(ms) + "\n"; };
    // The device's own record: a zero point adjusted, none, or an adjustment it still has to end
    // (a device lost or refusing reads ends it at its next answer).
    const char *adjusted = "adjusted", *unchanged = "unchanged", *adjusting = "adjusting";
    const std::string lose = "option lose-after ", refuseFrom = "option error-answer B0\noption error-after ";
    const struct {
        std::string options;
        std::vector<std::string> first;  // the start's command
        std::string said;                // the start's verdict line begins so
        std::vector<std::string> shown;  // by page 20 in each command; "" where it is not open
        const char* device;              // what its image holds at the end
    } cases[] = {
        {delay(0), alone, stillRunning, {running, "", idle, idle, idle}, adjusted},
        {delay(1000), alone, stillRunning, {running, "", running, idle, idle}, adjusted},
        {delay(1500), alone, stillRunning, {running, "", running, idle, idle}, adjusted},
        {delay(2000), alone, stillRunning, {running, "", running, idle, idle}, adjusted},
        {delay(2500), alone, stillRunning, {running, "", running, running, idle}, adjusted},
        // Over by the first poll: seen running by the read-back alone.
        {delay(3000), alone, done, {idle, "", idle, idle, idle}, adjusted},
        {delay(3500), alone, done, {idle, "", idle, idle, idle}, adjusted},
        {delay(4000), alone, done, {idle, "", idle, idle, idle}, adjusted},
        {delay(5000), alone, done, {idle, "", idle, idle, idle}, adjusted},
        {delay(6000), alone, done, {idle, "", idle, idle, idle}, adjusted},
        // The cyclic reads of the page beside it stand between the start and its first poll.
        {delay(0), beside31, stillRunning, {running, "", idle, idle, idle}, adjusted},
        {delay(1000), beside31, done, {idle, "", idle, idle, idle}, adjusted},
        {delay(3000), beside31, done, {idle, "", idle, idle, idle}, adjusted},
        {delay(2000), beside50, done, {idle, "", idle, idle, idle}, adjusted},
        {delay(6000), beside50, done, {idle, "", idle, idle, idle}, adjusted},
        {"option zero-point-adjust ignore\n", alone, neverRunning, failedTillRead, unchanged},
        {"option zero-point-adjust ignore\n" + delay(3000),
         alone,
         neverRunning,
         {failed, "", failed, failed, idle},
         unchanged},
        {"option zero-point-adjust ignore\n" + delay(1000),
         beside31,
         neverRunning,
         {failed, "", failed, idle, idle},
         unchanged},
        {"option zero-point-adjust refuse\n", alone, refused, failedTillRead, unchanged},
        {"option zero-point-adjust hang\n", alone, stillRunning, {running, "", running, running, running}, adjusting},
        // The device ends it failed: its command reads 1, then 0, as for a zero point adjusted, and
        // its converter status says it failed. A start whose command ended while it still ran was
        // carried out, and says so; one followed to that end was not. Either way the commands after
        // it read the device idle with that status: failed.
        {"option zero-point-adjust fail\n", alone, stillRunning, {running, "", failed, failed, failed}, unchanged},
        {"option zero-point-adjust fail\n" + delay(4000), alone, reportedFailed, staysFailed, unchanged},
        // The start's write lost (the 9th transaction after the page's eight), its read-back, a
        // read of its first poll, or the status bar's read before that poll, which then never goes
        // out; refused from the read-back or the first poll on. The device took the start and ends
        // it at its next answer.
        {lose + "8\n", alone, notCarriedOut + "write slot 9 index 29: the device was lost", staysFailed, unchanged},
        {lose + "9\n", alone, following + "read slot 9 index 29: the device was lost", staysFailed, adjusting},
        {lose + "10\n", alone, following + "read slot 9 index 143: the device was lost", staysFailed, adjusting},
        {lose + "11\n", alone, following + "read slot 9 index 29: the device was lost", staysFailed, adjusting},
        {lose + "10\n" + delay(4000), alone, following + "the device was lost before its read was sent", staysFailed,
         adjusting},
        {refuseFrom + "9\n", alone,
         following + "read slot 9 index 143: the device answered with an error (invalid index, B0)", staysFailed,
         adjusting},
        {refuseFrom + "10\n" + delay(3000), alone,
         following + "read slot 9 index 143: the device answered with an error (invalid index, B0)", staysFailed,
         adjusting},
    };
    const std::string field = R"(tag=~/ZERO_POINT_ADJUST kind=3 label="Zero point adjustment" value=")";
    for (size_t n = 0; n < std::size(cases); ++n) {
        const auto& c = cases[n];
        SCOPED_TRACE(c.options + c.first[1]);
        std::filesystem::remove(path("project.qdv"));
        ASSERT_EQ(run({"new"}).status, host::kExitOk);
        deviceImage = "zero" + std::to_string(n) + ".img";
        ASSERT_TRUE(os::writeFile(path(deviceImage), host::qdv730::defaultImage().toText() + c.options));
        const std::string zeroPoint = entry(9, 28);
        for (size_t k = 0; k <= after.size(); ++k) {
            const auto& command = k == 0 ? c.first : after[k - 1];
            std::string words;
            for (const auto& w : command) words += w + " ";
            SCOPED_TRACE(words);
            const Result r = run(command);
            // Only the start is judged; what it came to decides its exit status alone.
            const bool start = k == 0;
            EXPECT_EQ(r.status, start && !c.said.starts_with("Done") ? host::kExitRefused : host::kExitOk) << r.err;
            if (start) {
                EXPECT_TRUE(has(r.out, c.said)) << r.out;
            }
            const size_t at = r.out.find(field);
            const std::string shown =
                at == std::string::npos
                    ? ""
                    : r.out.substr(at + field.size(), r.out.find('"', at + field.size()) - at - field.size());
            EXPECT_EQ(shown, c.shown[k]);
        }
        EXPECT_EQ(entry(9, 29) == "01" ? adjusting : entry(9, 28) != zeroPoint ? adjusted : unchanged, c.device);
    }
}

// An upload reads the adjustment's command before the converter status: the project it saves says
// what both say together, as a page reading the same device does.
TEST_F(DeviceAcrossCommands, AnUploadStoresTheZeroPointAsTheDeviceReportsIt) {
    const std::string shown = R"(<fdt:Display string=")";
    auto stored = [&] {
        const Result r = ok({"get", "~/ZERO_POINT_ADJUST"});
        const size_t at = r.out.find(shown);
        return at == std::string::npos ? "none" : r.out.substr(at + shown.size(), 1);
    };
    const struct {
        const char* status;  // slot 9 index 143 in the image
        const char* adjust;  // slot 9 index 29
        const char* stored;
    } cases[] = {{"00010000", "00", "4"}, {"00000000", "00", "0"}, {"00010000", "01", "2"}, {"00000000", "01", "2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.status) + " " + c.adjust);
        std::filesystem::remove(path("project.qdv"));
        ASSERT_EQ(run({"new"}).status, host::kExitOk);
        ASSERT_TRUE(os::writeFile(path(deviceImage), host::qdv730::defaultImage().toText() + "9 143 " + c.status +
                                                         "\n9 29 " + c.adjust + "\n"));
        ok({"upload"});
        EXPECT_EQ(stored(), c.stored);
    }
}

TEST_F(DeviceAcrossCommands, AnOptionTheDeviceDoesNotUnderstandIsAWarning) {
    ASSERT_TRUE(os::writeFile(path(deviceImage), host::qdv730::defaultImage().toText() + "option busy soon\n"));
    const Result r = run({"upload"});
    EXPECT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_NE(r.err.find("warning: " + path(deviceImage) + ": option busy does not take 'soon'; ignored"),
              std::string::npos)
        << r.err;
}

}  // namespace

namespace {

TEST_F(DeviceAcrossCommands, AnImageOfOptionsAloneIsTheBuiltInDeviceWithThem) {
    ASSERT_TRUE(os::writeFile(path(deviceImage), "# a device that refuses writes\noption error-answer B6\n"));
    Result r = ok({"upload"});
    EXPECT_EQ(r.err.find("warning"), std::string::npos) << r.err;
    const host::DeviceImage kept = host::DeviceImage::load(path(deviceImage));
    EXPECT_EQ(kept.entries(), host::qdv730::defaultImage().entries());
    EXPECT_EQ(kept.option("error-answer"), "B6");
    r = run({"--bus-log", path("bus.log"), "download"});
    EXPECT_EQ(r.status, host::kExitRefused);
    EXPECT_NE(read("bus.log").find(" error=B6"), std::string::npos);
}

TEST_F(DeviceAcrossCommands, LinesOutOfRangeAreWarnedOfAndSkippedAndManyAreSummarised) {
    const std::string builtIn = host::qdv730::defaultImage().toText();
    ASSERT_TRUE(os::writeFile(path(deviceImage), builtIn + "state clock 9223372036854775807\n"));
    Result r = ok({"page", "31", "wait", "1000"});
    EXPECT_NE(
        r.err.find("warning: " + path(deviceImage) + ": state clock does not take '9223372036854775807'; ignored\n"),
        std::string::npos)
        << r.err;
    EXPECT_NE(read(deviceImage).find("state clock 1000\n"), std::string::npos) << "a new device's clock";

    std::string options;
    constexpr int kUnknown = 100000;
    for (int k = 0; k < kUnknown; ++k) options += "option unknown-" + std::to_string(k) + " 1\n";
    ASSERT_TRUE(os::writeFile(path(deviceImage), builtIn + options));
    r = ok({"upload"});
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), static_cast<long>(com::kFirstFew) + 2) << r.err;
    EXPECT_NE(r.err.find(": " + std::to_string(kUnknown - com::kFirstFew) +
                         " more options or states the device does not take; ignored\n"),
              std::string::npos)
        << r.err;
}

}  // namespace
