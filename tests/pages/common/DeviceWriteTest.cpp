// The shared device actions of pages: the confirmed write and the read button.

#include <gtest/gtest.h>

#include <functional>

#include "pages/common/DeviceWrite.h"
#include "platform/runtime/ICommunicationManager.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/IPrivateProcess.h"
#include "platform/runtime/IPrompt.h"
#include "platform/runtime/ITransferGroup.h"
#include "tests/support/CommandReports.h"
#include "tests/support/PageFixture.h"

namespace pagetest {
namespace {

// Collects the result of every finished process handed to it and ignores progress; it is the
// callback of both the transfer and the read upload.
class Finished : public PXKRT02::IPrivateProcess {
  public:
    void OnProcessProgress(const std::string&, int32_t, int32_t) override {}
    void OnProcessFinished(const std::string& id, int32_t result) override { results.push_back(result); }
    std::vector<int32_t> results;
};

class DeviceWriteTest : public PageFixture {
  protected:
    using Result = QDV730DTM::TransferResult;
    // Gives PHYS/FACTORY_RESET the value 7097, then starts one transfer of it with PHYS/DIAGNOSIS
    // behind the "acknowledge_reset" question, keeping the started run in the fixture.
    Result warmStart(const std::shared_ptr<PXKRT02::ITransferGroup>& group) {
        ctx->Parameters()->Item("PHYS/FACTORY_RESET")->TransientValue(com::Variant(int32_t(7097)));
        const QDV730DTM::TransferRequest requests[] = {{"PHYS/FACTORY_RESET", true}, {"PHYS/DIAGNOSIS", false}};
        auto started = QDV730DTM::TransferOnce(ctx, group, callback, requests, {.question = "acknowledge_reset"});
        run = std::move(started.run);
        return started.result;
    }
    std::shared_ptr<Finished> callback = std::make_shared<Finished>();
    std::optional<PXKRT02::CommandRun> run;
};

TEST_F(DeviceWriteTest, ConfirmedWriteRunsOnceAndNoStopsBeforeTheDevice) {
    connect();
    auto group = QDV730DTM::NewTransferGroup(ctx);
    // With No, the transfer ends as NotConfirmed after exactly one box, whose style is checked.
    prompt->answer(PXKRT02::msgbox::No);
    EXPECT_EQ(warmStart(group), Result::NotConfirmed);
    ASSERT_EQ(prompt->boxes.size(), 1u);
    EXPECT_EQ(prompt->boxes[0].style, 292);
    prompt->answer(PXKRT02::msgbox::Yes);
    // With Yes, it starts, and running the loop to idle ends it with exactly one result handed to
    // the callback.
    EXPECT_EQ(warmStart(group), Result::Started);
    loop.runUntilIdle();
    ASSERT_EQ(callback->results.size(), 1u);
    // Once the transfer has ended, the element's flags in 0xFF0000 must be clear.
    EXPECT_EQ(ctx->Parameters()->Item("PHYS/FACTORY_RESET")->StatusFlags() & 0xFF0000, 0);
    group->Exit();
}

// Without connect(), the confirmed transfer fails and its last box is an exclamation.
TEST_F(DeviceWriteTest, WriteWithoutConnectionShowsTheWriteError) {
    auto group = QDV730DTM::NewTransferGroup(ctx);
    prompt->answer(PXKRT02::msgbox::Yes);
    EXPECT_EQ(warmStart(group), Result::Failed);
    EXPECT_EQ(prompt->boxes.back().style, PXKRT02::msgbox::Exclamation);
    group->Exit();
}

TEST_F(DeviceWriteTest, ReadButtonUploadsTheMarkedElementsOrTellsWhyNot) {
    // A typed value keeps its command mark while no read is on its way.
    auto tag = ctx->Parameters()->Item("PHYS/TAG_DESC");
    // Sets the 0x20 mark, which must stay while the upload is refused and clear once one starts.
    tag->StatusFlags(tag->StatusFlags() | 0x20);
    // Without a connection, the upload returns no id and shows "cannot_start_param_upload".
    EXPECT_EQ(QDV730DTM::StartReadUpload(ctx, {"PHYS/TAG_DESC"}, callback), "");
    EXPECT_EQ(prompt->boxes.back().text, "cannot_start_param_upload");
    EXPECT_NE(tag->StatusFlags() & 0x20, 0);
    connect();
    EXPECT_NE(QDV730DTM::StartReadUpload(ctx, {"PHYS/TAG_DESC"}, callback), "");
    EXPECT_EQ(tag->StatusFlags() & 0x20, 0);
    loop.runUntilIdle();
    EXPECT_EQ(callback->results.size(), 1u);
    // The refusal is reported first, then the second upload's begin and its end.
    EXPECT_EQ(testsupport::describe(prompt->reports),
              (std::vector<std::string>{"Refused: cannot_start_param_upload", "Begun", "CarriedOut"}));
}

// The read button's end is reported before the page gets it: carried out only when every read
// was answered. A page that closed meanwhile gets nothing; the end is reported all the same.
TEST_F(DeviceWriteTest, ReadButtonEndIsReportedThenHandedToThePage) {
    // Each case names a fault put on the device before the upload, the end report it expects and
    // whether the page stays alive.
    const struct {
        const char* name;
        std::function<void(host::SimulatedDevice&)> fault;
        const char* end;
        bool pageKept;
    } cases[] = {
        {"all answered", {}, "CarriedOut", true},
        {"busy to the end", [](host::SimulatedDevice& d) { d.injectBusy(100000); }, "Failed Device", true},
        {"connection lost", [](host::SimulatedDevice& d) { d.loseAfter(1); }, "Failed Device", true},
        {"page closed meanwhile", {}, "CarriedOut", false},
    };
    connect();
    loop.runUntilIdle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh simulated device and a new connection for each case keep one case's fault out of
        // the next.
        device = std::make_shared<host::SimulatedDevice>();
        connect();
        loop.runUntilIdle();
        if (c.fault) c.fault(*device);
        auto page = std::make_shared<Finished>();
        prompt->reports.clear();
        const std::string id = QDV730DTM::StartReadUpload(ctx, {"PHYS/TAG_DESC", "PHYS/DESCRIPTOR"}, page);
        ASSERT_NE(id, "");
        // The weak pointer shows whether anything but the page's own owner still holds it once
        // that owner is reset.
        std::weak_ptr<Finished> watched = page;
        if (!c.pageKept) page.reset();
        loop.advance(200000);  // past the frame's bound for an answer
        loop.runUntilIdle();
        EXPECT_EQ(testsupport::describe(prompt->reports), (std::vector<std::string>{"Begun", c.end}));
        EXPECT_EQ(testsupport::unpaired(prompt->reports), "");
        // The first report carries the id the upload returned.
        EXPECT_EQ(prompt->reports[0].id, id);
        if (c.pageKept) {
            EXPECT_EQ(page->results.size(), 1u);
        } else {
            EXPECT_TRUE(watched.expired()) << "the upload does not keep a closed page";
        }
        // The connection is ended after each case, so the next case connects anew.
        ctx->Communication()->Terminate();
        loop.runUntilIdle();
    }
}

}  // namespace
}  // namespace pagetest
