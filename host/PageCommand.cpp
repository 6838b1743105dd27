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
        case PXKRT02::msgbox::Yes:
            return "Yes";
        case PXKRT02::msgbox::No:
            return "No";
        case PXKRT02::msgbox::OK:
            return "OK";
        case PXKRT02::msgbox::Cancel:
            return "Cancel";
        case PXKRT02::msgbox::Abort:
            return "Abort";
        case PXKRT02::msgbox::Retry:
            return "Retry";
        case PXKRT02::msgbox::Ignore:
            return "Ignore";
        default:
            return "?";
    }
}

// The saved form of the instance's data: what the project would receive.
std::string snapshot(const com::ObjectPtr& dtm) {
    auto bag = std::make_shared<com::PropertyBag>();
    std::vector<com::Variant> args{com::Variant(com::ObjectPtr(bag))};
    com::invoke(dtm, "WriteProperties", args);
    return bag->save();
}

// Why a person could not reach the control, "" when they could: it, its containers and every
// page it sits on within the page must be shown and enabled.
std::string unreachable(const ui::Control& control) {
    for (const ui::Control* c = &control; c && c->page(); c = c->page()) {
        const std::string on = c == &control ? "" : "is on " + c->displayName() + ", which ";
        if (!c->shown()) return on + "is not shown";
        if (!c->reachable()) return on + "is disabled";
    }
    return "";
}

// The control an action names, as it stands when the action runs.
ui::ControlPtr resolve(const ui::Driver& driver, const std::string& path) {
    ui::ControlPtr control;
    try {
        control = driver.find(path);
    } catch (const com::Error&) {
    } catch (const std::exception&) {
    }
    if (!control) throw PageUsageError("the page has no control '" + path + "'");
    if (const std::string why = unreachable(*control); !why.empty())
        throw PageUsageError("'" + path + "' " + why + ": no user could act on it");
    return control;
}

// Runs one action; false when the control did not take it.
bool perform(ui::Driver& driver, const PageAction& a, PageMessageBoxes& boxes) {
    switch (a.kind) {
        case PageAction::Kind::Click:
            resolve(driver, a.path);
            return driver.click(a.path);
        case PageAction::Kind::Type:
            resolve(driver, a.path);
            return driver.type(a.path, a.text, true);
        case PageAction::Kind::Tab: {
            auto strip = std::dynamic_pointer_cast<ui::TabStrip>(resolve(driver, a.path));
            if (!strip) throw PageUsageError("'" + a.path + "' is no tab strip");
            if (!strip->find(a.text))
                throw PageUsageError("the tab strip '" + a.path + "' has no tab '" + a.text + "'");
            return driver.selectTab(a.path, a.text);
        }
        case PageAction::Kind::Wait:
            driver.advance(a.ms);
            return true;
        case PageAction::Kind::Answer:
            boxes.queue(a.answer);
            return true;
    }
    return true;
}

// Milliseconds in digits only, at most the command's allowance.
int64_t waitTime(const std::string& t) {
    const bool digits = !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
    uint64_t ms = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), ms);
    if (!digits || (ec != std::errc() && ec != std::errc::result_out_of_range))
        throw PageUsageError("wait takes a whole number of milliseconds, not '" + t + "'");
    if (ec == std::errc::result_out_of_range || ms > static_cast<uint64_t>(kMaxPageWaitMs))
        throw PageUsageError("wait " + t + " is longer than one command may wait (" + std::to_string(kMaxPageWaitMs) +
                             " ms, a day of device time)");
    return static_cast<int64_t>(ms);
}

}  // namespace

std::vector<PageAction> parsePageActions(const std::vector<std::string>& words) {
    std::vector<PageAction> actions;
    int64_t waited = 0;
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
            a.kind = PageAction::Kind::Wait;
            a.ms = waitTime(words[i + 1]);
            waited += a.ms;
            if (waited > kMaxPageWaitMs)
                throw PageUsageError("the waits of one command come to more than " + std::to_string(kMaxPageWaitMs) +
                                     " ms (a day of device time)");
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
    out_ << "Error: " << ui::printable(text, false) << '\n';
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
    out_ << "Message: " << ui::printable(text, false) << " -> " << answerName(answer) << '\n';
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
    page->raiseShow();
    if (run.loop) run.loop->runUntilIdle();
    try {
        for (const auto& a : actions) {
            if (!perform(driver, a, *run.boxes))
                out << "Not taken: " << ui::printable(a.path, false) << " (disabled, locked or not for this action)\n";
            if (run.loop) run.loop->runUntilIdle();
        }
    } catch (const PageUsageError&) {
        control->PrepareToRelease();
        if (run.loop) run.loop->runUntilIdle();
        throw;
    }
    out << ui::dumpPage(*page);
    control->PrepareToRelease();
    if (run.loop) run.loop->runUntilIdle();
    return snapshot(run.dtm) != before;
}

}  // namespace host
