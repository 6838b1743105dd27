// The zero-point adjustment page on the virtual clock against the simulated device: the usual
// run from the start to the end of the polling, a device that never reports or never finishes,
// failures, cancel and read, the hand-ticked poll, the release, and the user-level gate.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <iterator>

#include "host/BusLog.h"
#include "host/Qdv730Parameters.h"
#include "pages/online/ctlCalib.h"
#include "platform/runtime/IGUIManager.h"
#include "platform/runtime/IOnlineProcess.h"
#include "platform/ui/StandardControls.h"
#include "tests/support/OnlineFixture.h"

namespace onlinetest {
namespace {

using QDV730DTM::ctlCalib;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace q = host::qdv730;

class CalibTest : public OnlineFixture {
  protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        adjustDuration(10);
        page = open<ctlCalib>("QDV730DTM.ctlCalib", "F.4$");
        driver = std::make_unique<ui::Driver>(page);
    }
    void adjustDuration(uint8_t seconds) {
        device->image().set(q::kZeroCalDuration.slot, q::kZeroCalDuration.index, {seconds});
    }
    void start() {
        prompt->answer(kYes);
        ASSERT_TRUE(driver->click("cmdZeroAdjust"));
        settle();
    }
    long adjustTransactions() const {
        return std::count_if(busLines.begin(), busLines.end(),
                             [](const std::string& l) { return l.find("slot=9 index=29") != std::string::npos; });
    }
    long shown() const { return element("~/ZERO_POINT_ADJUST")->TransientValue().toLong(); }
    bool ticked() const { return page->get<ui::CheckBox>("chkCycle")->value() != 0; }
    // The state after each poll interval, count times.
    std::vector<long> pollStates(int count) {
        std::vector<long> states;
        for (int i = 0; i < count; ++i) {
            loop.advance(4000);
            states.push_back(shown());
        }
        return states;
    }

    // Starts on a device that answers as it is set, and follows the start to the end of its
    // polling: the states the field shows as they change, from the start's end on.
    std::vector<long> startAndFollow() {
        prompt->answer(kYes);
        EXPECT_TRUE(driver->click("cmdZeroAdjust"));
        loop.runUntil([&] { return ticked(); }, 60000);
        std::vector<long> states{shown()};
        for (int i = 0; i < 1000 && ticked(); ++i) {
            loop.advance(500);
            if (states.back() != shown()) states.push_back(shown());
        }
        return states;
    }
    bool zeroFailedOnDevice() { return onDevice(q::kConverterStatus).at(1) & 0x01; }  // bit 8

    std::shared_ptr<ctlCalib> page;
    std::unique_ptr<ui::Driver> driver;
};

TEST_F(CalibTest, UsualRunGoesThroughEveryStateAndEndsThePolling) {
    start();
    auto boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].style, kQuestion);
    EXPECT_THAT(boxes[0].text, ::testing::HasSubstr(page->item("cmdZeroAdjust")->caption()));
    // The write ended: started, polling at once; the device already adjusts.
    EXPECT_TRUE(ticked());
    EXPECT_TRUE(ctx->GUIs()->CycleActive());
    EXPECT_EQ(shown(), 2);
    // The device reports 0 after 10 s: ended in the device, and one poll later idle.
    EXPECT_THAT(pollStates(5), ElementsAre(2, 2, 3, 0, 0));
    EXPECT_FALSE(ticked());
    EXPECT_FALSE(ctx->GUIs()->CycleActive());
    const int after = adjustTransactions();
    loop.advance(20000);
    EXPECT_EQ(adjustTransactions(), after);  // no poll once idle
    EXPECT_THAT(takeBoxes(), IsEmpty());
}

TEST_F(CalibTest, DeviceThatNeverReportsTheAdjustmentFailsAtTheFourthPoll) {
    // Every read of the command answers nonsense; the write itself goes through.
    device->injectDataFaultAt(q::kZeroPointAdjust.slot, q::kZeroPointAdjust.index,
                              host::SimulatedDevice::DataFault::Garbage, 20);
    start();
    EXPECT_EQ(shown(), 1);
    EXPECT_TRUE(ticked());
    // The first poll ran at once; the fourth one in a row without a 1 fails.
    EXPECT_THAT(pollStates(3), ElementsAre(1, 1, 4));
    EXPECT_FALSE(ticked());
    EXPECT_EQ(takeBoxes().size(), 1u);  // only the question
}

