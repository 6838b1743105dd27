/*
 * Reads DTM.ini beside the library afresh on every call, building each key from the fields of a
 * setting.
 */
#include "core/DtmSettings.h"

#include "core/Trace.h"
#include "platform/os/LibraryFolder.h"

namespace QDV730DTM {

std::string DtmIniPath() { return os::libraryPath("\\Resources\\DTM.ini"); }

std::string ReadDtmSetting(const DtmSetting& setting, int n) {
    std::string section(setting.section);
    // A numbered key puts n in front of the key text, so SupportedType with n = 2 reads "2Type".
    std::string key = setting.numbered ? std::to_string(n) + std::string(setting.key) : std::string(setting.key);
    return ReadIniValue(DtmIniPath(), section, key);
}

bool IsDtmSwitchOn(const DtmSetting& setting) {
    return !setting.onValue.empty() && ReadDtmSetting(setting) == setting.onValue;
}

}  // namespace QDV730DTM
