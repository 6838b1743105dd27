#include "platform/runtime/Verdict.h"

#include "platform/runtime/Summary.h"
#include "platform/ui/Driver.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace PXKRT02 {

namespace {

using Outcome = Exchange::Outcome;
using Report = CommandReport;

// Whether the judge at work says its words as they are (Happened::plain).
thread_local bool sayingPlain = false;

// A text of the page, the device or the channel as a verdict says it: escaped where it enters, so
// the verdict's words and the caller's echo of its subject are not escaped twice.
std::string shown(std::string_view text) { return sayingPlain ? std::string(text) : ui::printable(text); }
std::string shownNote(const UserText& text) { return sayingPlain ? text.plain() : PXKRT02::shown(text); }

// Every word a verdict is said in. "{}" takes the next argument, a text as it is shown.
enum class Say {
    CarriedOut,
    CutOff,
    NotCarriedOut,
    Partly,
    MayHave,
    NoAnswer,
    UnreadAnswer,
    MayHaveTaken,
    Refused,
    RefusedTyping,
    Declined,
    NoCommand,
    NoConnection,
    DeviceCheck,
    NeverSent,
    SomeNeverSent,
    Answered,
    MoreWrites,
    Counted,
    WithErrors,
    WithUnread,
    PageSays,
    Unfinished,
    RefusedInput,
    RefusedTypedText,
    RefusedUserLevel,
    RefusedRunning,
    RefusedFollowing,
    RefusedNoConnection,
    PageFailed,
    NotTaken,
    MoreClicks,
    OneMoreNotCarriedOut,
    MoreNotCarriedOut,
    OneMoreMayHave,
    MoreMayHave,
    OneMoreRefused,
    MoreRefused,
    OneMoreTypeRefused,
    MoreTypesRefused,
    PartlyTaken,
    MoreNotTaken,
    LostBeforeWrite,
    LostBeforeRead,
    ReadsNeverSent,
    SomeReadsNeverSent,
    OneMoreText,
    MoreTexts,
    OneTextTyped,
    TextsTyped,
    NeverSeenRunning,
    FollowFailed,
    ReportedFailed,
    StillRunning,
    StillRunningGivenUp,
    Count,  // not a word: how many there are
};

struct Words {
    Say say;
    const char* label;  // the line's first word, for the sentences that make a verdict
    const char* text;
};

constexpr Words kWords[] = {
    {Say::CarriedOut, "Done", "{} was carried out"},
    {Say::CutOff, "Cut off", "{} was carried out; its read-back was cut off: {}"},
    {Say::NotCarriedOut, "Failed", "{} was not carried out: {}"},
    {Say::Partly, "Failed", "{} was partly carried out: {} answered; {}"},
    {Say::MayHave, "Unknown", "{} may have been carried out: {}"},
    {Say::NoAnswer, "", "{} got no answer ({})"},
    {Say::UnreadAnswer, "", "the answer to {} could not be read ({})"},
    {Say::MayHaveTaken, "", "{} and the device may have taken it"},
    {Say::Refused, "Refused", "{} was refused before anything was sent"},
    {Say::RefusedTyping, "Refused", "{} was refused"},
    {Say::Declined, "Declined", "{} was not sent: the question was answered No"},
    {Say::NoCommand, "No command", "{} gave the device no command"},
    {Say::NoConnection, "", "the page has no connection: {}"},
    {Say::DeviceCheck, "", "the connection was cancelled at the device check"},
    {Say::NeverSent, "", "{}, and the writes after it were never sent"},
    {Say::SomeNeverSent, "", "some of its writes were never sent"},
    {Say::Answered, "", "{} answered"},
    {Say::MoreWrites, "", "{} more writes"},
    {Say::Counted, "", "{} of {} transactions answered"},
    {Say::WithErrors, "", "{}, {} answered with an error"},
    {Say::WithUnread, "", "{}, {} answered in a form that could not be read"},
    {Say::PageSays, "", "the page says: {}"},
    {Say::Unfinished, "", "the frame stopped waiting for its end"},
    {Say::RefusedInput, "", "the page does not take what was entered"},
    {Say::RefusedTypedText, "", "the text typed into {} was not taken"},
    {Say::RefusedUserLevel, "", "the user level does not allow it"},
    {Say::RefusedRunning, "", "a command of the page is still running"},
    {Say::RefusedFollowing, "", "the page is still following the adjustment it started"},
    {Say::RefusedNoConnection, "", "there is no connection"},
    {Say::PageFailed, "", "its page reports that it failed"},
    {Say::NotTaken, "", "the device answered every transaction, but the DTM did not take every answer"},
    {Say::MoreClicks, "", "{} (and {})"},
    {Say::OneMoreNotCarriedOut, "", "{} more click not carried out: {}"},
    {Say::MoreNotCarriedOut, "", "{} more clicks not carried out: {}"},
    {Say::OneMoreMayHave, "", "{} more click that may have been carried out: {}"},
    {Say::MoreMayHave, "", "{} more clicks that may have been carried out: {}"},
    {Say::OneMoreRefused, "", "{} more click refused: {}"},
    {Say::MoreRefused, "", "{} more clicks refused: {}"},
    {Say::OneMoreTypeRefused, "", "{} more text typed refused: {}"},
    {Say::MoreTypesRefused, "", "{} more texts typed refused: {}"},
    {Say::PartlyTaken, "Failed", "{} was partly carried out: {}"},
    {Say::MoreNotTaken, "", "{} more parameters not taken"},
    {Say::LostBeforeWrite, "", "the device was lost before its write was sent"},
    {Say::LostBeforeRead, "", "the device was lost before its read was sent"},
    {Say::ReadsNeverSent, "", "its reads were never sent"},
    {Say::SomeReadsNeverSent, "", "some of its reads were never sent"},
    {Say::OneMoreText, "", "{} (and {} more text not taken)"},
    {Say::MoreTexts, "", "{} (and {} more texts not taken)"},
    {Say::OneTextTyped, "", "{}; {} text typed not taken"},
    {Say::TextsTyped, "", "{}; {} texts typed not taken"},
    {Say::NeverSeenRunning, "", "the device took the start, but the adjustment was never seen running"},
    {Say::FollowFailed, "", "the device took the start, but following the adjustment failed: {}"},
    {Say::ReportedFailed, "", "the device reports that the adjustment failed"},
    {Say::StillRunning, "Done", "{} was carried out; the adjustment was still running when the command ended"},
    {Say::StillRunningGivenUp, "Done",
     "{} was carried out; the adjustment was still running when its following was given up"},
};

// Every word has its row, at its place: a word without one does not build.
constexpr bool everyWordInItsRow() {
    if (std::size(kWords) != static_cast<size_t>(Say::Count)) return false;
    for (size_t k = 0; k < std::size(kWords); ++k)
        if (kWords[k].say != static_cast<Say>(k)) return false;
    return true;
}
static_assert(everyWordInItsRow(), "kWords holds one row per word, in the order of Say");

const Words& words(Say s) { return kWords[static_cast<size_t>(s)]; }

std::string say(Say s, std::initializer_list<std::string_view> args) {
    const std::string_view text = words(s).text;
    std::string out;
    auto arg = args.begin();
    for (size_t from = 0;;) {
        const size_t at = text.find("{}", from);
        out.append(text.substr(from, at == std::string_view::npos ? at : at - from));
        if (at == std::string_view::npos) return out;
        if (arg != args.end()) out.append(*arg++);
        from = at + 2;
    }
}

// "a; b" where both are said, else the one that is.
std::string joined(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return a + b;
    return a + "; " + b;
}

Verdict verdict(Verdict::Kind kind, Say s, std::initializer_list<std::string_view> args, const std::string& more = "") {
    return {.kind = kind,
            .subject = std::string(*args.begin()),
            .text = joined(say(s, args), more),
            .cutOff = s == Say::CutOff,
            .label = words(s).label};
}

// What the reports and the exchanges come to.
struct Facts {
    bool declined = false;
    const Report* refused = nullptr;
    bool begun = false;                       // a command went out (or was queued to)
    const Report* failed = nullptr;           // the first end that was no success
    bool deviceCheck = false;                 // an end: the user cancelled the connection at the check
    bool writesUnsent = false;                // an end: a write it meant never went out
    bool readsUnsent = false;                 // an end: a read it meant never went out
    std::vector<std::string> pageSays;        // the page's own failure texts, each once
    std::vector<std::string> notTaken;        // an end's answers not taken, said, each once
    bool onlyNotTaken = false;                // every end that failed failed for answers not taken alone
    std::vector<Exchange> settled;            // the exchanges the work is judged by
    ExchangeTally tally;                      // of settled
    std::vector<std::string> writesAnswered;  // each once, in the order asked
    const Exchange* hardWrite = nullptr;      // a write refused, answered busy to the end or lost
    const Exchange* silentWrite = nullptr;    // a write left without an answer
    int errors = 0;                           // transactions answered with an error (busy included)
    int unread = 0;                           // transactions whose answers could not be read
    bool connected = false;                   // a connection was made meanwhile
    bool lostSeen = false;                    // a transaction found the device lost
    bool lostBeforeWrite = false;             // the device was lost, and none of the writes went out
    bool readSent = false;                    // one of its reads went out
    bool lostBeforeRead = false;              // the device was lost, and none of the reads went out
    // Work the device went on with alone has not ended yet, or its following was given up first.
    bool stillRunning = false;
    bool givenUp = false;
};

bool isEnd(const Report& r) { return r.event == Report::Event::CarriedOut || r.event == Report::Event::Failed; }
// An end, or work seen going on: either names the run's transactions so far.
bool namesTransactions(const Report& r) { return isEnd(r) || r.event == Report::Event::Continues; }

// The click's own reports, in order: all but the ends of the cyclic reading going on beside it (a
// reading's end whose start the click did not see). Of them the click is judged by its commands;
// where it gave none, by the reading it started: a control that starts reading is a Read button.
struct Own {
    std::vector<const Report*> reports;
    Report::Work judged = Report::Work::Command;
    bool counts(const Report& r) const { return r.work == judged; }
};

Own ownReports(std::span<const Report> reports) {
    std::set<std::string> begun;
    bool command = false;
    for (const Report& r : reports) {
        if (r.event == Report::Event::Begun) begun.insert(r.id);
        command = command || r.work == Report::Work::Command;
    }
    Own own;
    own.judged = command ? Report::Work::Command : Report::Work::Reading;
    for (const Report& r : reports)
        if (r.work == Report::Work::Command || !isEnd(r) || r.id.empty() || begun.contains(r.id))
            own.reports.push_back(&r);
    return own;
}

// A run the device went on with alone, as its reports last told of it: the latest Continues, and
// its end where it ended since.
struct GoneOn {
    const Report* stand = nullptr;
    const Report* end = nullptr;
    // An end Closed let the run go as it stood, which its latest Continues says.
    bool standsAsTold() const { return !end || end->cause == Report::Cause::Closed; }
};

template <class Reports, class Deref>
std::map<std::string, GoneOn> goneOn(const Reports& reports, Deref report) {
    std::map<std::string, GoneOn> runs;
    for (const auto& each : reports) {
        const Report& r = report(each);
        if (r.event == Report::Event::Continues) runs[r.id].stand = &r;
        if (isEnd(r))
            if (auto at = runs.find(r.id); at != runs.end()) at->second.end = &r;
    }
    return runs;
}

// The click's own exchanges: the transactions its runs' ends name (the reading a command of the
// page goes on with among them), and the connection where the click gave work. A run begun and
// not ended names none yet: every write counts for it. Those whose answers an end says the DTM
// could not read are unread, whatever the channel saw of them.
std::vector<Exchange> ownExchanges(const Happened& h, const Own& own) {
    std::vector<uint64_t> transactions;
    std::vector<const Report::Unread*> unread;
    std::set<std::string> open;
    bool worked = false;
    for (const Report* r : own.reports) {
        if (namesTransactions(*r))
            transactions.insert(transactions.end(), r->transactions.begin(), r->transactions.end());
        for (const Report::Unread& u : r->unread) unread.push_back(&u);
        if (!own.counts(*r)) continue;
        worked = true;
        if (r->event == Report::Event::Begun) open.insert(r->id);
        if (namesTransactions(*r)) open.erase(r->id);
    }
    std::sort(transactions.begin(), transactions.end());
    const auto named = [&](const Exchange& e) {
        return e.transaction != 0 && std::binary_search(transactions.begin(), transactions.end(), e.transaction);
    };
    std::vector<Exchange> mine;
    for (const Exchange& e : h.exchanges) {
        const bool connect = e.kind == Exchange::Kind::Connect, write = e.kind == Exchange::Kind::Write;
        if (!(connect && worked) && !named(e) && !(write && !open.empty())) continue;
        mine.push_back(e);
        // An answer the DTM could not read leaves the outcome unknown, whatever the channel saw.
        for (const Report::Unread* u : unread)
            if (e.transaction != 0 && u->transaction == e.transaction) {
                mine.back().outcome = Outcome::Unreadable;
                mine.back().reason = u->why;
            }
    }
    return mine;
}

Facts gather(const Happened& h) {
    Facts f;
    const Own own = ownReports(h.reports);
    const auto going = goneOn(own.reports, [](const Report* r) -> const Report& { return *r; });
    // A failure the page reported: its end, or how work the device goes on with stands.
    const auto failedSo = [&f](const Report& r) {
        // The DTM's own words on each answer it did not take.
        bool notTaken = false;
        for (const auto& note : r.notes) {
            if (!note.notTaken) continue;
            notTaken = true;
            if (std::string text = shownNote(note.text);
                std::find(f.notTaken.begin(), f.notTaken.end(), text) == f.notTaken.end())
                f.notTaken.push_back(std::move(text));
        }
        f.onlyNotTaken = (!f.failed || f.onlyNotTaken) && notTaken;
        if (!f.failed) f.failed = &r;
        f.deviceCheck = f.deviceCheck || r.cause == Report::Cause::DeviceCheck;
        f.writesUnsent = f.writesUnsent || r.writesUnsent;
        f.readsUnsent = f.readsUnsent || r.readsUnsent;
    };
    for (const Report* rp : own.reports) {
        const Report& r = *rp;
        if (r.event == Report::Event::Failed && !r.text.empty() && r.cause != Report::Cause::DeviceCheck &&
            std::find(f.pageSays.begin(), f.pageSays.end(), shown(r.text)) == f.pageSays.end())
            f.pageSays.push_back(shown(r.text));
        // What the page reads for itself beside a command is no part of it; its failures are said
        // beside the verdict.
        if (!own.counts(r)) continue;
        switch (r.event) {
            case Report::Event::Declined:
                f.declined = true;
                break;
            case Report::Event::Refused:
                if (!f.refused) f.refused = &r;
                break;
            case Report::Event::Begun:
                f.begun = true;
                break;
            case Report::Event::Continues: {
                f.begun = true;
                // Work the device goes on with is judged by the latest read of it, until its end.
                const GoneOn& run = going.at(r.id);
                if (run.stand != &r || !run.standsAsTold()) break;
                // Let go of while it still ran, its following was given up.
                const bool letGo = run.end != nullptr;
                switch (r.standing) {
                    case Report::Standing::Running:
                        f.stillRunning = true;
                        f.givenUp = f.givenUp || letGo;
                        break;
                    case Report::Standing::GivenUp:
                        f.stillRunning = f.givenUp = true;
                        break;
                    case Report::Standing::CarriedOut:
                        break;
                    case Report::Standing::Failed:
                        failedSo(r);
                        break;
                }
                break;
            }
            case Report::Event::CarriedOut:
                f.begun = true;
                break;
            case Report::Event::Failed:
                f.begun = true;
                // Let go of after it was seen going on, the run stands as it was last told.
                if (r.cause == Report::Cause::Closed && going.contains(r.id)) break;
                failedSo(r);
                break;
        }
    }
    // A read still on its way when the work ended is no part of it. A write on its way is the
    // command's own, its outcome unknown.
    for (Exchange& e : ownExchanges(h, own))
        if (e.outcome != Outcome::Pending || e.kind == Exchange::Kind::Write) f.settled.push_back(std::move(e));
    f.tally = tally(f.settled);
    // Whoever's transaction found the device lost, it stopped a command none of whose writes (or
    // reads) went out.
    const auto lost = [](const Exchange& e) { return e.outcome == Outcome::Lost; };
    f.lostSeen = std::any_of(h.exchanges.begin(), h.exchanges.end(), lost) ||
                 std::any_of(h.earlier.begin(), h.earlier.end(), lost);
    const auto noneSent = [&f](Exchange::Kind kind) {
        return std::none_of(f.settled.begin(), f.settled.end(), [kind](const Exchange& e) { return e.kind == kind; });
    };
    f.lostBeforeWrite = f.lostSeen && noneSent(Exchange::Kind::Write);
    f.readSent = !noneSent(Exchange::Kind::Read);
    f.lostBeforeRead = f.lostSeen && !f.readSent;
    for (const Exchange& e : f.settled) {
        f.connected = f.connected || (e.kind == Exchange::Kind::Connect && e.answered());
        if (e.kind == Exchange::Kind::Write && e.answered() &&
            std::find(f.writesAnswered.begin(), f.writesAnswered.end(), shown(e.what())) == f.writesAnswered.end())
            f.writesAnswered.push_back(shown(e.what()));
    }
    for (const Exchange* e : f.tally.unanswered) {
        if (e->kind == Exchange::Kind::Connect) continue;
        const bool answeredBadly = e->outcome == Outcome::Busy || e->outcome == Outcome::Error;
        f.errors += answeredBadly;
        f.unread += e->outcome == Outcome::Unreadable;
        if (e->kind != Exchange::Kind::Write) continue;
        if (answeredBadly || e->outcome == Outcome::Lost) {
            if (!f.hardWrite) f.hardWrite = e;
        } else if (!f.silentWrite) {
            f.silentWrite = e;
        }
    }
    return f;
}

// A write left without an answer that was read: "write slot 0 index 34 got no answer (...)".
std::string noAnswer(const Exchange& e) {
    if (e.outcome == Outcome::Unreadable) return say(Say::UnreadAnswer, {shown(e.what()), shown(e.reason)});
    return say(Say::NoAnswer, {shown(e.what()), shown(e.why())});
}

// "2 of 3 transactions answered, 1 answered with an error", "" when nothing was sent.
std::string counted(const Facts& f) {
    if (f.tally.transactions == 0) return "";
    const std::string count =
        say(Say::Counted, {std::to_string(f.tally.answered), std::to_string(f.tally.transactions)});
    const std::string withErrors = f.errors > 0 ? say(Say::WithErrors, {count, std::to_string(f.errors)}) : count;
    return f.unread > 0 ? say(Say::WithUnread, {withErrors, std::to_string(f.unread)}) : withErrors;
}

// What the page said of its failures, as the end of a sentence: its own sentences, one after the
// other.
std::string pageSays(const Facts& f) {
    std::string texts;
    for (const auto& text : f.pageSays) texts += (texts.empty() ? "" : " ") + text;
    return texts.empty() ? "" : say(Say::PageSays, {texts});
}

// The writes that went through, for "partly" and "may have"; a download's hundreds as the first few
// and a count.
std::string answeredList(const Facts& f) {
    return com::firstFewJoined(
        f.writesAnswered.size(), ", ", [&](size_t k) { return f.writesAnswered[k]; },
        [](size_t more) { return say(Say::MoreWrites, {std::to_string(more)}); });
}

// A command that did not do what it meant: what stopped it, "partly" where some of its writes
// went through and others did not, or where the DTM took every answer but those it names.
Verdict notCarriedOut(const Happened& h, const Facts& f, std::string why) {
    std::string page = pageSays(f);
    if (why.empty() && f.tally.transactions > 0 && f.onlyNotTaken) {
        const std::string list = com::firstFewJoined(
            f.notTaken.size(), "; ", [&](size_t k) { return f.notTaken[k]; },
            [](size_t more) { return say(Say::MoreNotTaken, {std::to_string(more)}); });
        Verdict v =
            verdict(Verdict::Kind::NotCarriedOut, Say::PartlyTaken, {h.subject, list}, joined(counted(f), page));
        v.restTaken = true;
        return v;
    }
    // Where the bus shows nothing wrong, the DTM did not take what the device answered.
    if (why.empty())
        why = f.tally.transactions > 0 ? say(Say::NotTaken, {})
              : !page.empty()          ? std::exchange(page, "")
                                       : say(Say::PageFailed, {});
    const std::string more = joined(counted(f), page);
    const bool partly = !f.writesAnswered.empty() && (f.hardWrite || f.silentWrite || f.writesUnsent);
    if (partly) return verdict(Verdict::Kind::NotCarriedOut, Say::Partly, {h.subject, answeredList(f), why}, more);
    return verdict(Verdict::Kind::NotCarriedOut, Say::NotCarriedOut, {h.subject, why}, more);
}

// What stopped a command, and that the writes after it never went out where some did not.
std::string stoppedAt(const Facts& f, const std::string& what) {
    return f.writesUnsent ? say(Say::NeverSent, {what}) : what;
}

// Why a command that went out was not carried out.
std::string whyNot(const Facts& f, bool unfinished) {
    if (f.deviceCheck) return say(Say::DeviceCheck, {});
    if (f.hardWrite) return stoppedAt(f, shown(f.hardWrite->describe()));
    if (f.silentWrite) return stoppedAt(f, say(Say::MayHaveTaken, {noAnswer(*f.silentWrite)}));
    // Work the device went on with alone after its start: judged by the polls that followed it.
    if (f.failed && f.failed->cause == Report::Cause::NeverSeenRunning) return say(Say::NeverSeenRunning, {});
    if (f.failed && f.failed->cause == Report::Cause::ReportedFailed) return say(Say::ReportedFailed, {});
    if (f.failed && f.failed->cause == Report::Cause::FollowFailed)
        return say(Say::FollowFailed, {!f.tally.unanswered.empty() ? shown(f.tally.unanswered.front()->describe())
                                       : !f.readsUnsent            ? say(Say::NotTaken, {})
                                       : f.lostSeen                ? say(Say::LostBeforeRead, {})
                                                                   : say(Say::SomeReadsNeverSent, {})});
    if (!f.tally.unanswered.empty()) return stoppedAt(f, shown(f.tally.unanswered.front()->describe()));
    if (unfinished) return say(Say::Unfinished, {});
    if (f.writesUnsent && f.lostBeforeWrite) return say(Say::LostBeforeWrite, {});
    if (f.writesUnsent) return say(Say::SomeNeverSent, {});
    if (f.readsUnsent && f.lostBeforeRead) return say(Say::LostBeforeRead, {});
    if (!f.readsUnsent) return "";
    return say(f.readSent ? Say::SomeReadsNeverSent : Say::ReadsNeverSent, {});
}

// Why the page refused; a field holding a text it did not take is the reason for a refusal of what
// was entered, whatever the page says of the value it holds instead.
std::string refusal(const Report& r, const std::string& refusedText) {
    if (r.cause == Report::Cause::Input && !refusedText.empty()) return say(Say::RefusedTypedText, {refusedText});
    if (!r.text.empty()) return say(Say::PageSays, {shown(r.text)});
    switch (r.cause) {
        case Report::Cause::Input:
            return say(Say::RefusedInput, {});
        case Report::Cause::UserLevel:
            return say(Say::RefusedUserLevel, {});
        case Report::Cause::Running:
            return say(Say::RefusedRunning, {});
        case Report::Cause::Following:
            return say(Say::RefusedFollowing, {});
        case Report::Cause::NoConnection:
            return say(Say::RefusedNoConnection, {});
        default:
            return "";
    }
}

}  // namespace

