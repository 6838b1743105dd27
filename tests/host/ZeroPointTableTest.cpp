// A zero-point start on page 20 at every answer delay, against every way the device can take it,
// every thing the user can do after it, and every command that can follow it: the same command's
// wait, or the next command (page 20 reading for 40 s, an upload, a download, page 10, the zero
// point started again) on the device as the start left it, its bus repaired. The device's
// adjustment takes 10 s, so that 30 s of waiting see it end at every delay where the reads allow. Each cell is judged
// by its own bus log, not by what the DTM does inside:
//   - each start's verdict by the latest the command read of its adjustment: its end where a read
//     saw it (failed where a converter status read after it was seen running says so), the
//     following failed where a read failed and no later read saw the end, still running where the
//     latest read saw it running (the following given up where the user gave it up), never seen
//     running where no read after it saw it running;
//   - the state the page shows and the project stores, one and the same: running where the
//     device was last read running, failed where it was last read idle with its converter status
//     saying the adjustment failed, idle where it was last read idle with that status clear and
//     no start of the command failed, "Started" only while the page still follows, and what the
//     project held before where the command read nothing of the adjustment;
//   - nothing said failed that no transaction failed and the device did not report.
// Rows are grouped by answer delay (one test each); every failure names its cell.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "host/DeviceImage.h"
#include "host/Qdv730Parameters.h"
#include "tests/support/CommandLineFixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDelays[] = {0, 50, 200, 1000, 2000, 2500, 3000};

// One transaction of the bus log.
struct Tx {
    bool write = false;
    int slot = -1, index = -1;
    std::string data, error;
    bool answered() const { return error == "00"; }
    bool at(int s, int i) const { return slot == s && index == i; }
    bool command() const { return at(9, 29); }
    bool status() const { return at(9, 143); }
    // A converter status that says "Zero adjustment failed" (bit 8: byte 1, bit 0).
    bool zeroFailed() const { return data.size() >= 4 && (std::stoi(data.substr(2, 2), nullptr, 16) & 1) != 0; }
};

std::vector<Tx> transactions(const std::string& log) {
    std::vector<Tx> out;
    std::istringstream in(log);
    const auto field = [](const std::string& line, const std::string& name) {
        const size_t at = line.find(" " + name + "=");
        if (at == std::string::npos) return std::string();
        const size_t from = at + name.size() + 2;
        return line.substr(from, line.find(' ', from) - from);
    };
    for (std::string line; std::getline(in, line);) {
        const bool write = line.find(" write slot=") != std::string::npos;
        if (!write && line.find(" read slot=") == std::string::npos) continue;
        Tx t{write, std::stoi(field(line, "slot")), std::stoi(field(line, "index")), field(line, "data"),
             field(line, "error")};
        // A transaction answered busy goes again: its attempts are one transaction, as the last one
        // ended.
        const bool again = !out.empty() && out.back().error == "C2" && out.back().write == t.write &&
                           out.back().at(t.slot, t.index) && (!write || out.back().data == t.data);
        if (again)
            out.back() = t;
        else
            out.push_back(t);
    }
    return out;
}

// How a start was judged, by its line's words.
enum class Said {
    Done,
    StillRunning,
    GivenUp,
    ReportedFailed,
    NeverSeenRunning,
    FollowFailed,
    WriteFailed,
    NotSent,  // refused before anything was sent, or without a connection to send it on
    Other
};

Said said(const std::string& line) {
    const auto has = [&](const char* words) { return line.find(words) != std::string::npos; };
    if (has("was refused before anything was sent") || has("the page has no connection")) return Said::NotSent;
    if (has("write slot 9 index 29")) return Said::WriteFailed;
    if (has("still running when its following was given up")) return Said::GivenUp;
    if (has("still running when the command ended")) return Said::StillRunning;
    if (has("the device reports that the adjustment failed")) return Said::ReportedFailed;
    if (has("never seen running")) return Said::NeverSeenRunning;
    if (has("following the adjustment failed")) return Said::FollowFailed;
    if (line == "Done: 'ctlCalib.cmdZeroAdjust' was carried out") return Said::Done;
    return Said::Other;
}

