#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/support/CommStandIns.h"

using namespace commstandins;
using Strings = std::vector<std::string>;

namespace {

struct Group : Fixture {
    // The transaction log names these elements 0/17 and 0/18.
    std::shared_ptr<DeviceElement> a = add("PHYS/A", 0, 17);
    std::shared_ptr<DeviceElement> b = add("PHYS/B", 0, 18, 3, com::Variant(uint8_t(9)));
    std::shared_ptr<TransferGroup> group = std::make_shared<TransferGroup>();
    std::shared_ptr<Callback> callback = std::make_shared<Callback>();

    Group() { group->Init(ctx); }
};

TEST(TransferGroup, ARunEndsAfterTheStartingCallAndIsNoLongerBusyInItsOwnEnd) {
    Group f;
    int busyInside = -1;
    std::vector<std::string> seenInside;
    // Inside its own end the group must already report not busy, while the run's requests are
    // still listed under its process id.
    f.callback->onFinished = [&](const std::string& id, int32_t) {
        busyInside = f.group->IsBusy();
        for (const auto& r : f.comm().GetProcessRequests(id))
            seenInside.push_back(r->Element()->Name() + (r->IsWriteRequest() ? " write" : " read") +
                                 (r->HasFailed() ? " failed" : ""));
    };
    ASSERT_EQ(f.group->OpenConnection(), 0);
    f.group->AddDataExchangeRequest(f.a, false);
    f.group->AddDataExchangeRequest(f.b, true);
    // Returns 0 and marks the group busy, but the callback lists stay empty until f.run().
    EXPECT_EQ(f.group->ExecuteDataExchangeRequests(f.callback, -1, -1), 0);
    EXPECT_EQ(f.group->IsBusy(), 1);
    EXPECT_EQ(f.group->ExecuteDataExchangeRequests(f.callback, 0, 0), groupresult::Busy);
    EXPECT_TRUE(f.callback->finished.empty());
    EXPECT_TRUE(f.callback->progress.empty());

    f.run();
    EXPECT_EQ(f.callback->finished.size(), 1u);  // the refused second start left no run behind
    EXPECT_TRUE(f.group->IsOwnProcess(f.callback->finished[0].first));
    EXPECT_EQ(f.callback->finished[0].second, 0);
    EXPECT_EQ(busyInside, 0);
    // Requests are listed in the order added, each read or write as its second argument to
    // AddDataExchangeRequest said.
    EXPECT_EQ(seenInside, (Strings{"PHYS/A read", "PHYS/B write"}));
    EXPECT_EQ(f.group->IsBusy(), 0);
}

TEST(TransferGroup, TheRequestsStayForEveryRunUntilTheConnectionCloses) {
    Group f;
    ASSERT_EQ(f.group->OpenConnection(), 0);
    f.group->AddDataExchangeRequest(f.a, false);
    // With 0,0 the same request is polled on each tick: three runs give three "read 0/17".
    for (int tick = 0; tick < 3; ++tick) {
        EXPECT_EQ(f.group->ExecuteDataExchangeRequests(f.callback, 0, 0), 0);
        f.run();
    }
    EXPECT_EQ(f.transactions(), Strings(3, "read 0/17"));

    // Opening again starts a new list: only what is added now is polled.
    ASSERT_EQ(f.group->OpenConnection(), 0);
    f.group->AddDataExchangeRequest(f.b, false);
    f.group->ExecuteDataExchangeRequests(f.callback, 0, 0);
    f.run();
    EXPECT_EQ(f.transactions().back(), "read 0/18");
    // Only b is listed, so reopening dropped the earlier request for a.
    EXPECT_EQ(f.comm().GetProcessRequests(f.group->ProcessId()).size(), 1u);

    EXPECT_EQ(f.group->CloseConnection(), 0);
    EXPECT_TRUE(f.comm().GetProcessRequests(f.group->ProcessId()).empty());
    // Once closed, the group refuses to add or execute until it is opened again.
    EXPECT_NE(f.group->AddDataExchangeRequest(f.a, false), 0);
    EXPECT_NE(f.group->ExecuteDataExchangeRequests(f.callback, 0, 0), 0);
    EXPECT_TRUE(f.comm().IsConnected());  // other users keep the instance's connection
}

TEST(TransferGroup, NoRunIsReportedAsSuccessWithoutAnOpenConnection) {
    Group f;
    // With no frame communication, opening fails, every later call returns nonzero and run()
    // produces no finished entry, so a failure is never reported as a finished run.
    f.comm().FrameCommunication(nullptr);
    EXPECT_NE(f.group->OpenConnection(), 0);
    EXPECT_NE(f.group->AddDataExchangeRequest(f.a, false), 0);
    EXPECT_NE(f.group->ExecuteDataExchangeRequests(f.callback, -1, -1), 0);
    f.run();
    EXPECT_TRUE(f.callback->finished.empty());

    // A group that never got Init cannot open or execute and reports 0 for IsBusy.
    TransferGroup uninitialised;
    EXPECT_NE(uninitialised.OpenConnection(), 0);
    EXPECT_NE(uninitialised.ExecuteDataExchangeRequests(f.callback, -1, -1), 0);
    EXPECT_EQ(uninitialised.IsBusy(), 0);
}

TEST(TransferGroup, AnOpenGroupWithoutRequestsRunsEmpty) {
    Group f;
    ASSERT_EQ(f.group->OpenConnection(), 0);
    // An open group with no requests still runs: one finished entry with result 0.
    EXPECT_EQ(f.group->ExecuteDataExchangeRequests(f.callback, 0, 0), 0);
    f.run();
    EXPECT_EQ(f.callback->finished.size(), 1u);
    EXPECT_EQ(f.callback->finished[0].second, 0);
}

TEST(TransferGroup, ClosingOrExitingCancelsARunningRun) {
    // Both Exit and CloseConnection clear busy at once; the pending run then ends through run() as
    // a single Cancelled report, with no transaction sent.
    for (bool exit : {false, true}) {
        Group f;
        ASSERT_EQ(f.group->OpenConnection(), 0);
        f.group->AddDataExchangeRequest(f.a, false);
        f.group->AddDataExchangeRequest(f.b, false);
        f.group->ExecuteDataExchangeRequests(f.callback, 0, 0);
        exit ? f.group->Exit() : (void)f.group->CloseConnection();
        EXPECT_EQ(f.group->IsBusy(), 0);
        f.run();
        EXPECT_EQ(f.callback->finished.size(), 1u);
        EXPECT_EQ(f.callback->finished[0].second, processresult::Cancelled);
        EXPECT_TRUE(f.transactions().empty());
    }
}

TEST(TransferGroup, ARunQueuesBehindAnUploadAndReportsBusyMeanwhile) {
    Group f;
    // The upload runs first: its reads of 0/17 and 0/18 come before the group's own read of 0/17,
    // and the group answers Busy while its run waits.
    f.frame->memory[{0, 17}] = {1};
    ASSERT_TRUE(f.online().Upload("inv", ""));
    ASSERT_EQ(f.group->OpenConnection(), 0);
    f.group->AddDataExchangeRequest(f.a, false);
    EXPECT_EQ(f.group->ExecuteDataExchangeRequests(f.callback, 0, 0), 0);
    EXPECT_EQ(f.group->ExecuteDataExchangeRequests(f.callback, 0, 0), groupresult::Busy);
    f.run();
    EXPECT_EQ(f.transactions(), (Strings{"read 0/17", "read 0/18", "read 0/17"}));
    EXPECT_EQ(f.callback->finished.size(), 1u);
}

TEST(TransferGroup, ProcessIdsAreFixedPerGroupAndMatchedIgnoringCase) {
    Group f;
    TransferGroup other;
    const std::string id = f.group->ProcessId();
    // The id is fixed at construction, differs between groups and survives open and close;
    // IsOwnProcess ignores case and rejects an empty id.
    EXPECT_FALSE(id.empty());
    EXPECT_NE(id, other.ProcessId());
    std::string lower = id;
    // Casting to unsigned char before std::tolower keeps bytes above 0x7F out of tolower's
    // undefined negative range.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(f.group->IsOwnProcess(lower));
    EXPECT_FALSE(f.group->IsOwnProcess(other.ProcessId()));
    EXPECT_FALSE(f.group->IsOwnProcess(""));
    f.group->OpenConnection();
    f.group->CloseConnection();
    EXPECT_EQ(f.group->ProcessId(), id);
}

}  // namespace