Verdict judge(const Happened& h) {
    struct Saying {
        bool was = std::exchange(sayingPlain, false);
        explicit Saying(bool plain) { sayingPlain = plain; }
        ~Saying() { sayingPlain = was; }
    } saying(h.plain);
    const Facts f = gather(h);
    // A page without its connection carries nothing out, whatever its question got, unless the
    // command made a connection of its own.
    const bool tried = f.declined || f.refused || f.begun || !f.settled.empty();
    if (h.connectionGone && !f.connected && tried) {
        const Exchange* cause = &*h.connectionGone;
        for (const Exchange* e : f.tally.unanswered)
            if (e->kind == Exchange::Kind::Connect) cause = e;
        const std::string why = shown(cause->kind == Exchange::Kind::Connect ? cause->why() : cause->describe());
        return notCarriedOut(h, f, say(Say::NoConnection, {why}));
    }
    if (!f.begun) {
        if (f.refused) {
            const Say s = h.typed ? Say::RefusedTyping : Say::Refused;
            std::string text = say(s, {h.subject});
            if (const std::string why = refusal(*f.refused, h.refusedText); !why.empty()) text += ": " + why;
            return {.kind = Verdict::Kind::NotCarriedOut,
                    .subject = h.subject,
                    .text = text,
                    .label = words(s).label,
                    .typed = h.typed,
                    .refused = true};
        }
        if (f.declined) return verdict(Verdict::Kind::Declined, Say::Declined, {h.subject}, pageSays(f));
        return verdict(Verdict::Kind::NoCommand, Say::NoCommand, {h.subject}, pageSays(f));
    }
    // A write refused or lost fails the command, as do writes it meant that never went out. Only
    // where every write went out does one left without an answer leave it open.
    if (f.hardWrite || f.deviceCheck) return notCarriedOut(h, f, whyNot(f, h.unfinished));
    if (f.silentWrite && !f.writesUnsent) {
        std::string more;
        if (!f.writesAnswered.empty()) more = say(Say::Answered, {answeredList(f)});
        more = joined(joined(more, counted(f)), pageSays(f));
        return verdict(Verdict::Kind::Unknown, Say::MayHave, {h.subject, noAnswer(*f.silentWrite)}, more);
    }
    if (f.silentWrite || f.failed || h.unfinished) return notCarriedOut(h, f, whyNot(f, h.unfinished));
    if (f.stillRunning)
        return verdict(Verdict::Kind::CarriedOut, f.givenUp ? Say::StillRunningGivenUp : Say::StillRunning, {h.subject},
                       pageSays(f));
    // Every write it meant was answered: reads lost after them only cut its read-back off.
    if (!f.tally.unanswered.empty())
        return verdict(Verdict::Kind::CarriedOut, Say::CutOff,
                       {h.subject, shown(f.tally.unanswered.front()->describe())}, pageSays(f));
    return verdict(Verdict::Kind::CarriedOut, Say::CarriedOut, {h.subject}, pageSays(f));
}

