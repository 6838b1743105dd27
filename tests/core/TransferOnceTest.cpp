// The one-shot transfer of a confirmed command: the question, the run on the page's group, and what
// the user and the frame are told when it does not go out.

#include "core/TransferOnce.h"
#include "platform/runtime/IPrivateProcess.h"
#include "platform/runtime/ITransferGroup.h"
#include "tests/support/CommandReports.h"
#include "tests/support/DtmFixture.h"
#include "tests/support/FakeTransferGroup.h"

using com::Variant;
using namespace QDV730DTM;

namespace {

// A page's transfer group as far as the reset needs it.
struct ScriptedGroup : testsupport::FakeTransferGroup {
    // Every run this group hands back carries processId "P", which the test expects as the run's
    // id and as the first report's id; ownsProcess stays false.
    ScriptedGroup() {
        processId = "P";
        ownsProcess = false;
    }
};

// Serves as the page handed to TransferOnce; its progress and finish callbacks do nothing, so the
// checks rest on the group's log and the prompt alone.
class Page : public PXKRT02::IPrivateProcess {
  public:
    void OnProcessProgress(const std::string&, int32_t, int32_t) override {}
    void OnProcessFinished(const std::string&, int32_t) override {}
};

class TransferOnceTest : public dtmtest::DtmFixture {
  protected:
    // Builds a fresh context for each case with the three elements the requests name; the reset
    // element starts at 1 and carries a text list whose entry for 1 reads "Factory reset".
    std::shared_ptr<PXKRT02::DTMContext> resetContext() {
        auto ctx = makeContext();
        addElement(ctx, "PHYS/FACTORY_RESET", Variant(int16_t{1}), "1:Factory reset|2506:Warm start");
        addElement(ctx, "PHYS/DIAGNOSIS");
        addElement(ctx, "PHYS/DIAGNOSIS_EXTENSION");
        return ctx;
    }
};

// The flag marks the one element that is written; the other two are read, matching kFullRun: open,
// one write, two reads, then execute.
const TransferRequest kResetRequests[] = {
    {"PHYS/FACTORY_RESET", true},
    {"PHYS/DIAGNOSIS", false},
    {"PHYS/DIAGNOSIS_EXTENSION", false},
};

const std::vector<std::string> kFullRun = {"open", "write PHYS/FACTORY_RESET", "read PHYS/DIAGNOSIS",
                                           "read PHYS/DIAGNOSIS_EXTENSION", "execute -1 -1 cb"};

}  // namespace

TEST_F(TransferOnceTest, AConfirmedCommandRunsOnceOrSaysWhyNot) {
    struct Case {
        const char* what;
        int32_t answer;
        int32_t busy, openResult, executeResult;
        std::vector<std::string> actions;
        const char* message;  // the box after the question, "" for none
        std::vector<std::string> reports;
    };
    // A failed execute is followed by "close", so its expected log is the full run plus "close"; a
    // refused open logs only "open".
    std::vector<std::string> failedRun = kFullRun;
    failedRun.push_back("close");
    // The busy case never opens the group, yet its box and report read "Write failed."; answer No
    // leaves the group untouched and reports Declined.
    const Case cases[] = {
        {"No", PXKRT02::msgbox::No, 0, 0, 0, {}, "", {"Declined"}},
        {"Yes", PXKRT02::msgbox::Yes, 0, 0, 0, kFullRun, "", {"Begun"}},
        {"Yes but busy", PXKRT02::msgbox::Yes, 1, 0, 0, {}, "Write failed.", {"Refused Running: Write failed."}},
        {"Yes but no connection",
         PXKRT02::msgbox::Yes,
         0,
         1,
         0,
         {"open"},
         "No connection.",
         {"Refused NoConnection: No connection."}},
        {"Yes but the run fails",
         PXKRT02::msgbox::Yes,
         0,
         0,
         7,
         failedRun,
         "Write failed.",
         {"Refused: Write failed."}},
    };
    for (const auto& c : cases) {
        auto ctx = resetContext();
        auto group = std::make_shared<ScriptedGroup>();
        group->busy = c.busy;
        group->openResult = c.openResult;
        group->results = {c.executeResult};
        // prompt belongs to the fixture and outlives each case, so its boxes, reports and queued
        // answers are reset before every run; the single queued answer replies to the question
        // box.
        prompt->boxes.clear();
        prompt->reports.clear();
        prompt->answers = {c.answer};

        const auto run = TransferOnce(ctx, group, std::make_shared<Page>(), kResetRequests,
                                      {.question = "Execute Factory reset now?"})
                             .run;

        // What the frame is told, and the run the caller gets to follow.
        EXPECT_EQ(testsupport::describe(prompt->reports), c.reports) << c.what;
        // Only the Yes case with a clean run returns a run, whose id is the group's processId;
        // every refusal and the No answer return none.
        EXPECT_EQ(run ? run->id() : "", c.actions == kFullRun ? "P" : "") << c.what;
        if (run) {
            EXPECT_EQ(prompt->reports[0].id, "P") << c.what;
        }

        EXPECT_EQ(group->log(), c.actions) << c.what;
        // The question is asked in every case, even the busy one, so boxes[0] is always that
        // question with style 292; a second box, in the exclamation style, appears only when a
        // message is expected.
        ASSERT_FALSE(prompt->boxes.empty()) << c.what;
        EXPECT_EQ(prompt->boxes[0].text, "Execute Factory reset now?") << c.what;
        EXPECT_EQ(prompt->boxes[0].style, 292) << c.what;
        if (*c.message) {
            ASSERT_EQ(prompt->boxes.size(), 2u) << c.what;
            EXPECT_EQ(prompt->boxes[1].text, c.message) << c.what;
            EXPECT_EQ(prompt->boxes[1].style, PXKRT02::msgbox::Exclamation) << c.what;
        } else {
            EXPECT_EQ(prompt->boxes.size(), 1u) << c.what;
        }
    }
}
