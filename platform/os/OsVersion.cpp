#include "platform/os/OsVersion.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace os {

OsVersionInfo osVersionFromRelease(const std::string& release) {
    OsVersionInfo info;
    int32_t* fields[] = {&info.major, &info.minor, &info.build};
    size_t pos = 0;
    for (int32_t* field : fields) {
        int64_t v = 0;
        bool any = false;
        while (pos < release.size() && std::isdigit(static_cast<unsigned char>(release[pos]))) {
            v = std::min<int64_t>(v * 10 + (release[pos] - '0'), INT32_MAX);
            any = true;
            ++pos;
        }
        if (!any) break;
        *field = static_cast<int32_t>(v);
        if (pos >= release.size() || release[pos] != '.') break;
        ++pos;
    }
    info.ok = true;
    info.platformId = 2;
    return info;
}

OsVersionInfo osVersion() {
    struct utsname u {};
    if (::uname(&u) != 0) return OsVersionInfo{};
    return osVersionFromRelease(u.release);
}

}  // namespace os
