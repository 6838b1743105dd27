// The frame's one verdict over what a page reported of its command and what the channel saw,
// written by hand: the answers that never came, the page's refusals and failures, the device check,
// a page without its connection, and an upload or download judged by the same words.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/FrameCommunication.h"
#include "platform/runtime/Verdict.h"

namespace {

using Exchange = host::ExchangeRecord::Exchange;
using Outcome = Exchange::Outcome;
using Report = PXKRT02::CommandReport;
using Kind = PXKRT02::Verdict::Kind;

// Builds one Exchange as the channel would note it. Its transaction number stays at the type's
// default until own() or a test's named() sets it, and those numbers are what the end reports
// name.
Exchange exchange(Exchange::Kind kind, uint8_t slot, uint8_t index, Outcome outcome, uint8_t code) {
    Exchange e;
    e.kind = kind;
    e.slot = slot;
    e.index = index;
    e.outcome = outcome;
    e.errorCode = code;
    // A timed-out exchange records the whole answer bound as its wait, which goes with the
    // expected lines for TimedOut rows reading "did not answer within 120 s". Other outcomes leave
    // waitedMs at its default.
    if (outcome == Outcome::TimedOut) e.waitedMs = host::kAnswerBoundMs;
    return e;
}
// Defaults to an answered read with code 0. Rows pass a code only together with Error or Busy, and
// the expected line quotes it in its error description.
Exchange read(uint8_t slot, uint8_t index, Outcome outcome = Outcome::Answered, uint8_t code = 0) {
    return exchange(Exchange::Kind::Read, slot, index, outcome, code);
}
// Same as read(), but for a write. A write and its read-back of the same slot and index are two
// exchanges, and under own() they get two transaction numbers.
Exchange write(uint8_t slot, uint8_t index, Outcome outcome = Outcome::Answered, uint8_t code = 0) {
    return exchange(Exchange::Kind::Write, slot, index, outcome, code);
}
// A connection attempt sits at slot 0, index 0 with no error code. When the attempt is an Error,
// its reason is the text quoted after "the connection could not be made: ".
Exchange connect(Outcome outcome = Outcome::Answered, const char* reason = "") {
    Exchange e = exchange(Exchange::Kind::Connect, 0, 0, outcome, 0);
    e.reason = reason;
    return e;
}

// Begun and CarriedOut reports carry the run id "run", which ties them to one run. Designated
// initializers must follow CommandReport's declaration order, so a field added here goes at its
// declared place or the file no longer compiles.
Report begun() { return {.event = Report::Event::Begun, .id = "run"}; }
Report carriedOut() { return {.event = Report::Event::CarriedOut, .id = "run"}; }
// The Failed end of the run. writesUnsent says the writes after the failing one never went out,
// and the expected lines then add "and the writes after it were never sent". A non-empty text
// appears after "the page says: ".
Report failed(Report::Cause cause, const char* text = "", bool writesUnsent = false) {
    return {.event = Report::Event::Failed, .cause = cause, .id = "run", .text = text, .writesUnsent = writesUnsent};
}
// A refusal carries no id, and under own() no transaction numbers, because it comes before
// anything is sent. The cause picks the reason the line gives, such as the user level or a command
// still running.
Report refused(Report::Cause cause, const char* text = "") {
    return {.event = Report::Event::Refused, .cause = cause, .text = text};
}
// The question answered No: no id, no cause, and no transactions named.
Report declined() { return {.event = Report::Event::Declined}; }
// A failure of the page's own reading, with no run id. Where it sits between Begun and CarriedOut,
// the verdict stays CarriedOut and only its text is added after "the page says: ".
Report readingFailed(const char* text) {
    return {
        .event = Report::Event::Failed, .work = Report::Work::Reading, .cause = Report::Cause::Device, .text = text};
}

// The page's own message, echoed word for word after "the page says: " in the expected lines of
// the rows that pass it.
constexpr const char* kWriteFailed = "Writing to the device failed.";

// One row of a table that check() runs: the bus as the channel saw it, the page's reports in
// order, and the kind and line that judge must give.
struct Case {
    const char* name;
    std::vector<Exchange> exchanges;
    std::vector<Report> reports;
    Kind kind;
    const char* line;              // nullptr: not looked at
    const char* refusedText = "";  // the field holding a text it did not take
};

// The exchanges numbered as the channel notes them, every transaction among them named by the
// ends of the reports: the command's own.
struct Own {
    // The exchanges after own() has numbered them, and the reports whose end events now name those
    // numbers.
    std::vector<Exchange> exchanges;
    std::vector<Report> reports;
};
// Numbers each non-connect exchange by its 1-based position in the list, so connects leave gaps:
// {connect, write, read} gives the write 2 and the read 3. Every CarriedOut and Failed report is
// then made to name {2, 3}. The vectors are taken by value, so each row's table stays as written.
Own own(std::vector<Exchange> exchanges, std::vector<Report> reports) {
    std::vector<uint64_t> ids;
    for (size_t k = 0; k < exchanges.size(); ++k) {
        // Connects are not transactions. For example, {connect, write lost} expects "0 of 1
        // transactions answered", with the connect left out of the count.
        if (exchanges[k].kind == Exchange::Kind::Connect) continue;
        exchanges[k].transaction = k + 1;
        ids.push_back(exchanges[k].transaction);
    }
    // Each end report gets the same full list, while Begun, Refused and Declined keep none. Rows
    // that need exchanges beside the click, not named by it, set numbers by hand with named()
    // instead of calling own().
    for (Report& r : reports)
        if (r.event == Report::Event::CarriedOut || r.event == Report::Event::Failed) r.transactions = ids;
    return {std::move(exchanges), std::move(reports)};
}

// Runs judge on a numbered copy of the row with the subject 'b' and checks the kind. It checks the
// line only where the row gives one. gone is the exchange that took the page's connection away;
// unfinished marks a run the frame stopped waiting for.
void check(const Case& c, const std::optional<Exchange>& gone = std::nullopt, bool unfinished = false) {
    // Names the row in any failure message, since all rows share one loop.
    SCOPED_TRACE(c.name);
    const Own o = own(c.exchanges, c.reports);
    // judge takes one aggregate whose fields are named in declared order. The subject text passed
    // here is repeated inside each expected sentence.
    const PXKRT02::Verdict v = PXKRT02::judge({.subject = "'b'",
                                               .exchanges = o.exchanges,
                                               .reports = o.reports,
                                               .connectionGone = gone,
                                               .unfinished = unfinished,
                                               .refusedText = c.refusedText});
    // The kind is checked even where the row's line is nullptr, so a Pending row is held at least
    // to its kind.
    EXPECT_EQ(v.kind, c.kind);
    if (c.line) {
        // Compares the whole sentence, so any change of wording, punctuation or count in the line
        // judge builds shows up here.
        EXPECT_EQ(v.line(), c.line);
    }
}

TEST(Verdict, ACommandIsJudgedByEveryWriteItMeantAndAReadCommandByEveryRead) {
    // The bus outweighs the page. A write answered with an error is NotCarriedOut though the page
    // reports CarriedOut. A lost or timed-out read-back after an answered write keeps the kind
    // CarriedOut while the line starts "Cut off". A timed-out or Dropped write is Unknown. Busy
    // tries of one slot and index count as one transaction: the two busy writes of 0/34 give "0 of
    // 1", though own() numbers them 1 and 2.
    const Case cases[] = {
        {"write and read-back answered",
         {connect(), write(0, 34), read(0, 34)},
         {begun(), carriedOut()},
         Kind::CarriedOut,
         "Done: 'b' was carried out"},
        {"read-back lost after the write",
         {connect(), write(0, 34), read(0, 34, Outcome::Lost)},
         {begun(), carriedOut()},
         Kind::CarriedOut,
         "Cut off: 'b' was carried out; its read-back was cut off: read slot 0 index 34: the device was lost"},
        {"status read given up on after the write",
         {write(9, 224), read(9, 224), read(9, 143, Outcome::TimedOut)},
         {begun(), carriedOut()},
         Kind::CarriedOut,
         "Cut off: 'b' was carried out; its read-back was cut off: read slot 9 index 143: the device did not answer "
         "within 120 s"},
        // Several writes: the page stopped at a lost read-back, and the writes after it never went out.
        {"the run stopped after a read-back was lost",
         {connect(), write(1, 50), read(1, 50, Outcome::Lost)},
         {begun(), failed(Report::Cause::Device, kWriteFailed, true)},
         Kind::NotCarriedOut,
         "Failed: 'b' was partly carried out: write slot 1 index 50 answered; read slot 1 index 50: the device was "
         "lost, and the writes after it were never sent; 1 of 2 transactions answered; the page says: Writing to the "
         "device failed."},
        {"the page reports a failure the bus does not show",
         {write(1, 50), read(1, 50)},
         {begun(), failed(Report::Cause::Device, kWriteFailed)},
         Kind::NotCarriedOut,
         "Failed: 'b' was not carried out: the device answered every transaction, but the DTM did not take every "
         "answer; 2 of 2 transactions answered; the page says: Writing to the device failed."},
        {"a later write refused",
         {write(1, 50), read(1, 50), write(1, 21, Outcome::Error, 0xB6), read(1, 22)},
         {begun(), failed(Report::Cause::Device)},
         Kind::NotCarriedOut,
         "Failed: 'b' was partly carried out: write slot 1 index 50 answered; write slot 1 index 21: the device "
         "answered with an error (access denied, B6); 3 of 4 transactions answered, 1 answered with an error"},
        {"a later write given up on",
         {write(1, 50), read(1, 50), write(1, 21, Outcome::TimedOut)},
         {begun(), failed(Report::Cause::Device, kWriteFailed)},
         Kind::Unknown,
         "Unknown: 'b' may have been carried out: write slot 1 index 21 got no answer (the device did not answer "
         "within 120 s); write slot 1 index 50 answered; 2 of 3 transactions answered; the page says: Writing to the "
         "device failed."},
        {"write busy, then taken",
         {write(0, 34, Outcome::Busy, 0xC2), write(0, 34)},
         {begun(), carriedOut()},
         Kind::CarriedOut,
         "Done: 'b' was carried out"},
        {"write busy to the end",
         {write(0, 34, Outcome::Busy, 0xC2), write(0, 34, Outcome::Busy, 0xC2)},
         {begun(), failed(Report::Cause::Device)},
         Kind::NotCarriedOut,
         "Failed: 'b' was not carried out: write slot 0 index 34: the device was busy; 0 of 1 transactions answered, "
         "1 answered with an error"},
        // The bus decides where the page would have it otherwise.
        {"write refused though the page says carried out",
         {connect(), write(0, 34, Outcome::Error, 0xB6), read(0, 34)},
         {begun(), carriedOut()},
         Kind::NotCarriedOut,
         "Failed: 'b' was not carried out: write slot 0 index 34: the device answered with an error (access denied, "
         "B6); 1 of 2 transactions answered, 1 answered with an error"},
        {"write lost",
         {connect(), write(0, 34, Outcome::Lost)},
         {begun(), failed(Report::Cause::Device)},
         Kind::NotCarriedOut,
         "Failed: 'b' was not carried out: write slot 0 index 34: the device was lost; 0 of 1 transactions answered"},
        {"write cut off by the connection's end",
         {connect(), write(9, 224, Outcome::Dropped)},
         {begun(), failed(Report::Cause::Device)},
         Kind::Unknown,
         "Unknown: 'b' may have been carried out: write slot 9 index 224 got no answer (the connection ended before "
         "the answer came); 0 of 1 transactions answered"},
        {"write still on its way", {write(9, 224, Outcome::Pending)}, {begun()}, Kind::Unknown, nullptr},
        {"no connection for the command",
         {connect(Outcome::Error, "no device at the address")},
         {begun(), failed(Report::Cause::NoConnection, "No connection.")},
         Kind::NotCarriedOut,
         "Failed: 'b' was not carried out: the connection could not be made: no device at the address; the page "
         "says: No connection."},
        {"reads all answered",
         {connect(), read(0, 29), read(0, 30)},
         {begun(), carriedOut()},
         Kind::CarriedOut,
         "Done: 'b' was carried out"},
        {"a read busy after the retries",
         {read(0, 29, Outcome::Busy, 0xC2), read(0, 29), read(0, 30, Outcome::Busy, 0xC2)},
         {begun(), failed(Report::Cause::Device)},
         Kind::NotCarriedOut,
         "Failed: 'b' was not carried out: read slot 0 index 30: the device was busy; 1 of 2 transactions answered, "
         "1 answered with an error"},
        {"a read answered with an error",
         {read(0, 29, Outcome::Error, 0xB0), read(0, 30)},
         {begun(), failed(Report::Cause::Device)},
         Kind::NotCarriedOut,
         "Failed: 'b' was not carried out: read slot 0 index 29: the device answered with an error (invalid index, "
         "B0); 1 of 2 transactions answered, 1 answered with an error"},
    };
    // Each row is judged on its own. The "write still on its way" row passes nullptr, so a Pending
    // write is held only to the Unknown kind.
    for (const auto& c : cases) check(c);
}

// What the page says decides what went out of it: a refusal before sending, a question answered
// No, a click that gives no command, the device check, and the page's reading beside a command.
TEST(Verdict, WhatThePageSaysOfItsCommandDecidesWhereTheBusShowsNothing) {
    // Rows without exchanges leave the bus nothing to decide, so the page's reports alone choose
    // the verdict. The two rows with refusedText "'f'" show that field taking the place of an
    // Input reason, while a UserLevel refusal keeps its own reason. A read with no reports is
    // NoCommand.
    const Case cases[] = {
        {"refused for its input",
         {},
         {refused(Report::Cause::Input, "The code must have exactly 9 characters.")},
         Kind::NotCarriedOut,
         "Refused: 'b' was refused before anything was sent: the page says: The code must have exactly 9 characters."},
        {"refused without a box",
         {},
         {refused(Report::Cause::Running)},
         Kind::NotCarriedOut,
         "Refused: 'b' was refused before anything was sent: a command of the page is still running"},
        {"refused while the page follows an adjustment",
         {},
         {refused(Report::Cause::Following)},
         Kind::NotCarriedOut,
         "Refused: 'b' was refused before anything was sent: the page is still following the adjustment it started"},
        {"refused for the user level",
         {},
         {refused(Report::Cause::UserLevel)},
         Kind::NotCarriedOut,
         "Refused: 'b' was refused before anything was sent: the user level does not allow it"},
        {"a text the page's field refused and holds, the code's length the page's reason",
         {},
         {refused(Report::Cause::Input, "The code must have exactly 9 characters.")},
         Kind::NotCarriedOut,
         "Refused: 'b' was refused before anything was sent: the text typed into 'f' was not taken",
         "'f'"},
        {"a text the page's field refused and holds, the page refusing for the user level",
         {},
         {refused(Report::Cause::UserLevel)},
         Kind::NotCarriedOut,
         "Refused: 'b' was refused before anything was sent: the user level does not allow it",
         "'f'"},
        {"declined", {}, {declined()}, Kind::Declined, "Declined: 'b' was not sent: the question was answered No"},
        {"no command, the status read going on beside it",
         {read(0, 29)},
         {},
         Kind::NoCommand,
         "No command: 'b' gave the device no command"},
        {"the device check cancelled the click's connection",
         {connect()},
         {begun(), failed(Report::Cause::DeviceCheck, "No connection.")},
         Kind::NotCarriedOut,
         "Failed: 'b' was not carried out: the connection was cancelled at the device check"},
        {"the page's reading failed beside a command carried out",
         {write(0, 34), read(0, 34)},
         {begun(), readingFailed("Reading from the device failed."), carriedOut()},
         Kind::CarriedOut,
         "Done: 'b' was carried out; the page says: Reading from the device failed."},
    };
    // gone and unfinished stay at their defaults: the page keeps its connection, and each run here
    // has ended.
    for (const auto& c : cases) check(c);
}

// A page without its connection carries nothing out, whatever its question got, unless the click
// made a connection of its own; and work the frame stopped waiting for is said as such.
TEST(Verdict, APageWithoutItsConnectionCarriesNothingOut) {
    // A timed-out connect stands for the exchange that took the page's connection away; its
    // expected reason is "the device did not answer within 120 s". Other rows pass a lost or
    // abandoned read instead, whose description then follows "the page has no connection: ".
    const Exchange given = exchange(Exchange::Kind::Connect, 0, 0, Outcome::TimedOut, 0);
    // Each row pairs a Case with that exchange, since Case has no field for it.
    const struct {
        Case c;
        Exchange gone;
    } cases[] = {
        {{"the question answered No",
          {},
          {declined()},
          Kind::NotCarriedOut,
          "Failed: 'b' was not carried out: the page has no connection: the device did not answer within 120 s"},
         given},
        {{"the click's own connection refused",
          {connect(Outcome::Error, "no device at the address")},
          {begun(), failed(Report::Cause::NoConnection)},
          Kind::NotCarriedOut,
          "Failed: 'b' was not carried out: the page has no connection: the connection could not be made: no device "
          "at the address"},
         read(0, 34, Outcome::Lost)},
        {{"the frame ended it",
          {},
          {refused(Report::Cause::NoConnection)},
          Kind::NotCarriedOut,
          "Failed: 'b' was not carried out: the page has no connection: read slot 1 index 22: the frame ended the "
          "connection before the answer came"},
         read(1, 22, Outcome::Abandoned)},
        {{"the click connected again and wrote",
          {connect(), write(0, 34), read(0, 34)},
          {begun(), carriedOut()},
          Kind::CarriedOut,
          "Done: 'b' was carried out"},
         given},
        {{"a click that gives no command", {}, {}, Kind::NoCommand, "No command: 'b' gave the device no command"},
         given},
    };
    // Each row is judged with its gone exchange. Declined and refusals become NotCarriedOut, and
    // the click's own refused connection is named after "the page has no connection". A click that
    // made and used a connection of its own stays CarriedOut, and one with no reports stays
    // NoCommand.
    for (const auto& c : cases) check(c.c, c.gone);
    // A run not ended names no transactions yet: only its writes are known to be its own.
    check({"the frame stopped waiting",
           {connect(), read(0, 34)},
           {begun()},
           Kind::NotCarriedOut,
           "Failed: 'b' was not carried out: the frame stopped waiting for its end"},
          std::nullopt, true);
}

// A click is judged by the transactions its runs name, whatever else goes over the instance's
// connection meanwhile (the cyclic reading of the pages beside it); a click that starts reading and
// gives no command is judged as a Read button.
TEST(Verdict, AClickIsJudgedByItsOwnTransactionsNotByTheReadingBesideIt) {
    // Sets a transaction number by hand instead of by position. A row can then place the click's
    // exchanges among reads beside it, with numbers that the click's end does or does not name.
    auto named = [](Exchange e, uint64_t number) {
        e.transaction = number;
        return e;
    };
    // Gives an end report exactly the transactions of its own run. An empty list means the run
    // ended without a transaction of its own.
    auto end = [](Report r, std::vector<uint64_t> transactions) {
        r.transactions = std::move(transactions);
        return r;
    };
    // Marks a report as reading work, the shape of a box that starts reading. Its end then names
    // only the reads it made, as a Read button's would.
    auto reading = [](Report r) {
        r.work = Report::Work::Reading;
        return r;
    };
    // With readsUnsent set, the expected lines speak of reads never sent where they would
    // otherwise speak of writes.
    auto unsentReads = [](Report r) {
        r.readsUnsent = true;
        return r;
    };
    // The cyclic reading's own failure, under the run id "cycle" and naming no transactions. Where
    // it is the only report, the click is still NoCommand, so a failure of another run does not
    // become the click's verdict.
    const Report cyclicFailed = {.event = Report::Event::Failed,
                                 .work = Report::Work::Reading,
                                 .cause = Report::Cause::Device,
                                 .id = "cycle",
                                 .text = "Reading from the device failed; cyclic reading has stopped."};
    // A lost read of slot 9 index 143, numbered 4, which no end report in these rows names. Where
    // the click's end names nothing and reports writes or reads unsent, its presence turns the
    // line into "the device was lost before its write (or read) was sent".
    const Exchange besideLost = named(read(9, 143, Outcome::Lost), 4);
    // Each row gives the bus during the click, the exchanges already on their way when it began,
    // the reports in order, and the expected line.
    const struct {
        const char* name;
        // Rows with besideLost in earlier expect the same "lost before ... sent" line as rows with
        // it among exchanges.
        std::vector<Exchange> exchanges, earlier;
        std::vector<Report> reports;
        // In "a box that starts reading, every read answered", the lost read numbered 2 is not
        // among the end's {3}, so the line is Done.
        const char* line;
    } cases[] = {
        {"its write and read-back, a read beside them lost",
         {named(write(0, 34), 1), named(read(9, 200), 2), named(read(0, 34), 3), besideLost},
         {},
         {begun(), end(carriedOut(), {1, 3}), cyclicFailed},
         "Done: 'b' was carried out"},
        {"the device lost at a read beside it before its write went out",
         {named(read(9, 200), 2), besideLost},
         {},
         {begun(), cyclicFailed, end(failed(Report::Cause::Device, kWriteFailed, true), {})},
         "Failed: 'b' was not carried out: the device was lost before its write was sent; the page says: Writing "
         "to the device failed."},
        {"the device lost at a read on its way when the click began",
         {},
         {besideLost},
         {begun(), end(failed(Report::Cause::Device, "", true), {})},
         "Failed: 'b' was not carried out: the device was lost before its write was sent"},
        {"its own read lost before its write",
         {named(read(1, 22, Outcome::Lost), 3)},
         {},
         {begun(), end(failed(Report::Cause::Device, "", true), {3})},
         "Failed: 'b' was not carried out: read slot 1 index 22: the device was lost, and the writes after it were "
         "never sent; 0 of 1 transactions answered"},
        {"a write never sent, the device not lost",
         {named(read(9, 200), 2)},
         {},
         {begun(), end(failed(Report::Cause::Device, "", true), {})},
         "Failed: 'b' was not carried out: some of its writes were never sent"},
        {"a box that starts reading, its read given up on",
         {named(read(0, 29, Outcome::TimedOut), 3), named(read(9, 200), 2)},
         {},
         {reading(begun()), reading(end(failed(Report::Cause::Device, "Reading failed."), {3}))},
         "Failed: 'b' was not carried out: read slot 0 index 29: the device did not answer within 120 s; 0 of 1 "
         "transactions answered; the page says: Reading failed."},
        {"a box that starts reading, every read answered",
         {named(read(0, 29), 3), named(read(9, 200, Outcome::Lost), 2)},
         {},
         {reading(begun()), reading(end(carriedOut(), {3}))},
         "Done: 'b' was carried out"},
        {"only the cyclic reading beside it failed",
         {besideLost},
         {},
         {cyclicFailed},
         "No command: 'b' gave the device no command"},
        {"a Read button, the device lost by the reading beside it before its reads went out",
         {named(read(9, 200), 2), besideLost},
         {},
         {begun(), cyclicFailed, end(unsentReads(failed(Report::Cause::Device)), {})},
         "Failed: 'b' was not carried out: the device was lost before its read was sent"},
        {"a Read button, the device lost at a read on its way when the click began",
         {},
         {besideLost},
         {begun(), end(unsentReads(failed(Report::Cause::Device)), {})},
         "Failed: 'b' was not carried out: the device was lost before its read was sent"},
        {"a Read button whose reads never went out, the device not lost",
         {named(read(9, 200), 2)},
         {},
         {begun(), end(unsentReads(failed(Report::Cause::Device)), {})},
         "Failed: 'b' was not carried out: its reads were never sent"},
        {"a Read button stopped after its first read",
         {named(read(0, 29), 3), named(read(9, 200), 2)},
         {},
         {begun(), end(unsentReads(failed(Report::Cause::Device)), {3})},
         "Failed: 'b' was not carried out: some of its reads were never sent; 1 of 1 transactions answered"},
    };
    // Rows are judged directly, without own(), so the numbers that named() gave are kept. Only the
    // line is compared, not the kind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // earlier goes between exchanges and reports, in the aggregate's declared order;
        // connectionGone and the other fields stay at their defaults.
        const PXKRT02::Verdict v =
            PXKRT02::judge({.subject = "'b'", .exchanges = c.exchanges, .earlier = c.earlier, .reports = c.reports});
        EXPECT_EQ(v.line(), c.line);
    }
}

