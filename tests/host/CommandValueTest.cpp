// A command carries what its page set: every button that writes (and the fields typed before it)
// writes the same bytes beside each page that reads cyclically as alone, on a slow device as on a
// quick one. The buttons are found on the pages themselves: every page of the DTM is opened, every
// tab shown, and every button a person could reach is clicked once; those that write are the table.

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "host/CommandLineFrame.h"
#include "platform/os/Files.h"
#include "tests/support/CommandLineFixture.h"

namespace {

using Actions = std::vector<std::string>;

// Every page the DTM offers by default, and those that read cyclically.
constexpr int kPages[] = {10, 20, 31, 32, 33, 34, 40, 50, 60, 65, 70, 90, 110};
constexpr int kCyclicPages[] = {20, 31, 34, 50};
constexpr int kDelays[] = {500, 1000, 2000, 10000};

constexpr const char* kServiceCode = "SRV-4711X";

// What a person types before a button, where the button sends what was typed. A variant of a
// button is its own row: the simulation in manual mode writes its output back as it last read it,
// a live value, not a command value (its slot and index are not compared).
struct Typing {
    const char* button;
    const char* name;
    Actions actions;
    std::string live;  // "slot index" of a write that carries a live value
};
const Typing kTypings[] = {
    {"ctlProtect.cmdServiceCode", "", {"type", "ctlProtect.ctlParameter(0)", kServiceCode}, ""},
    {"ctlSimuCh.cmdTransfer", "", {"type", "ctlSimuCh.ctlParameter(2)", "12.5"}, ""},
    {"ctlSimuCh.cmdTransfer",
     " (manual)",
     {"type", "ctlSimuCh.ctlParameter(4)", "Manual (Man)", "type", "ctlSimuCh.ctlParameter(2)", "12.5"},
     "1 26"},
};

// One line of a page dump: its depth, name, kind and whether it is hidden.
struct DumpLine {
    size_t depth;
    std::string name, kind, rest;
    bool hidden;
};

std::vector<DumpLine> parse(const std::string& dump) {
    static const std::regex line("^( *)([^: ]+): ([A-Za-z_0-9]+)(.*)$");
    std::vector<DumpLine> lines;
    std::smatch m;
    std::string text;
    for (size_t from = 0, end; (end = dump.find('\n', from)) != std::string::npos; from = end + 1) {
        text = dump.substr(from, end - from);
        if (std::regex_match(text, m, line))
            lines.push_back(
                {static_cast<size_t>(m[1].length()) / 2, m[2], m[3], m[4], std::string(m[4]).ends_with(" hidden")});
    }
    return lines;
}

// A control a person can see on the page (no hidden control above it), with its driver path:
// the names of the nested pages above it and its own.
struct Reachable {
    std::string path, kind, rest;
};

std::vector<Reachable> reachable(const std::string& dump) {
    static const std::set<std::string> notPages{"ctlParameter", "ctlParamSite", "ctlParamHelp"};
    std::vector<Reachable> found;
    std::vector<std::pair<std::string, bool>> above;  // (path segment or "", hidden) per depth
    for (const DumpLine& l : parse(dump)) {
        if (l.depth == 0) continue;  // the page itself
        above.resize(l.depth - 1);
        bool hidden = l.hidden;
        std::string path;
        for (const auto& [segment, h] : above) {
            hidden = hidden || h;
            if (!segment.empty()) path += segment + ".";
        }
        const bool page = l.kind.starts_with("ctl") && !notPages.contains(l.kind);
        above.emplace_back(page ? l.name : "", l.hidden);
        if (!hidden) found.push_back({path + l.name, l.kind, l.rest});
    }
    return found;
}

std::vector<std::string> tabKeys(const std::string& rest) {
    static const std::regex key("\\[([^\\]]+)\\]");
    std::vector<std::string> keys;
    for (auto it = std::sregex_iterator(rest.begin(), rest.end(), key); it != std::sregex_iterator(); ++it)
        keys.push_back((*it)[1]);
    return keys;
}

// A button of a page and what reaches it.
struct Button {
    int page;
    Actions reach;  // tabs shown and fields typed before the click
    std::string click, name, live;
};

std::string describe(const Button& b) { return std::to_string(b.page) + " " + b.click + b.name; }

class CommandValue : public testsupport::PageCommandFixture {
  protected:
    CommandValue() { environment[host::kServiceCodeVariable] = kServiceCode; }

    // The bus log of a run on a fresh device that answers after delay ms.
    Result runOn(int delay, const Actions& args, std::string& log) {
        static int n = 0;
        const std::string image = path("dev" + std::to_string(++n) + ".img");
        const std::string bus = path("bus" + std::to_string(n) + ".log");
        EXPECT_TRUE(os::writeFile(image, "option answer-delay " + std::to_string(delay) + "\n"));
        Actions all{"--device", image, "--bus-log", bus};
        all.insert(all.end(), args.begin(), args.end());
        Result r = run(all);
        log = os::readFile(bus).value_or("");
        return r;
    }

    // The writes of a bus log: "slot index data" each, a live value's data left out.
    static std::vector<std::string> writes(const std::string& log, const std::string& live) {
        static const std::regex write(" write slot=(\\d+) index=(\\d+) data=([0-9A-Fa-f]*)");
        std::vector<std::string> out;
        for (auto it = std::sregex_iterator(log.begin(), log.end(), write); it != std::sregex_iterator(); ++it) {
            const std::string address = (*it)[1].str() + " " + (*it)[2].str();
            out.push_back(address + " " + (address == live ? std::string("(live)") : (*it)[3].str()));
        }
        return out;
    }

