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
    if (!control) throw PageUsageError("the page has no control " + ui::echo(path));
    const auto on = [&](const ui::Control* c) {
        return c == control.get() ? std::string() : "is on " + ui::printable(c->displayName()) + ", which ";
    };
    for (const ui::Control* c = control.get(); c && c->page(); c = c->page())
        if (!c->shown()) throw PageUsageError(ui::echo(path) + " " + on(c) + "is not shown: no user could act on it");
    for (const ui::Control* c = control.get(); c && c->page(); c = c->page()) {
        if (c->reachable()) continue;
        const ui::Control* off = c;
        while (off->enabled()) off = off->container();
        if (off->heldFor() != ui::Hold::None) return {control, off->heldFor()};
        throw PageUsageError(ui::echo(path) + " " + on(c) + "is disabled: no user could act on it");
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
                if (!strip) throw PageUsageError(ui::echo(a.path) + " is no tab strip");
                if (!strip->find(a.text))
                    throw PageUsageError("the tab strip " + ui::echo(a.path) + " has no tab " + ui::echo(a.text));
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
    {ui::Typed::NotWhole, "the field does not take it (a whole number is needed)"},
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
        throw PageUsageError("wait takes a whole number of milliseconds, not " + ui::echo(t));
    if (ec == std::errc::result_out_of_range || ms > static_cast<uint64_t>(kMaxPageWaitMs))
        throw PageUsageError("wait " + ui::printable(t) + " is longer than one command may wait (" +
                             std::to_string(kMaxPageWaitMs) + " ms, a day of device time)");
    return static_cast<int64_t>(ms);
}