namespace {

// A one-shot command takes its requests with it: whatever the page does next (a poll, a run after
// a failed open, a run with nothing new) never sends the command's write again, and the command's
// own end still sees what it ran.
TEST(TransferGroup, AOneShotRunConsumesItsRequests) {
    // Each entry pairs a trace label with a step run between the one-shot command's end and the
    // next run.
    struct Next {
        const char* what;
        std::function<void(Group&)> step;
    };
    const std::vector<Next> nexts = {
        {"run again", [](Group&) {}},
        {"open fails",
         [](Group& f) {
             f.comm().FrameCommunication(nullptr);
             EXPECT_NE(f.group->OpenConnection(), 0);
         }},
    };
    for (const auto& next : nexts) {
        SCOPED_TRACE(next.what);
        Group f;
        std::vector<std::string> seen;
        // The requests must still be listed inside the end, even though the callback then closes
        // the connection.
        f.callback->onFinished = [&](const std::string& id, int32_t) {
            for (const auto& r : f.comm().GetProcessRequests(id)) seen.push_back(r->Element()->Name());
            f.group->CloseConnection();  // the page closes its own connection at its end
        };
        ASSERT_EQ(f.group->OpenConnection(), 0);
        f.group->AddDataExchangeRequest(f.b, true);
        ASSERT_EQ(f.group->ExecuteDataExchangeRequests(f.callback, -1, -1), 0);
        f.run();
        EXPECT_EQ(seen, Strings{"PHYS/B"});
        const auto sent = f.transactions();

        next.step(f);
        // The result is not checked: the only claim is that the transaction list stays exactly
        // `sent`, so b's write is not sent again.
        f.group->ExecuteDataExchangeRequests(f.callback, -1, -1);
        f.run();
        EXPECT_EQ(f.transactions(), sent);
    }
}

TEST(TransferGroup, AOneShotRunLeavesTheConnectionOpenForTheNextCommandOnly) {
    Group f;
    ASSERT_EQ(f.group->OpenConnection(), 0);
    f.group->AddDataExchangeRequest(f.b, true);
    f.group->ExecuteDataExchangeRequests(f.callback, -1, -1);
    f.run();
    // The page kept the connection open: the next command adds only its own read.
    f.group->AddDataExchangeRequest(f.a, false);
    // One request means b's write, given with -1,-1, left the list while the connection stayed
    // open.
    EXPECT_EQ(f.comm().GetProcessRequests(f.group->ProcessId()).size(), 1u);
    f.group->ExecuteDataExchangeRequests(f.callback, -1, -1);
    f.run();
    const auto sent = f.transactions();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), "read 0/17");
    // rfind("write", 0) == 0 is a prefix test; one write in total means the read run did not
    // resend b's earlier write.
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const std::string& t) { return t.rfind("write", 0) == 0; }),
              1);
}

}  // namespace
