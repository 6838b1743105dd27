// Creation, environment, new instance, user, language, communication and device information.

#include "platform/com/Collection.h"
#include "platform/runtime/DeviceIdentity.h"
#include "platform/runtime/IDeviceIdentity.h"
#include "platform/runtime/ILanguageDictionary.h"
#include "platform/runtime/IUserInformation.h"
#include "tests/support/DTMMainFixture.h"

namespace dtmmaintest {
namespace {

TEST_F(DTMMainTest, CreationReadsTheDeviceInformationAndWiresTheInstance) {
    dtm = QDV730DTM::DTMMain::Create();
    EXPECT_EQ(QDV730DTM::DtmManufacturerId(), 69);
    EXPECT_EQ(QDV730DTM::DtmDeviceTypeId(), 7);
    EXPECT_EQ(QDV730DTM::DtmDeviceName(), "QDV730");
    // The context is the one every page reaches by name.
    EXPECT_EQ(com::getProperty(dtm, "DTMContext").asObject(), com::ObjectPtr(dtm->Context()));
    EXPECT_EQ(context()->Dtm(), com::ObjectPtr(std::static_pointer_cast<FDT::IDtm>(dtm)));
    EXPECT_NE(context()->State(), nullptr);
    EXPECT_FALSE(dtm->Context()->Parameters()->IsModelCreated());
    auto commObject = context()->CommObject();
    EXPECT_TRUE(commObject->StartFlag());
    EXPECT_EQ(commObject->StartMode(), 2);
}

TEST_F(DTMMainTest, DeviceInformationWithoutVersionKeepsTheNameAndBadIdsFailCreation) {
    dtm = QDV730DTM::DTMMain::Create();
    write(
        "XMLData/DTMInformation.xml",
        R"(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><DtmInfo><DtmDeviceTypes><fdt:DtmDeviceType manufacturerId="70" deviceTypeId="8"/>)"
        R"(</DtmDeviceTypes></DtmInfo></FDT>)");
    auto second = QDV730DTM::DTMMain::Create();
    EXPECT_EQ(QDV730DTM::DtmManufacturerId(), 70);
    EXPECT_EQ(QDV730DTM::DtmDeviceName(), "QDV730");

    write("XMLData/DTMInformation.xml", "<FDT><broken");
    EXPECT_NO_THROW(QDV730DTM::DTMMain::Create());
    EXPECT_EQ(QDV730DTM::DtmManufacturerId(), 70);

    write(
        "XMLData/DTMInformation.xml",
        R"(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><DtmInfo><DtmDeviceTypes><fdt:DtmDeviceType manufacturerId="300" deviceTypeId="8"/>)"
        R"(</DtmDeviceTypes></DtmInfo></FDT>)");
    EXPECT_THROW(QDV730DTM::DTMMain::Create(), com::Error);
}

TEST_F(DTMMainTest, EnvironmentRefusesAMissingTagOrFrame) {
    dtm = QDV730DTM::DTMMain::Create();
    struct Case {
        std::string tag;
        com::ObjectPtr frame;
    };
    const Case cases[] = {
        {"", frame},
        {"PA_FT_101", nullptr},
        {"PA_FT_101", std::make_shared<com::Collection>()},  // offers no IDtmEvents
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(dtm->Environment(c.tag, c.frame)) << c.tag;
        EXPECT_EQ(dtm->Context()->SystemTag(), "");
        EXPECT_EQ(dtm->Context()->DTMEvents(), nullptr);
    }
    EXPECT_TRUE(dtm->Environment("PA_FT_101", frame));
    EXPECT_EQ(dtm->Context()->SystemTag(), "PA_FT_101");
}

TEST_F(DTMMainTest, EnvironmentMatchesAStoredIdentityAgainstTheSupportedTypes) {
    struct Case {
        const char* manufacturer;
        const char* type;
        const char* error;  // "" for none
        const char* name;   // device name afterwards
    };
    const Case cases[] = {
        {"69", "7", "", "QDV730"},
        {"99", "1", "Type 99/1/ is not supported.", ""},
        {"", "7", "", ""},  // nothing stored: not asked
    };
    for (const auto& c : cases) {
        frame->errors.clear();
        dtm = QDV730DTM::DTMMain::Create();
        dtm->Context()->Dictionary()->Load(dtm->Context(), "DTMDictionary");
        auto identity = dtm->Context()->DeviceIdentity();
        identity->ManufacturerId(com::Variant(c.manufacturer));
        identity->DeviceTypeId(com::Variant(c.type));
        EXPECT_TRUE(dtm->Environment("PA_FT_101", frame));
        EXPECT_EQ(frame->errors, c.error[0] ? std::vector<std::string>{c.error} : std::vector<std::string>{})
            << c.manufacturer;
        const com::Variant name = identity->DeviceName();
        EXPECT_EQ(name.isEmpty() ? "" : name.toString(), c.name);
    }
}

TEST_F(DTMMainTest, InitNewBuildsTheModelForAnAcceptedType) {
    dtm = QDV730DTM::DTMMain::Create();
    ASSERT_TRUE(dtm->Environment("PA_FT_101", frame));

    EXPECT_FALSE(dtm->InitNew("<FDT/>"));
    EXPECT_FALSE(dtm->Context()->Parameters()->IsModelCreated());
    EXPECT_EQ(dtm->Context()->DeviceType(), nullptr);

    EXPECT_TRUE(dtm->InitNew(kDeviceType));
    EXPECT_TRUE(frame->errors.empty());
    EXPECT_EQ(dtm->Context()->DeviceType()->DeviceName().toString(), "QDV730");
    EXPECT_EQ(dtm->Context()->DeviceIdentity()->ManufacturerId().toString(), "69");
    EXPECT_NO_THROW(item("~/DataStatus"));
}

// The device type as frames write it: the data types' element under any prefix, as a default
// namespace, below a prefixed root; never a DtmDeviceType bound to another namespace.
TEST_F(DTMMainTest, InitNewReadsTheDeviceTypeByNamespace) {
    struct Case {
        const char* document;
        bool created;
    };
    const Case cases[] = {
        {R"(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><fdt:DtmDeviceType manufacturerId="69" deviceTypeId="7"/></FDT>)",
         true},
        {R"(<FDT xmlns:dt="x-schema:FDTDataTypesSchema.xml"><dt:DtmDeviceType manufacturerId="69" deviceTypeId="7"/></FDT>)",
         true},
        {R"(<FDT xmlns="x-schema:FDTDataTypesSchema.xml"><DtmDeviceType manufacturerId="69" deviceTypeId="7"/></FDT>)",
         true},
        {R"(<FDT><DtmDeviceType xmlns="x-schema:FDTDataTypesSchema.xml" deviceTypeId="7" manufacturerId="69"/></FDT>)",
         true},
        {R"(<i:FDT xmlns:i="x-schema:DTMInformationSchema.xml" xmlns:fdt="x-schema:FDTDataTypesSchema.xml">)"
         R"(<fdt:DtmDeviceType manufacturerId="69" deviceTypeId="7"/></i:FDT>)",
         true},
        {R"(<fdt:FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><fdt:DtmDeviceType manufacturerId="69" deviceTypeId="7"/></fdt:FDT>)",
         true},
        // "fdt" bound to another namespace, none declared, a root elsewhere
        {R"(<FDT xmlns:fdt="urn:other"><fdt:DtmDeviceType manufacturerId="69" deviceTypeId="7"/></FDT>)", false},
        {R"(<FDT><fdt:DtmDeviceType manufacturerId="69" deviceTypeId="7"/></FDT>)", false},
        {R"(<FDT><DtmDeviceType manufacturerId="69" deviceTypeId="7"/></FDT>)", false},
        {R"(<o:FDT xmlns:o="urn:other" xmlns:fdt="x-schema:FDTDataTypesSchema.xml">)"
         R"(<fdt:DtmDeviceType manufacturerId="69" deviceTypeId="7"/></o:FDT>)",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        dtm = QDV730DTM::DTMMain::Create();
        ASSERT_TRUE(dtm->Environment("PA_FT_101", frame));
        EXPECT_EQ(dtm->InitNew(c.document), c.created);
        EXPECT_EQ(dtm->Context()->Parameters()->IsModelCreated(), c.created);
        if (c.created) {
            EXPECT_EQ(dtm->Context()->DeviceIdentity()->ManufacturerId().toString(), "69");
            EXPECT_EQ(dtm->Context()->DeviceIdentity()->DeviceTypeId().toString(), "7");
        }
    }
}

TEST_F(DTMMainTest, InitNewWithAnUnsupportedTypeTellsTheUserAndStillBuildsTheModel) {
    dtm = QDV730DTM::DTMMain::Create();
    ASSERT_TRUE(dtm->Environment("PA_FT_101", frame));
    EXPECT_TRUE(dtm->InitNew(
        R"(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><fdt:DtmDeviceType manufacturerId="70" deviceTypeId="9" subDeviceType="2"/></FDT>)"));
    EXPECT_EQ(frame->errors, std::vector<std::string>{"Type 70/9/2 is not supported."});
    EXPECT_TRUE(dtm->Context()->Parameters()->IsModelCreated());
    ASSERT_NE(dtm->Context()->DeviceType(), nullptr);
    EXPECT_EQ(dtm->Context()->DeviceType()->ManufacturerId().toString(), "70");
}

TEST_F(DTMMainTest, ConfigAppliesTheUserAndTellsTheFrameOnlyOnceItIsKnown) {
    dtm = QDV730DTM::DTMMain::Create();
    const std::string maintenance = R"(<FDT><UserInformation userLevel="maintenance"/></FDT>)";
    // Before Environment there is no frame to tell; the user is applied all the same.
    EXPECT_TRUE(dtm->Config(maintenance));
    EXPECT_EQ(dtm->Context()->User()->UserLevel(), PXKRT02::userlevel::Maintenance);
    EXPECT_TRUE(frame->events.empty());

    ASSERT_TRUE(dtm->Environment("PA_FT_101", frame));
    EXPECT_FALSE(dtm->Config("<FDT><UserInformation userLevel=\"nobody\"/></FDT>"));
    EXPECT_EQ(frame->count("OnFunctionChanged PA_FT_101"), 1u);
    EXPECT_EQ(dtm->Context()->User()->UserLevel(), PXKRT02::userlevel::Maintenance);
}

TEST_F(DTMMainTest, SetLanguageReportsWhetherTheRuntimeTookTheLanguage) {
    newInstance();
    EXPECT_TRUE(dtm->SetLanguage(1031));
    EXPECT_EQ(dtm->Context()->GUIs()->Language(), 1031);
    EXPECT_FALSE(dtm->SetLanguage(0));
    EXPECT_EQ(dtm->Context()->GUIs()->Language(), 1031);
}

TEST_F(DTMMainTest, SetCommunicationRefusesNothingAndAnActiveConnection) {
    newInstance();
    auto communication = scriptCommunication();
    auto page = openPage("7");
    auto bus = std::make_shared<com::Collection>();

    EXPECT_FALSE(dtm->SetCommunication(nullptr));
    EXPECT_TRUE(dtm->SetCommunication(bus));
    EXPECT_EQ(communication->frame, bus);
    EXPECT_TRUE(dtm->ReleaseOnRelease());
    EXPECT_EQ(page->log, std::vector<std::string>{"Changed ~/DataStatus"});

    communication->active = true;
    EXPECT_FALSE(dtm->SetCommunication(std::make_shared<com::Collection>()));
    EXPECT_EQ(communication->frame, bus);
}

TEST_F(DTMMainTest, GetInformationLoadsTheDictionaryOnceAndFillsInTheFilePaths) {
    dtm = QDV730DTM::DTMMain::Create();
    auto dictionary = dtm->Context()->Dictionary();
    ASSERT_EQ(dictionary->LoadedDocument(), nullptr);

    const std::string info = dtm->GetInformation();
    EXPECT_EQ(dictionary->Language(), 1033);
    EXPECT_NE(info.find("title=\"QDV730 device\""), std::string::npos) << info;
    EXPECT_EQ(info.find("PathToDeviceIcon"), std::string::npos);
    EXPECT_EQ(info.find("PathToGSDFile"), std::string::npos);
    EXPECT_NE(info.find("icon=\"" + path("Resources/device.ico") + "\""), std::string::npos) << info;
    EXPECT_NE(info.find("gsd=\"" + path("Resources/VelmE801.gsd") + "\""), std::string::npos) << info;

    const auto loaded = dictionary->LoadedDocument();
    ASSERT_TRUE(dtm->SetLanguage(1031));
    EXPECT_NE(dtm->GetInformation().find("QDV730 Gerät"), std::string::npos);
    EXPECT_EQ(dictionary->LoadedDocument(), loaded);
}

}  // namespace
}  // namespace dtmmaintest
