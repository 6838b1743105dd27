/*
 * Answers two questions from the DTM's settings file: whether a device type is allowed, and how
 * long to pause after a download. Both read their settings on every call, so an edited file takes
 * effect at once.
 */
#include "core/DeviceServices.h"

#include "core/DtmSettings.h"
#include "platform/com/Error.h"
#include "platform/com/Variant.h"
#include "platform/os/Clock.h"
#include "platform/os/Settings.h"

namespace QDV730DTM {

bool IsDeviceTypeSupported(const std::string& deviceType) {
    const os::ProfileFile ini(DtmIniPath());
    const auto& check = settings::EnableDeviceCheck;
    // Any value other than the exact on-value turns the check off, and then every type is
    // accepted.
    if (ini.value(check.section, check.key) != check.onValue) return true;
    bool supported = false;
    // Entries are read as 1, 2, 3 and so on; the first missing or empty one ends the list, so
    // entries after a gap are never read.
    for (int n = 1;; ++n) {
        const std::string entry =
            ini.value(settings::SupportedType.section, std::to_string(n) + std::string(settings::SupportedType.key));
        if (entry.empty()) break;
        // A trailing '*' makes a prefix match: "AB*" accepts "ABC" and "AB".
        if (entry.back() == '*') {
            const std::string prefix = entry.substr(0, entry.size() - 1);
            if (deviceType.compare(0, prefix.size(), prefix) == 0) supported = true;
        } else if (entry == deviceType) {
            supported = true;
        }
    }
    return supported;
}

void WaitDownloadWriteDelay() {
    int32_t seconds = 0;
    try {
        seconds = com::Variant(ReadDtmSetting(settings::DownloadWriteDelay)).toInteger();
    } catch (const com::Error&) {
        return;
    }
    if (seconds > kMaxDownloadWriteDelaySeconds) seconds = kMaxDownloadWriteDelaySeconds;
    if (seconds <= 0) return;
    // Monotonic, so a wait across midnight or a clock change lasts just as long.
    os::Clock& clock = os::clock();
    const int64_t until = clock.monotonicMs() + int64_t{seconds} * 1000;
    // The remaining time is measured again after each sleep, so a sleep that wakes early just
    // sleeps again.
    for (int64_t left = until - clock.monotonicMs(); left > 0; left = until - clock.monotonicMs())
        os::sleeper().sleepMs(left);
}

}  // namespace QDV730DTM
