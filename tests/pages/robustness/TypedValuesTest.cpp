// Every field of the online pages that takes a typed value, against every way its button's command
// can end: a value typed on a page that writes by its own button goes to the device or nowhere. The
// project after the page command and the next download's bytes are the judge: unless the command
// sent it, both are what the same command without the typing leaves.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/CommandLineFixture.h"

namespace {

struct TypedField {
    const char* name;
    std::vector<std::string> page;  // opens the page and shows the field's tab
    const char* field;
    const char* text;     // what the user types
    const char* button;   // the button that writes it
    bool asks;            // the button asks before it writes
    const char* shown;    // the parameter the project keeps it in
    const char* written;  // the download's write of it, as the bus log shows it
    const char* sent;     // its data when the typed value went out
};

const std::vector<std::string> kSimulation{"page", "40"};
const std::vector<std::string> kProtect{"page", "20", "tab", "TabStrip", "ctlProtect"};

// A field of the simulation's block page, sent by Transfer with the simulation record.
TypedField simulated(const char* name, const char* field, const char* text, const char* sent) {
    return {name,
            kSimulation,
            field,
            text,
            "ctlSimuCh.cmdTransfer",
            false,
            "FUNC/1/AI/SIMULATE/",
            " write slot=1 index=50 data=",
            sent};
}

const TypedField kFields[] = {
    simulated("Enabled", "ctlSimuCh.ctlParameter(0)", "Simulation on", "404020000001"),
    simulated("Quality", "ctlSimuCh.ctlParameter(1)", "Good: ok", "804020000000"),
    simulated("Value", "ctlSimuCh.ctlParameter(2)", "7.25", "4040E8000000"),
    simulated("Limit", "ctlSimuCh.ctlParameter(3)", "Low limited", "414020000000"),
    {"TargetMode", kSimulation, "ctlSimuCh.ctlParameter(4)", "Manual (Man)", "ctlSimuCh.cmdTransfer", false,
     "FUNC/1/AI/TARGET_MODE", " write slot=1 index=21 data=", "10"},
    // A code is never kept: the project holds none whatever the command came to.
    {"ServiceCode", kProtect, "ctlProtect.ctlParameter(0)", "SRV-4711X", "ctlProtect.cmdServiceCode", true,
     "PHYS/MANU/SERVICE_PASSWORD", " write slot=0 index=72 data=", nullptr},
};

enum class Outcome { NotClicked, Declined, NotStarted, Refused, Busy, Lost, Sent };

struct Ending {
    const char* name;
    Outcome outcome;
};

const Ending kEndings[] = {
    {"not clicked", Outcome::NotClicked},
    {"declined", Outcome::Declined},
    {"not started", Outcome::NotStarted},
    {"refused", Outcome::Refused},
    {"busy", Outcome::Busy},
    {"lost", Outcome::Lost},
    {"sent", Outcome::Sent},
};

class TypedValues : public testsupport::PageCommandFixture {
  protected:
    TypedValues() { environment["QDV_SIM_SERVICE_CODE"] = "SRV-4711X"; }

    // The simulation the device holds: uncertain, 2.5, off; so a value given back is told from
    // the values typed and from the project's initial ones.
    static void holdSimulation(host::SimulatedDevice& d) { d.image().set(1, 50, {0x40, 0x40, 0x20, 0, 0, 0x00}); }

