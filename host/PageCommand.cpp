#include "host/PageCommand.h"

#include <algorithm>
#include <charconv>
#include <ostream>
#include <span>

#include "host/ProjectStore.h"
#include "host/Summary.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Error.h"
#include "platform/com/PropertyBag.h"
#include "platform/com/Variant.h"
#include "platform/fdt/IDtmActiveXControl.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Scheduler.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/UserControl.h"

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

// The saved form of the instance's data: what the project would receive.
std::string snapshot(const com::ObjectPtr& dtm) { return savedForm(dtm)->save(); }

// The control an action names, as it stands when the action runs: it, its containers and every
// page it sits on within the page must be shown, else the script named what no user could reach.
// A disabled one is held back by its page for a reason the page gives, or no user could act on it.
struct Reached {
    ui::ControlPtr control;
    ui::Hold held = ui::Hold::None;
};

Reached resolve(const ui::Driver& driver, const std::string& path) {
    ui::ControlPtr control;
    try {
        control = driver.find(path);
    } catch (const com::Error&) {
    } catch (const std::exception&) {
    }
    if (!control) throw PageUsageError("the page has no control '" + path + "'");
    const auto on = [&](const ui::Control* c) {
        return c == control.get() ? std::string() : "is on " + c->displayName() + ", which ";
    };
    for (const ui::Control* c = control.get(); c && c->page(); c = c->page())
        if (!c->shown()) throw PageUsageError("'" + path + "' " + on(c) + "is not shown: no user could act on it");
    for (const ui::Control* c = control.get(); c && c->page(); c = c->page()) {
        if (c->reachable()) continue;
        const ui::Control* off = c;
        while (off->enabled()) off = off->container();
        if (off->heldFor() != ui::Hold::None) return {control, off->heldFor()};
        throw PageUsageError("'" + path + "' " + on(c) + "is disabled: no user could act on it");
    }
    return {control};
}

// What became of one action.
struct Acted {
    bool taken = true;
    ui::Hold held = ui::Hold::None;  // refused: the page holds the control back from the user
    ui::ControlPtr control = {};     // the control a click, type or tab acted on
};

// Runs one action; a control the page holds back is not acted on. A field that keeps the user out
// (a locked field, a command field while its command runs) tells why.
Acted perform(ui::Driver& driver, const PageAction& a, PagePrompt& prompt) {
    const auto act = [&](auto&& action) {
        Reached r = resolve(driver, a.path);
        if (r.held != ui::Hold::None) return Acted{false, r.held, r.control};
        const bool taken = action(r.control);
        return Acted{taken, taken ? ui::Hold::None : r.control->heldFor(), r.control};
    };
    switch (a.kind) {
        case PageAction::Kind::Click:
            return act([&](const ui::ControlPtr&) { return driver.click(a.path); });
        case PageAction::Kind::Type:
            return act([&](const ui::ControlPtr& c) {
                return driver.type(a.path, a.text, true) && c->lastTyped() == ui::Typed::Taken;
            });
        case PageAction::Kind::Tab:
            return act([&](const ui::ControlPtr& c) {
                auto strip = std::dynamic_pointer_cast<ui::TabStrip>(c);
                if (!strip) throw PageUsageError("'" + a.path + "' is no tab strip");
                if (!strip->find(a.text))
                    throw PageUsageError("the tab strip '" + a.path + "' has no tab '" + a.text + "'");
                return driver.selectTab(a.path, a.text);
            });
        case PageAction::Kind::Wait:
            driver.advance(a.ms);
            return Acted{};
        case PageAction::Kind::Answer:
            prompt.queue(a.answer);
            return Acted{};
    }
    return Acted{};
}

// Why a field did not take what was typed into it.
struct TypedWords {
    ui::Typed typed;
    const char* text;
};
constexpr TypedWords kTypedWords[] = {
    {ui::Typed::OutOfRange, "the field does not take it (out of range)"},
    {ui::Typed::Unreadable, "the field does not take it (a form it cannot read)"},
    {ui::Typed::TooLong, "the field does not take it (too long)"},
    {ui::Typed::Character, "the field does not take it (a character it refuses)"},
    {ui::Typed::NotAChoice, "the field does not take it (none of its choices)"},
    {ui::Typed::ReadOnly, "the field is read-only"},
    {ui::Typed::NoText, "the control takes no text"},
};

std::string notTakenWhy(ui::Typed typed) {
    for (const auto& w : kTypedWords)
        if (w.typed == typed) return w.text;
    return "the control takes no text";
}

// How a refusal for a hold is reported, so that it is judged and said as the page's own.
PXKRT02::CommandReport::Cause causeOf(ui::Hold held) {
    using Cause = PXKRT02::CommandReport::Cause;
    switch (held) {
        case ui::Hold::UserLevel:
            return Cause::UserLevel;
        case ui::Hold::NoConnection:
            return Cause::NoConnection;
        case ui::Hold::Running:
            return Cause::Running;
        default:
            return Cause::None;
    }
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

int32_t functionId(const std::string& t) {
    int32_t id = 0;
    const bool digits = !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), id);
    if (!digits || ec != std::errc()) throw PageUsageError("a function id is a whole number, not '" + t + "'");
    return id;
}

