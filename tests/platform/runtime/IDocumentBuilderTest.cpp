#include <gtest/gtest.h>

#include "platform/com/Error.h"
#include "platform/runtime/DocumentBuilder.h"
#include "platform/runtime/DtmInfoBuilder.h"
#include "platform/runtime/ILanguageDictionary.h"
#include "platform/xml/Node.h"
#include "tests/support/IXmlHelperDataFolder.h"
#include "tests/support/WrittenXml.h"

using namespace PXKRT02;

namespace {

// Writes its documentation entry as the data elements do; a secret one shows no value.
class DocElement : public standins::Element {
  public:
    using standins::Element::Element;
    bool secret = false;
    bool WriteToDocVariable(xml::Node node, const IDTMContextPtr&) override {
        xml::addTextElement(node, "fdt:name", "Label of " + Name());
        xml::setAttribute(node, "fdt:display", secret ? "****" : TransientValue().toString());
        return true;
    }
};

const char* kTemplate = R"xml(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml">
  <DtmDocumentation title="$(doc_title)"><fdt:DocumentVariables/></DtmDocumentation>
</FDT>)xml";

int32_t mark(int n) { return 0x10000 << n; }

std::vector<std::string> documented(const std::string& text) {
    xml::Document doc;
    EXPECT_TRUE(xml::loadText(doc, text)) << text;
    std::vector<std::string> names;
    for (auto v : testsupport::selectAll(doc, "FDT/DtmDocumentation/fdt:DocumentVariables/fdt:DocumentVariable"))
        names.push_back(*testsupport::attribute(v, "name"));
    return names;
}

}  // namespace

TEST(IDocumentBuilder, WritesOneEntryPerMarkedElement) {
    runtimetest::DataFolder f;
    f.write("DTMDocTest.xml", kTemplate);
    f.write("DTMDictionary.xml",
            "<DTMDictionary><language id='1033'><section name='keys'>"
            "<entry key='doc_title' text='Device report'/></section></language></DTMDictionary>");
    ASSERT_TRUE(f.ctx->Dictionary()->Load(f.ctx, "DTMDictionary"));
    struct Row {
        const char* name;
        int32_t mode;
    };
    const Row rows[] = {{"PHYS/TAG_DESC", 147 | mark(9)},
                        {"PHYS/MANU/SERVICE_PASSWORD", 151 | mark(9)},
                        {"FUNC/1/AI/OUT/Value", 144 | mark(7)},
                        {"FUNC/1/AI/TAG_DESC", 147 | mark(7) | mark(9)},
                        {"PHYS/DESCRIPTOR", 147}};
    for (const auto& s : rows) {
        auto e = std::make_shared<DocElement>(s.name, com::Variant("s3cret"));
        e->ElementMode(s.mode);
        e->secret = std::string(s.name).ends_with("PASSWORD");
        f.params().Add(e);
    }
    DocumentBuilder builder;
    const std::string doc = builder.Build(f.ctx, "DTMDocTest", mark(9), "");
    EXPECT_EQ(documented(doc),
              (std::vector<std::string>{"PHYS/TAG_DESC", "PHYS/MANU/SERVICE_PASSWORD", "FUNC/1/AI/TAG_DESC"}));
    EXPECT_NE(doc.find("title=\"Device report\""), std::string::npos) << doc;
    EXPECT_NE(doc.find("Label of PHYS/TAG_DESC"), std::string::npos);
    EXPECT_EQ(documented(builder.Build(f.ctx, "DTMDocTest", mark(9), "FUNC/")),
              std::vector<std::string>{"FUNC/1/AI/TAG_DESC"});
    EXPECT_TRUE(documented(builder.Build(f.ctx, "DTMDocTest", 0, "")).empty());
    // The builder adds no value of its own: only elements that show their value do.
    f.params().Find("PHYS/TAG_DESC")->ElementMode(147);
    f.params().Find("FUNC/1/AI/TAG_DESC")->ElementMode(147);
    EXPECT_EQ(builder.Build(f.ctx, "DTMDocTest", mark(9), "").find("s3cret"), std::string::npos);
}

TEST(IDocumentBuilder, MissingOrBrokenTemplateRaises) {
    runtimetest::DataFolder f;
    DocumentBuilder builder;
    struct Case {
        const char* text;  // nullptr: no file
        int32_t error;
    };
    const Case cases[] = {{nullptr, com::err::FileNotFound},
                          {"<FDT><DtmDocumentation/></FDT>", com::err::TypeMismatch},
                          {"<FDT><fdt:DocumentVariables/>", com::err::TypeMismatch},
                          {"<Doc><fdt:DocumentVariables/></Doc>", com::err::TypeMismatch}};
    for (const auto& c : cases) {
        if (c.text) f.write("DTMDocTest.xml", c.text);
        try {
            builder.Build(f.ctx, "DTMDocTest", mark(0), "");
            ADD_FAILURE() << (c.text ? c.text : "no file");
        } catch (const com::Error& e) {
            EXPECT_EQ(e.number(), c.error);
        }
    }
    EXPECT_THROW(builder.Build(f.ctx, "../DTMDocTest", mark(0), ""), com::Error);
}

TEST(IDtmInfoBuilder, GivesTheInformationDocumentWithItsPlaceholders) {
    runtimetest::DataFolder f;
    DtmInfoBuilder builder;
    EXPECT_THROW(builder.Build(f.ctx), com::Error);
    f.write("DTMInformation.xml", "<FDT><DtmInfo icon='PathToDeviceIcon' gsd='PathToGSDFile'/></FDT>");
    const std::string doc = builder.Build(f.ctx);
    EXPECT_NE(doc.find("PathToDeviceIcon"), std::string::npos);
    EXPECT_NE(doc.find("PathToGSDFile"), std::string::npos);
    f.write("DTMInformation.xml", "<DtmInfo/>");
    EXPECT_THROW(builder.Build(f.ctx), com::Error);
}

TEST(IXmlHelper, WritesValuesInOneFixedTextForm) {
    runtimetest::DataFolder f;
    auto helper = f.ctx->XmlHelper();
    xml::Document doc;
    xml::Node node = doc.append_child("v");
    struct Case {
        com::Variant value;
        const char* text;
    };
    const Case cases[] = {
        {com::Variant(true), "1"},
        {com::Variant(false), "0"},
        {com::Variant(12.5f), "12.5"},
        {com::Variant(0.1f), "0.1"},
        {com::Variant(1234567.0 * 1e20), "1.234567E+26"},
        {com::Variant(int16_t{-3}), "-3"},
        {com::Variant(com::Date{45322.75}), "2024-01-31T18:00:00"},
        {com::Variant(std::vector<uint8_t>{0x0A, 0xFF}), "0AFF"},
        {com::Variant(), ""},
        {com::Variant::null(), ""},
    };
    for (const auto& c : cases) {
        helper->SetAttribute("a", c.value, node);
        com::Variant back;
        helper->GetAttribute("a", node, back);
        EXPECT_EQ(back.asString(), c.text);
    }
    com::Variant missing = com::Variant("x");
    helper->GetAttribute("nope", node, missing);
    EXPECT_TRUE(missing.isEmpty());
    helper->GetAttribute("a", xml::Node(), missing);
    EXPECT_TRUE(missing.isEmpty());
    EXPECT_THROW(helper->SetAttribute("a", com::Variant::nothing(), node), com::Error);
    EXPECT_THROW(helper->SetAttribute("a", com::Variant(true), xml::Node()), com::Error);

    helper->DataPath("C:\\dtm\\XMLData");
    EXPECT_EQ(helper->DataPath(), "C:/dtm/XMLData/");
}