// A start of work the device goes on with alone: its write's run, then the page following it with
// reads of its own. Where that following fails the click is not carried out, and the read that
// failed is named as the following's, never as the work's own failure; where the device reports
// the work failed at its end, that is the reason.
TEST(Verdict, AStartIsJudgedByTheReadsThatFollowIt) {
    // The same hand numbering as in the test above.
    auto named = [](Exchange e, uint64_t number) {
        e.transaction = number;
        return e;
    };
    // The start runs as "start": Begun, then CarriedOut naming its write and read-back, 1 and 2.
    const Report start = {.event = Report::Event::Begun, .id = "start"};
    const Report started = {.event = Report::Event::CarriedOut, .id = "start", .transactions = {1, 2}};
    // The following begins as a separate run with its own id, "follow", after the start has ended.
    const Report follow = {.event = Report::Event::Begun, .id = "follow"};
    // The following's end, naming polls 4 and 5 whichever of them the row's exchanges contain.
    // readsUnsent marks a poll that never went out.
    auto followed = [](Report::Event event, Report::Cause cause, bool readsUnsent = false) {
        return Report{
            .event = event, .cause = cause, .id = "follow", .readsUnsent = readsUnsent, .transactions = {4, 5}};
    };
    // The start's write of slot 9 index 29 and its read-back, numbered 1 and 2, are in every row;
    // with() appends the row's polls after them.
    const std::vector<Exchange> startExchanges{named(write(9, 29), 1), named(read(9, 29), 2)};
    auto with = [&](std::vector<Exchange> more) {
        std::vector<Exchange> all = startExchanges;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    // The prefix shared by the rows where the device took the start and the following then failed
    // or never saw it running. A ReportedFailed end has a sentence of its own without it.
    const std::string notCarriedOut = "Failed: 'b' was not carried out: the device took the start, but ";
    // Counts follow the numbers the ends name. In "a poll lost", 1 and 2 answered and 4 lost give
    // "2 of 3". In "the device lost beside it", read 3 is named by no end and the count is "2 of
    // 2".
    const struct {
        const char* name;
        std::vector<Exchange> exchanges;
        Report end;
        std::string line;
    } cases[] = {
        {"followed", with({named(read(9, 143), 4), named(read(9, 29), 5)}),
         followed(Report::Event::CarriedOut, Report::Cause::None), "Done: 'b' was carried out"},
        {"never seen running", with({named(read(9, 143), 4), named(read(9, 29), 5)}),
         followed(Report::Event::Failed, Report::Cause::NeverSeenRunning),
         notCarriedOut + "the adjustment was never seen running; 3 of 3 transactions answered"},
        {"a poll lost", with({named(read(9, 143, Outcome::Lost), 4)}),
         followed(Report::Event::Failed, Report::Cause::FollowFailed),
         notCarriedOut + "following the adjustment failed: read slot 9 index 143: the device was lost; 2 of 3 "
                         "transactions answered"},
        {"a poll refused", with({named(read(9, 143), 4), named(read(9, 29, Outcome::Error, 0xB0), 5)}),
         followed(Report::Event::Failed, Report::Cause::FollowFailed),
         notCarriedOut + "following the adjustment failed: read slot 9 index 29: the device answered with an error "
                         "(invalid index, B0); 2 of 3 transactions answered, 1 answered with an error"},
        {"the device lost beside it before the poll went out", with({named(read(0, 29, Outcome::Lost), 3)}),
         followed(Report::Event::Failed, Report::Cause::FollowFailed, true),
         notCarriedOut + "following the adjustment failed: the device was lost before its read was sent; 2 of 2 "
                         "transactions answered"},
        {"its end reported failed", with({named(read(9, 143), 4), named(read(9, 29), 5)}),
         followed(Report::Event::Failed, Report::Cause::ReportedFailed),
         "Failed: 'b' was not carried out: the device reports that the adjustment failed; 3 of 3 transactions "
         "answered"},
        {"a poll whose answer was not taken", with({named(read(9, 143), 4), named(read(9, 29), 5)}),
         followed(Report::Event::Failed, Report::Cause::FollowFailed),
         notCarriedOut + "following the adjustment failed: the device answered every transaction, but the DTM did "
                         "not take every answer; 3 of 3 transactions answered"},
    };
    // Every row shares the same three reports before its end. failed() must be true exactly when
    // that end is a Failed event, whichever of NeverSeenRunning, FollowFailed or ReportedFailed is
    // the cause.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The order is the start's Begun and CarriedOut, then the following's Begun, then the
        // row's end.
        const std::vector<Report> reports{start, started, follow, c.end};
        const PXKRT02::Verdict v = PXKRT02::judge({.subject = "'b'", .exchanges = c.exchanges, .reports = reports});
        EXPECT_EQ(v.line(), c.line);
        EXPECT_EQ(v.failed(), c.end.event == Report::Event::Failed);
    }
}