std::string idList(const std::vector<int32_t>& ids) {
    std::string out;
    for (int32_t id : ids) out += (out.empty() ? "" : ", ") + std::to_string(id);
    return out;
}

}  // namespace

PageCommand parsePageCommand(const std::vector<std::string>& words) {
    PageCommand command;
    if (words.empty()) throw PageUsageError("page needs a function id");
    for (size_t from = 0;;) {
        const size_t plus = words[0].find('+', from);
        const int32_t id = functionId(words[0].substr(from, plus == std::string::npos ? plus : plus - from));
        // An action names its page by function: two pages of one function could not be told apart.
        if (std::find(command.functions.begin(), command.functions.end(), id) != command.functions.end())
            throw PageUsageError("the page of function " + std::to_string(id) + " is named twice");
        command.functions.push_back(id);
        if (plus == std::string::npos) break;
        from = plus + 1;
    }
    int64_t waited = 0;
    for (size_t i = 1; i < words.size();) {
        PageAction a{};
        if (words[i].starts_with("@")) {
            const std::string& on = words[i];
            a.page = functionId(on.substr(1));
            if (std::find(command.functions.begin(), command.functions.end(), *a.page) == command.functions.end())
                throw PageUsageError("'" + on + "' names a page this command does not open (" +
                                     idList(command.functions) + ")");
            if (++i == words.size()) throw PageUsageError("'" + on + "' needs an action");
            if (words[i] != "click" && words[i] != "type" && words[i] != "tab")
                throw PageUsageError("'" + on + "' goes before click, type or tab, not '" + words[i] + "'");
        }
        const std::string& word = words[i];
        auto need = [&](size_t n) {
            if (i + n >= words.size())
                throw PageUsageError("'" + word + "' needs " + std::to_string(n) + " argument(s)");
        };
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
        command.actions.push_back(std::move(a));
    }
    return command;
}

namespace {

// What controls of the page would draw beyond their dump line (the archive's curves), from the
// "Dump" member such a control offers, each line indented below the control's name. The control
// escapes its own fields, as every control does in its dump line.
void printDrawn(const ui::UserControl& page, std::ostream& out) {
    for (const auto& c : page.controls()) {
        if (const com::MemberTable* table = c->members(); table && table->find("Dump")) {
            std::vector<com::Variant> none;
            const std::string text = com::invoke(c, "Dump", none).toString();
            out << "  " << ui::printable(c->displayName()) << " draws:\n";
            for (size_t from = 0; from < text.size();) {
                const size_t end = std::min(text.find('\n', from), text.size());
                out << "    " << std::string_view(text).substr(from, end - from) << '\n';
                from = end + 1;
            }
        }
        if (auto nested = std::dynamic_pointer_cast<ui::UserControl>(c)) printDrawn(*nested, out);
    }
}

// What ended the pages' last connection, followed over the records of one command in the order
// they were taken: none once a connection is made again.
struct ConnectionEnd {
    std::optional<ExchangeRecord::Exchange> cause;
    void follow(std::span<const ExchangeRecord::Exchange> seen) {
        using Outcome = ExchangeRecord::Exchange::Outcome;
        for (const auto& e : seen) {
            const bool connect = e.kind == ExchangeRecord::Exchange::Kind::Connect;
            if (connect && e.answered())
                cause.reset();
            else if (e.outcome == Outcome::Lost || e.outcome == Outcome::TimedOut || e.outcome == Outcome::Dropped ||
                     e.outcome == Outcome::Abandoned || (connect && e.outcome != Outcome::Pending))
                cause = e;
        }
    }
};

struct OpenPage {
    int32_t function;
    std::shared_ptr<FDT::IDtmActiveXControl> control;
    std::shared_ptr<ui::UserControl> page;
    ui::Driver driver;
};

}  // namespace

