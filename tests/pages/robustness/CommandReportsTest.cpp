// What every command button of every page reports of its command, against the simulated device:
// declined, refused before anything is sent (the user's level, a locked data set, a run still
// under way, no connection), carried out, refused by the device, cancelled at the device check,
// a connection the device refuses, and the page closed while its command runs. The person sees the same boxes as
// before; each report's text is the box shown for it, and no box's icon decides anything: the device check's question
// carries an exclamation icon and is no page's report.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/StandardControls.h"
#include "tests/support/CommandReports.h"
#include "tests/support/OnlineFixture.h"

namespace onlinetest {
namespace {

using testsupport::describe;
using Lines = std::vector<std::string>;

enum class Kind { Write, Read, Offline };

struct Command {
    const char* name;
    const char* progId;
    const char* invokeId;
    const char* button;  // the driver's path
    Kind kind;
    bool asks;                    // a question confirms it
    bool levelGated;              // refused below its user level
    bool lockGated;               // refused on a locked data set
    bool refusesRunning;          // refused while its earlier run is under way
    const char* field = nullptr;  // a field, and the text typed into it before the click
    const char* text = nullptr;
    bool followed = false;  // carried out, it is followed until the device is seen going on with the work it started
};

const Command kCommands[] = {
    {"WriteLockOn", "QDV730DTM.ctlProtect", "F.2$", "cmdWriteLockActivate", Kind::Write, true, true, true, true},
    {"WriteLockOff", "QDV730DTM.ctlProtect", "F.2$", "cmdWriteLockDeactivate", Kind::Write, true, true, true, true},
    {"ServiceCode", "QDV730DTM.ctlProtect", "F.2$", "cmdServiceCode", Kind::Write, true, true, true, true,
     "ctlParameter(0)", "SRV-4711X"},
    {"EnableServiceCode", "QDV730DTM.ctlProtect", "F.2$", "cmdEnableServiceCode", Kind::Write, true, true, true, true},
    {"ProtectRead", "QDV730DTM.ctlProtect", "F.2$", "cmdRead", Kind::Read, false, false, false, false},
    {"ZeroPoint", "QDV730DTM.ctlCalib", "F.3$", "cmdZeroAdjust", Kind::Write, true, true, true, true, nullptr, nullptr,
     true},
    {"ZeroPointRead", "QDV730DTM.ctlCalib", "F.3$", "cmdRead", Kind::Read, false, false, false, false},
    {"FactoryReset", "QDV730DTM.ctlReset", "F.4$", "cmdFactoryReset", Kind::Write, true, true, true, true},
    {"WarmStart", "QDV730DTM.ctlReset", "F.4$", "cmdWarmStart", Kind::Write, true, true, true, true},
    {"AddressResetOnReset", "QDV730DTM.ctlReset", "F.4$", "cmdAddrReset", Kind::Write, true, true, true, true},
    {"InstrumentReset", "QDV730DTM.ctlReset", "F.4$", "cmdInstrReset", Kind::Write, true, true, true, true},
    {"TotalizerReset", "QDV730DTM.ctlReset", "F.4$", "cmdTotReset", Kind::Write, true, true, true, true},
    {"ErrorAcknowledge", "QDV730DTM.ctlReset", "F.4$", "cmdQuitErr", Kind::Write, true, true, true, true},
    {"ResetReadPhysical", "QDV730DTM.ctlReset", "F.4$", "cmdRead(1)", Kind::Read, false, false, false, false},
    {"ResetReadConverter", "QDV730DTM.ctlReset", "F.4$", "cmdRead(2)", Kind::Read, false, false, false, false},
    {"SimulationTransfer", "QDV730DTM.ctlSimuCh", "F.ctlSimuCh1$", "cmdTransfer", Kind::Write, false, true, true, true,
     "ctlParameter(0)", "Simulation on"},
    {"SimulationRead", "QDV730DTM.ctlSimuCh", "F.ctlSimuCh1$", "cmdRead", Kind::Read, false, false, true, true},
    {"DiagnosisAcknowledge", "QDV730DTM.ctlDiagnosis", "F", "cmdQuitErr", Kind::Write, true, true, true, true},
    {"AddressReset", "QDV730DTM.ctlAddress", "F", "cmdAddrReset", Kind::Write, true, true, true, true},
    {"AddressChange", "QDV730DTM.ctlAddress", "F", "cmdChange", Kind::Offline, false, true, true, false},
    {"StoreChannels", "QDV730DTM.ctlChannelAssign", "F", "StoreNewConfig", Kind::Offline, false, true, true, false},
};

enum class Scenario {
    Declined,
    UserLevel,
    Locked,
    Running,
    NoConnection,
    CarriedOut,
    DeviceRefuses,
    DeviceCheck,
    ConnectionRefused,
    Closed,
};

struct Case {
    const Command* command;
    Scenario scenario;
};

bool applies(const Command& c, Scenario s) {
    switch (s) {
        case Scenario::Declined:
            return c.asks;
        case Scenario::UserLevel:
            return c.levelGated;
        case Scenario::Locked:
            return c.lockGated;
        case Scenario::Running:
            return c.refusesRunning;
        case Scenario::NoConnection:
        case Scenario::CarriedOut:
            return true;
        case Scenario::DeviceRefuses:
        case Scenario::DeviceCheck:
        case Scenario::ConnectionRefused:
        case Scenario::Closed:
            return c.kind != Kind::Offline;
    }
    return false;
}

std::vector<Case> cases() {
    std::vector<Case> all;
    for (const auto& c : kCommands)
        for (Scenario s : {Scenario::Declined, Scenario::UserLevel, Scenario::Locked, Scenario::Running,
                           Scenario::NoConnection, Scenario::CarriedOut, Scenario::DeviceRefuses, Scenario::DeviceCheck,
                           Scenario::ConnectionRefused, Scenario::Closed})
            if (applies(c, s)) all.push_back({&c, s});
    return all;
}

const char* scenarioName(Scenario s) {
    constexpr const char* names[] = {"Declined",   "UserLevel",     "Locked",      "Running",           "NoConnection",
                                     "CarriedOut", "DeviceRefuses", "DeviceCheck", "ConnectionRefused", "Closed"};
    return names[static_cast<int>(s)];
}

class CommandReports : public OnlineFixture, public ::testing::WithParamInterface<Case> {
  protected:
    // The reports of the commands, the pages' readings left out.
    std::vector<PXKRT02::CommandReport> commandReports() const {
        std::vector<PXKRT02::CommandReport> commands;
        for (const auto& r : prompt->reports)
            if (r.work == PXKRT02::CommandReport::Work::Command) commands.push_back(r);
        return commands;
    }
    void press() {
        auto button = driver->get<ui::CommandButton>(GetParam().command->button);
        ASSERT_NE(button, nullptr);
        button->setValue(true);  // a click that reaches the page whether the button is enabled or not
    }
    void dropConnection() {
        ctx->Communication()->Terminate();
        loop.runUntilIdle();
    }
    // What the command reports in the scenario, the texts of the boxes it shows.
    Lines expected() const {
        const std::string connect = ": " + langText("error_at_connect");
        const std::string write = ": " + langText("error_at_write_status");
        const Kind kind = GetParam().command->kind;
        const bool reads = kind == Kind::Read;
        const bool followed = GetParam().command->followed;
        switch (GetParam().scenario) {
            case Scenario::Declined:
                return {"Declined"};
            case Scenario::UserLevel:
            case Scenario::Locked:
                return {"Refused UserLevel"};
            case Scenario::Running:
                // The zero-point page's group busy holds its start back with no box: the frame says why.
                if (followed) return {"Begun", "Refused Running", "CarriedOut", "Begun", "Continues"};
                return {"Begun", reads ? "Refused Running" : "Refused Running" + write, "CarriedOut"};
            case Scenario::NoConnection:
                if (kind == Kind::Offline) return {};
                return {reads ? "Refused: " + langText("cannot_start_param_upload") : "Refused NoConnection" + connect};
            case Scenario::CarriedOut:
                if (kind == Kind::Offline) return {};
                if (followed) return {"Begun", "CarriedOut", "Begun", "Continues"};
                return {"Begun", "CarriedOut"};
            case Scenario::DeviceRefuses:
                return {"Begun", reads ? "Failed Device" : "Failed Device" + write};
            case Scenario::DeviceCheck:
                return {"Begun", reads ? "Failed DeviceCheck" : "Failed DeviceCheck" + connect};
            case Scenario::ConnectionRefused:
                return {"Begun", reads ? "Failed NoConnection" : "Failed NoConnection" + connect};
            case Scenario::Closed:
                // A command's run goes with its page; a read button's upload runs on to its end.
                return {"Begun", reads ? "CarriedOut" : "Failed Closed"};
        }
        return {};
    }

