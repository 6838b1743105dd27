#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/CommStandIns.h"
#include "tests/support/ScriptedPrompt.h"

using namespace commstandins;
using Strings = std::vector<std::string>;

namespace {

// A small data set: two upload-and-download elements, a record of two members (one transaction),
// a download-only element, an element without device address and one outside the path.
struct DataSet : Fixture {
    std::shared_ptr<DeviceElement> a = add("PHYS/A", 0, 17, 3, com::Variant(uint8_t(1)));
    std::shared_ptr<DeviceElement> record = add("PHYS/REC/", 0, 18, 3, com::Variant(std::vector<uint8_t>{2, 3}));
    std::shared_ptr<DeviceElement> member1 = add("PHYS/REC/X", 0, 18, 3);
    std::shared_ptr<DeviceElement> member2 = add("PHYS/REC/Y", 0, 18, 3);
    std::shared_ptr<DeviceElement> writeOnly = add("PHYS/W", 0, 19, 2, com::Variant(uint8_t(4)));
    std::shared_ptr<DeviceElement> local = add("PHYS/LOCAL", -1, -1, 3);
    std::shared_ptr<DeviceElement> other = add("TRANS/B", 9, 20, 3, com::Variant(uint8_t(5)));

    DataSet() {
        frame->memory[{0, 17}] = {0xA1};
        frame->memory[{0, 18}] = {0xB1, 0xB2};
        frame->memory[{9, 20}] = {0xC1};
    }
};

TEST(OnlineProcess, UploadReadsTheSelectedElementsAndTellsTheFrameAfterTheCall) {
    DataSet f;
    EXPECT_TRUE(f.online().Upload("inv1", "PHYS/"));
    EXPECT_EQ(f.online().IsBusy(), 1);
    EXPECT_TRUE(f.events->log.empty());
    f.run();
    EXPECT_EQ(f.transactions(), (Strings{"read 0/17", "read 0/18"}));
    EXPECT_EQ(f.events->log, Strings{"uploaded inv1 ok"});
    EXPECT_EQ(bytes(f.a->DeviceValue()), std::vector<uint8_t>{0xA1});
    EXPECT_EQ(bytes(f.record->DeviceValue()), (std::vector<uint8_t>{0xB1, 0xB2}));
    EXPECT_TRUE(f.other->DeviceValue().isEmpty());
    ASSERT_GE(f.events->progress.size(), 2u);
    EXPECT_EQ(f.events->progress.back(), -1);  // hidden at the end
    EXPECT_EQ(f.events->progress.end()[-2], 100);
    EXPECT_EQ(f.online().IsBusy(), 0);
}

TEST(OnlineProcess, DownloadWritesTheSelectedElementsAndReadsBackTheUploadOnes) {
    DataSet f;
    EXPECT_TRUE(f.online().Download("inv2", ""));
    f.run();
    EXPECT_EQ(f.transactions(), (Strings{"write 0/17 01", "read 0/17", "write 0/18 0203", "read 0/18", "write 0/19 04",
                                         "write 9/20 05", "read 9/20"}));
    EXPECT_EQ(f.events->log, Strings{"downloaded inv2 ok"});
}

// The data model may have an element written before or after all others; the rest keep their order.
TEST(OnlineProcess, DownloadWritesEachElementWhereTheDataModelPlacesIt) {
    DataSet f;
    f.model->places = {{"PHYS/A", DownloadPlace::Last}, {"PHYS/W", DownloadPlace::First}};
    EXPECT_TRUE(f.online().Download("inv", ""));
    f.run();
    EXPECT_EQ(f.transactions(), (Strings{"write 0/19 04", "write 0/18 0203", "read 0/18", "write 9/20 05", "read 9/20",
                                         "write 0/17 01", "read 0/17"}));
    EXPECT_EQ(f.events->log, Strings{"downloaded inv ok"});
}

// A download selects its elements once: the data model places the elements below its path in one
// call, and what it keeps back for the user's level is not written but counted in the end's words.
TEST(OnlineProcess, ADownloadAsksTheDataModelOnceWhatItWritesAndWhatItKeepsBack) {
    DataSet f;
    auto prompt = std::make_shared<testsupport::ScriptedPrompt>();
    f.ctx->Prompt(prompt);
    f.model->places = {{"PHYS/A", DownloadPlace::Last}, {"PHYS/W", DownloadPlace::KeptBack}};
    EXPECT_TRUE(f.online().Download("inv", "PHYS/"));
    f.run();
    EXPECT_EQ(f.transactions(), (Strings{"write 0/18 0203", "read 0/18", "write 0/17 01", "read 0/17"}));
    const Strings below{"PHYS/A", "PHYS/REC/", "PHYS/REC/X", "PHYS/REC/Y", "PHYS/W", "PHYS/LOCAL"};
    EXPECT_EQ(f.model->asked, std::vector<Strings>{below});
    ASSERT_EQ(prompt->reports.size(), 2u);
    Strings notes;
    for (const auto& note : prompt->reports[1].notes) notes.push_back(note.text.plain());
    // Of the record, its members go with it; the element without a device address is passed over.
    EXPECT_EQ(notes, Strings{"1 of the 4 parameters of the download need a higher user level: they stay in the "
                             "project only"});
}

// The frame hears of failures as failures, and its transfer is reported as a run: begun under the
// frame's invoke id, and ended with where it failed and every transaction it sent.
TEST(OnlineProcess, TheFrameHearsOfFailuresAsFailures) {
    using Cause = PXKRT02::CommandReport::Cause;
    using Event = PXKRT02::CommandReport::Event;
    const struct {
        const char* name;
        std::function<void(DataSet&)> fault;
        Event event;
        Cause cause;
    } cases[] = {
        {"answered", {}, Event::CarriedOut, Cause::None},
        {"DP-V1 error",
         [](DataSet& f) {
             f.frame->errors[{0, 18}] = 0xB6;
         },
         Event::Failed, Cause::Device},
        {"lost device", [](DataSet& f) { f.frame->loseAtTransaction = 1; }, Event::Failed, Cause::Device},
        {"refused connection", [](DataSet& f) { f.frame->refuseConnect = true; }, Event::Failed, Cause::NoConnection},
        {"device check", [](DataSet& f) { f.commObject->ConnectionIsValidated().connect([](bool& c) { c = true; }); },
         Event::Failed, Cause::DeviceCheck},
    };
    for (const bool upload : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (upload ? " upload" : " download"));
            DataSet f;
            auto prompt = std::make_shared<testsupport::ScriptedPrompt>();
            f.ctx->Prompt(prompt);
            if (c.fault) c.fault(f);
            EXPECT_TRUE(upload ? f.online().Upload("inv", "PHYS/") : f.online().Download("inv", "PHYS/"));
            f.run();
            const std::string ok = c.event == Event::CarriedOut ? " ok" : " failed";
            EXPECT_EQ(f.events->log, Strings{(upload ? "uploaded inv" : "downloaded inv") + ok});
            EXPECT_EQ(f.online().IsBusy(), 0);
            ASSERT_EQ(prompt->reports.size(), 2u);
            EXPECT_EQ(prompt->reports[0].event, Event::Begun);
            EXPECT_EQ(prompt->reports[0].id, "inv");
            const auto& end = prompt->reports[1];
            EXPECT_EQ(std::set<uint64_t>(end.transactions.begin(), end.transactions.end()).size(),
                      f.transactions().size());
            EXPECT_EQ(end.event, c.event);
            EXPECT_EQ(end.cause, c.cause);
            EXPECT_EQ(end.work, PXKRT02::CommandReport::Work::Command);
            EXPECT_EQ(end.id, "inv");
            EXPECT_EQ(end.text, "");
        }
    }
}