// A start seen going on in the device is judged by the latest its command read of it: the end a
// read saw, counting the reads of its run up to there; an end still to be confirmed as ended;
// a poll lost where no later read reached the end. One whose latest read saw it running (the
// command ended first, or the following was given up) was carried out, and the line says it was
// still running. A run let go of (ended Closed) stands as it last told.
TEST(Verdict, AStartSeenGoingOnIsJudgedByItsEndOrSaidStillRunning) {
    // The same hand numbering as in the tests above.
    auto named = [](Exchange e, uint64_t number) {
        e.transaction = number;
        return e;
    };
    // The start, the poll that saw it going on, and the status read of a later poll.
    auto exchanges = [&](Outcome later) {
        // Numbers 1, 2, 4, 5 and 7 leave 3 and 6 out. Poll 7 is the one whose outcome each row
        // sets, and only ended() and stands() name it.
        return std::vector<Exchange>{named(write(9, 29), 1), named(read(9, 29), 2), named(read(9, 143), 4),
                                     named(read(9, 29), 5), named(read(9, 143, later), 7)};
    };
    // The start and the following begin as in the previous test.
    const Report start = {.event = Report::Event::Begun, .id = "start"};
    const Report started = {.event = Report::Event::CarriedOut, .id = "start", .transactions = {1, 2}};
    const Report follow = {.event = Report::Event::Begun, .id = "follow"};
    // The following's Continues report naming polls 4 and 5: the start was seen going on in the
    // device.
    const Report goesOn = {.event = Report::Event::Continues, .id = "follow", .transactions = {4, 5}};
    // A final end of the following naming all three polls: 4, 5 and 7.
    auto ended = [](Report::Event event, Report::Cause cause) {
        return Report{.event = event, .cause = cause, .id = "follow", .transactions = {4, 5, 7}};
    };
    // A Continues report that also carries a standing and names all three polls. In the rows,
    // where no end follows, the last of these sets the line, as "followed again after it was given
    // up" shows with Running after GivenUp.
    auto stands = [](Report::Standing standing, Report::Cause cause = Report::Cause::None) {
        return Report{.event = Report::Event::Continues,
                      .cause = cause,
                      .standing = standing,
                      .id = "follow",
                      .transactions = {4, 5, 7}};
    };
    // The line for a following let go of while its latest read still saw the adjustment running.
    // It is Done, not Failed.
    const std::string givenUp =
        "Done: 'b' was carried out; the adjustment was still running when its following was given up";
    // The line when the device reports the adjustment failed. It holds whether that end was read
    // before the following was given up or after it.
    const std::string reportedFailed =
        "Failed: 'b' was not carried out: the device reports that the adjustment failed; 3 of 3 transactions answered";
    const struct {
        const char* name;
        Outcome later;
        std::vector<Report> after;  // the follow-up's reports after it began
        std::string line;
        bool goesOn = false;  // the run is still to end
    } cases[] = {
        {"ended idle",
         Outcome::Answered,
         {goesOn, ended(Report::Event::CarriedOut, Report::Cause::None)},
         "Done: 'b' was carried out"},
        {"its end reported failed",
         Outcome::Answered,
         {goesOn, ended(Report::Event::Failed, Report::Cause::ReportedFailed)},
         "Failed: 'b' was not carried out: the device reports that the adjustment failed; 3 of 3 transactions "
         "answered"},
        // The later poll counts: it is the run's, though the command went on beyond what it saw at first.
        {"a later poll lost",
         Outcome::Lost,
         {goesOn, ended(Report::Event::Failed, Report::Cause::FollowFailed)},
         "Failed: 'b' was not carried out: the device took the start, but following the adjustment failed: read "
         "slot 9 index 143: the device was lost; 2 of 3 transactions answered"},
        {"still going on",
         Outcome::Pending,
         {goesOn},
         "Done: 'b' was carried out; the adjustment was still running when the command ended",
         true},
        {"its following given up",
         Outcome::Answered,
         {goesOn, ended(Report::Event::Failed, Report::Cause::Closed)},
         givenUp},
        {"given up, still running", Outcome::Answered, {goesOn, stands(Report::Standing::GivenUp)}, givenUp, true},
        {"given up, its end read after",
         Outcome::Answered,
         {goesOn, stands(Report::Standing::GivenUp), ended(Report::Event::Failed, Report::Cause::ReportedFailed)},
         reportedFailed},
        {"followed again after it was given up",
         Outcome::Pending,
         {goesOn, stands(Report::Standing::GivenUp), stands(Report::Standing::Running)},
         "Done: 'b' was carried out; the adjustment was still running when the command ended",
         true},
        {"its end read, how it ended still to be read",
         Outcome::Answered,
         {goesOn, stands(Report::Standing::CarriedOut)},
         "Done: 'b' was carried out",
         true},
        {"a poll lost, no later read of its end",
         Outcome::Lost,
         {goesOn, stands(Report::Standing::Failed, Report::Cause::FollowFailed)},
         "Failed: 'b' was not carried out: the device took the start, but following the adjustment failed: read "
         "slot 9 index 143: the device was lost; 2 of 3 transactions answered",
         true},
        {"a poll lost, its end read after",
         Outcome::Answered,
         {goesOn, stands(Report::Standing::Failed, Report::Cause::FollowFailed), stands(Report::Standing::CarriedOut),
          ended(Report::Event::CarriedOut, Report::Cause::None)},
         "Done: 'b' was carried out"},
        {"let go of as it stood",
         Outcome::Answered,
         {goesOn, stands(Report::Standing::CarriedOut), ended(Report::Event::Failed, Report::Cause::Closed)},
         "Done: 'b' was carried out"},
        // Given up before it was seen going on: the command was not followed to any judgement.
        {"given up before", Outcome::Answered, {ended(Report::Event::Failed, Report::Cause::Closed)}, ""},
    };
    // Builds each row's reports after the three shared ones, and judges the five exchanges with
    // the row's outcome for poll 7.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Report> reports{start, started, follow};
        reports.insert(reports.end(), c.after.begin(), c.after.end());
        const std::vector<Exchange> seen = exchanges(c.later);
        const PXKRT02::Verdict v = PXKRT02::judge({.subject = "'b'", .exchanges = seen, .reports = reports});
        // Only "given up before" has an empty line. Its following ended Closed with no Continues
        // before it, and only failed() is checked.
        if (c.line.empty()) {
            EXPECT_TRUE(v.failed());
            continue;
        }
        EXPECT_EQ(v.line(), c.line);
        // A line starting "Failed" and failed() must agree. Done lines with a still-running tail
        // are not failures.
        EXPECT_EQ(v.failed(), c.line.starts_with("Failed"));
        // goingOn(reports) must be non-empty exactly in the rows whose last report is a Continues,
        // with or without a standing. A CarriedOut or Failed end, Closed included, must leave it
        // empty.
        EXPECT_EQ(PXKRT02::goingOn(reports).empty(), !c.goesOn);
    }
}

