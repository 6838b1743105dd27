// The documents a frame hands to a DTM: the device type for InitNew (taken from the DTM's
// information), the operation phase, the user information; and what it reads in a function list.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/FrameDocuments.h"
#include "platform/runtime/UserInformation.h"

namespace {

TEST(FrameDocuments, DeviceTypeIsTheFirstOneTheInformationNames) {
    const struct {
        const char* name;
        const char* information;
        std::optional<std::string> expected;
    } cases[] = {
        {"the first of two, at any depth",
         R"(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><DtmInfo><DtmDeviceTypes>)"
         R"(<fdt:DtmDeviceType manufacturerId="69" deviceTypeId="7"><fdt:VersionInformation name="A"/></fdt:DtmDeviceType>)"
         R"(<fdt:DtmDeviceType manufacturerId="69" deviceTypeId="8"/></DtmDeviceTypes></DtmInfo></FDT>)",
         R"(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><fdt:DtmDeviceType manufacturerId="69" deviceTypeId="7">)"
         R"(<fdt:VersionInformation name="A"/></fdt:DtmDeviceType></FDT>)"},
        {"none named", R"(<FDT><DtmInfo><DtmDeviceTypes/></DtmInfo></FDT>)", std::nullopt},
        {"no XML", "<FDT><DtmDeviceType", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto type = host::deviceTypeDocument(c.information);
        ASSERT_EQ(type.has_value(), c.expected.has_value()) << c.name;
        if (type) {
            EXPECT_EQ(*type, *c.expected) << c.name;
        }
    }
}

TEST(FrameDocuments, PhaseAndUserAreInTheirSchemasNamespace) {
    EXPECT_EQ(host::operationPhase("engineering"),
              R"(<FDT xmlns="x-schema:FDTOperationPhaseSchema.xml" xmlns:fdt="x-schema:FDTDataTypesSchema.xml">)"
              R"(<OperationPhase phase="engineering"/></FDT>)");
    const std::string head =
        R"(<FDT xmlns="x-schema:FDTUserInformationSchema.xml" xmlns:fdt="x-schema:FDTDataTypesSchema.xml">)"
        R"(<FDTUserInformation projectName="p &amp; q" userName="ann" )";
    // The two higher roles are an engineer's with the role's flag.
    const std::pair<const char*, const char*> levels[] = {
        {"observer", R"(userLevel="observer" administrator="0" oemService="0")"},
        {"maintenance", R"(userLevel="maintenance" administrator="0" oemService="0")"},
        {"planningEngineer", R"(userLevel="planningEngineer" administrator="0" oemService="0")"},
        {"administrator", R"(userLevel="planningEngineer" administrator="1" oemService="0")"},
        {"OEMService", R"(userLevel="planningEngineer" administrator="1" oemService="1")"},
        {"4", R"(userLevel="planningEngineer" administrator="1" oemService="0")"},
        {"1", R"(userLevel="operator" administrator="0" oemService="0")"},
    };
    for (const auto& [level, attributes] : levels)
        EXPECT_EQ(host::userInformation(level, "p & q", "ann"), head + attributes + "/></FDT>") << level;
}

// The frame writes a level the way the runtime reads it back: by name in any case and by digit.
TEST(FrameDocuments, EveryFormOfALevelReachesTheRuntimeAtItsRank) {
    const std::pair<const char*, int32_t> levels[] = {
        {"observer", 0},      {"OPERATOR", 1}, {"2", 2},          {"planningengineer", 3},
        {"Administrator", 4}, {"4", 4},        {"oemservice", 5}, {"5", 5},
    };
    for (const auto& [level, rank] : levels) {
        PXKRT02::UserInformation user;
        ASSERT_TRUE(user.SetUserInformation(host::userInformation(level, "p", "ann"), nullptr)) << level;
        EXPECT_EQ(user.UserLevel(), rank) << level;
    }
    // A level the frame does not know goes as written, and the runtime refuses it.
    for (const char* unknown : {"6", "wizard"}) {
        PXKRT02::UserInformation user;
        EXPECT_FALSE(user.SetUserInformation(host::userInformation(unknown, "p", "ann"), nullptr)) << unknown;
    }
}

TEST(FrameDocuments, FunctionListOffersAFunctionAtAnyDepth) {
    const std::string list = R"(<FDT><Functions><Function functionId="10"><Function functionId="31"/></Function>)"
                             R"(</Functions></FDT>)";
    EXPECT_TRUE(host::offersFunction(list, 10));
    EXPECT_TRUE(host::offersFunction(list, 31));
    EXPECT_FALSE(host::offersFunction(list, 3));
    EXPECT_FALSE(host::offersFunction("<FDT><Functions", 10));
}

}  // namespace
