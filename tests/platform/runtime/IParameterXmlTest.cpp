#include <gtest/gtest.h>

#include "platform/runtime/IParameterXml.h"
#include "platform/runtime/IXmlHelper.h"
#include "platform/xml/Node.h"
#include "tests/support/Documents.h"
#include "tests/support/IXmlHelperDataFolder.h"
#include "tests/support/WrittenXml.h"

using namespace PXKRT02;
using testsupport::parameterDocument;
using testsupport::parameterVariable;

namespace {

// Writes and reads its value as the data elements do: fdt:Value/fdt:Display "string"; a secret
// one writes no fdt:Value. The text "bad" is a value it cannot take.
class VariableElement : public standins::Element {
  public:
    using standins::Element::Element;
    bool secret = false;

    bool WriteToDtmVariable(xml::Node node, const IDTMContextPtr& ctx) override {
        auto helper = ctx->XmlHelper();
        helper->SetAttribute("descriptor", com::Variant("about " + Name()), node);
        if (secret) return true;
        xml::Node value, display;
        helper->AddElement("fdt:Value", node, value);
        helper->AddElement("fdt:Display", value, display);
        helper->SetAttribute("string", TransientValue(), display);
        return true;
    }
    bool ReadFromDtmVariable(xml::Node node, const IDTMContextPtr&) override {
        const std::string n = node.attribute("name").value();
        if (Name() != n && !Name().ends_with("/" + n)) return false;
        auto text = testsupport::attribute(testsupport::selectFirst(node, "fdt:Value/fdt:Display"), "string");
        if (!text || *text == "bad") return false;
        TransientValue(com::Variant(*text));
        return true;
    }
};

struct Document : runtimetest::DataFolder {
    std::shared_ptr<VariableElement> tag = add("PHYS/TAG_DESC", "FT-101");
    std::shared_ptr<VariableElement> out = add("FUNC/1/AI/OUT/Value", "12.5");
    std::shared_ptr<VariableElement> password = add("PHYS/MANU/SERVICE_PASSWORD", "s3cret");
    std::shared_ptr<IParameterXml> px = ctx->ParameterXml();

    Document() { password->secret = true; }
    std::shared_ptr<VariableElement> add(const std::string& name, const char* value) {
        auto e = std::make_shared<VariableElement>(name, com::Variant(value));
        params().Add(e);
        return e;
    }
    std::vector<std::string> changed() {
        std::vector<std::string> names;
        for (auto& c : model->calls) names.push_back(c.name);
        return names;
    }
};

}  // namespace

TEST(IParameterXml, RoundTripCarriesEveryElementUnderItsFullPath) {
    Document f;
    const std::string doc = f.px->GetParameters(f.ctx, "", 64);
    xml::Document parsed;
    ASSERT_TRUE(xml::loadText(parsed, doc));
    auto vars = testsupport::selectAll(parsed, "FDT/DtmDevice/ExportedVariables/fdt:DtmVariables/fdt:DtmVariable");
    ASSERT_EQ(vars.size(), 3u);
    EXPECT_EQ(*testsupport::attribute(vars[0], "name"), "PHYS/TAG_DESC");
    EXPECT_EQ(*testsupport::attribute(vars[1], "descriptor"), "about FUNC/1/AI/OUT/Value");
    EXPECT_EQ(doc.find("s3cret"), std::string::npos);  // the secret element wrote no value

    f.tag->TransientValue(com::Variant("changed"));
    f.out->TransientValue(com::Variant("0"));
    EXPECT_TRUE(f.px->SetParameters(parameterDocument(parameterVariable("PHYS/TAG_DESC", "FT-101") +
                                                      parameterVariable("FUNC/1/AI/OUT/Value", "12.5")),
                                    f.ctx, "", 64));
    EXPECT_EQ(f.tag->TransientValue().asString(), "FT-101");
    EXPECT_EQ(f.out->TransientValue().asString(), "12.5");
    // Every element that took a value was announced (the data model's rules ran).
    EXPECT_EQ(f.changed(), (std::vector<std::string>{"PHYS/TAG_DESC", "FUNC/1/AI/OUT/Value"}));

    // The set's own document goes back whole: a variable written without a value refuses nothing.
    EXPECT_TRUE(f.px->SetParameters(doc, f.ctx, "", 64));
}