TEST_F(CalibTest, DeviceThatNeverFinishesIsFollowedUntilCancelThenRead) {
    adjustDuration(255);
    start();
    EXPECT_THAT(pollStates(5), ElementsAre(2, 2, 2, 2, 2));
    ASSERT_TRUE(driver->click("cmdCancel"));
    EXPECT_FALSE(ticked());
    EXPECT_FALSE(ctx->GUIs()->CycleActive());
    const int after = adjustTransactions();
    loop.advance(12000);
    EXPECT_EQ(adjustTransactions(), after);
    EXPECT_EQ(shown(), 2);  // cancel writes nothing and keeps the state

    // A read while the device still adjusts shows it without polling; ticking follows it.
    ASSERT_TRUE(driver->click("cmdRead"));
    settle();
    EXPECT_EQ(shown(), 2);
    EXPECT_FALSE(ticked());
    ASSERT_TRUE(driver->click("chkCycle"));
    settle();
    EXPECT_TRUE(ticked());
    loop.advance(255000);
    EXPECT_EQ(shown(), 0);
    EXPECT_FALSE(ticked());
}

TEST_F(CalibTest, FailuresEndInStateFourOrStopThePollingWithAMessage) {
    // The device refuses the start: failed, no polling, the refused write told.
    device->injectErrorAt(q::kZeroPointAdjust.slot, q::kZeroPointAdjust.index, 0xB5);
    start();
    EXPECT_EQ(shown(), 4);
    EXPECT_FALSE(ticked());
    auto refused = takeBoxes();
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[1].text, langText("error_at_write_status"));
    EXPECT_EQ(takeReports(), (std::vector<std::string>{"Begun", "Failed Device: " + refused[1].text}));

    // A poll whose request fails: failed, polling stops, no message.
    adjustDuration(255);
    start();
    ASSERT_EQ(shown(), 2);
    device->injectErrorAt(q::kZeroPointAdjust.slot, q::kZeroPointAdjust.index, 0xA0);
    loop.advance(4000);
    EXPECT_EQ(shown(), 4);
    EXPECT_FALSE(ticked());
    EXPECT_EQ(takeBoxes().size(), 1u);
    // The start was carried out and seen going on; the failed poll after that ends its following.
    // Told as the following failed, unless a later read reaches the end.
    EXPECT_EQ(takeReports(),
              (std::vector<std::string>{"Begun", "CarriedOut", "Begun", "Continues", "Continues Failed FollowFailed"}));

    // A poll that cannot start stops the polling with "error_at_read_status"; the state stays.
    ctx->Communication()->Terminate();
    ctx->Communication()->FrameCommunication(nullptr);
    ASSERT_TRUE(driver->click("chkCycle"));
    EXPECT_FALSE(ticked());
    EXPECT_FALSE(ctx->GUIs()->CycleActive());
    auto boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, langText("error_at_read_status"));
    EXPECT_EQ(shown(), 4);
    EXPECT_EQ(takeReports(), (std::vector<std::string>{"Begun reading", "Failed reading: " + boxes[0].text}));

    // Without a connection the start command is told; the state stays.
    start();
    boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, langText("error_at_connect"));
    EXPECT_EQ(boxes[1].style, PXKRT02::msgbox::Exclamation);
    EXPECT_EQ(shown(), 4);
}

// A device slower than the poll interval: a tick that finds the last poll still under way skips
// it rather than stopping the polling, and the adjustment is followed to its end all the same.
TEST_F(CalibTest, SlowAnswersSkipATickAndTheAdjustmentIsStillFollowed) {
    adjustDuration(30);
    device->setAnswerDelay(3000);  // a poll reads two parameters: 6000 ms, the interval is 4000 ms
    start();
    loop.runUntil([&] { return ticked(); }, 20000);
    ASSERT_TRUE(ticked());
    std::vector<long> states, reads;
    for (int i = 0; i < 12; ++i) {
        loop.advance(4000);
        states.push_back(shown());
        reads.push_back(adjustTransactions());
    }
    // The start's own read-back sees it running.
    EXPECT_THAT(states, ElementsAre(2, 2, 2, 2, 2, 2, 2, 3, 3, 0, 0, 0));
    // The start's write and read-back, then a poll at every other tick until idle.
    EXPECT_THAT(reads, ElementsAre(3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 7, 7));
    EXPECT_FALSE(ticked());
    EXPECT_THAT(takeBoxes(), ::testing::SizeIs(1));  // only the question: no poll failed
}