TEST(OnlineProcess, CancelEndsTheFrameRequestAsFailed) {
    DataSet f;
    f.frame->hold = true;
    ASSERT_TRUE(f.online().Upload("inv3", ""));
    f.run();
    f.frame->release();
    f.run();  // connected; the first read is out, its answer held back
    EXPECT_TRUE(f.online().Cancel("inv3"));
    EXPECT_FALSE(f.online().Cancel("inv3"));
    EXPECT_FALSE(f.online().Cancel("unknown"));
    EXPECT_EQ(f.online().IsBusy(), 0);
    EXPECT_TRUE(f.events->log.empty());
    f.frame->release();
    f.run();
    EXPECT_EQ(f.events->log, Strings{"uploaded inv3 failed"});
    EXPECT_EQ(f.transactions(), Strings{"read 0/17"});  // what was out is answered; nothing more goes
}

// A frame that gives up on a slow device cancels and tries again: the new upload must not wait
// for the answer the cancelled one never got.
TEST(OnlineProcess, ACancelledUploadsUnansweredReadHoldsNothingBack) {
    DataSet f;
    f.frame->hold = true;
    ASSERT_TRUE(f.online().Upload("slow", "PHYS/A"));
    f.run();
    f.frame->release();
    f.run();  // connected; the read is out, its answer held back
    ASSERT_TRUE(f.online().Cancel("slow"));
    f.frame->hold = false;
    ASSERT_TRUE(f.online().Upload("next", "PHYS/A"));
    f.run();
    EXPECT_EQ(f.transactions(), (Strings{"read 0/17", "read 0/17"}));
    EXPECT_EQ(f.events->log, (Strings{"uploaded slow failed", "uploaded next ok"}));
    f.frame->release();  // the late answer finds nobody
    f.run();
    EXPECT_EQ(f.events->log, (Strings{"uploaded slow failed", "uploaded next ok"}));
    EXPECT_EQ(f.online().IsBusy(), 0);
}