PageOutcome runPage(const PageRun& run, const std::vector<PageAction>& actions, std::ostream& out) {
    const std::string before = snapshot(run.dtm);
    PagePrompt& prompt = *run.prompt;
    // What the channel exchanged since the last click was judged, then what one click exchanged:
    // the command keeps no more of its traffic than that and how its last connection ended.
    auto record = run.channel ? run.channel->openRecord() : nullptr;
    ConnectionEnd ended;
    auto nextRecord = [&] {
        if (!record) return;
        ended.follow(record->exchanges());
        record = run.channel->openRecord();
    };
    auto idle = [&] {
        if (run.loop) run.loop->runUntilIdle();
    };
    std::vector<OpenPage> open;
    PageOutcome outcome;
    // The last opened goes first, so the monitor still sees what the others do on their way out.
    auto release = [&] {
        for (; !open.empty(); open.pop_back()) {
            open.back().control->PrepareToRelease();
            idle();
        }
    };
    // Answers given before the first action are there for the boxes of the pages' opening.
    auto next = actions.begin();
    for (; next != actions.end() && next->kind == PageAction::Kind::Answer; ++next) prompt.queue(next->answer);
    try {
        for (const PageToOpen& p : run.pages) {
            auto control = com::query<FDT::IDtmActiveXControl>(p.page);
            auto page = std::dynamic_pointer_cast<ui::UserControl>(p.page);
            if (!control || !page) throw PageRefused(p.function, "the page cannot be created");
            page->raiseInitialize();
            if (!control->Init(p.invokeId, p.functionCall, run.dtm))
                throw PageRefused(p.function, "the page refused to open");
            open.push_back({p.function, control, page, ui::Driver(page)});
            page->raiseShow();
            idle();
        }
        if (open.empty()) throw PageUsageError("page needs a function id");
        // Until the pages' work has ended: every page has its connection and the data it reads
        // first, and no command is under way. Only the pages' clock runs here, so the wait costs
        // nothing and ends the same every time. The patience is per answer: the channel gives up
        // on an answer that does not come within its bound, and the frame on pages that wait that
        // long with nothing on its way (or a day in all); it then ends their connections itself.
        bool stoppedWaiting = false;
        auto settle = [&] {
            idle();
            if (!run.loop) return;
            const int64_t bound = run.channel ? run.channel->answerBound() : kAnswerBoundMs;
            const auto quiet = [&] { return !prompt.working(); };
            for (const int64_t start = run.loop->now(); !run.loop->runUntil(quiet, bound);) {
                const int64_t now = run.loop->now();
                if (run.channel && now - run.channel->lastActivity() < bound && now - start < kMaxPageWaitMs) continue;
                stoppedWaiting = true;
                if (run.channel) run.channel->abortAll();
                idle();
                break;
            }
        };
        for (; next != actions.end(); ++next) {
            const PageAction& a = *next;
            OpenPage* target = &open.front();
            for (auto& p : open)
                if (a.page == p.function) target = &p;
            const bool click = a.kind == PageAction::Kind::Click;
            Happened seen{.subject = "'" + a.path + "'"};
            if (click) {
                // As a person would, the frame clicks once the pages have their connection and data.
                settle();
                nextRecord();
                if (run.channel && run.channel->connectionCount() == 0) seen.connectionGone = ended.cause;
                prompt.take();
                stoppedWaiting = false;
            }
            const Acted acted = perform(target->driver, a, prompt);
            const std::string on = a.page ? "@" + std::to_string(*a.page) + " " : "";
            const bool type = a.kind == PageAction::Kind::Type;
            // What was typed, as the line names it: a long text by its beginning, and a field that
            // hides its text hides it here too.
            const auto typed = [&] {
                const std::string text = acted.control->masksText() ? "********" : echoed(a.text);
                return on + "type '" + a.path + "' '" + text + "'";
            };
            if (acted.held != ui::Hold::None) {
                // Held back by the page: refused as the page refuses, and nothing is sent.
                const PXKRT02::CommandReport refused{.event = PXKRT02::CommandReport::Event::Refused,
                                                     .cause = causeOf(acted.held)};
                Verdict verdict = judge({.subject = type ? typed() : seen.subject, .reports = {&refused, 1}});
                out << ui::printable(verdict.line()) << '\n';
                if (type)
                    outcome.notTaken.push_back(verdict.text);
                else
                    outcome.failed.push_back(std::move(verdict));
                idle();
                continue;
            }
            if (!acted.taken && type) {
                const std::string line = typed() + ": " + notTakenWhy(acted.control->lastTyped());
                out << "Not taken: " << ui::printable(line) << '\n';
                outcome.notTaken.push_back(line);
            } else if (!acted.taken) {
                out << "Not taken: " << on << ui::printable(a.path) << " (disabled, locked or not for this action)\n";
            }
            if (!click) {
                idle();
                continue;
            }
            settle();
            const std::vector<PXKRT02::CommandReport> reports = prompt.take();
            if (record) {
                seen.exchanges = record->exchanges();
                seen.earlier = record->earlier();
            }
            seen.reports = reports;
            seen.unfinished = stoppedWaiting;
            Verdict verdict = judge(seen);
            nextRecord();
            out << ui::printable(verdict.line()) << '\n';
            if (verdict.failed()) outcome.failed.push_back(std::move(verdict));
        }
        // An answer no box offered was not given to any.
        for (const int32_t answer : prompt.unused())
            for (const auto& k : kAnswers)
                if (k.answer == answer) out << "Not taken: answer " << k.word << " (no message box offered it)\n";
    } catch (...) {
        release();
        throw;
    }
    for (const auto& p : open) {
        if (open.size() > 1) out << "== function " << p.function << " ==\n";
        out << ui::dumpPage(*p.page);
        printDrawn(*p.page, out);
    }
    release();
    outcome.changed = snapshot(run.dtm) != before;
    return outcome;
}

}  // namespace host