// A transfer in the same words: a write that got no answer in time may have been carried out, and
// the writes after a failure were never sent whatever stopped it.
TEST(Verdict, ATransferIsJudgedAsAClickIs) {
    // A read lost after an answered write counts as the read-back even at another slot and index
    // (8/37), so the download stays carried out but cut off. A lost read with writesUnsent set is
    // instead "partly carried out".
    const struct {
        std::vector<Exchange> exchanges;
        Report end;
        const char* line;
    } cases[] = {
        {{connect(), write(1, 24), write(1, 25, Outcome::TimedOut)},
         failed(Report::Cause::Device),
         "Unknown: the download may have been carried out: write slot 1 index 25 got no answer (the device did not "
         "answer within 120 s); write slot 1 index 24 answered; 1 of 2 transactions answered"},
        {{connect(), write(1, 24), write(1, 25, Outcome::Lost)},
         failed(Report::Cause::Device, "", true),
         "Failed: the download was partly carried out: write slot 1 index 24 answered; write slot 1 index 25: the "
         "device was lost, and the writes after it were never sent; 1 of 2 transactions answered"},
        {{connect(), write(1, 24), read(1, 24, Outcome::Lost)},
         failed(Report::Cause::Device, "", true),
         "Failed: the download was partly carried out: write slot 1 index 24 answered; read slot 1 index 24: the "
         "device was lost, and the writes after it were never sent; 1 of 2 transactions answered"},
        {{connect(), write(1, 24), read(8, 37, Outcome::Lost)},
         carriedOut(),
         "Cut off: the download was carried out; its read-back was cut off: read slot 8 index 37: the device was "
         "lost"},
        {{connect()},
         failed(Report::Cause::DeviceCheck),
         "Failed: the download was not carried out: the connection was cancelled at the device check"},
    };
    // Rows have no name, so the expected line labels a failure. Each row's single end report is
    // numbered by own(), with no Begun before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const Own o = own(c.exchanges, {c.end});
        const PXKRT02::Verdict v =
            PXKRT02::judge({.subject = "the download", .exchanges = o.exchanges, .reports = o.reports});
        EXPECT_EQ(v.line(), c.line);
    }
}

