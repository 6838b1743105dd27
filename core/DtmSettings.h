#pragma once
// Every key the DTM reads from "\Resources\DTM.ini" beside its library. Values are compared
// exactly and case-sensitively; a missing file, section or key reads as "".

#include <string>
#include <string_view>

namespace QDV730DTM {

struct DtmSetting {
    std::string_view section;
    std::string_view key;
    // The key is a number followed by the key text ("1Type", "2Type", ...).
    bool numbered = false;
    // A switch is on only for this exact value; "" for keys that carry a number or a text.
    std::string_view onValue = {};
};

namespace settings {
inline constexpr DtmSetting Trace{"TimeCritical", "Trace", false, "ExternalFile"};
inline constexpr DtmSetting TraceFileSizeInMB{"TimeCritical", "TraceFileSizeInMB"};
inline constexpr DtmSetting DownloadWriteDelay{"TimeCritical", "DownloadWriteDelay"};
inline constexpr DtmSetting ChannelTrace{"ChannelAssignment", "Trace", false, "ExternalFile"};
inline constexpr DtmSetting DTMFeatures{"Advanced", "DTMFeatures", false, "DTMDeveloper"};
inline constexpr DtmSetting ViewCtrlsOffline{"Advanced", "ViewCtrlsOffline", false, "True"};
inline constexpr DtmSetting EnableDeviceCheck{"SupportedDeviceTypes", "EnableDeviceCheck", false, "True"};
inline constexpr DtmSetting SupportedType{"SupportedDeviceTypes", "Type", true};
inline constexpr DtmSetting DefaultSupervisorPassword{"Security", "DefaultSupervisorPassword"};
}  // namespace settings

inline constexpr DtmSetting kDtmSettings[] = {
    settings::Trace,
    settings::TraceFileSizeInMB,
    settings::DownloadWriteDelay,
    settings::ChannelTrace,
    settings::DTMFeatures,
    settings::ViewCtrlsOffline,
    settings::EnableDeviceCheck,
    settings::SupportedType,
    settings::DefaultSupervisorPassword,
};

// Maximum of [TimeCritical] TraceFileSizeInMB and DownloadWriteDelay.
inline constexpr int kMaxTraceFileSizeInMB = 1000;
inline constexpr int kMaxDownloadWriteDelaySeconds = 6;

// Full path of the settings file.
std::string DtmIniPath();

// The value of a setting, read afresh; n is the number of a numbered key.
std::string ReadDtmSetting(const DtmSetting& setting, int n = 0);

// True when a switch holds exactly its on-value.
bool IsDtmSwitchOn(const DtmSetting& setting);

}  // namespace QDV730DTM
