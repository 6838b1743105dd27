/*
 * Checks ui::Scheduler on its virtual clock. Posted calls queue behind the call that is running
 * and run from runPending. Timers fire at each multiple of their interval while advance or
 * runUntil moves the clock, and a tick may cancel its own timer. Install makes a scheduler current
 * for a scope, nesting and then restoring the one before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Scheduler.h"

namespace {

using ui::Scheduler;

TEST(Scheduler, PostedCallsRunAfterTheCurrentCallInOrder) {
    Scheduler s;
    std::vector<std::string> log;
    s.post([&] {
        log.push_back("a");
        s.post([&] { log.push_back("c"); });  // queued by a queued call: runs in the same pump
        log.push_back("a-end");
    });
    s.post([&] { log.push_back("b"); });
    EXPECT_TRUE(log.empty());
    // runPending counts every call it ran, "c" included, though "c" was posted while "a" was
    // running: 3 in all.
    EXPECT_EQ(s.runPending(), 3u);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a-end", "b", "c"}));
    EXPECT_FALSE(s.hasPending());
}

TEST(Scheduler, AdvanceFiresEachTimerAtItsOwnTimeInOrder) {
    Scheduler s;
    std::vector<std::pair<int64_t, std::string>> log;
    s.startTimer(400, [&] { log.push_back({s.now(), "slow"}); });
    s.startTimer(150, [&] {
        log.push_back({s.now(), "fast"});
        s.post([&] { log.push_back({s.now(), "posted"}); });
    });
    // With intervals 150 and 400 the fast timer fires at 150, 300 and 450 and the slow one at 400.
    // Each posted call runs right after the tick that posted it, at the same time, before the
    // clock moves on.
    s.advance(500);
    std::vector<std::pair<int64_t, std::string>> expected = {
        {150, "fast"}, {150, "posted"}, {300, "fast"}, {300, "posted"}, {400, "slow"}, {450, "fast"}, {450, "posted"}};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(s.now(), 500);
}

TEST(Scheduler, ATickMayCancelItsOwnTimerAndNothingFiresBeforeItsTime) {
    Scheduler s;
    int ticks = 0;
    Scheduler::TimerId id = 0;
    // id is assigned before any tick can run, so the lambda, which captures it by reference,
    // cancels the right timer on the second tick.
    id = s.startTimer(100, [&] {
        if (++ticks == 2) s.cancelTimer(id);
    });
    s.advance(99);
    EXPECT_EQ(ticks, 0);
    s.advance(1000);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(s.timerActive(id));
}

TEST(Scheduler, RunUntilJumpsToTimersOnTheVirtualClockAndStopsAtItsLimit) {
    Scheduler s;
    int ticks = 0;
    s.startTimer(1000, [&] { ++ticks; });
    // With nothing posted, runUntil jumps the clock from timer to timer: ticks at 1000, 2000 and
    // 3000, where the condition holds.
    EXPECT_TRUE(s.runUntil([&] { return ticks == 3; }));
    EXPECT_EQ(s.now(), 3000);
    // The limit of 2500 counts from 3000: ticks at 4000 and 5000, then the clock stops at 5500 and
    // runUntil reports the condition unmet.
    EXPECT_FALSE(s.runUntil([] { return false; }, 2500));
    EXPECT_EQ(s.now(), 5500);
    EXPECT_EQ(ticks, 5);

    Scheduler idle;  // nothing can ever happen: returns at once
    EXPECT_FALSE(idle.runUntil([] { return false; }));
}

TEST(Scheduler, InstallMakesALoopCurrentForItsScope) {
    Scheduler& builtIn = Scheduler::current();
    EXPECT_EQ(builtIn.clockKind(), Scheduler::ClockKind::Real);
    {
        Scheduler v;
        Scheduler::Install guard(v);
        EXPECT_EQ(&Scheduler::current(), &v);
        {
            Scheduler inner;
            Scheduler::Install g2(inner);
            EXPECT_EQ(&Scheduler::current(), &inner);
        }
        EXPECT_EQ(&Scheduler::current(), &v);
    }
    EXPECT_EQ(&Scheduler::current(), &builtIn);
}

TEST(Scheduler, RealClockRunsPostedCallsFromRunUntil) {
    Scheduler s(Scheduler::ClockKind::Real);
    bool done = false;
    s.post([&] { done = true; });
    EXPECT_TRUE(s.runUntil([&] { return done; }, 1000));
}

}  // namespace