// A write left without an answer, first of several, in the middle, last or the only one, on a
// button and in a download: the device may have taken it, but only where every write went out
// may the command have been carried out; writes never sent after it leave it not carried out.
TEST(Verdict, AWriteWithoutAnAnswerLeavesTheCommandOpenOnlyWhenEveryWriteWentOut) {
    // The wording after the slot and index of a timed-out write, used by the rows whose write
    // timed out.
    const char* kLate = "got no answer (the device did not answer within 120 s)";
    const struct {
        const char* name;
        std::vector<Exchange> exchanges;
        // Only this flag moves the same unanswered write from Unknown to NotCarriedOut: "the only
        // write" and "the last of several" are Unknown, the rows with writes unsent are not.
        bool writesUnsent;
        Kind kind;
        std::string line;  // after the subject; the label before it follows the kind
    } cases[] = {
        {"the only write",
         {connect(), write(0, 34, Outcome::TimedOut)},
         false,
         Kind::Unknown,
         std::string(" may have been carried out: write slot 0 index 34 ") + kLate + "; 0 of 1 transactions answered"},
        {"the last of several",
         {connect(), write(1, 50), read(1, 50), write(1, 21, Outcome::TimedOut)},
         false,
         Kind::Unknown,
         std::string(" may have been carried out: write slot 1 index 21 ") + kLate +
             "; write slot 1 index 50 answered; 2 of 3 transactions answered"},
        {"the first of several",
         {connect(), write(1, 50, Outcome::TimedOut)},
         true,
         Kind::NotCarriedOut,
         std::string(" was not carried out: write slot 1 index 50 ") + kLate +
             " and the device may have taken it, and the writes after it were never sent; 0 of 1 transactions "
             "answered"},
        {"one in the middle",
         {connect(), write(1, 50), read(1, 50), write(1, 21, Outcome::TimedOut)},
         true,
         Kind::NotCarriedOut,
         std::string(" was partly carried out: write slot 1 index 50 answered; write slot 1 index 21 ") + kLate +
             " and the device may have taken it, and the writes after it were never sent; 2 of 3 transactions "
             "answered"},
        {"the first of several, its connection ended",
         {connect(), write(1, 50, Outcome::Dropped)},
         true,
         Kind::NotCarriedOut,
         " was not carried out: write slot 1 index 50 got no answer (the connection ended before the answer came) "
         "and the device may have taken it, and the writes after it were never sent; 0 of 1 transactions answered"},
        // A read-back answered with an error before it does not hide the write.
        {"one in the middle, after a read-back refused",
         {connect(), write(1, 50), read(1, 50, Outcome::Error, 0xB0), write(1, 21, Outcome::TimedOut)},
         true,
         Kind::NotCarriedOut,
         std::string(" was partly carried out: write slot 1 index 50 answered; write slot 1 index 21 ") + kLate +
             " and the device may have taken it, and the writes after it were never sent; 1 of 3 transactions "
             "answered, 1 answered with an error"},
    };
    // Each row runs under both subjects, and the same tail must follow either. The expected line
    // is the label the kind chooses, then the subject, then the tail.
    for (const char* subject : {"'b'", "the download"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(subject) + ": " + c.name);
            // One Failed end per row, with cause Device and the row's writesUnsent.
            const Own o = own(c.exchanges, {failed(Report::Cause::Device, "", c.writesUnsent)});
            const PXKRT02::Verdict v =
                PXKRT02::judge({.subject = subject, .exchanges = o.exchanges, .reports = o.reports});
            EXPECT_EQ(v.kind, c.kind);
            // failed() is expected true for Unknown verdicts here as well as for NotCarriedOut.
            EXPECT_TRUE(v.failed());
            EXPECT_EQ(v.line(), (c.kind == Kind::Unknown ? "Unknown: " : "Failed: ") + std::string(subject) + c.line);
        }
    }
}

