// The frame's prompt while pages are open: queued answers against boxes of each kind, and the work
// of the pages that the frame waits for.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/PagePrompt.h"

namespace {

// Each queued answer goes to the next box that offers its button; a box that offers none of them
// gets the frame's answer (here its default) and is printed with it.
TEST(PagePrompt, AQueuedAnswerWaitsForABoxThatOffersIt) {
    using namespace PXKRT02::msgbox;
    constexpr int32_t kError = OKOnly | Exclamation, kQuestion = YesNo | Question | DefaultButton2;
    // The device check of a foreign device asks with an exclamation icon, Yes the default.
    constexpr int32_t kCheck = YesNo | Exclamation;
    const struct {
        const char* name;
        std::vector<int32_t> queued;
        std::vector<int32_t> boxes;  // styles, in the order shown
        std::vector<int32_t> answers;
        std::vector<int32_t> unused;
    } cases[] = {
        {"an OK-only error box before the question", {Yes}, {kError, kQuestion}, {OK, Yes}, {}},
        {"a question takes a No", {No}, {kQuestion}, {No}, {}},
        {"several answers in their order", {Yes, No}, {kQuestion, kCheck}, {Yes, No}, {}},
        {"an OK goes to the box that offers it, past a Yes", {Yes, OK}, {kError, kQuestion}, {OK, Yes}, {}},
        {"a Cancel waits for a box with Cancel", {Cancel}, {kQuestion, OKCancel}, {No, Cancel}, {}},
        {"answers left over", {Yes, Cancel}, {kQuestion}, {Yes}, {Cancel}},
        {"a Yes no box offered", {Yes}, {kError, kError}, {OK, OK}, {Yes}},
        {"no queue: the box's default", {}, {kQuestion, YesNoCancel, kCheck}, {No, Yes, Yes}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        host::PagePrompt prompt(nullptr, out);
        for (const int32_t a : c.queued) prompt.queue(a);
        std::vector<int32_t> answers;
        for (size_t k = 0; k < c.boxes.size(); ++k)
            answers.push_back(prompt.MsgBox("box" + std::to_string(k), c.boxes[k], ""));
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(std::vector<int32_t>(prompt.unused().begin(), prompt.unused().end()), c.unused);
        std::string printed;
        for (size_t k = 0; k < answers.size(); ++k)
            printed += "Message: box" + std::to_string(k) + " -> " + answerName(answers[k]) + "\n";
        EXPECT_EQ(out.str(), printed);
        // A box says nothing of a command, whatever its icon.
        EXPECT_TRUE(prompt.take().empty());
    }
}

// The frame waits while a page's work is under way: from each Begun to the end of the same work;
// a refusal, a decline and an end without a beginning leave nothing open.
TEST(PagePrompt, APagesWorkIsUnderWayFromItsBeginningToItsEnd) {
    using Report = PXKRT02::CommandReport;
    using E = Report::Event;
    using W = Report::Work;
    std::ostringstream out;
    host::PagePrompt prompt(nullptr, out);
    const struct {
        Report report;
        bool working;
    } steps[] = {
        {{.event = E::Begun, .work = W::Reading, .id = "status"}, true},
        {{.event = E::Begun, .id = "write"}, true},
        {{.event = E::Refused, .cause = Report::Cause::Running}, true},
        {{.event = E::CarriedOut, .work = W::Reading, .id = "status"}, true},
        {{.event = E::Failed, .id = "other"}, true},
        {{.event = E::Failed, .id = "write"}, false},
        {{.event = E::Declined}, false},
        {{.event = E::CarriedOut, .id = "upload"}, false},
    };
    for (size_t k = 0; k < std::size(steps); ++k) {
        prompt.ReportCommand(steps[k].report);
        EXPECT_EQ(prompt.working(), steps[k].working) << k;
    }
    EXPECT_EQ(prompt.take().size(), std::size(steps));
    EXPECT_TRUE(prompt.take().empty());
}

}  // namespace
