#pragma once
// What an instance reported of its commands, in a form a test compares: one line a report, and
// a check that the reports pair up (every start ends once under its id, a refusal names no run),
// and one that the ends name the transactions their runs sent.

#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "host/ExchangeRecord.h"
#include "platform/runtime/IPrompt.h"

namespace testsupport {

inline const char* eventName(PXKRT02::CommandReport::Event e) {
    using E = PXKRT02::CommandReport::Event;
    switch (e) {
        case E::Begun:
            return "Begun";
        case E::Declined:
            return "Declined";
        case E::Refused:
            return "Refused";
        case E::CarriedOut:
            return "CarriedOut";
        case E::Failed:
            return "Failed";
        case E::Continues:
            return "Continues";
    }
    return "?";
}

inline const char* causeName(PXKRT02::CommandReport::Cause c) {
    using C = PXKRT02::CommandReport::Cause;
    switch (c) {
        case C::None:
            return "";
        case C::Input:
            return " Input";
        case C::UserLevel:
            return " UserLevel";
        case C::Running:
            return " Running";
        case C::NoConnection:
            return " NoConnection";
        case C::DeviceCheck:
            return " DeviceCheck";
        case C::Device:
            return " Device";
        case C::Closed:
            return " Closed";
        case C::NeverSeenRunning:
            return " NeverSeenRunning";
        case C::FollowFailed:
            return " FollowFailed";
        case C::ReportedFailed:
            return " ReportedFailed";
        case C::Following:
            return " Following";
    }
    return " ?";
}

inline const char* standingName(PXKRT02::CommandReport::Standing s) {
    using S = PXKRT02::CommandReport::Standing;
    switch (s) {
        case S::Running:
            return "";
        case S::GivenUp:
            return " GivenUp";
        case S::CarriedOut:
            return " CarriedOut";
        case S::Failed:
            return " Failed";
    }
    return " ?";
}

// "Failed Device: <text>", "Begun reading", "Continues GivenUp": the event, how work that goes on
// stands unless running, its cause unless none, "reading" for a page's reading, and the text after
// ": " when there is one. The id is left out.
inline std::string describe(const PXKRT02::CommandReport& r) {
    std::string line = std::string(eventName(r.event));
    if (r.event == PXKRT02::CommandReport::Event::Continues) line += standingName(r.standing);
    line += causeName(r.cause);
    if (r.work == PXKRT02::CommandReport::Work::Reading) line += " reading";
    if (!r.text.empty()) line += ": " + r.text;
    return line;
}

inline std::vector<std::string> describe(const std::vector<PXKRT02::CommandReport>& reports) {
    std::vector<std::string> lines;
    for (const auto& r : reports) lines.push_back(describe(r));
    return lines;
}

// "" when the reports pair up: a start names its run, an end names a run under way and ends it, a
// run seen going on is one under way, a declined or refused command names none, and every run has
// ended by the last report, but one seen going on, whose end follows later.
inline std::string unpaired(const std::vector<PXKRT02::CommandReport>& reports) {
    using E = PXKRT02::CommandReport::Event;
    std::map<std::string, int> open;
    std::set<std::string> goingOn;
    for (const auto& r : reports) {
        switch (r.event) {
            case E::Begun:
                if (r.id.empty()) return "a start without id";
                if (open[r.id]++ != 0) return "started twice: " + r.id;
                break;
            case E::Declined:
            case E::Refused:
                if (!r.id.empty()) return describe(r) + " names a run";
                break;
            case E::Continues:
                if (open[r.id] != 1) return "going on, no run under way: " + describe(r);
                goingOn.insert(r.id);
                break;
            case E::CarriedOut:
            case E::Failed:
                if (r.id.empty()) return "an end of no run: " + describe(r);
                if (open[r.id]-- != 1) return "an end of no run under way: " + describe(r);
                break;
        }
    }
    for (const auto& [id, count] : open)
        if (count != 0 && !goingOn.contains(id)) return "never ended: " + id;
    return "";
}

// "" when the ends name the transactions of their runs: each one an exchange the channel saw,
// and every write the channel saw among them (writesOwn: no one else wrote meanwhile).
inline std::string unnamed(const std::vector<PXKRT02::CommandReport>& reports,
                           std::span<const host::ExchangeRecord::Exchange> seen, bool writesOwn) {
    std::set<uint64_t> named;
    for (const auto& r : reports) named.insert(r.transactions.begin(), r.transactions.end());
    std::set<uint64_t> exchanged;
    for (const auto& e : seen) {
        exchanged.insert(e.transaction);
        if (writesOwn && e.kind == host::ExchangeRecord::Exchange::Kind::Write && !named.contains(e.transaction))
            return "a write no end names: " + e.what();
    }
    for (const auto& t : named)
        if (!exchanged.contains(t)) return "named, never exchanged: transaction " + std::to_string(t);
    return "";
}

}  // namespace testsupport