std::set<std::string> goingOn(std::span<const Report> reports) {
    std::set<std::string> runs;
    for (const auto& [id, run] : goneOn(reports, [](const Report& r) -> const Report& { return r; }))
        if (!run.end) runs.insert(id);
    return runs;
}

namespace {

// How a click after the first is said in the error line's brackets, in its own verdict's words:
// for one of its kind, and for several.
std::pair<Say, Say> moreWords(const Verdict& v) {
    if (v.typed) return {Say::OneMoreTypeRefused, Say::MoreTypesRefused};
    if (v.refused) return {Say::OneMoreRefused, Say::MoreRefused};
    if (v.kind == Verdict::Kind::Unknown) return {Say::OneMoreMayHave, Say::MoreMayHave};
    return {Say::OneMoreNotCarriedOut, Say::MoreNotCarriedOut};
}

// The clicks' part of the error line.
std::string clicksLine(std::span<const Verdict> failed) {
    // The others in runs said alike: "1 more click not carried out: 'b'; 2 more clicks that may
    // have been carried out: 'c', 'd'; 1 more click refused: 'e'".
    std::string others;
    for (size_t from = 1; from < failed.size();) {
        const auto said = moreWords(failed[from]);
        std::string names;
        size_t to = from;
        for (; to < failed.size() && moreWords(failed[to]) == said; ++to)
            names += (names.empty() ? "" : ", ") + failed[to].subject;
        const size_t count = to - from;
        others +=
            (others.empty() ? "" : "; ") + say(count == 1 ? said.first : said.second, {std::to_string(count), names});
        from = to;
    }
    return others.empty() ? failed.front().text : say(Say::MoreClicks, {failed.front().text, others});
}

}  // namespace

std::string failedLine(std::span<const Verdict> failed, std::span<const std::string> notTaken) {
    if (failed.empty()) {
        if (notTaken.empty()) return "";
        const size_t more = notTaken.size() - 1;
        return more == 0 ? notTaken.front()
                         : say(more == 1 ? Say::OneMoreText : Say::MoreTexts, {notTaken.front(), std::to_string(more)});
    }
    std::string line = clicksLine(failed);
    if (notTaken.empty()) return line;
    return say(notTaken.size() == 1 ? Say::OneTextTyped : Say::TextsTyped, {line, std::to_string(notTaken.size())});
}

}  // namespace PXKRT02
