#include <gtest/gtest.h>

#include "platform/com/Error.h"
#include "platform/fdt/IDtmEvents.h"
#include "platform/fdt/IFrameContainer.h"
#include "platform/runtime/DeviceIdentity.h"
#include "platform/runtime/IPersistComponent.h"
#include "platform/runtime/RuntimeFactory.h"
#include "tests/support/CommStandIns.h"
#include "tests/support/StandIns.h"

using namespace standins;

namespace {

TEST(MsgBox, WithoutAPromptTheDefaultButtonAnswers) {
    const struct {
        int32_t style;
        int32_t answer;
    } cases[] = {
        {msgbox::OKOnly, msgbox::OK},
        {msgbox::YesNo | msgbox::Exclamation, msgbox::Yes},
        {msgbox::YesNo | msgbox::Question | msgbox::DefaultButton2, msgbox::No},
        {msgbox::YesNoCancel | msgbox::DefaultButton3, msgbox::Cancel},
        {msgbox::OKCancel | msgbox::DefaultButton2, msgbox::Cancel},
    };
    auto ctx = std::make_shared<DTMContext>();
    ctx->Init(nullptr, nullptr, nullptr, nullptr);
    for (const auto& c : cases) EXPECT_EQ(ctx->MsgBox("?", c.style), c.answer) << c.style;
    EXPECT_NO_THROW(ctx->ShowError("nobody listens"));
}

// A frame that is also the host's prompt.
class Frame : public FDT::IFrameContainer, public Prompt {
  public:
    bool SaveRequest(const std::string&) override { return true; }
};

TEST(MsgBox, GoesToThePromptOrElseToAFrameThatPrompts) {
    auto ctx = std::make_shared<DTMContext>();
    ctx->Init(nullptr, nullptr, nullptr, nullptr);
    auto frame = std::make_shared<Frame>();
    frame->otherwise = msgbox::No;
    ctx->DTMEvents(frame);
    EXPECT_EQ(ctx->MsgBox("connect?", 52), msgbox::No);
    EXPECT_EQ(frame->styles(), std::vector<int32_t>{52});
    EXPECT_EQ(ctx->FrameContainer(), frame);
    EXPECT_EQ(ctx->DTMEvents(), nullptr);  // the frame does not offer IDtmEvents

    auto prompt = std::make_shared<Prompt>();
    ctx->Prompt(prompt);
    ctx->ShowError("bad");
    EXPECT_EQ(ctx->MsgBox("again?", 4), msgbox::Yes);
    EXPECT_EQ(prompt->errors, std::vector<std::string>{"bad"});
    EXPECT_EQ(frame->boxes.size(), 1u);
}

// What the instance tells its user reaches a frame that offers no prompt as its error messages, in
// words, one a text: an error, the texts of one answer, a command's notes (and nothing else of its
// report). With a prompt the prompt alone hears it.
TEST(DTMContext, AFrameWithoutAPromptHearsEveryTextAsAnErrorMessage) {
    using Text = PXKRT02::UserText;
    CommandReport end{.event = CommandReport::Event::CarriedOut, .text = "page words"};
    end.notes = {{Text("A holds no value")}, {Text("B not taken: why"), true}};
    const auto tell = [&](DTMContext& ctx) {
        ctx.ShowError("bad");
        ctx.ShowTexts({Text("Parameter ").echo("X'Y").words(" not taken"), Text("second")});
        ctx.ReportCommand(end);
        ctx.ReportCommand({.event = CommandReport::Event::Begun, .id = "run"});
    };
    for (const bool prompted : {false, true}) {
        SCOPED_TRACE(prompted ? "with a prompt" : "without");
        auto ctx = std::make_shared<DTMContext>();
        ctx->Init(nullptr, nullptr, nullptr, nullptr);
        auto frame = std::make_shared<commstandins::FrameEvents>();
        ctx->DTMEvents(frame);
        auto prompt = std::make_shared<Prompt>();
        if (prompted) ctx->Prompt(prompt);
        tell(*ctx);
        const std::vector<std::string> words{"bad", "Parameter 'X'Y' not taken", "second", "A holds no value",
                                             "B not taken: why"};
        EXPECT_EQ(frame->errors, prompted ? std::vector<std::string>{} : words);
        EXPECT_EQ(prompt->errors,
                  prompted ? std::vector<std::string>(words.begin(), words.begin() + 3) : std::vector<std::string>{});
        EXPECT_EQ(prompt->reports.size(), prompted ? 2u : 0u);
    }
}

TEST(DTMContext, HoldsTheDtmAndTheFrameWeaklyAndTheOthersAsGiven) {
    auto ctx = std::make_shared<DTMContext>();
    auto model = std::make_shared<Model>();
    {
        auto dtm = std::make_shared<com::Object>();
        auto frame = std::make_shared<Frame>();
        ctx->Init(dtm, model, nullptr, nullptr);
        ctx->DTMEvents(frame);
        EXPECT_EQ(ctx->Dtm(), dtm);
        EXPECT_EQ(ctx->FrameContainer(), frame);
    }
    // Both own the context (through the DTM): holding them would keep all of them alive.
    EXPECT_EQ(ctx->Dtm(), nullptr);
    EXPECT_EQ(ctx->FrameContainer(), nullptr);
    EXPECT_EQ(ctx->MsgBox("connect?", 4), msgbox::Yes);  // no prompt left: the default answer
    EXPECT_EQ(ctx->Parameters()->DataModel(), model);
    EXPECT_EQ(ctx->GetText("no_dictionary"), "no_dictionary");
}

TEST(DTMContext, StoringTheDeviceTypeOfANewInstanceStartsItsElementsFromTheirInitialValues) {
    Fixture f;
    auto a = element("A"), b = element("B");
    f.params().Add(a, {}, {});
    f.params().Add(b, {}, {});
    f.ctx->DeviceType(nullptr);
    EXPECT_EQ(a->initNewCalls, 0);
    f.ctx->DeviceType(std::make_shared<DeviceIdentity>());
    EXPECT_EQ(a->initNewCalls, 1);
    EXPECT_EQ(b->initNewCalls, 1);
}

}  // namespace
