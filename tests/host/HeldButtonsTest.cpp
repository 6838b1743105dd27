// A command button the page disables for the user's level is refused, with nothing sent; at a level
// that may use it, it is never refused for the level. Every command button of the online, simulation,
// diagnosis and bus address pages at every user level.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fdt/UserLevels.h"
#include "tests/support/CommandLineFixture.h"

namespace {

struct Button {
    std::vector<std::string> reach;  // the page command up to the click
    const char* path;
    size_t level;  // the lowest user level that may use it (rank of the level's name)
};

constexpr size_t kObserver = 0, kOperator = 1, kMaintenance = 2;
const std::vector<std::string> kProtect{"page", "20", "tab", "TabStrip", "ctlProtect"};
const std::vector<std::string> kDevice{"page", "20", "tab", "TabStrip", "ctlReset"};
const std::vector<std::string> kConverter{"page",       "20", "tab", "TabStrip", "ctlReset", "tab", "ctlReset.TabStrip",
                                          "frmQDVReset"};
const std::vector<std::string> kCalib{"page", "20"};
const std::vector<std::string> kSimulation{"page", "40"};
const std::vector<std::string> kDetails{"page", "50", "tab", "TabStrip", "frmDiagDetails"};
const std::vector<std::string> kAddress{"page", "60"};

const Button kButtons[] = {
    {kProtect, "ctlProtect.cmdWriteLockActivate", kMaintenance},
    {kProtect, "ctlProtect.cmdWriteLockDeactivate", kMaintenance},
    {kProtect, "ctlProtect.cmdServiceCode", kMaintenance},
    {kProtect, "ctlProtect.cmdEnableServiceCode", kMaintenance},
    {kProtect, "ctlProtect.cmdRead", kObserver},
    {kDevice, "ctlReset.cmdFactoryReset", kMaintenance},
    {kDevice, "ctlReset.cmdWarmStart", kMaintenance},
    {kDevice, "ctlReset.cmdAddrReset", kMaintenance},
    {kDevice, "ctlReset.cmdRead(1)", kObserver},
    {kConverter, "ctlReset.cmdInstrReset", kMaintenance},
    {kConverter, "ctlReset.cmdTotReset", kMaintenance},
    {kConverter, "ctlReset.cmdQuitErr", kMaintenance},
    {kConverter, "ctlReset.cmdRead(2)", kObserver},
    {kCalib, "ctlCalib.cmdZeroAdjust", kOperator},
    {kCalib, "ctlCalib.cmdRead", kObserver},
    {kCalib, "ctlCalib.cmdCancel", kObserver},
    {kSimulation, "ctlSimuCh.cmdTransfer", kOperator},
    {kSimulation, "ctlSimuCh.cmdRead", kObserver},
    {kDetails, "cmdQuitErr", kMaintenance},
    {kAddress, "cmdChange", kMaintenance},
    {kAddress, "cmdAddrReset", kMaintenance},
    {kAddress, "cmdCancel", kObserver},
};

void PrintTo(const Button& b, std::ostream* os) { *os << b.path; }

class HeldButton : public testsupport::PageCommandFixture, public ::testing::WithParamInterface<Button> {};

TEST_P(HeldButton, IsRefusedBelowItsUserLevelAndOnlyThere) {
    const Button& b = GetParam();
    const std::string refused = "Refused: '" + std::string(b.path) +
                                "' was refused before anything was sent: the user level does not allow it\n";
    for (size_t level = 0; level < FDT::kUserLevelNames.size(); ++level) {
        const std::string user(FDT::kUserLevelNames[level]);
        SCOPED_TRACE(user);
        const std::string log = path(user + ".log");
        // A question is answered No, so that nothing a level may do is carried out here.
        std::vector<std::string> args{"--user", user, "--bus-log", log};
        args.insert(args.end(), b.reach.begin(), b.reach.end());
        args.insert(args.end(), {"answer", "no", "click", b.path});
        const Result r = run(args);
        if (level < b.level) {
            EXPECT_EQ(r.status, host::kExitRefused) << r.err;
            EXPECT_TRUE(r.out.starts_with(refused)) << r.out.substr(0, 300);
            EXPECT_EQ(r.err, "qdv730-frame: " + refused.substr(std::string("Refused: ").size()));
            EXPECT_EQ(read(user + ".log").find(" write "), std::string::npos) << "nothing is sent";
        } else {
            EXPECT_NE(r.status, host::kExitUsage) << r.err;
            EXPECT_FALSE(has(r.out + r.err, "user level")) << r.out.substr(0, 300) << r.err;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(OnlineSimulationDiagnosisAddress, HeldButton, ::testing::ValuesIn(kButtons),
                         [](const auto& p) {
                             std::string name = std::string(p.param.reach[1]) + "_" + p.param.path;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
