// A command's run as the frame hears of it: begun once with its report, ended once with the
// transactions its process sent, and a run let go of before its end reported Closed.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "platform/runtime/CommandRun.h"
#include "platform/runtime/ICommunicationManager.h"
#include "tests/support/CommStandIns.h"
#include "tests/support/CommandReports.h"
#include "tests/support/ScriptedPrompt.h"

using namespace commstandins;
using Strings = std::vector<std::string>;
using Report = PXKRT02::CommandReport;

namespace {

struct Runs : Fixture {
    std::shared_ptr<testsupport::ScriptedPrompt> prompt = std::make_shared<testsupport::ScriptedPrompt>();
    std::shared_ptr<DeviceElement> a = add("PHYS/A", 0, 17, 3, com::Variant(uint8_t(1)));
    std::shared_ptr<DeviceElement> b = add("PHYS/B", 0, 18, 3, com::Variant(uint8_t(2)));

    Runs() { ctx->Prompt(prompt); }
    Strings said() const { return testsupport::describe(prompt->reports); }
};

TEST(CommandRun, EndsOnceNamingEveryTransactionItsProcessSent) {
    Runs f;
    // Two writes, each with its read-back.
    GroupRun g(f, {{f.a, true}, {f.b, true}});
    auto run = CommandRun::Begin(f.ctx, g.group->ProcessId());
    f.run();
    ASSERT_EQ(f.transactions().size(), 4u);
    EXPECT_TRUE(run.End(run.ByWrites(g.result()).end));
    EXPECT_FALSE(run.End({.event = Report::Event::Failed, .cause = Report::Cause::Device}));
    EXPECT_EQ(f.said(), (Strings{"Begun", "CarriedOut"}));
    EXPECT_EQ(testsupport::unpaired(f.prompt->reports), "");
    const Report& end = f.prompt->reports.back();
    EXPECT_EQ(end.id, g.group->ProcessId());
    EXPECT_EQ(std::set<uint64_t>(end.transactions.begin(), end.transactions.end()).size(), 4u);
}

// Work the device goes on with alone: seen going on once, naming what was sent so far; the end
// still follows, once, and nothing goes on after it.
TEST(CommandRun, ARunSeenGoingOnSaysSoOnceAndStillEnds) {
    Runs f;
    GroupRun g(f, {{f.a, true}});
    auto run = CommandRun::Begin(f.ctx, "p", Report::Work::Command, g.group->ProcessId());
    f.run();
    run.Continues();
    run.Continues();
    EXPECT_TRUE(run.continues());
    ASSERT_EQ(f.said(), (Strings{"Begun", "Continues"}));
    EXPECT_EQ(f.prompt->reports.back().transactions.size(), 2u);
    EXPECT_EQ(testsupport::unpaired(f.prompt->reports), "");
    EXPECT_TRUE(run.End({.event = Report::Event::CarriedOut}));
    run.Continues();
    EXPECT_EQ(f.said(), (Strings{"Begun", "Continues", "CarriedOut"}));
    EXPECT_EQ(f.prompt->reports.back().transactions.size(), 2u);
    EXPECT_EQ(testsupport::unpaired(f.prompt->reports), "");
}

// Work the device goes on with tells how it stands again each time that changes, never the same
// twice. While its following is given up, what its process sends is another's: it never becomes
// the run's, also once the run is followed again.
TEST(CommandRun, ARunGoingOnTellsEachChangeOfHowItStandsAndKeepsOnlyWhatItFollowed) {
    using Standing = Report::Standing;
    Runs f;
    GroupRun g(f, {{f.a, false}});
    auto run = CommandRun::Begin(f.ctx, "p", Report::Work::Command, g.group->ProcessId());
    f.run();
    const auto sendAgain = [&] {
        g.group->AddDataExchangeRequest(f.b, false);
        ASSERT_EQ(g.group->ExecuteDataExchangeRequests(g.callback, -1, -1), 0);
        f.run();
    };
    run.Continues();
    run.Continues({.standing = Standing::Running});
    run.Collecting(false);
    run.Continues({.standing = Standing::GivenUp});
    sendAgain();  // another's
    run.Collecting(true);
    sendAgain();  // the run's again
    run.Continues({.cause = Report::Cause::FollowFailed, .standing = Standing::Failed, .readsUnsent = true});
    EXPECT_TRUE(run.End({.event = Report::Event::CarriedOut}));
    run.Continues({.standing = Standing::GivenUp});
    ASSERT_EQ(f.said(),
              (Strings{"Begun", "Continues", "Continues GivenUp", "Continues Failed FollowFailed", "CarriedOut"}));
    ASSERT_EQ(f.transactions().size(), 3u);
    const auto& r = f.prompt->reports;
    EXPECT_EQ(r[1].transactions.size(), 1u);
    EXPECT_EQ(r[2].transactions, r[1].transactions);
    EXPECT_TRUE(r[3].readsUnsent);
    EXPECT_EQ(r[4].transactions.size(), 2u);
    EXPECT_EQ(r[4].transactions.front(), r[1].transactions.front());
    EXPECT_EQ(testsupport::unpaired(f.prompt->reports), "");
}

TEST(CommandRun, ARunLetGoOfBeforeItsEndIsReportedClosedOnce) {
    Runs f;
    GroupRun g(f, {{f.a, true}});
    {
        auto run = CommandRun::Begin(f.ctx, "p", Report::Work::Reading, g.group->ProcessId());
        f.run();
        // Moved on, the run is still one: its end comes once, from where it went.
        std::optional<CommandRun> kept = std::move(run);
    }
    EXPECT_EQ(f.said(), (Strings{"Begun reading", "Failed Closed reading"}));
    EXPECT_EQ(f.prompt->reports.back().id, "p");
    EXPECT_EQ(f.prompt->reports.back().transactions.size(), 2u);

    // A run given a new one in its place lets go of the old.
    f.prompt->reports.clear();
    auto first = CommandRun::Begin(f.ctx, "1");
    first = CommandRun::Begin(f.ctx, "2");
    EXPECT_EQ(f.said(), (Strings{"Begun", "Begun", "Failed Closed"}));
    EXPECT_EQ(f.prompt->reports.back().id, "1");
    EXPECT_TRUE(first.End(first.ByResult(processresult::Success)));
    EXPECT_EQ(testsupport::unpaired(f.prompt->reports), "");
}

// A run that writes is judged by its writes: a read-back lost after them does not undo it, and a
// run that never got its connection or was cancelled failed whatever its requests say. A write
// whose answer could not be read failed no write, but the run is not carried out, and the end names
// that answer's transaction.
TEST(CommandRun, ARunThatWritesIsJudgedByItsWrites) {
    const std::string unreadable =
        R"(<FDT><WriteResponse slot="0" index="18"><VendorInfo a="1"/></WriteResponse></FDT>)";
    const struct {
        const char* name;
        std::optional<int> lose;  // the transaction that finds the device gone, from 1
        bool lastUnread;          // the last write is answered in a form that cannot be read
        int32_t result;           // what the process ended with, where not its own
        Strings said;
        bool writeFailed;
        bool unsent;
        bool writeUnknown = false;
    } cases[] = {
        {"answered", {}, false, -1, {"Begun", "CarriedOut"}, false, false},
        {"the last read-back lost", 4, false, -1, {"Begun", "CarriedOut"}, false, false},
        {"the last write lost", 3, false, -1, {"Begun", "Failed Device"}, true, false},
        {"the first write lost, the second never sent", 1, false, -1, {"Begun", "Failed Device"}, true, true},
        {"the last write's answer unread", {}, true, -1, {"Begun", "Failed Device"}, false, false, true},
        {"cancelled", {}, false, processresult::Cancelled, {"Begun", "Failed Device"}, false, false},
        {"never connected", {}, false, processresult::NotConnected, {"Begun", "Failed NoConnection"}, false, false},
        {"the device check ended it",
         {},
         false,
         processresult::DeviceRejected,
         {"Begun", "Failed DeviceCheck"},
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Runs f;
        f.frame->loseAtTransaction = c.lose;
        if (c.lastUnread) f.frame->answers[{0, 18}] = unreadable;
        GroupRun g(f, {{f.a, true}, {f.b, true}});
        auto run = CommandRun::Begin(f.ctx, g.group->ProcessId());
        f.run();
        const auto [end, writeFailed, writeUnknown] = run.ByWrites(c.result < 0 ? g.result() : c.result);
        EXPECT_EQ(writeFailed, c.writeFailed);
        EXPECT_EQ(writeUnknown, c.writeUnknown);
        EXPECT_EQ(end.writesUnsent, c.unsent);
        run.End(end);
        EXPECT_EQ(f.said(), c.said);
        const auto& unread = f.prompt->reports.back().unread;
        ASSERT_EQ(unread.size(), c.lastUnread ? 1u : 0u);
        if (c.lastUnread) {
            EXPECT_EQ(unread.front().transaction, f.prompt->reports.back().transactions.back());
            EXPECT_NE(unread.front().why.find("unknown element <VendorInfo>"), std::string::npos) << unread.front().why;
        }
    }
}

}  // namespace