// What each start written to the device comes to by the reads its command made after it: up to
// the next start the device took, which ends what the one before could still read of its own.
// givenUp: the user gave the following up and did not follow again; a later start that went out
// gave up the one before it.
std::vector<Said> startsByTheirReads(const std::vector<Tx>& log, bool givenUp) {
    std::vector<Said> out;
    const auto isStart = [](const Tx& t) { return t.write && t.command() && t.data == "01"; };
    for (auto w = log.begin(); w != log.end(); ++w) {
        if (!isStart(*w)) continue;
        if (!w->answered()) {
            out.push_back(Said::WriteFailed);
            continue;
        }
        auto to = std::find_if(w + 1, log.end(), [&](const Tx& t) { return isStart(t) && t.answered(); });
        const bool lastStart = std::none_of(w + 1, log.end(), isStart);
        const auto running = std::find_if(
            w + 1, to, [](const Tx& t) { return !t.write && t.command() && t.answered() && t.data == "01"; });
        const auto readFailed = [](const Tx& t) { return !t.write && !t.answered(); };
        if (running == to) {
            out.push_back(std::any_of(w + 1, to, readFailed) ? Said::FollowFailed : Said::NeverSeenRunning);
            continue;
        }
        const auto end = std::find_if(
            running + 1, to, [](const Tx& t) { return !t.write && t.command() && t.answered() && t.data == "00"; });
        if (end != to) {
            const bool failed = std::any_of(
                running + 1, to, [](const Tx& t) { return !t.write && t.status() && t.answered() && t.zeroFailed(); });
            out.push_back(failed ? Said::ReportedFailed : Said::Done);
        } else if (std::any_of(running + 1, to, readFailed)) {
            out.push_back(Said::FollowFailed);
        } else {
            // A later start that went out gave the following up as well.
            out.push_back(givenUp || !lastStart ? Said::GivenUp : Said::StillRunning);
        }
    }
    return out;
}

const std::map<std::string, int> kStates{
    {"Idle", 0}, {"Started", 1}, {"Adjustment running", 2}, {"Finished in the device", 3}, {"Failed", 4}};

class ZeroPointTable : public testsupport::PageCommandFixture, public ::testing::WithParamInterface<int> {
  protected:
    ZeroPointTable() { deviceImage = "dev.img"; }