// An answer the DTM could not read leaves what the device did unknown, whatever the channel saw it
// answer: a write so answered may have been carried out (never "not carried out" where every write
// went out), one before writes never sent was perhaps taken, a read-back so answered is cut off.
TEST(Verdict, AnAnswerTheDtmCouldNotReadLeavesItsWriteOpenWhateverTheChannelSaw) {
    // The reason the end gives for an answer it could not read; the expected lines echo it in
    // parentheses.
    const char* kWhy = "unknown element <VendorInfo>";
    // unread holds positions in exchanges, with position 0 the connect; the loop turns them into
    // transaction numbers.
    const struct {
        const char* name;
        std::vector<Exchange> exchanges;  // as the channel saw them
        std::vector<size_t> unread;       // of them, those whose answers the end says it could not read
        bool writesUnsent;
        Kind kind;
        std::string line;
    } cases[] = {
        {"the only write, answered on the bus",
         {connect(), write(0, 34)},
         {1},
         false,
         Kind::Unknown,
         "Unknown: 'b' may have been carried out: the answer to write slot 0 index 34 could not be read (unknown "
         "element <VendorInfo>); 0 of 1 transactions answered, 1 answered in a form that could not be read"},
        {"the only write, refused where the DTM does not read it",
         {connect(), write(0, 34, Outcome::Error, 0xB6)},
         {1},
         false,
         Kind::Unknown,
         "Unknown: 'b' may have been carried out: the answer to write slot 0 index 34 could not be read (unknown "
         "element <VendorInfo>); 0 of 1 transactions answered, 1 answered in a form that could not be read"},
        {"one in the middle, the writes after it never sent",
         {connect(), write(1, 50), read(1, 50), write(1, 21)},
         {3},
         true,
         Kind::NotCarriedOut,
         "Failed: 'b' was partly carried out: write slot 1 index 50 answered; the answer to write slot 1 index 21 "
         "could not be read (unknown element <VendorInfo>) and the device may have taken it, and the writes after it "
         "were never sent; 2 of 3 transactions answered, 1 answered in a form that could not be read"},
        {"the read-back after the write",
         {connect(), write(0, 34), read(0, 34)},
         {2},
         false,
         Kind::CarriedOut,
         "Cut off: 'b' was carried out; its read-back was cut off: read slot 0 index 34: its answer could not be read "
         "(unknown element <VendorInfo>)"},
    };
    // An unread answer is counted apart from answered ones. The only write, whether answered or
    // refused on the bus, gives "0 of 1 transactions answered, 1 answered in a form that could not
    // be read".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected kind picks the end report: CarriedOut for the read-back row, a Failed end
        // otherwise.
        const bool done = c.kind == Kind::CarriedOut;
        Own o = own(c.exchanges, {done ? carriedOut() : failed(Report::Cause::Device, "", c.writesUnsent)});
        // Each unread position becomes an entry in the last report's unread list: the transaction
        // own() gave that exchange, paired with kWhy. After a connect, position 1 is transaction
        // 2.
        for (const size_t k : c.unread) o.reports.back().unread.push_back({o.exchanges[k].transaction, kWhy});
        const PXKRT02::Verdict v = PXKRT02::judge({.subject = "'b'", .exchanges = o.exchanges, .reports = o.reports});
        EXPECT_EQ(v.kind, c.kind);
        EXPECT_EQ(v.line(), c.line);
    }
}

