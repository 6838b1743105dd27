#include <gtest/gtest.h>

#include "platform/com/PropertyBag.h"
#include "platform/runtime/DeviceIdentity.h"
#include "platform/runtime/IPersistComponent.h"
#include "platform/runtime/IUserInformation.h"
#include "tests/support/IXmlHelperDataFolder.h"

using namespace PXKRT02;

namespace {

const char* kInformation = R"xml(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml">
  <DtmInfo>
    <DtmDeviceTypes>
      <fdt:DtmDeviceType manufacturerId="42" deviceTypeId="7" descriptor="Flow converter">
        <fdt:VersionInformation name="Converter A" vendor="Maker" version="1.0" date="2024-01-31"/>
      </fdt:DtmDeviceType>
      <fdt:DtmDeviceType manufacturerId="42" deviceTypeId="8" subDeviceType="2">
        <fdt:VersionInformation name="Converter B" vendor="Maker"/>
      </fdt:DtmDeviceType>
    </DtmDeviceTypes>
  </DtmInfo>
</FDT>)xml";

std::string deviceType(const std::string& attributes) {
    return "<FDT xmlns:fdt='x-schema:FDTDataTypesSchema.xml'><DtmDeviceType><fdt:DtmDeviceType " + attributes +
           "><fdt:VersionInformation name='From frame'/></fdt:DtmDeviceType></DtmDeviceType></FDT>";
}

}  // namespace

TEST(IDeviceIdentity, MatchesTheSupportedDeviceTypes) {
    runtimetest::DataFolder f;
    f.write("DTMInformation.xml", kInformation);
    struct Case {
        const char* attributes;
        const char* supported;  // device name of the match, nullptr: none
    };
    const Case cases[] = {
        {"manufacturerId='42' deviceTypeId='7'", "Converter A"},
        {"manufacturerId='042' deviceTypeId=' 7 '", "Converter A"},  // ids compare as numbers
        {"manufacturerId='42' deviceTypeId='8'", "Converter B"},
        {"manufacturerId='42' deviceTypeId='8' subDeviceType='2'", "Converter B"},
        {"manufacturerId='42' deviceTypeId='8' subDeviceType='3'", nullptr},
        {"manufacturerId='43' deviceTypeId='7'", nullptr},
        {"manufacturerId='42' deviceTypeId='9'", nullptr},
    };
    for (const auto& c : cases) {
        DeviceIdentity identity;
        ASSERT_TRUE(identity.SetDeviceType(deviceType(c.attributes), f.ctx)) << c.attributes;
        EXPECT_EQ(identity.DeviceName().asString(), "From frame");
        auto supported = identity.FindSupportedType(f.ctx);
        if (!c.supported) {
            EXPECT_EQ(supported, nullptr) << c.attributes;
            continue;
        }
        ASSERT_NE(supported, nullptr) << c.attributes;
        EXPECT_EQ(supported->DeviceName().asString(), c.supported);
        EXPECT_EQ(supported->Vendor().asString(), "Maker");
    }
    auto a = std::make_shared<DeviceIdentity>();
    ASSERT_TRUE(a->SetDeviceType(deviceType("manufacturerId='42' deviceTypeId='7'"), f.ctx));
    auto full = a->FindSupportedType(f.ctx);
    EXPECT_EQ(full->Descriptor().asString(), "Flow converter");
    EXPECT_EQ(full->Date().asString(), "2024-01-31");

    // Without the information file nothing is supported.
    std::filesystem::remove(f.dir / "DTMInformation.xml");
    EXPECT_EQ(a->FindSupportedType(f.ctx), nullptr);
}

TEST(IDeviceIdentity, RefusesDocumentsWithoutAnIdentity) {
    runtimetest::DataFolder f;
    DeviceIdentity identity;
    ASSERT_TRUE(identity.SetDeviceType(deviceType("manufacturerId='42' deviceTypeId='7'"), f.ctx));
    const std::string bad[] = {
        "",
        deviceType("manufacturerId='42'"),
        deviceType("manufacturerId='' deviceTypeId='7'"),
        "<Other><fdt:DtmDeviceType manufacturerId='1' deviceTypeId='2'/></Other>",
        "<FDT><fdt:DtmDeviceType manufacturerId='1' deviceTypeId='2'>",
    };
    for (const auto& doc : bad) {
        EXPECT_FALSE(identity.SetDeviceType(doc, f.ctx)) << doc;
        EXPECT_EQ(identity.ManufacturerId().asString(), "42") << doc;
    }
}

TEST(IDeviceIdentity, PersistsAndStartsNewFromAnother) {
    runtimetest::DataFolder f;
    auto source = std::make_shared<DeviceIdentity>();
    ASSERT_TRUE(source->SetDeviceType(deviceType("manufacturerId='42' deviceTypeId='7' subDeviceType='1'"), f.ctx));

    auto identity = std::make_shared<DeviceIdentity>();
    IPersistComponent& persist = *identity;
    ASSERT_TRUE(persist.InitNew(source));
    EXPECT_EQ(identity->SubDeviceType().asString(), "1");
    EXPECT_FALSE(persist.InitNew(std::make_shared<com::PropertyBag>()));  // not an identity

    com::PropertyBag bag;
    ASSERT_TRUE(persist.WriteToPropBag(bag));
    DeviceIdentity loaded;
    bag.WriteProperty("DeviceIdentity.Vendor", com::Variant::nothing());  // damaged entry
    ASSERT_TRUE(loaded.ReadFromPropBag(bag));
    EXPECT_EQ(loaded.ManufacturerId().asString(), "42");
    EXPECT_EQ(loaded.DeviceName().asString(), "From frame");
    EXPECT_TRUE(loaded.Vendor().isEmpty());

    // An empty bag leaves the ids empty, which start-up takes as "no stored identity".
    com::PropertyBag empty;
    ASSERT_TRUE(loaded.ReadFromPropBag(empty));
    EXPECT_TRUE(loaded.ManufacturerId().isEmpty());
}

TEST(IUserInformation, LevelComesFromTheUserDocument) {
    runtimetest::DataFolder f;
    auto user = f.ctx->User();
    EXPECT_EQ(user->UserLevel(), userlevel::Observer);
    struct Case {
        const char* document;
        bool ok;
        int32_t level;  // afterwards
    };
    const Case cases[] = {
        {"<FDT><UserInformation userLevel='maintenance' userName='Ann'/></FDT>", true, userlevel::Maintenance},
        {"<FDT><x><UserInformation userLevel='fdt:PlanningEngineer'/></x></FDT>", true, userlevel::PlanningEngineer},
        {"<FDT><UserInformation userLevel='1'/></FDT>", true, userlevel::Operator},
        {"<FDT><UserInformation userLevel='OEMService'/></FDT>", true, userlevel::OEMService},
        {"<FDT><UserInformation userLevel='superuser'/></FDT>", false, userlevel::OEMService},
        {"<FDT><UserInformation userLevel='9'/></FDT>", false, userlevel::OEMService},
        {"<FDT><UserInformation/></FDT>", false, userlevel::OEMService},
        {"<User userLevel='observer'/>", false, userlevel::OEMService},
        {"<FDT><UserInformation userLevel='observer'>", false, userlevel::OEMService},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(user->SetUserInformation(c.document, f.ctx), c.ok) << c.document;
        EXPECT_EQ(user->UserLevel(), c.level) << c.document;
    }
}
