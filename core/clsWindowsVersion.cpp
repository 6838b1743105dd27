/*
 * Holds one OS version record and names the OS by matching the platform id and the major and minor
 * numbers against a table of rows.
 */
#include "core/clsWindowsVersion.h"

#include "platform/os/OsVersion.h"

namespace QDV730DTM {

namespace {

constexpr size_t kCsdLength = 128;
constexpr int32_t kAny = -1;

// Rows are tried in order; kAny matches every number, maxMajor bounds the major version.
struct OsName {
    int32_t platformId;
    int32_t major;
    int32_t maxMajor;
    int32_t minor;
    const char* text;
};

// Order matters: the first matching row wins, and the platform-1 catch-all returns an empty name
// for any numbers the three rows before it miss.
constexpr OsName kOsNames[] = {
    {0, kAny, kAny, kAny, "Microsoft Win32s "},
    {1, 4, kAny, 0, "Microsoft Windows 95"},
    {1, 4, kAny, 10, "Microsoft Windows 98"},
    {1, 4, kAny, 90, "Microsoft Windows Me"},
    {1, kAny, kAny, kAny, ""},
    {2, kAny, 4, kAny, "Microsoft Windows NT"},
    {2, 5, kAny, 0, "Microsoft Windows 2000"},
    {2, 5, kAny, 1, "Microsoft Windows XP"},
};

bool fits(int32_t wanted, int32_t actual) { return wanted == kAny || wanted == actual; }

}  // namespace

clsWindowsVersion::clsWindowsVersion() : clsWindowsVersion(os::osVersion()) {}

clsWindowsVersion::clsWindowsVersion(const os::OsVersionInfo& info) {
    // A failed query leaves every number 0 and both strings empty, and platform 0 then matches the
    // Win32s row.
    if (!info.ok) return;
    size_ = info.size;
    major_ = info.major;
    minor_ = info.minor;
    build_ = info.build;
    platformId_ = info.platformId;
    // Cut to 128 characters, then NUL-padded to exactly 128.
    csdVersion_ = info.csdVersion.substr(0, kCsdLength);
    csdVersion_.resize(kCsdLength, '\0');
    versionText_ = "Version Info Size = " + std::to_string(size_) + "\r\n" +
                   "Major Version = " + std::to_string(major_) + "\r\n" + "Minor Version = " + std::to_string(minor_) +
                   "\r\n" + "Build Number = " + std::to_string(build_) + "\r\n" +
                   "Platform Id = " + std::to_string(platformId_) + "\r\n" + "CSD Version = " + csdVersion_;
}

std::string clsWindowsVersion::GetOperatingSystemString() const {
    for (const auto& row : kOsNames) {
        // For example, platform 2, major 5, minor 1 skips the NT row (5 > 4) and the 2000 row
        // (minor 0) and returns the XP row; major 6 matches no row.
        if (row.platformId != platformId_ || !fits(row.major, major_) || !fits(row.minor, minor_)) continue;
        if (row.maxMajor != kAny && major_ > row.maxMajor) continue;
        return row.text;
    }
    return "Unknown Operating System";
}

}  // namespace QDV730DTM
