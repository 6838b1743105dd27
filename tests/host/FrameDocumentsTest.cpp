// The device type a frame hands to InitNew, taken from the DTM's information document.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/FrameDocuments.h"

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

}  // namespace
