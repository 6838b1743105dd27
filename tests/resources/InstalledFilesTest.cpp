// The files beside the library other than the dictionary: the device information, the
// settings file and the images the pages load.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/DtmSettings.h"
#include "tests/support/ResourcesFixture.h"

namespace resourcestest {
namespace {

TEST_F(InstalledDtm, DeviceInformationOffersTheTypeAndComesBackWithTextsAndPaths) {
    // InitNew found the type among the supported ones: no "devtype_not_supported".
    EXPECT_TRUE(frame->errors.empty()) << frame->errors.front();
    const std::string info = dtm->GetInformation();
    for (const char* left : {"$(", "PathToDeviceIcon", "PathToGSDFile"})
        EXPECT_EQ(info.find(left), std::string::npos) << left;
    EXPECT_NE(info.find("manufacturerId=\"69\""), std::string::npos);
    EXPECT_NE(info.find("QDV730 Coriolis flow converter"), std::string::npos);
    EXPECT_NE(info.find((folder / "Resources" / "device.ico").string()), std::string::npos);
}

// Every setting the DTM reads is in the shipped file, with every switch off.
TEST_F(InstalledDtm, SettingsFileHoldsEveryKeyWithItsSwitchesOff) {
    std::ifstream in(QDV730DTM::DtmIniPath());
    const std::string ini{std::istreambuf_iterator<char>(in), {}};
    for (const auto& setting : QDV730DTM::kDtmSettings) {
        if (setting.numbered) continue;  // the type list is empty while the check is off
        EXPECT_NE(ini.find("\n" + std::string(setting.key) + "="), std::string::npos) << setting.key;
        if (!setting.onValue.empty()) {
            EXPECT_FALSE(QDV730DTM::IsDtmSwitchOn(setting)) << setting.key;
        }
    }
    EXPECT_EQ(QDV730DTM::ReadDtmSetting(QDV730DTM::settings::DefaultSupervisorPassword), "KWOLBATZN");
}

uint32_t le32(const std::vector<unsigned char>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

// The images the pages load: each is a well-formed file of its kind.
TEST_F(InstalledDtm, ImagesThePagesLoadAreWellFormed) {
    struct Image {
        const char* name;
        bool icon;
    };
    for (const Image& image : {Image{"device.ico", true}, Image{"Comm0.ico", true}, Image{"Comm1.ico", true},
                               Image{"Comm4.ico", true}, Image{"mw.ico", true}, Image{"Device.bmp", false},
                               Image{"Device_small.bmp", false}, Image{"manufacturer_logo.bmp", false}}) {
        std::ifstream in(folder / "Resources" / image.name, std::ios::binary);
        const std::vector<unsigned char> b{std::istreambuf_iterator<char>(in), {}};
        ASSERT_GT(b.size(), 62u) << image.name;
        if (image.icon) {
            // Reserved 0, type 1 (icon), one image whose data lie inside the file.
            EXPECT_EQ(le32(b, 0), 0x00010000u) << image.name;
            EXPECT_EQ(le32(b, 14) + le32(b, 18), b.size()) << image.name;
        } else {
            EXPECT_EQ(b[0], 'B') << image.name;
            EXPECT_EQ(b[1], 'M') << image.name;
            EXPECT_EQ(le32(b, 2), b.size()) << image.name;
        }
    }
}

}  // namespace
}  // namespace resourcestest
