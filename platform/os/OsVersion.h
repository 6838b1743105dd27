#pragma once
// The operating-system version record. We report platform id 2 (the NT family) and the
// kernel's release numbers: "6.8.0-45-generic" gives major 6, minor 8, build 0.

#include <cstdint>
#include <string>

namespace os {

struct OsVersionInfo {
    bool ok = false;     // the query succeeded
    int32_t size = 148;  // size of the classic record
    int32_t major = 0;
    int32_t minor = 0;
    int32_t build = 0;
    int32_t platformId = 0;  // 2 when ok
    std::string csdVersion;  // service-pack text: none on this platform ("")
};

OsVersionInfo osVersion();

// The numbers of a kernel release text such as "6.8.0-45-generic" (missing parts are 0).
OsVersionInfo osVersionFromRelease(const std::string& release);

}  // namespace os
