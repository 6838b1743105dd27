#include <gtest/gtest.h>

#include "platform/xml/Node.h"
#include "tests/support/WrittenXml.h"

namespace {

const char* const kInformation = R"(<?xml version="1.0" encoding="utf-8"?>
<FDT xmlns="x-schema:DTMInformationSchema.xml" xmlns:fdt="x-schema:FDTDataTypesSchema.xml">
  <DtmInfo>
    <DtmDeviceTypes/>
  </DtmInfo>
  <DtmInfo>
    <DtmDeviceTypes>
      <DtmDeviceType manufacturerId="99" deviceTypeId="99"/>
      <fdt:DtmDeviceType manufacturerId="42" deviceTypeId="7" empty="">
        <fdt:VersionInformation name="QDV730 PA"/>
      </fdt:DtmDeviceType>
      <fdt:DtmDeviceType manufacturerId="43" deviceTypeId="8"/>
    </DtmDeviceTypes>
  </DtmInfo>
</FDT>)";

class XmlNode : public ::testing::Test {
  protected:
    void SetUp() override { doc = xml::parseText(kInformation); }
    std::unique_ptr<xml::Document> doc;
};

TEST_F(XmlNode, PathStepsMatchPrefixedNamesAsWritten) {
    xml::Node type = testsupport::selectFirst(*doc, "FDT/DtmInfo/DtmDeviceTypes/fdt:DtmDeviceType");
    ASSERT_TRUE(type);
    EXPECT_EQ(testsupport::attribute(type, "manufacturerId"), "42");
    EXPECT_EQ(testsupport::attribute(type, "deviceTypeId"), "7");

    xml::Node version =
        testsupport::selectFirst(*doc, "FDT/DtmInfo/DtmDeviceTypes/fdt:DtmDeviceType/fdt:VersionInformation");
    EXPECT_EQ(testsupport::attribute(version, "name"), "QDV730 PA");

    // Without the prefix only the unprefixed element matches.
    EXPECT_EQ(testsupport::attribute(testsupport::selectFirst(*doc, "FDT/DtmInfo/DtmDeviceTypes/DtmDeviceType"),
                                     "manufacturerId"),
              "99");
    EXPECT_FALSE(testsupport::selectFirst(*doc, "FDT/DtmInfo/DtmDeviceTypes/fdt:Missing"));
    EXPECT_FALSE(testsupport::selectFirst(*doc, "DtmInfo"));  // the first step names the root
}

TEST_F(XmlNode, SelectAllKeepsDocumentOrder) {
    auto all = testsupport::selectAll(*doc, "FDT/DtmInfo/DtmDeviceTypes/*");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(testsupport::attribute(all[0], "manufacturerId"), "99");
    EXPECT_EQ(testsupport::attribute(all[2], "manufacturerId"), "43");
    EXPECT_EQ(testsupport::selectAll(*doc, "FDT/DtmInfo/DtmDeviceTypes/fdt:DtmDeviceType").size(), 2u);
    EXPECT_TRUE(testsupport::selectAll(*doc, "FDT//DtmDeviceTypes").empty());

    // Relative to a node, and back to the document with a leading "/".
    xml::Node info = all[1].parent().parent();
    EXPECT_EQ(testsupport::selectAll(info, "DtmDeviceTypes/fdt:DtmDeviceType").size(), 2u);
    EXPECT_EQ(testsupport::selectAll(info, "/FDT/DtmInfo").size(), 2u);
    EXPECT_EQ(testsupport::selectFirst(info, ""), info);
}

TEST_F(XmlNode, MissingAttributeIsToldFromAnEmptyOne) {
    xml::Node type = testsupport::selectFirst(*doc, "FDT/DtmInfo/DtmDeviceTypes/fdt:DtmDeviceType");
    EXPECT_EQ(testsupport::attribute(type, "empty"), std::optional<std::string>(""));
    EXPECT_EQ(testsupport::attribute(type, "absent"), std::nullopt);
    EXPECT_EQ(testsupport::attribute(xml::Node(), "name"), std::nullopt);  // no node at all

    EXPECT_TRUE(xml::removeAttribute(type, "empty"));
    EXPECT_EQ(testsupport::attribute(type, "empty"), std::nullopt);
    EXPECT_FALSE(xml::removeAttribute(type, "empty"));
}

}  // namespace