    // A fresh project, then the page command: the field typed into (or not), and the button
    // clicked as the outcome asks, on a device that ends its command so. What the project holds of
    // the field after it, and the download's data of the field.
    struct After {
        std::string project;
        std::string download;
        std::string out;
    };
    After runPage(const TypedField& f, Outcome outcome, bool typed, int opening) {
        std::filesystem::remove(path("project.qdv"));
        EXPECT_EQ(run({"new"}).status, host::kExitOk);
        prepareDevice = [outcome, opening](host::SimulatedDevice& d) {
            holdSimulation(d);
            if (outcome == Outcome::NotStarted) d.refuseConnections(true);
            if (outcome == Outcome::Refused) d.setErrorAnswer(0xB7);
            if (outcome == Outcome::Busy) d.setErrorAnswer(0xC2);
            if (outcome == Outcome::Lost) d.loseAfter(opening);
        };
        std::vector<std::string> args{"--bus-log", path("page.log")};
        args.insert(args.end(), f.page.begin(), f.page.end());
        if (typed) args.insert(args.end(), {"type", f.field, f.text});
        if (outcome != Outcome::NotClicked) {
            if (f.asks) args.insert(args.end(), {"answer", outcome == Outcome::Declined ? "no" : "yes"});
            args.insert(args.end(), {"click", f.button});
        }
        After after;
        after.out = run(args).out;
        prepareDevice = holdSimulation;
        after.project = displays(run({"get", f.shown}).out);
        after.download = download(f.written);
        return after;
    }
    // The next download's data of the writes the bus log shows as written, "data;" each.
    std::string download(const char* written) {
        std::filesystem::remove(path("download.log"));
        EXPECT_EQ(run({"--bus-log", path("download.log"), "download"}).status, host::kExitOk);
        std::string out;
        std::istringstream bus(read("download.log"));
        for (std::string line; std::getline(bus, line);)
            if (has(line, written))
                out += line.substr(line.find(" data=") + 6, line.find(" error=") - line.find(" data=") - 6) + ";";
        return out;
    }
    // The values a parameter document shows, "name=display;" each.
    static std::string displays(const std::string& document) {
        std::string out;
        for (size_t at = document.find(" name=\""); at != std::string::npos; at = document.find(" name=\"", at + 1)) {
            const size_t name = at + 7, shown = document.find("Display string=\"", at);
            const size_t next = document.find(" name=\"", at + 1);
            out += document.substr(name, document.find('"', name) - name) + "=";
            if (shown != std::string::npos && shown < next)
                out += document.substr(shown + 16, document.find('"', shown + 16) - shown - 16);
            out += ";";
        }
        return out;
    }
    // The transactions the page makes as it opens, before the first action.
    int openingTransactions(const TypedField& f) {
        std::filesystem::remove(path("page.log"));
        prepareDevice = holdSimulation;
        std::vector<std::string> args{"--bus-log", path("page.log")};
        args.insert(args.end(), f.page.begin(), f.page.end());
        EXPECT_EQ(run(args).status, host::kExitOk);
        std::istringstream bus(read("page.log"));
        int n = 0;
        for (std::string line; std::getline(bus, line);) ++n;
        return n;
    }
};

TEST_F(TypedValues, AValueTypedOnAnOnlinePageGoesToTheDeviceOrNowhere) {
    for (const auto& f : kFields) {
        const int opening = openingTransactions(f);
        for (const auto& e : kEndings) {
            if (e.outcome == Outcome::Declined && !f.asks) continue;  // the button asks nothing
            SCOPED_TRACE(std::string(f.name) + " / " + e.name);
            const After typed = runPage(f, e.outcome, true, opening);
            if (e.outcome == Outcome::Sent && f.sent) {
                EXPECT_TRUE(has(typed.out, "Done: '" + std::string(f.button) + "' was carried out")) << typed.out;
                EXPECT_EQ(typed.download, std::string(f.sent) + ";");
                continue;
            }
            const After untyped = runPage(f, e.outcome, false, opening);
            EXPECT_EQ(typed.project, untyped.project);
            EXPECT_EQ(typed.download, untyped.download);
            if (f.sent) {
                EXPECT_FALSE(has(typed.download, f.sent)) << typed.download;
            }
        }
    }
}

// A value typed on the simulation page beside an edit of the same parameter on the profile view (an
// edit of the project), typed before or after it, or typed again after it: the edit is what the
// project keeps and the next download sends, whatever value it holds (the one typed too), never
// the value the typed one replaced.
TEST_F(TypedValues, AnEditOfTheProjectBesideAValueTypedStands) {
    const struct {
        const char* name;
        const char* field;
        const char* text;
        const char* edited;  // the same parameter's field on the profile view's block page
        const char* edit;
        const char* shown;
        const char* kept;  // as the parameter document shows it
        const char* written;
        const char* sent;
    } cases[] = {
        {"TargetMode", "ctlSimuCh.ctlParameter(4)", "Manual (Man)", "ctlScrollPane.FB_AI.ctlParameter(16)",
         "Out of service (O/S)", "FUNC/1/AI/TARGET_MODE", "128", " write slot=1 index=21 data=", "80"},
        {"TargetMode as typed", "ctlSimuCh.ctlParameter(4)", "Manual (Man)", "ctlScrollPane.FB_AI.ctlParameter(16)",
         "Manual (Man)", "FUNC/1/AI/TARGET_MODE", "16", " write slot=1 index=21 data=", "10"},
        {"Value", "ctlSimuCh.ctlParameter(2)", "7.25", "ctlScrollPane.FB_AI.ctlParameter(68)", "3.5",
         "FUNC/1/AI/SIMULATE/Value", "3.5[kg/s]", " write slot=1 index=50 data=", "404060000000"},
        {"Value as typed", "ctlSimuCh.ctlParameter(2)", "7.25", "ctlScrollPane.FB_AI.ctlParameter(68)", "7.25",
         "FUNC/1/AI/SIMULATE/Value", "7.25[kg/s]", " write slot=1 index=50 data=", "4040E8000000"},
    };
    enum class Order { TypedFirst, EditedFirst, TypedAgain };
    prepareDevice = holdSimulation;
    for (const auto& c : cases) {
        for (const Order order : {Order::TypedFirst, Order::EditedFirst, Order::TypedAgain}) {
            SCOPED_TRACE(std::string(c.name) + (order == Order::TypedFirst    ? ", typed first"
                                                : order == Order::EditedFirst ? ", edited first"
                                                                              : ", typed again after the edit"));
            std::filesystem::remove(path("project.qdv"));
            ASSERT_EQ(run({"new"}).status, host::kExitOk);
            const std::vector<std::string> typing{"@40", "type", c.field, c.text};
            const std::vector<std::string> editing{"@70", "tab",  "TabStrip", "ctlProfilFunctionBlockAI1",
                                                   "@70", "type", c.edited,   c.edit};
            std::vector<const std::vector<std::string>*> parts{&typing, &editing};
            if (order == Order::EditedFirst) parts = {&editing, &typing};
            if (order == Order::TypedAgain) parts.push_back(&typing);
            std::vector<std::string> args{"page", "40+70"};
            for (const auto* part : parts) args.insert(args.end(), part->begin(), part->end());
            const Result r = run(args);
            EXPECT_EQ(r.status, host::kExitOk) << r.err;
            EXPECT_EQ(displays(run({"get", c.shown}).out), std::string(c.shown) + "=" + c.kept + ";");
            EXPECT_EQ(download(c.written), std::string(c.sent) + ";");
        }
    }
}

}  // namespace