    // The page's actions as the first of several pages names them.
    static Actions onPage(int page, const Actions& actions) {
        static const std::set<std::string> named{"click", "type", "tab"};
        Actions out;
        for (const auto& a : actions) {
            if (named.contains(a)) out.push_back("@" + std::to_string(page));
            out.push_back(a);
        }
        return out;
    }

    // Every page, every tab (and the tabs of what a tab shows), every button a person can reach.
    std::vector<Button> buttons() {
        std::vector<Button> found;
        std::set<std::string> seen;
        for (const int page : kPages) {
            std::vector<Actions> reaches{{}};
            std::set<std::string> strips;
            for (size_t i = 0; i < reaches.size(); ++i) {
                Actions args{"page", std::to_string(page)};
                args.insert(args.end(), reaches[i].begin(), reaches[i].end());
                const Result r = run(args);
                EXPECT_EQ(r.status, host::kExitOk) << r.err;
                for (const Reachable& c : reachable(r.out)) {
                    if (c.kind == "TabStrip" && strips.insert(c.path).second)
                        for (const auto& key : tabKeys(c.rest)) {
                            Actions reach = reaches[i];
                            reach.insert(reach.end(), {"tab", c.path, key});
                            reaches.push_back(reach);
                        }
                    const bool enabled = !c.rest.ends_with(" disabled");
                    if (c.kind == "CommandButton" && enabled && seen.insert(std::to_string(page) + c.path).second)
                        found.push_back({page, reaches[i], c.path, "", ""});
                }
            }
        }
        return found;
    }
};

TEST_F(CommandValue, EveryWriteCarriesWhatItsPageSetBesideEveryCyclicPageAtEverySpeed) {
    // Every write answered is carried out, except where the page judges the device's work after the
    // write: a zero point whose polls come too late to see it running is the page's own failure (its
    // bytes are still the ones the page set); one its command leaves running says so.
    const auto expectJudged = [](const Button& b, const Result& r, const std::string& done) {
        const bool zeroPoint = b.click == "ctlCalib.cmdZeroAdjust";
        if (zeroPoint &&
            r.out.find("the device took the start, but the adjustment was never seen running") != std::string::npos) {
            EXPECT_EQ(r.status, host::kExitRefused) << r.err;
            return;
        }
        EXPECT_EQ(r.status, host::kExitOk) << r.err;
        const std::string running =
            done.substr(0, done.size() - 1) + "; the adjustment was still running when the command ended\n";
        EXPECT_TRUE(r.out.find(done) != std::string::npos || (zeroPoint && r.out.find(running) != std::string::npos))
            << r.out.substr(0, 400);
    };
    // The buttons that write, found by clicking each once on a quick device (Yes to every question).
    std::vector<Button> writing;
    for (const Button& b : buttons()) {
        std::vector<Button> variants;
        for (const Typing& t : kTypings)
            if (b.click == t.button) {
                Button v = b;
                v.reach.insert(v.reach.end(), t.actions.begin(), t.actions.end());
                v.name = t.name;
                v.live = t.live;
                variants.push_back(v);
            }
        if (variants.empty()) variants.push_back(b);
        for (const Button& v : variants) {
            Actions args{"page", std::to_string(v.page)};
            args.insert(args.end(), v.reach.begin(), v.reach.end());
            args.insert(args.end(), {"answer", "yes", "click", v.click});
            std::string log;
            const Result r = runOn(0, args, log);
            EXPECT_NE(r.status, host::kExitUsage) << describe(v) << ": " << r.err;
            if (!writes(log, "").empty()) writing.push_back(v);
        }
    }
    std::set<std::string> names;
    for (const Button& b : writing) names.insert(describe(b));
    // The table is what the pages hold; these must be among it, or the search went wrong.
    for (const char* expected : {"20 ctlProtect.cmdServiceCode", "20 ctlReset.cmdQuitErr", "20 ctlCalib.cmdZeroAdjust",
                                 "40 ctlSimuCh.cmdTransfer (manual)", "50 cmdQuitErr", "60 cmdAddrReset"})
        EXPECT_TRUE(names.contains(expected)) << expected;

    for (const Button& b : writing) {
        SCOPED_TRACE(describe(b));
        const std::string done = "Done: '" + b.click + "' was carried out\n";
        for (const int delay : kDelays) {
            SCOPED_TRACE("answer delay " + std::to_string(delay));
            Actions alone{"page", std::to_string(b.page)};
            alone.insert(alone.end(), b.reach.begin(), b.reach.end());
            alone.insert(alone.end(), {"answer", "yes", "click", b.click});
            std::string log;
            const Result first = runOn(delay, alone, log);
            expectJudged(b, first, done);
            const std::vector<std::string> expected = writes(log, b.live);
            ASSERT_FALSE(expected.empty());
            for (const int cyclic : kCyclicPages) {
                if (cyclic == b.page) continue;
                SCOPED_TRACE("beside page " + std::to_string(cyclic));
                Actions beside{"page", std::to_string(cyclic) + "+" + std::to_string(b.page)};
                const Actions own = onPage(b.page, b.reach);
                beside.insert(beside.end(), own.begin(), own.end());
                beside.insert(beside.end(), {"answer", "yes", "@" + std::to_string(b.page), "click", b.click});
                const Result r = runOn(delay, beside, log);
                expectJudged(b, r, done);
                EXPECT_EQ(writes(log, b.live), expected);
            }
        }
    }
}

}  // namespace