// The error line of a command names its first failed click by its sentence and the others after
// it, each run of one kind in its own words, in the order they were clicked; then how many texts
// typed were not taken, the first of them where no click failed.
TEST(Verdict, TheErrorLineSaysEachClickInItsOwnWords) {
    // These rows build Verdicts by hand with short made-up texts, so failedLine is tested apart
    // from judge. The line quotes the first verdict's text as it is.
    const auto unknown = [](const char* subject) {
        return PXKRT02::Verdict{.kind = Kind::Unknown, .subject = subject, .text = std::string(subject) + " may have"};
    };
    // A NotCarriedOut click, grouped in the line as "clicks not carried out".
    const auto notDone = [](const char* subject) {
        return PXKRT02::Verdict{.kind = Kind::NotCarriedOut, .subject = subject, .text = std::string(subject) + " not"};
    };
    // Both typed and refused set: a text typed into a field and refused, grouped as "texts typed
    // refused".
    const auto typedRefused = [](const char* subject) {
        return PXKRT02::Verdict{.kind = Kind::NotCarriedOut,
                                .subject = subject,
                                .text = std::string(subject) + " refused",
                                .typed = true,
                                .refused = true};
    };
    // A refused click without typed, grouped as "clicks refused".
    const auto refused = [](const char* subject) {
        return PXKRT02::Verdict{.kind = Kind::NotCarriedOut,
                                .subject = subject,
                                .text = std::string(subject) + " refused",
                                .refused = true};
    };
    // Each row gives the failed verdicts in click order, the expected line, and the texts typed
    // that were not taken.
    const struct {
        const char* name;
        std::vector<PXKRT02::Verdict> failed;
        const char* line;
        std::vector<std::string> notTaken = {};
    } cases[] = {
        {"one click", {unknown("'a'")}, "'a' may have"},
        {"one text not taken", {}, "type 'x' '1': no", {"type 'x' '1': no"}},
        {"three texts not taken",
         {},
         "type 'x' '1': no (and 2 more texts not taken)",
         {"type 'x' '1': no", "type 'y' '2': no", "type 'z' '3': no"}},
        {"a click and a text", {notDone("'a'")}, "'a' not; 1 text typed not taken", {"type 'x' '1': no"}},
        {"two clicks and two texts",
         {notDone("'a'"), unknown("'b'")},
         "'a' not (and 1 more click that may have been carried out: 'b'); 2 texts typed not taken",
         {"type 'x' '1': no", "type 'y' '2': no"}},
        {"one more not carried out",
         {unknown("'a'"), notDone("'b'")},
         "'a' may have (and 1 more click not carried out: 'b')"},
        {"one more that may have been carried out",
         {notDone("'a'"), unknown("'b'")},
         "'a' not (and 1 more click that may have been carried out: 'b')"},
        {"two more of each kind",
         {unknown("'a'"), unknown("'b'"), unknown("'c'"), notDone("'d'"), notDone("'e'")},
         "'a' may have (and 2 more clicks that may have been carried out: 'b', 'c'; 2 more clicks not carried out: "
         "'d', 'e')"},
        {"a text refused, then a click",
         {typedRefused("type 'x' '1'"), notDone("'a'")},
         "type 'x' '1' refused (and 1 more click not carried out: 'a')"},
        {"a click, then texts refused, one not taken",
         {notDone("'a'"), typedRefused("type 'x' '1'"), typedRefused("type 'y' '2'")},
         "'a' not (and 2 more texts typed refused: type 'x' '1', type 'y' '2'); 1 text typed not taken",
         {"type 'z' '3': no"}},
        {"one more refused", {unknown("'a'"), refused("'b'")}, "'a' may have (and 1 more click refused: 'b')"},
        {"refused, failed, refused",
         {refused("'a'"), refused("'b'"), refused("'c'"), notDone("'d'"), refused("'e'")},
         "'a' refused (and 2 more clicks refused: 'b', 'c'; 1 more click not carried out: 'd'; 1 more click "
         "refused: 'e')"},
        {"a text refused, then a click refused",
         {notDone("'a'"), typedRefused("type 'x' '1'"), refused("'b'")},
         "'a' not (and 1 more text typed refused: type 'x' '1'; 1 more click refused: 'b')"},
        {"the kinds taking turns",
         {notDone("'a'"), notDone("'b'"), unknown("'c'"), notDone("'d'")},
         "'a' not (and 1 more click not carried out: 'b'; 1 more click that may have been carried out: 'c'; 1 more "
         "click not carried out: 'd')"},
    };
    // With {unknown a, unknown b, unknown c, notDone d, notDone e}, 'a' leads with its own text. b
    // and c then form one run and d and e another, giving "(and 2 more clicks that may have been
    // carried out: 'b', 'c'; 2 more clicks not carried out: 'd', 'e')". A kind that returns after
    // another starts a new run.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With no failed verdicts, the first text not taken leads and the rest are counted ("and 2
        // more texts not taken"). Otherwise the texts not taken only add a count after "; ".
        EXPECT_EQ(PXKRT02::failedLine(c.failed, c.notTaken), c.line);
    }
}

