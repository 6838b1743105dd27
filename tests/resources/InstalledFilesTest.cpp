// The files beside the library other than the dictionary: the device information, the
// settings file and the images the pages load.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/DtmSettings.h"
#include "platform/fdt/IFdtChannel.h"
#include "platform/runtime/IChannelList.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/xml/Node.h"
#include "tests/support/ResourcesFixture.h"
#include "tests/support/WrittenXml.h"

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

// What a schema-aware frame reads; and the DTM's one version, vendor and date, in the
// information, the data set and the channels alike.
TEST_F(InstalledDtm, DeviceInformationHasTheFdtShapeAndTheDtmsOneVersion) {
    auto doc = xml::parseText(dtm->GetInformation());
    EXPECT_EQ(testsupport::attribute(doc->document_element(), "xmlns"), "x-schema:DTMInformationSchema.xml");
    EXPECT_EQ(testsupport::attribute(doc->document_element(), "xmlns:fdt"), "x-schema:FDTDataTypesSchema.xml");
    xml::Node info = testsupport::selectFirst(*doc, "FDT/DtmInfo");
    std::vector<std::string> order;
    for (xml::Node n : info.children())
        if (n.type() == pugi::node_element) order.emplace_back(n.name());
    EXPECT_EQ(order, (std::vector<std::string>{"FDTVersion", "fdt:VersionInformation", "DtmDeviceTypes"}));
    xml::Node type = testsupport::selectFirst(info, "DtmDeviceTypes/fdt:DtmDeviceType");
    EXPECT_EQ(testsupport::attribute(type, "classificationId"), "flow");
    xml::Node category = testsupport::selectFirst(type, "fdt:BusCategories/fdt:BusCategory");
    EXPECT_EQ(testsupport::attribute(category, "busCategory"), "036D1497-387B-11D4-86E1-00E0987270B9");
    // A device DTM requires its protocol; the description file is the device type's.
    EXPECT_EQ(
        testsupport::attribute(testsupport::selectFirst(category, "fdt:CommunicationTypeEntry"), "communicationType"),
        "required");
    std::vector<std::string> categoryAttributes;
    for (auto a : category.attributes()) categoryAttributes.emplace_back(a.name());
    EXPECT_EQ(categoryAttributes, (std::vector<std::string>{"busCategory", "busCategoryName"}));
    EXPECT_EQ(testsupport::attribute(type, "deviceTypeInformation"), (folder / "Resources" / "VelmE801.gsd").string());
    EXPECT_EQ(testsupport::selectAll(type, "fdt:SupportedLanguages/fdt:LanguageId").size(), 2u);

    xml::Node self = testsupport::selectFirst(info, "fdt:VersionInformation");
    const std::string version = testsupport::attribute(self, "version").value_or("");
    EXPECT_EQ(version, "1.0.10");
    auto context = dtm->DTMContext().toObject<PXKRT02::IDTMContext>();
    ASSERT_TRUE(context);
    EXPECT_EQ(context->Parameters()->Item("VersionNr")->TransientValue().toString(), version);
    auto channels = com::query<PXKRT02::IChannelList>(dtm->GetChannels());
    ASSERT_TRUE(channels && channels->Count() > 0);
    const std::string channel = channels->Item(1)->GetChannelParameters("", "");
    EXPECT_NE(channel.find("rt:dtmVersion=\"" + version + "\""), std::string::npos) << channel;
    // The same vendor and date as well.
    const std::string vendor = testsupport::attribute(self, "vendor").value_or("?");
    const std::string date = testsupport::attribute(self, "date").value_or("?");
    EXPECT_NE(channel.find("rt:dtmVendor=\"" + vendor + "\""), std::string::npos) << channel;
    EXPECT_NE(channel.find("rt:dtmDate=\"" + date + "T00:00:00\""), std::string::npos) << channel;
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