int32_t functionId(const std::string& t) {
    int32_t id = 0;
    const bool digits = !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), id);
    if (!digits || ec != std::errc()) throw PageUsageError("a function id is a whole number, not " + ui::echo(t));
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
                throw PageUsageError(ui::echo(on) + " names a page this command does not open (" +
                                     idList(command.functions) + ")");
            if (++i == words.size()) throw PageUsageError(ui::echo(on) + " needs an action");
            if (words[i] != "click" && words[i] != "type" && words[i] != "tab")
                throw PageUsageError(ui::echo(on) + " goes before click, type or tab, not " + ui::echo(words[i]));
        }
        const std::string& word = words[i];
        auto need = [&](size_t n) {
            if (i + n >= words.size())
                throw PageUsageError(ui::echo(word) + " needs " + std::to_string(n) + " argument(s)");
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
            if (!a.answer) throw PageUsageError("answer takes yes, no, ok or cancel, not " + ui::echo(words[i + 1]));
            i += 2;
        } else {
            throw PageUsageError("unknown page action " + ui::echo(word) + " (click, type, tab, wait, answer)");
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

// The exchanges of records opened one after the other, each as it last settled: one still on its
// way as its record closed settled among the next record's earlier exchanges.
std::vector<ExchangeRecord::Exchange> merged(std::span<const std::shared_ptr<const ExchangeRecord>> records) {
    using Exchange = ExchangeRecord::Exchange;
    std::vector<Exchange> all;
    for (const auto& record : records) {
        if (!record) continue;
        for (const Exchange& e : record->earlier()) {
            auto pending = std::find_if(all.begin(), all.end(), [&](const Exchange& x) {
                return x.outcome == Exchange::Outcome::Pending && x.kind == e.kind && x.slot == e.slot &&
                       x.index == e.index && x.transaction == e.transaction;
            });
            if (pending != all.end()) *pending = e;
        }
        all.insert(all.end(), record->exchanges().begin(), record->exchanges().end());
    }
    return all;
}

struct OpenPage {
    int32_t function;
    std::shared_ptr<FDT::IDtmActiveXControl> control;
    std::shared_ptr<ui::UserControl> page;
    ui::Driver driver;
};

// A text typed that its field did not take, while the field may still hold it.
struct RefusedText {
    const OpenPage* page;
    std::weak_ptr<ui::Control> field;
    std::string path;  // as the line echoes it
};

// One page command from the opening of its pages to their release.
class PageSession {
  public:
    PageSession(const PageRun& run, std::ostream& out)
        : run_(run),
          out_(out),
          prompt_(*run.prompt),
          before_(snapshot(run.dtm)),
          record_(run.channel ? run.channel->openRecord() : nullptr) {}

    // Answers given before the first action are there for the boxes of the pages' opening; the
    // first action after them.
    std::vector<PageAction>::const_iterator queueOpeningAnswers(const std::vector<PageAction>& actions) {
        auto next = actions.begin();
        for (; next != actions.end() && next->kind == PageAction::Kind::Answer; ++next) prompt_.queue(next->answer);
        return next;
    }

    void openPages() {
        for (const PageToOpen& p : run_.pages) {
            auto control = com::query<FDT::IDtmActiveXControl>(p.page);
            auto page = std::dynamic_pointer_cast<ui::UserControl>(p.page);
            if (!control || !page) throw PageRefused(p.function, "the page cannot be created");
            page->raiseInitialize();
            if (!control->Init(p.invokeId, p.functionCall, run_.dtm))
                throw PageRefused(p.function, "the page refused to open");
            open_.push_back({p.function, control, page, ui::Driver(page)});
            page->raiseShow();
            idle();
        }
        if (open_.empty()) throw PageUsageError("page needs a function id");
    }

    void act(const PageAction& a) {
        OpenPage& target = targetOf(a);
        const bool click = a.kind == PageAction::Kind::Click;
        Happened seen{.subject = ui::echo(a.path)};
        if (click) beforeClick(seen);
        const Acted acted = perform(target.driver, a, prompt_);
        if (acted.held != ui::Hold::None) {
            refuseHeld(a, acted);
            return;
        }
        if (!acted.taken) sayNotTaken(target, a, acted);
        if (!click) {
            idle();
            takeReports();
            sayAwaited(false);
            return;
        }
        seen.refusedText = refusedTextOn(target);
        judgeClick(seen);
    }

    // The clicks whose work the device still goes on with as the command ends.
    void endActions() {
        takeReports();
        sayAwaited(true);
    }

    // An answer no box offered was not given to any.
    void sayUnusedAnswers() {
        for (const int32_t answer : prompt_.unused())
            for (const auto& k : kAnswers)
                if (k.answer == answer) out_ << "Not taken: answer " << k.word << " (no message box offered it)\n";
    }

    void printPages() {
        for (const auto& p : open_) {
            if (open_.size() > 1) out_ << "== function " << p.function << " ==\n";
            out_ << ui::dumpPage(*p.page);
            printDrawn(*p.page, out_);
        }
    }

    // The last opened goes first, so the monitor still sees what the others do on their way out.
    void release() {
        for (; !open_.empty(); open_.pop_back()) {
            open_.back().control->PrepareToRelease();
            idle();
        }
    }

    PageOutcome finish() {
        outcome_.changed = snapshot(run_.dtm) != before_;
        return std::move(outcome_);
    }

  private:
    void idle() {
        if (run_.loop) run_.loop->runUntilIdle();
    }

    // What the channel exchanged since the last click was judged, then what one click exchanged:
    // the command keeps no more of its traffic than that and how its last connection ended.
    void nextRecord() {
        if (!record_) return;
        ended_.follow(record_->exchanges());
        record_ = run_.channel->openRecord();
        for (Awaited& a : awaited_) a.records.push_back(record_);
    }

    // Until the pages' work has ended: every page has its connection and the data it reads first,
    // and no command is under way. Only the pages' clock runs here, so the wait costs nothing and
    // ends the same every time. The patience is per answer: the channel gives up on an answer
    // that does not come within its bound, and the frame on pages that wait that long with nothing
    // on its way (or a day in all); it then ends their connections itself.
    void settle() {
        idle();
        if (!run_.loop) return;
        const int64_t bound = run_.channel ? run_.channel->answerBound() : kAnswerBoundMs;
        const auto quiet = [&] { return !prompt_.working(); };
        for (const int64_t start = run_.loop->now(); !run_.loop->runUntil(quiet, bound);) {
            const int64_t now = run_.loop->now();
            if (run_.channel && now - run_.channel->lastActivity() < bound && now - start < kMaxPageWaitMs) continue;
            stoppedWaiting_ = true;
            if (run_.channel) run_.channel->abortAll();
            idle();
            break;
        }
    }

    OpenPage& targetOf(const PageAction& a) {
        OpenPage* target = &open_.front();
        for (auto& p : open_)
            if (a.page == p.function) target = &p;
        return *target;
    }

    // As a person would, the frame clicks once the pages have their connection and data.
    void beforeClick(Happened& seen) {
        settle();
        nextRecord();
        if (run_.channel && run_.channel->connectionCount() == 0) seen.connectionGone = ended_.cause;
        takeReports();
        sayAwaited(false);
        stoppedWaiting_ = false;
    }

    // What was typed, as the line names it: a long text by its beginning, and a field that hides
    // its text hides it here too.
    static std::string typedLine(const PageAction& a, const Acted& acted) {
        const std::string on = a.page ? "@" + std::to_string(*a.page) + " " : "";
        const std::string text = acted.control->masksText() ? "'********'" : ui::echo(echoed(a.text));
        return on + "type " + ui::echo(a.path) + " " + text;
    }

    // Held back by the page: refused as the page refuses, and nothing is sent. A text typed is
    // counted with the refused clicks.
    void refuseHeld(const PageAction& a, const Acted& acted) {
        const bool type = a.kind == PageAction::Kind::Type;
        const PXKRT02::CommandReport refused{.event = PXKRT02::CommandReport::Event::Refused,
                                             .cause = causeOf(acted.held)};
        say(clicks_++,
            judge({.subject = type ? typedLine(a, acted) : ui::echo(a.path), .reports = {&refused, 1}, .typed = type}));
        idle();
    }

    void sayNotTaken(const OpenPage& target, const PageAction& a, const Acted& acted) {
        if (a.kind != PageAction::Kind::Type) {
            out_ << "Not taken: " << (a.page ? "@" + std::to_string(*a.page) + " " : "") << ui::printable(a.path)
                 << " (disabled, locked or not for this action)\n";
            return;
        }
        const std::string line = typedLine(a, acted) + ": " + notTakenWhy(acted.control->lastTyped());
        out_ << "Not taken: " << line << '\n';
        outcome_.notTaken.push_back(line);
        // A control that takes no text holds none it refused.
        const ui::Typed why = acted.control->lastTyped();
        if (why != ui::Typed::ReadOnly && why != ui::Typed::NoText)
            refusedTexts_.push_back({&target, acted.control, ui::echo(a.path)});
    }

    // The field of the page that still holds a text typed into it that it did not take, the last
    // typed; "" for none.
    std::string refusedTextOn(const OpenPage& target) const {
        for (auto r = refusedTexts_.rbegin(); r != refusedTexts_.rend(); ++r)
            if (auto field = r->field.lock(); r->page == &target && field && field->lastTyped() != ui::Typed::Taken)
                return r->path;
        return "";
    }

    // The click's work ended: judged by what its page reported and what the channel saw meanwhile.
    // Where the device goes on with that work alone, the verdict waits for its end.
    void judgeClick(Happened& seen) {
        settle();
        std::vector<PXKRT02::CommandReport> reports = takeReports();
        sayAwaited(false);
        const size_t order = clicks_++;
        seen.unfinished = stoppedWaiting_;
        if (!goingOn(reports).empty()) {
            awaited_.push_back({order, seen, std::move(reports), {record_}});
            nextRecord();
            return;
        }
        if (record_) {
            seen.exchanges = record_->exchanges();
            seen.earlier = record_->earlier();
        }
        seen.reports = reports;
        Verdict verdict = judge(seen);
        nextRecord();
        say(order, std::move(verdict));
    }

    // What the pages reported since the last take, but what belongs to an awaited click, which
    // goes to it.
    std::vector<PXKRT02::CommandReport> takeReports() {
        std::vector<PXKRT02::CommandReport> rest;
        for (PXKRT02::CommandReport& r : prompt_.take()) {
            const auto owner = std::find_if(awaited_.begin(), awaited_.end(),
                                            [&](const Awaited& a) { return goingOn(a.reports).contains(r.id); });
            (owner == awaited_.end() ? rest : owner->reports).push_back(std::move(r));
        }
        return rest;
    }

    // The awaited clicks whose work has ended, and all of them once the command ends, judged by
    // everything their page reported and the channel saw from the click on.
    void sayAwaited(bool commandEnds) {
        for (auto a = awaited_.begin(); a != awaited_.end();) {
            if (!commandEnds && !goingOn(a->reports).empty()) {
                ++a;
                continue;
            }
            const std::vector<ExchangeRecord::Exchange> exchanges = merged(a->records);
            Happened seen = a->seen;
            seen.exchanges = exchanges;
            if (!a->records.empty() && a->records.front()) seen.earlier = a->records.front()->earlier();
            seen.reports = a->reports;
            say(a->order, judge(seen));
            a = awaited_.erase(a);
        }
    }

    // The verdict's line; one not carried out takes its click's place in the command's error line.
    void say(size_t order, Verdict verdict) {
        out_ << verdict.line() << '\n';
        if (!verdict.failed()) return;
        const auto at = std::upper_bound(failedOrder_.begin(), failedOrder_.end(), order);
        outcome_.failed.insert(outcome_.failed.begin() + (at - failedOrder_.begin()), std::move(verdict));
        failedOrder_.insert(at, order);
    }

    const PageRun& run_;
    std::ostream& out_;
    PagePrompt& prompt_;
    const std::string before_;
    std::shared_ptr<const ExchangeRecord> record_;
    ConnectionEnd ended_;
    std::vector<OpenPage> open_;
    std::vector<RefusedText> refusedTexts_;
    bool stoppedWaiting_ = false;
    PageOutcome outcome_;
    // A click whose work the device goes on with alone (a zero-point adjustment seen running): its
    // verdict waits for the end its page sees, as late as the command's end.
    struct Awaited {
        size_t order;   // the click's place among the command's verdicts
        Happened seen;  // as at the click, its spans not yet set
        std::vector<PXKRT02::CommandReport> reports;
        std::vector<std::shared_ptr<const ExchangeRecord>> records;  // the click's, and each one since
    };
    std::vector<Awaited> awaited_;
    size_t clicks_ = 0;                // verdicts ordered so far
    std::vector<size_t> failedOrder_;  // the order of each of outcome_.failed
};

}  // namespace

PageOutcome runPage(const PageRun& run, const std::vector<PageAction>& actions, std::ostream& out) {
    PageSession session(run, out);
    auto next = session.queueOpeningAnswers(actions);
    try {
        session.openPages();
        for (; next != actions.end(); ++next) session.act(*next);
        session.endActions();
        session.sayUnusedAnswers();
    } catch (...) {
        session.release();
        throw;
    }
    session.printPages();
    session.release();
    return session.finish();
}

}  // namespace host