TEST(OnlineProcess, FrameRequestsNeedAFrameCommunicationAndADistinctInvokeId) {
    DataSet f;
    EXPECT_FALSE(f.online().Upload("", ""));
    EXPECT_TRUE(f.online().Upload("same", ""));
    EXPECT_FALSE(f.online().Download("same", ""));
    f.run();
    f.comm().FrameCommunication(nullptr);
    EXPECT_FALSE(f.online().Upload("later", ""));
    EXPECT_FALSE(f.online().Download("later", ""));
}

TEST(OnlineProcess, MarkedUploadReadsTheMarkedElementsAndUsesUpTheMarks) {
    DataSet f;
    f.a->StatusFlags(0x10);
    f.writeOnly->StatusFlags(0x10);  // marked by the caller: read whatever its mode
    f.other->StatusFlags(0x10);
    f.frame->errors[{9, 20}] = 0xB0;
    auto callback = std::make_shared<Callback>();
    int busyInside = -1;
    callback->onFinished = [&](const std::string&, int32_t) { busyInside = f.online().IsBusy(); };

    EXPECT_TRUE(f.online().StartUpload("P1", "", 0, 0x10, 0, 0, callback));
    EXPECT_FALSE(f.online().StartUpload("P1", "", 0, 0x10, 0, 0, callback));  // runs already
    EXPECT_TRUE(callback->finished.empty());
    f.run();
    EXPECT_EQ(f.transactions(), (Strings{"read 0/17", "read 0/19", "read 9/20"}));
    EXPECT_EQ(callback->finished, (std::vector<std::pair<std::string, int32_t>>{{"P1", processresult::RequestFailed}}));
    EXPECT_EQ(busyInside, 0);
    EXPECT_EQ(f.a->StatusFlags() & 0x10, 0);
    EXPECT_EQ(f.other->StatusFlags() & 0x10, 0x10);  // not read: stays marked
    EXPECT_EQ(f.comm().GetProcessRequests("P1").size(), 3u);
}

TEST(OnlineProcess, ParameterWriteSendsTheElementsValue) {
    DataSet f;
    auto callback = std::make_shared<Callback>();
    EXPECT_FALSE(f.online().StartParameterWrite("C0", "NO/SUCH", callback));
    EXPECT_TRUE(f.online().StartParameterWrite("C1", "PHYS/W", callback));
    EXPECT_EQ(f.online().IsBusy(), 1);
    f.run();
    EXPECT_EQ(f.transactions(), Strings{"write 0/19 04"});
    EXPECT_EQ(callback->finished, (std::vector<std::pair<std::string, int32_t>>{{"C1", 0}}));

    // A command still waiting is cancelled by its starter.
    f.frame->hold = true;
    EXPECT_TRUE(f.online().StartParameterWrite("C2", "PHYS/W", callback));
    f.online().CancelProcess("C2");
    EXPECT_EQ(f.online().IsBusy(), 0);
    f.run();
    EXPECT_EQ(callback->finished.back(), (std::pair<std::string, int32_t>{"C2", processresult::Cancelled}));

    f.comm().FrameCommunication(nullptr);
    EXPECT_FALSE(f.online().StartParameterWrite("C3", "PHYS/W", callback));
}

}  // namespace

namespace {

// A finished process's requests stay readable for a while, but a connected instance that runs
// transfer after transfer keeps only the last few lists, not every element of every transfer.
TEST(OnlineProcess, OnlyTheLastFewFinishedProcessesKeepTheirRequests) {
    DataSet f;
    constexpr int kRuns = 12;
    auto callback = std::make_shared<Callback>();
    for (int i = 0; i < kRuns; ++i) {
        f.a->StatusFlags(0x10);
        ASSERT_TRUE(f.online().StartUpload("U" + std::to_string(i), "", 0, 0x10, 0, 0, callback));
        f.run();
    }
    EXPECT_FALSE(f.comm().GetProcessRequests("U" + std::to_string(kRuns - 1)).empty());
    EXPECT_FALSE(f.comm().GetProcessRequests("U" + std::to_string(kRuns - 2)).empty());
    int kept = 0;
    for (int i = 0; i < kRuns; ++i) kept += f.comm().GetProcessRequests("U" + std::to_string(i)).empty() ? 0 : 1;
    EXPECT_GE(kept, 2);
    EXPECT_LE(kept, 8);
    EXPECT_TRUE(f.comm().GetProcessRequests("U0").empty());
}

}  // namespace