    struct Ran {
        Result result;
        std::vector<Tx> log;
        int stored = -1;
    };
    // A command on the project and device as they stand, with its bus log.
    Ran command(const std::vector<std::string>& words) {
        fs::remove(path("bus.log"));
        std::vector<std::string> args{"--bus-log", path("bus.log")};
        args.insert(args.end(), words.begin(), words.end());
        Ran r{run(args), {}, -1};
        r.log = transactions(read("bus.log"));
        r.stored = stored();
        return r;
    }
    // As the project file holds it ("~/ZERO_POINT_ADJUST=l4;"); none is 0.
    int stored() const {
        const std::string project = read("project.qdv");
        const std::string item = ":~/ZERO_POINT_ADJUST=";
        const size_t at = project.find(item);
        return at == std::string::npos ? 0 : std::atoi(project.c_str() + at + item.size() + 1);
    }
    void keep(const std::string& as) {
        fs::copy_file(path("project.qdv"), path(as + ".qdv"), fs::copy_options::overwrite_existing);
        fs::copy_file(path(deviceImage), path(as + ".img"), fs::copy_options::overwrite_existing);
    }
    void restore(const std::string& from) {
        fs::copy_file(path(from + ".qdv"), path("project.qdv"), fs::copy_options::overwrite_existing);
        fs::copy_file(path(from + ".img"), path(deviceImage), fs::copy_options::overwrite_existing);
    }
    // The device as the start left it with its bus repaired: no longer lost, no longer busy. What
    // a later command shows of the adjustment depends on the device's adjustment (its command, its
    // converter status, its zero point, one still running and how long it still runs) and its
    // options alone, not on its clock or the measured values that move with it: canonical keeps
    // only that.
    std::string repaired(bool canonical) const {
        std::istringstream in(read(deviceImage));
        std::string out, clock = "0";
        for (std::string line; std::getline(in, line);)
            if (line.starts_with("state clock ")) clock = line.substr(12);
        in.clear();
        in.seekg(0);
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with("state lost") || line.starts_with("option lose-after") ||
                line.starts_with("option error-")) {
                continue;
            }
            const bool adjustment = line.starts_with("option ") || line.starts_with("state adjust") ||
                                    line.starts_with("9 28 ") || line.starts_with("9 29 ") ||
                                    line.starts_with("9 143 ");
            if (canonical && !adjustment) continue;
            if (canonical && line.starts_with("state adjust-end ") && line != "state adjust-end never")
                line = "state adjust-end +" + std::to_string(std::stoll(line.substr(17)) - std::stoll(clock));
            out += line + "\n";
        }
        return out;
    }

    // The checks every command gets. clicks: the starts clicked; givenUp: the user gave the
    // following up; before: what the project held before the command.
    void judge(const Ran& r, int clicks, bool givenUp, int before) {
        std::vector<std::string> lines;
        std::istringstream out(r.result.out);
        for (std::string line; std::getline(out, line);) lines.push_back(line);
        // Each start's verdict.
        std::vector<Said> verdicts;
        bool anyFailed = false;
        for (const auto& line : lines) {
            if (line.starts_with("Failed: ") || line.starts_with("Refused: ") || line.starts_with("Unknown: "))
                anyFailed = true;
            if (line.find(": 'ctlCalib.cmdZeroAdjust' ") != std::string::npos) verdicts.push_back(said(line));
        }
        std::vector<Said> expected = startsByTheirReads(r.log, givenUp);
        const long written = std::count_if(r.log.begin(), r.log.end(),
                                           [](const Tx& t) { return t.write && t.command() && t.data == "01"; });
        for (long k = written; k < clicks; ++k) expected.push_back(Said::NotSent);
        std::sort(verdicts.begin(), verdicts.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(verdicts, expected) << r.result.out.substr(0, 1200);
        EXPECT_EQ(r.result.status, anyFailed ? host::kExitRefused : host::kExitOk) << r.result.err;

        // Nothing said failed that no transaction failed and the device did not report.
        const bool txFailed = std::any_of(r.log.begin(), r.log.end(), [](const Tx& t) { return !t.answered(); }) ||
                              read("bus.log").find("error=refused") != std::string::npos;
        for (const auto& line : lines) {
            EXPECT_EQ(line.find("did not take every answer"), std::string::npos) << line;
            EXPECT_EQ(line.find("its page reports that it failed"), std::string::npos) << line;
            const bool failedBox = line.starts_with("Message: ") && line.find("failed") != std::string::npos;
            const bool failedLine = line.starts_with("Failed: ") || line.starts_with("Unknown: ");
            const Said s = said(line);
            if ((failedBox || failedLine) && s != Said::ReportedFailed && s != Said::NeverSeenRunning) {
                EXPECT_TRUE(txFailed) << line;
            }
        }

        // The state shown and stored.
        const std::string field = R"(tag=~/ZERO_POINT_ADJUST kind=3 label="Zero point adjustment" value=")";
        const size_t at = r.result.out.find(field);
        if (at != std::string::npos) {
            const size_t from = at + field.size();
            const std::string shown = r.result.out.substr(from, r.result.out.find('"', from) - from);
            ASSERT_TRUE(kStates.contains(shown)) << shown;
            EXPECT_EQ(kStates.at(shown), r.stored) << shown;
        }
        const bool following = r.result.out.find(R"(chkCycle: CheckBox "Follow" value=1)") != std::string::npos;
        const auto lastCommand = std::find_if(r.log.rbegin(), r.log.rend(),
                                              [](const Tx& t) { return !t.write && t.command() && t.answered(); });
        const auto lastStatus = std::find_if(r.log.rbegin(), r.log.rend(),
                                             [](const Tx& t) { return !t.write && t.status() && t.answered(); });
        const auto lastStart = std::find_if(r.log.rbegin(), r.log.rend(),
                                            [](const Tx& t) { return t.write && t.command() && t.data == "01"; });
        const bool zeroPointTouched =
            std::any_of(r.log.begin(), r.log.end(), [](const Tx& t) { return t.command() || t.status(); });
        if (!zeroPointTouched) {
            EXPECT_EQ(r.stored, before) << "nothing of the adjustment read";
            return;
        }
        if (r.stored == 1) {
            EXPECT_TRUE(following) << "Started while the page no longer follows";
        }
        if (lastCommand == r.log.rend() || r.result.status == 2) return;
        const bool failedAfterLastRead =
            std::any_of(r.log.rbegin(), lastCommand, [](const Tx& t) { return !t.answered(); });
        if (lastCommand->data == "01") {
            if (!failedAfterLastRead) {
                EXPECT_EQ(r.stored, 2) << "the device was last read running";
            }
            return;
        }
        if (lastCommand->data != "00" || lastStatus == r.log.rend()) return;
        // Read after the latest start, the status tells of the adjustment the device ran last.
        const bool statusOfTheLatest = lastStart == r.log.rend() || lastStatus < lastStart;
        if (statusOfTheLatest && lastStatus->zeroFailed()) {
            EXPECT_EQ(r.stored, 4) << "read idle, the status saying the adjustment failed";
            return;
        }
        const bool startFailed =
            std::any_of(verdicts.begin(), verdicts.end(),
                        [](Said s) {
                            return s == Said::NeverSeenRunning || s == Said::FollowFailed || s == Said::WriteFailed;
                        }) ||
            std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("Failed: "); });
        if (statusOfTheLatest && !following && !startFailed && !failedAfterLastRead) {
            EXPECT_EQ(r.stored, 0) << "read idle, the status clear";
        }
    }
};