TEST(IParameterXml, PathSelectsTheElementsOfOneBlock) {
    Document f;
    xml::Document parsed;
    ASSERT_TRUE(xml::loadText(parsed, f.px->GetParameters(f.ctx, "PHYS/", 64)));
    auto vars = testsupport::selectAll(parsed, "FDT/DtmDevice/ExportedVariables/fdt:DtmVariables/fdt:DtmVariable");
    ASSERT_EQ(vars.size(), 2u);
    EXPECT_EQ(*testsupport::attribute(vars[1], "name"), "PHYS/MANU/SERVICE_PASSWORD");

    // Within a path a short name stands for the element that ends in it; outside it is unknown.
    EXPECT_TRUE(f.px->SetParameters(parameterDocument(parameterVariable("TAG_DESC", "short")), f.ctx, "PHYS/", 64));
    EXPECT_EQ(f.tag->TransientValue().asString(), "short");
    EXPECT_FALSE(f.px->SetParameters(parameterDocument(parameterVariable("PHYS/TAG_DESC", "x")), f.ctx, "FUNC/", 64));
    EXPECT_EQ(f.tag->TransientValue().asString(), "short");
}

TEST(IParameterXml, RefusedVariablesMakeTheResultFalseAndTheRestIsTaken) {
    Document f;
    EXPECT_FALSE(f.px->SetParameters(
        parameterDocument(parameterVariable("PHYS/NO_SUCH", "1") + parameterVariable("PHYS/TAG_DESC", "new") +
                          parameterVariable("FUNC/1/AI/OUT/Value", "bad")),
        f.ctx, "", 64));
    EXPECT_EQ(f.tag->TransientValue().asString(), "new");
    EXPECT_EQ(f.out->TransientValue().asString(), "12.5");
    EXPECT_EQ(f.changed(), std::vector<std::string>{"PHYS/TAG_DESC"});
}

TEST(IParameterXml, MalformedDocumentsChangeNothing) {
    Document f;
    const std::string bad[] = {
        "",
        "<FDT><fdt:DtmVariable name='PHYS/TAG_DESC'>",                             // not well formed
        "<Other>" + parameterVariable("PHYS/TAG_DESC", "x") + "</Other>",          // not an FDT document
        "<!DOCTYPE FDT [<!ENTITY x SYSTEM 'file:///etc/passwd'>]><FDT>&x;</FDT>",  // document type refused
    };
    for (const auto& doc : bad) {
        EXPECT_FALSE(f.px->SetParameters(doc, f.ctx, "", 64)) << doc;
        EXPECT_EQ(f.tag->TransientValue().asString(), "FT-101") << doc;
    }
    EXPECT_TRUE(f.changed().empty());
}

TEST(IParameterXml, EveryVariableNotTakenIsNamedWithItsReason) {
    Document f;
    std::vector<RefusedVariable> refused;
    EXPECT_FALSE(f.px->SetParameters(
        parameterDocument(parameterVariable("PHYS/NO_SUCH", "1") + parameterVariable("PHYS/TAG_DESC", "new") +
                          parameterVariable("FUNC/1/AI/OUT/Value", "bad")),
        f.ctx, "", 64, &refused));
    EXPECT_EQ(refused, (std::vector<RefusedVariable>{{"PHYS/NO_SUCH", VariableAnswer::Unknown, {}},
                                                     {"FUNC/1/AI/OUT/Value", VariableAnswer::NotConvertible, {}}}));

    // A document that names no element of the data set changes nothing and says so.
    const std::string nothing[] = {
        parameterDocument(""),
        "<FDT xmlns:x='urn:other'><x:DtmVariable name='PHYS/TAG_DESC'><x:Value><x:Display string='x'/>"
        "</x:Value></x:DtmVariable></FDT>",
        parameterDocument(parameterVariable("PHYS/TAG_DESC", "x")),  // under a misspelt path
    };
    for (const auto& doc : nothing) {
        refused.clear();
        EXPECT_FALSE(f.px->SetParameters(doc, f.ctx, &doc == &nothing[2] ? "PHYS/TAG_DSC" : "", 64, &refused)) << doc;
        ASSERT_FALSE(refused.empty()) << doc;
        EXPECT_EQ(refused.back(), (RefusedVariable{"", VariableAnswer::Unknown, {}})) << doc;
    }
    EXPECT_EQ(f.tag->TransientValue().asString(), "new");
}