    std::shared_ptr<PageBase> page;
    std::unique_ptr<ui::Driver> driver;
};

TEST_P(CommandReports, SaysWhatBecameOfTheCommand) {
    const Command& command = *GetParam().command;
    page = open(command.progId, command.invokeId);
    ASSERT_NE(page, nullptr);
    driver = std::make_unique<ui::Driver>(page);
    loop.runUntilIdle();
    if (command.field) {
        ASSERT_TRUE(driver->type(command.field, command.text));
    }

    const bool asks = command.asks;
    switch (GetParam().scenario) {
        case Scenario::Declined:
            prompt->answer(kNo);
            break;
        case Scenario::UserLevel:
            setUser("observer");
            break;
        case Scenario::Locked:
            lock(true);
            break;
        case Scenario::Running:
            device->setAnswerDelay(500);
            if (asks) prompt->answer(kYes);
            break;
        case Scenario::NoConnection:
            dropConnection();
            ctx->Communication()->FrameCommunication(nullptr);
            break;
        case Scenario::CarriedOut:
            break;
        case Scenario::DeviceRefuses:
            device->injectError(0xB6);
            break;
        case Scenario::DeviceCheck:
            // A device of another maker: the check asks, and Yes cancels the connection.
            dropConnection();
            device->image().set(host::qdv730::kDeviceManId.slot, host::qdv730::kDeviceManId.index, {0x00, 0x0C});
            break;
        case Scenario::ConnectionRefused:
            dropConnection();
            device->refuseConnections(true);
            break;
        case Scenario::Closed:
            device->setAnswerDelay(500);
            break;
    }
    if (asks && GetParam().scenario != Scenario::Declined) prompt->answer(kYes);
    if (GetParam().scenario == Scenario::DeviceCheck) prompt->answer(kYes);
    prompt->boxes.clear();
    prompt->reports.clear();

    const auto record = bus->openRecord();
    press();
    if (GetParam().scenario == Scenario::Running) press();
    const bool closes = GetParam().scenario == Scenario::Closed;
    if (closes) {
        EXPECT_TRUE(page->PrepareToRelease());
    }
    loop.advance(3000);
    loop.runUntilIdle();

    const auto reports = commandReports();
    EXPECT_EQ(describe(reports), expected());
    EXPECT_EQ(testsupport::unpaired(reports), "");
    // A page that closes lets go of its run before its write may have gone out.
    EXPECT_EQ(testsupport::unnamed(reports, record->exchanges(), !closes), "");
    const bool exchanged =
        GetParam().scenario == Scenario::CarriedOut || GetParam().scenario == Scenario::DeviceRefuses;
    if (exchanged && command.kind != Kind::Offline) {
        EXPECT_FALSE(reports.back().transactions.empty());
    }
    // Every text reported is a box the user saw.
    for (const auto& r : reports) {
        if (r.text.empty()) continue;
        bool shown = false;
        for (const auto& b : prompt->boxes) shown = shown || b.text == r.text;
        EXPECT_TRUE(shown) << describe(r);
    }
    if (GetParam().scenario == Scenario::DeviceCheck) {
        // The device check asked with an exclamation icon; that box is the instance's, not the page's.
        bool asked = false;
        for (const auto& b : prompt->boxes)
            asked = asked || b.style == (PXKRT02::msgbox::YesNo | PXKRT02::msgbox::Exclamation);
        EXPECT_TRUE(asked);
    }
    if (!closes) {
        EXPECT_TRUE(page->PrepareToRelease());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, CommandReports, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.command->name) + "_" + scenarioName(param.param.scenario);
                         });

}  // namespace
}  // namespace onlinetest
