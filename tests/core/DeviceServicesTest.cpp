/*
 * Checks the device-type allow list and the download write delay. Each case first rewrites or
 * removes the settings file through the fixture. The delay is measured on the fixture's virtual
 * clock, so no real time passes and the slept total can be compared exactly.
 */
#include "core/DeviceServices.h"
#include "tests/support/DtmFixture.h"

using com::Variant;
using namespace QDV730DTM;

namespace {
// Gives each test the fixture's temporary directory, settings writer and virtual clock.
class DeviceServices : public dtmtest::DtmFixture {};
}  // namespace

// Entries are numbered 1Type, 2Type and so on, and are read only up to the first missing number,
// so 4Type is never reached. A trailing '*' matches any continuation, while other entries must
// match exactly and in the same case. With the check switch not exactly "True", or with no file at
// all, every type is supported.
TEST_F(DeviceServices, SupportedDeviceTypes) {
    struct Case {
        const char* ini;  // nullptr: no settings file
        const char* type;
        bool supported;
    };
    const char* list = "[SupportedDeviceTypes]\nEnableDeviceCheck=True\n1Type=A1*\n2Type=B2\n4Type=ZZ\n";
    const Case cases[] = {
        {list, "A1XY", true},
        {list, "A1", true},
        {list, "B2", true},
        {list, "B23", false},
        {list, "a1XY", false},
        {list, "ZZ", false},  // the list ends at the first missing number
        {"[SupportedDeviceTypes]\nEnableDeviceCheck=True\n", "B2", false},
        {"[SupportedDeviceTypes]\nEnableDeviceCheck=True\n1Type=*\n", "anything", true},
        {"[SupportedDeviceTypes]\nEnableDeviceCheck=true\n1Type=B2\n", "C3", true},
        {nullptr, "C3", true},
    };
    for (const auto& c : cases) {
        // Removing the file first means the nullptr case runs with no settings file, and no case
        // sees the one before it.
        std::filesystem::remove(path("Resources/DTM.ini"));
        if (c.ini) writeIni(c.ini);
        EXPECT_EQ(IsDeviceTypeSupported(c.type), c.supported) << (c.ini ? c.ini : "(no file)") << " / " << c.type;
    }
}

TEST_F(DeviceServices, WriteDelayOnTheVirtualClock) {
    struct Case {
        const char* setting;  // nullptr: key missing
        int64_t sleptMs;
    };
    // The setting is in seconds and capped at 6: "10" sleeps 6000 ms and "3" sleeps 3000 ms. Zero,
    // negative, non-numeric, empty or missing values skip the wait.
    const Case cases[] = {{"10", 6000}, {"3", 3000}, {"0", 0}, {"-2", 0}, {"abc", 0}, {"", 0}, {nullptr, 0}};
    for (const auto& c : cases) {
        // A missing key is written as an empty file, not as a removed one.
        writeIni(c.setting ? std::string("[TimeCritical]\nDownloadWriteDelay=") + c.setting + "\n" : "");
        const int64_t before = clock->totalSleptMs();
        const int64_t start = clock->monotonicMs();
        WaitDownloadWriteDelay();
        EXPECT_EQ(clock->totalSleptMs() - before, c.sleptMs) << (c.setting ? c.setting : "(missing)");
        // The monotonic clock must advance by exactly the slept amount, so the wait happens
        // through the clock's sleep and not through any other delay.
        EXPECT_EQ(clock->monotonicMs() - start, c.sleptMs) << (c.setting ? c.setting : "(missing)");
    }
}

// Starting two seconds before midnight, a 3 s delay must end one second into the next day. The
// wait has to count elapsed time across the date change.
TEST_F(DeviceServices, WriteDelayAcrossMidnightLastsTheConfiguredTime) {
    writeIni("[TimeCritical]\nDownloadWriteDelay=3\n");
    clock->setLocalTime({2024, 5, 6, 23, 59, 58, 0});
    WaitDownloadWriteDelay();
    EXPECT_EQ(clock->localNow(), (os::LocalTime{2024, 5, 7, 0, 0, 1, 0}));
}