TEST_P(ZeroPointTable, EveryCellIsJudgedByTheLatestItsCommandRead) {
    const int delay = GetParam();
    const std::string late = "option answer-delay " + std::to_string(delay) + "\n";
    const std::string start[] = {"page", "20", "answer", "yes", "click", "ctlCalib.cmdZeroAdjust"};
    // The built-in device, its adjustment taking 10 s (30 s waits see it to its end at every delay).
    host::DeviceImage device = host::qdv730::defaultImage();
    device.set(host::qdv730::kZeroCalDuration.slot, host::qdv730::kZeroCalDuration.index, {10});
    const std::string deviceText = device.toText();
    const auto image = [&](const std::string& options) {
        ASSERT_TRUE(os::writeFile(path(deviceImage), deviceText + late + options));
    };
    image("");
    keep("fresh");
    // Where the first poll's status read goes out: the device is lost, or busy for good, from there.
    Ran reference = command(std::vector<std::string>(std::begin(start), std::end(start)));
    const auto write =
        std::find_if(reference.log.begin(), reference.log.end(), [](const Tx& t) { return t.write && t.command(); });
    ASSERT_NE(write, reference.log.end());
    const auto poll = std::find_if(write + 2, reference.log.end(), [](const Tx& t) { return t.status(); });
    ASSERT_NE(poll, reference.log.end());
    const std::string before = std::to_string(poll - reference.log.begin());

    const struct {
        const char* name;
        std::string options;
    } outcomes[] = {
        {"completes", ""},
        {"fails", "option zero-point-adjust fail\n"},
        {"hangs", "option zero-point-adjust hang\n"},
        {"never starts", "option zero-point-adjust ignore\n"},
        {"a poll lost", "option lose-after " + before + "\n"},
        {"busy", "option error-answer C2\noption error-after " + before + "\n"},
    };
    const struct {
        const char* name;
        std::vector<std::string> words;
        bool givesUp = false;
        int starts = 1;
    } actions[] = {
        {"none", {}},
        {"Cancel", {"click", "ctlCalib.cmdCancel"}, true},
        {"Follow unticked", {"click", "ctlCalib.chkCycle"}, true},
        {"ticked again", {"click", "ctlCalib.chkCycle", "click", "ctlCalib.chkCycle"}},
        {"a second start", {"answer", "yes", "click", "ctlCalib.cmdZeroAdjust"}, false, 2},
        {"Read", {"click", "ctlCalib.cmdRead"}},
        {"a tab away and back", {"tab", "TabStrip", "ctlProtect", "tab", "TabStrip", "ctlCalib"}},
    };
    const struct {
        const char* name;
        std::vector<std::string> words;
        int starts = 0;
    } next[] = {
        {"page 20", {"page", "20", "wait", "30000"}},
        {"upload", {"upload"}},
        {"download", {"download"}},
        {"page 10", {"page", "10"}},
        {"the zero point again",
         {"page", "20", "answer", "yes", "click", "ctlCalib.cmdZeroAdjust", "wait", "30000"},
         1},
    };
    // A command that follows a state the table has already seen (the same stored state, the same
    // device) comes to the same: it is run once and judged for every cell that leads to it.
    std::map<std::string, bool> seen;
    for (const auto& o : outcomes) {
        for (const auto& a : actions) {
            std::vector<std::string> words(std::begin(start), std::end(start));
            words.insert(words.end(), a.words.begin(), a.words.end());
            const std::string cell = "delay " + std::to_string(delay) + ", device " + o.name + ", " + a.name;
            {
                SCOPED_TRACE(cell + ", then the same command's wait");
                restore("fresh");
                image(o.options);
                std::vector<std::string> waited = words;
                waited.insert(waited.end(), {"wait", "30000"});
                const Ran r = command(waited);
                judge(r, a.starts, a.givesUp, 0);
            }
            restore("fresh");
            image(o.options);
            const Ran r = command(words);
            {
                SCOPED_TRACE(cell + ", its command ending");
                judge(r, a.starts, a.givesUp, 0);
            }
            ASSERT_TRUE(os::writeFile(path(deviceImage), repaired(false)));
            keep("started");
            for (const auto& n : next) {
                SCOPED_TRACE(cell + ", then " + n.name);
                const std::string key = std::string(n.name) + "|" + std::to_string(r.stored) + "|" + repaired(true);
                if (!seen.emplace(key, true).second) continue;
                restore("started");
                const Ran after = command(n.words);
                judge(after, n.starts, false, r.stored);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AnswerDelays, ZeroPointTable, ::testing::ValuesIn(kDelays),
                         [](const ::testing::TestParamInfo<int>& p) { return std::to_string(p.param) + "ms"; });

}  // namespace