// An upload whose device answered everything, of which the DTM did not take some answers, is
// partly carried out naming each (the first few and a count); the rest is kept. Where the bus
// shows a failure too, that failure decides and nothing is kept.
TEST(Verdict, AnUploadWithAnswersNotTakenIsPartlyCarriedOutNamingThem) {
    // An upload end of cause Device, with count notes of parameters whose answers were not taken;
    // each note is a UserText with the flag set true. A count of 0 gives an end with no notes.
    const auto notTaken = [](int count) {
        Report end = failed(Report::Cause::Device);
        end.id = "upload";
        for (int k = 1; k <= count; ++k)
            end.notes.push_back({PXKRT02::UserText("P" + std::to_string(k) + " not taken: why " + std::to_string(k) +
                                                   "; it keeps the value it had"),
                                 true});
        return end;
    };
    const struct {
        const char* name;
        std::vector<Exchange> exchanges;
        Report end;
        // Whether the verdict keeps the other values the upload read.
        bool restTaken;
        const char* line;
    } cases[] = {
        {"one",
         {connect(), read(0, 18), read(0, 19)},
         notTaken(1),
         true,
         "Failed: the upload was partly carried out: P1 not taken: why 1; it keeps the value it had; 2 of 2 "
         "transactions answered"},
        {"seven",
         {connect(), read(0, 18)},
         notTaken(7),
         true,
         "Failed: the upload was partly carried out: P1 not taken: why 1; it keeps the value it had; P2 not taken: "
         "why 2; it keeps the value it had; P3 not taken: why 3; it keeps the value it had; P4 not taken: why 4; it "
         "keeps the value it had; P5 not taken: why 5; it keeps the value it had; 2 more parameters not taken; 1 of 1 "
         "transactions answered"},
        {"and a device lost",
         {connect(), read(0, 18), read(0, 19, Outcome::Lost)},
         notTaken(1),
         false,
         "Failed: the upload was not carried out: read slot 0 index 19: the device was lost; 1 of 2 transactions "
         "answered"},
        {"no names",
         {connect(), read(0, 18)},
         notTaken(0),
         false,
         "Failed: the upload was not carried out: the device answered every transaction, but the DTM did not take "
         "every answer; 1 of 1 transactions answered"},
    };
    // One to five notes are quoted in full; with seven, the first five are quoted and "2 more
    // parameters not taken" follows. A lost read overrules the notes and nothing is kept. With no
    // notes the line falls back to "did not take every answer", and nothing is kept.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Own o = own(c.exchanges, {c.end});
        const PXKRT02::Verdict v =
            PXKRT02::judge({.subject = "the upload", .exchanges = o.exchanges, .reports = o.reports});
        EXPECT_EQ(v.line(), c.line);
        // Every row is a failure, whether partly carried out or not at all.
        EXPECT_TRUE(v.failed());
        EXPECT_EQ(v.restTaken, c.restTaken);
    }
}

}  // namespace
