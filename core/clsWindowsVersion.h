#pragma once
// The operating-system version record, read once at creation. This platform reports the NT
// family (platform id 2) with the kernel's release numbers.

#include <cstdint>
#include <string>

namespace os {
struct OsVersionInfo;
}

namespace QDV730DTM {

class clsWindowsVersion {
  public:
    clsWindowsVersion();
    // From a given record (a failed query has ok False).
    explicit clsWindowsVersion(const os::OsVersionInfo& info);

    std::string GetVersionInfoExStr() const { return versionText_; }
    int32_t GetMajorVersion() const { return major_; }
    int32_t GetMinorVersion() const { return minor_; }
    int32_t GetBuildNumber() const { return build_; }
    int32_t GetPlatformId() const { return platformId_; }
    // The service-pack field: 128 characters, padded with NUL ("" when the query failed).
    std::string GetCSDVersion() const { return csdVersion_; }
    std::string GetOperatingSystemString() const;
    bool Is_NT_2000_Or_XP() const { return platformId_ == 2; }
    bool Is_95_98_Or_Me() const { return platformId_ == 1; }

  private:
    int32_t size_ = 0;
    int32_t major_ = 0;
    int32_t minor_ = 0;
    int32_t build_ = 0;
    int32_t platformId_ = 0;
    std::string csdVersion_;
    std::string versionText_;
};

}  // namespace QDV730DTM
