#include "host/PageCommand.h"

#include <charconv>
#include <ostream>

#include "platform/com/Dispatch.h"
#include "platform/com/Error.h"
#include "platform/com/PropertyBag.h"
#include "platform/com/Variant.h"
#include "platform/fdt/IDtmActiveXControl.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Scheduler.h"
#include "platform/ui/TabStrip.h"

namespace host {

namespace {

struct AnswerWord {
    const char* word;
    int32_t answer;
};
constexpr AnswerWord kAnswers[] = {{"yes", PXKRT02::msgbox::Yes},
                                   {"no", PXKRT02::msgbox::No},
                                   {"ok", PXKRT02::msgbox::OK},
                                   {"cancel", PXKRT02::msgbox::Cancel}};

const char* answerName(int32_t answer) {
    switch (answer) {
        case PXKRT02::msgbox::Yes: return "Yes";
        case PXKRT02::msgbox::No: return "No";
        case PXKRT02::msgbox::OK: return "OK";
        case PXKRT02::msgbox::Cancel: return "Cancel";
        case PXKRT02::msgbox::Abort: return "Abort";
        case PXKRT02::msgbox::Retry: return "Retry";
        case PXKRT02::msgbox::Ignore: return "Ignore";
        default: return "?";
    }
}

// The saved form of the instance's data: what the project would receive.
std::string snapshot(const com::ObjectPtr& dtm) {
    auto bag = std::make_shared<com::PropertyBag>();
    std::vector<com::Variant> args{com::Variant(com::ObjectPtr(bag))};
    com::invoke(dtm, "WriteProperties", args);
    return bag->save();
}

void checkAction(const ui::Driver& driver, const PageAction& a) {
    if (a.kind == PageAction::Kind::Wait || a.kind == PageAction::Kind::Answer) return;
    ui::ControlPtr control;
    try {
        control = driver.find(a.path);
    } catch (const com::Error&) {
    } catch (const std::exception&) {
    }
    if (!control) throw PageUsageError("the page has no control '" + a.path + "'");
    if (a.kind != PageAction::Kind::Tab) return;
    auto strip = std::dynamic_pointer_cast<ui::TabStrip>(control);
    if (!strip) throw PageUsageError("'" + a.path + "' is no tab strip");
    for (const auto& tab : strip->tabs())
        if (tab->key() == a.text) return;
    throw PageUsageError("the tab strip '" + a.path + "' has no tab '" + a.text + "'");
}

}  // namespace

std::vector<PageAction> parsePageActions(const std::vector<std::string>& words) {
    std::vector<PageAction> actions;
    for (size_t i = 0; i < words.size();) {
        const std::string& word = words[i];
        auto need = [&](size_t n) {
            if (i + n >= words.size())
                throw PageUsageError("'" + word + "' needs " + std::to_string(n) + " argument(s)");
        };
        PageAction a{};
        if (word == "click") {
            need(1);
            a.kind = PageAction::Kind::Click;
            a.path = words[i + 1];
            i += 2;
        } else if (word == "type" || word == "tab") {
            need(2);
            a.kind = word == "type" ? PageAction::Kind::Type : PageAction::Kind::Tab;
            a.path = words[i + 1];
            a.text = words[i + 2];
            i += 3;
        } else if (word == "wait") {
            need(1);
            const std::string& t = words[i + 1];
            int64_t ms = 0;
            auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), ms);
            if (t.empty() || ec != std::errc() || ptr != t.data() + t.size() || ms < 0)
                throw PageUsageError("wait takes a whole number of milliseconds, not '" + t + "'");
            a.kind = PageAction::Kind::Wait;
            a.ms = ms;
            i += 2;
        } else if (word == "answer") {
            need(1);
            const std::string w = com::lcase(words[i + 1]);
            a.kind = PageAction::Kind::Answer;
            for (const auto& k : kAnswers)
                if (w == k.word) a.answer = k.answer;
            if (!a.answer) throw PageUsageError("answer takes yes, no, ok or cancel, not '" + words[i + 1] + "'");
            i += 2;
        } else {
            throw PageUsageError("unknown page action '" + word + "' (click, type, tab, wait, answer)");
        }
        actions.push_back(std::move(a));
    }
    return actions;
}

void PageMessageBoxes::ShowError(const std::string& text) {
    out_ << "Error: " << text << '\n';
    if (prompt_) prompt_->ShowError(text);
}

int32_t PageMessageBoxes::MsgBox(const std::string& text, int32_t style, const std::string& title) {
    int32_t answer;
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    } else {
        answer = prompt_ ? prompt_->MsgBox(text, style, title) : PXKRT02::msgbox::defaultAnswer(style);
    }
    out_ << "Message: " << text << " -> " << answerName(answer) << '\n';
    return answer;
}

bool runPage(const PageRun& run, const std::vector<PageAction>& actions, std::ostream& out) {
    auto control = com::query<FDT::IDtmActiveXControl>(run.page);
    auto page = std::dynamic_pointer_cast<ui::UserControl>(run.page);
    if (!control || !page) throw PageRefused("the page cannot be created");
    const std::string before = snapshot(run.dtm);
    page->raiseInitialize();
    if (!control->Init(run.invokeId, run.functionCall, run.dtm)) throw PageRefused("the page refused to open");
    ui::Driver driver(page);
    try {
        for (const auto& a : actions) checkAction(driver, a);
    } catch (...) {
        control->PrepareToRelease();
        throw;
    }
    page->raiseShow();
    if (run.loop) run.loop->runUntilIdle();
    for (const auto& a : actions) {
        bool taken = true;
        switch (a.kind) {
            case PageAction::Kind::Click:
                taken = driver.click(a.path);
                break;
            case PageAction::Kind::Type:
                taken = driver.type(a.path, a.text, true);
                break;
            case PageAction::Kind::Tab:
                taken = driver.selectTab(a.path, a.text);
                break;
            case PageAction::Kind::Wait:
                driver.advance(a.ms);
                break;
            case PageAction::Kind::Answer:
                run.boxes->queue(a.answer);
                break;
        }
        if (!taken) out << "Not taken: " << a.path << " (disabled, locked or not for this action)\n";
        if (run.loop) run.loop->runUntilIdle();
    }
    out << ui::dumpPage(*page);
    control->PrepareToRelease();
    if (run.loop) run.loop->runUntilIdle();
    return snapshot(run.dtm) != before;
}

}  // namespace host