// Ticked by hand on an idle device, the box polls once and unticks itself, the state staying idle;
// that poll is its reading, judged as a Read button's: carried out when it was answered, failed
// when it was lost or refused. On a device that adjusts, it follows the adjustment. A box ticked
// while the start still runs on the page's group polls nothing and says so.
TEST_F(CalibTest, HandTickedBoxPollsOnceAndIsJudgedByThatPoll) {
    adjustDuration(255);
    const struct {
        const char* name;
        std::function<void()> fault;
        std::vector<std::string> reports;
    } cases[] = {
        {"answered", [] {}, {"Begun reading", "CarriedOut reading"}},
        {"lost", [&] { device->loseAfter(1); }, {"Begun reading", "Failed Device reading"}},
        {"refused",
         [&] { device->injectErrorAt(q::kZeroPointAdjust.slot, q::kZeroPointAdjust.index, 0xB0); },
         {"Begun reading", "Failed Device reading"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.fault();
        ASSERT_TRUE(driver->click("chkCycle"));
        settle();
        EXPECT_FALSE(ticked());
        EXPECT_EQ(shown(), 0);
        EXPECT_EQ(takeReports(), c.reports);
        EXPECT_THAT(takeBoxes(), IsEmpty());
        device->repair();
    }
    device->write(q::kZeroPointAdjust.slot, q::kZeroPointAdjust.index, {1});  // adjusting already
    ASSERT_TRUE(driver->click("chkCycle"));
    loop.advance(8000);
    EXPECT_TRUE(ticked());
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(takeReports(), (std::vector<std::string>{"Begun reading", "CarriedOut reading"}));
    ASSERT_TRUE(driver->click("cmdCancel"));

    device->setAnswerDelay(3000);
    prompt->answer(kYes);
    ASSERT_TRUE(driver->click("cmdZeroAdjust"));
    ASSERT_TRUE(driver->click("chkCycle"));
    EXPECT_FALSE(ticked());
    EXPECT_EQ(takeReports(), (std::vector<std::string>{"Begun", "Refused Running"}));
    loop.advance(8000);  // the start's run ends
}

TEST_F(CalibTest, ReleaseWhilePollingStopsEveryPoll) {
    adjustDuration(255);
    start();
    ASSERT_TRUE(ticked());
    EXPECT_TRUE(page->PrepareToRelease());
    EXPECT_FALSE(ticked());
    EXPECT_FALSE(ctx->GUIs()->CycleActive());
    const int after = adjustTransactions();
    loop.advance(20000);
    EXPECT_EQ(adjustTransactions(), after);
}

TEST_F(CalibTest, StartNeedsAUserAboveObserverAndAnUnlockedDataSet) {
    struct Case {
        const char* user;
        bool locked;
        bool start, read;
    } cases[] = {{"observer", false, false, true}, {"operator", false, true, true}, {"operator", true, false, false}};
    for (const auto& c : cases) {
        setUser(c.user);
        lock(c.locked);
        EXPECT_EQ(page->item("cmdZeroAdjust")->enabled(), c.start) << c.user;
        EXPECT_EQ(page->item("cmdRead")->enabled(), c.read) << c.user;
        EXPECT_TRUE(page->item("cmdCancel")->enabled());
        EXPECT_TRUE(page->item("chkCycle")->enabled());
    }
    // Level 0 from the start, and a click that arrives anyway does nothing.
    lock(false);
    setUser("observer");
    auto fresh = open<ctlCalib>("QDV730DTM.ctlCalib", "G.4$");
    EXPECT_FALSE(fresh->item("cmdZeroAdjust")->enabled());
    fresh->get<ui::CommandButton>("cmdZeroAdjust")->setValue(true);
    EXPECT_THAT(takeBoxes(), IsEmpty());
}

TEST_F(CalibTest, UploadsLeaveTheStateItemFollowingTheDeviceWhileNoAdjustmentRunsOnThePage) {
    adjustDuration(10);
    device->write(q::kZeroPointAdjust.slot, q::kZeroPointAdjust.index, {1});
    auto upload = [&] {
        ASSERT_TRUE(ctx->OnlineProcess()->Upload("up", ""));
        loop.runUntil([&] { return ctx->OnlineProcess()->IsBusy() == 0; }, 60000);
    };
    upload();
    EXPECT_EQ(shown(), 2);  // a read of it running
    loop.advance(11000);    // the device is done
    upload();
    EXPECT_EQ(shown(), 0);

    device->injectDataFaultAt(q::kZeroPointAdjust.slot, q::kZeroPointAdjust.index,
                              host::SimulatedDevice::DataFault::Garbage, 1);
    upload();
    const long garbage = shown();
    EXPECT_NE(garbage, 0);
    upload();
    EXPECT_EQ(shown(), 0);
}

// The end the device reports as failed ("Zero adjustment failed" in the converter status read in
// the poll that sees the adjustment end, or in the next one where that status was read just before
// the end) fails the start it follows; a start seen going on before its end is followed to that end
// all the same, and judged by it. A start after that is judged by its own end: the device clears
// the bit as it starts. A converter status lost in the poll that sees the end leaves the end
// unknown: the following failed, as far as the reads of its command tell.
TEST_F(CalibTest, AnEndTheDeviceReportsAsFailedFailsTheStartFollowedToIt) {
    using Z = host::SimulatedDevice::ZeroPointAdjust;
    adjustDuration(10);
    const struct {
        const char* name;
        Z behaviour;
        int64_t delay;
        std::function<void()> fault;
        std::vector<long> states;
        std::vector<std::string> followed;  // what the follow-up reported after its start
        bool adjusted, zeroFailed;
    } cases[] = {
        {"seen going on first", Z::Fail, 0, [] {}, {2, 4}, {"Continues", "Failed ReportedFailed"}, false, true},
        {"failure read with the end", Z::Fail, 5000, [] {}, {2, 4}, {"Failed ReportedFailed"}, false, true},
        {"failure read after the end", Z::Fail, 4000, [] {}, {2, 3, 4}, {"Failed ReportedFailed"}, false, true},
        {"the next one succeeds", Z::Normal, 5000, [] {}, {2, 3, 0}, {"CarriedOut"}, true, false},
        // Seen going on, the end it reaches is told at once, and how it ended once its status is read.
        {"the next one seen going on first",
         Z::Normal,
         0,
         [] {},
         {2, 3, 0},
         {"Continues", "Continues CarriedOut", "CarriedOut"},
         true,
         false},
        // Unknown until a later read of the status tells it.
        {"its status lost at the end",
         Z::Fail,
         5000,
         [&] { device->injectErrorAt(q::kConverterStatus.slot, q::kConverterStatus.index, 0xB0); },
         {2, 4},
         {"Continues Failed FollowFailed"},
         false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device->setZeroPointAdjust(c.behaviour);
        device->setAnswerDelay(c.delay);
        c.fault();
        device->image().set(q::kZeroPoint.slot, q::kZeroPoint.index, {0, 0, 0, 0});
        const auto zeroPoint = onDevice(q::kZeroPoint);
        EXPECT_EQ(startAndFollow(), c.states);
        EXPECT_FALSE(ctx->GUIs()->CycleActive());
        std::vector<std::string> reports{"Begun", "CarriedOut", "Begun"};
        reports.insert(reports.end(), c.followed.begin(), c.followed.end());
        EXPECT_EQ(takeReports(), reports);
        EXPECT_EQ(takeBoxes().size(), 1u);  // only the question
        loop.advance(20000);                // the device's end, where the page did not wait for it
        EXPECT_EQ(onDevice(q::kZeroPoint) != zeroPoint, c.adjusted);
        EXPECT_EQ(zeroFailedOnDevice(), c.zeroFailed);
    }
}

// An idle device whose converter status says its latest adjustment failed reads "Failed", by the
// Read button as by a box ticked by hand, from idle as from failed; once the bit is clear it reads
// idle again.
TEST_F(CalibTest, AnIdleDeviceThatSaysItsLatestAdjustmentFailedReadsFailed) {
    const struct {
        const char* control;
        bool zeroFailed;
        long shown;
    } steps[] = {
        {"chkCycle", true, 4}, {"cmdRead", false, 0}, {"chkCycle", false, 0},
        {"cmdRead", true, 4},  {"chkCycle", true, 4}, {"cmdRead", false, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.control) + (s.zeroFailed ? " failed" : " clear"));
        device->image().set(q::kConverterStatus.slot, q::kConverterStatus.index,
                            {0x00, uint8_t(s.zeroFailed ? 0x01 : 0x00), 0x00, 0x00});
        ASSERT_TRUE(driver->click(s.control));
        settle();
        EXPECT_EQ(shown(), s.shown);
        EXPECT_FALSE(ticked());
    }
    EXPECT_THAT(takeBoxes(), IsEmpty());
}

// A start whose read-back went unanswered and that no poll saw running was not followed, which is
// not the same as an adjustment never seen running: only answered reads tell that.
TEST_F(CalibTest, AStartNeverSeenRunningFailsAsNotFollowedWhenItsReadBackWasLost) {
    device->setZeroPointAdjust(host::SimulatedDevice::ZeroPointAdjust::Ignore);
    const struct {
        const char* name;
        std::function<void()> fault;
        std::string followed;
    } cases[] = {
        {"read-back answered", [] {}, "Failed NeverSeenRunning"},
        {"read-back lost",
         [&] {
             device->injectDataFaultAt(q::kZeroPointAdjust.slot, q::kZeroPointAdjust.index,
                                       host::SimulatedDevice::DataFault::Short);
         },
         "Failed FollowFailed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.fault();
        EXPECT_EQ(startAndFollow(), (std::vector<long>{1, 4}));
        EXPECT_EQ(takeReports(), (std::vector<std::string>{"Begun", "CarriedOut", "Begun", c.followed}));
    }
}

// Unticked while its polls still follow the start, the following is given up, and the start's run
// tells how the adjustment stood: never seen running (judged so by the reads so far), going on
// with its following given up, or seen to end. Ticked again by hand, the box is a reading of its
// own, and follows the adjustment again while it is under way.
TEST_F(CalibTest, AnUntickGivesTheFollowingUpAndATickAgainFollowsAgain) {
    using Z = host::SimulatedDevice::ZeroPointAdjust;
    const struct {
        const char* name;
        Z behaviour;
        uint8_t duration;
        int64_t delay;
        long shownAtUntick;
        bool seenGoingOn;                     // a poll after the read-back has seen it still running
        std::vector<std::string> atUntick;    // what the start's run told from its Begun on
        std::vector<std::string> atTickBack;  // and what the runs told once ticked again
    } cases[] = {
        {"to be seen running", Z::Ignore, 10, 0, 1, false, {"Begun", "Failed NeverSeenRunning"}, {}},
        // The read-back saw it running, the poll is out.
        {"to be judged", Z::Normal, 30, 3000, 2, false, {"Begun", "Continues GivenUp"}, {"Continues"}},
        {"to reach its end", Z::Normal, 10, 4000, 3, false, {"Begun", "Continues CarriedOut"}, {"CarriedOut"}},
        {"going on", Z::Normal, 30, 0, 2, true, {"Begun", "Continues", "Continues GivenUp"}, {"Continues"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device->setZeroPointAdjust(c.behaviour);
        device->setAnswerDelay(c.delay);
        adjustDuration(c.duration);
        prompt->answer(kYes);
        ASSERT_TRUE(driver->click("cmdZeroAdjust"));
        loop.runUntil([&] { return ticked() && shown() == c.shownAtUntick; }, 60000);
        if (c.seenGoingOn) loop.advance(4000);
        ASSERT_EQ(shown(), c.shownAtUntick);
        ASSERT_TRUE(driver->click("cmdCancel"));
        std::vector<std::string> reports{"Begun", "CarriedOut"};
        reports.insert(reports.end(), c.atUntick.begin(), c.atUntick.end());
        EXPECT_EQ(takeReports(), reports);
        EXPECT_EQ(shown(), c.shownAtUntick);
        loop.advance(2 * c.delay + 100);  // the poll given up has ended
        ASSERT_TRUE(driver->click("chkCycle"));
        loop.advance(2 * c.delay + 100);
        const auto told = takeReports();
        std::vector<std::string> started;
        std::copy_if(told.begin(), told.end(), std::back_inserter(started),
                     [](const std::string& r) { return !r.ends_with("reading"); });
        EXPECT_EQ(started, c.atTickBack);
        EXPECT_EQ(told.size() - started.size(), 2u);
        EXPECT_NE(std::find(told.begin(), told.end(), "CarriedOut reading"), told.end());
        driver->click("cmdCancel");
        loop.advance(60000);  // the device's adjustment ends, and a read says so
        ASSERT_TRUE(driver->click("cmdRead"));
        loop.advance(4 * c.delay + 100);
        EXPECT_EQ(shown(), 0);
        takeReports();
    }
}

}  // namespace
}  // namespace onlinetest
