#include <gtest/gtest.h>

#include "core/DtmSettings.h"
#include "platform/os/Files.h"

using namespace QDV730DTM;

// The settings file installed beside the library documents every key and ships with every
// switch off.
TEST(ShippedSettings, EveryKeyDocumentedAndSwitchesOff) {
    const auto text = os::readFile(DtmIniPath());
    ASSERT_TRUE(text) << DtmIniPath();
    for (const auto& s : kDtmSettings) {
        const std::string key = s.numbered ? "1" + std::string(s.key) : std::string(s.key);
        EXPECT_NE(text->find("; " + key + ":"), std::string::npos) << "undocumented: " << key;
        if (!s.onValue.empty()) {
            EXPECT_NE(ReadDtmSetting(s), s.onValue) << "switched on: " << key;
        }
    }
    EXPECT_EQ(ReadDtmSetting(settings::SupportedType, 1), "");
    EXPECT_EQ(ReadDtmSetting(settings::DefaultSupervisorPassword), "KWOLBATZN");
}
