#include <gtest/gtest.h>

#include <map>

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

namespace {

// Elements of several blocks that share their last names, as a device's blocks do.
struct Blocks : runtimetest::DataFolder {
    std::shared_ptr<IParameterXml> px = ctx->ParameterXml();
    const char* names[9] = {"PHYS/TAG_DESC",       "FUNC/1/AI/TAG_DESC",  "FUNC/1/AI/PV_FTIME",
                            "FUNC/1/AI/BATCH/RUP", "FUNC/7/AI/TAG_DESC",  "FUNC/7/AI/PV_FTIME",
                            "FUNC/7/AI/BATCH/RUP", "FUNC/10/AI/PV_FTIME", "TRANS/1/FlowCori/MASS_FLOW/Value"};
    std::map<std::string, std::shared_ptr<VariableElement>> byName;

    Blocks() {
        for (const char* n : names) {
            auto e = std::make_shared<VariableElement>(n, com::Variant("old"));
            params().Add(e);
            byName[n] = e;
        }
    }
    std::vector<std::string> taken() const {
        std::vector<std::string> changed;
        for (const auto& [name, e] : byName)
            if (e->TransientValue().asString() != "old") changed.push_back(name);
        return changed;
    }
};

std::string group(const std::string& name, const std::string& variables) {
    return "<fdt:DtmVariables name=\"" + name + "\">" + variables + "</fdt:DtmVariables>";
}

}  // namespace

// A name means one element or none: its full path, a name below the path of the group around it
// (a group name that is no path of the device is a label) or below the call's path, or the one
// element whose path ends in it. A name that several elements end in is refused, saying how many.
TEST(IParameterXml, ANameMeansOneElementOrNone) {
    const struct {
        const char* what;
        const char* path;
        std::string variables;
        std::vector<std::string> taken;
        std::vector<RefusedVariable> refused;
    } cases[] = {
        {"a full path", "", parameterVariable("FUNC/7/AI/PV_FTIME", "4"), {"FUNC/7/AI/PV_FTIME"}, {}},
        {"a full path inside a group of another path",
         "",
         group("FUNC/1/AI", parameterVariable("FUNC/7/AI/PV_FTIME", "4")),
         {"FUNC/7/AI/PV_FTIME"},
         {}},
        {"a short name below the call's path", "PHYS", parameterVariable("TAG_DESC", "T"), {"PHYS/TAG_DESC"}, {}},
        {"a relative name below the call's path",
         "FUNC/7/",
         parameterVariable("AI/PV_FTIME", "4"),
         {"FUNC/7/AI/PV_FTIME"},
         {}},
        {"a name below its group's path",
         "",
         group("FUNC/7/AI", parameterVariable("PV_FTIME", "4")),
         {"FUNC/7/AI/PV_FTIME"},
         {}},
        {"a group path that ends in a slash",
         "",
         group("FUNC/7/AI/", parameterVariable("BATCH/RUP", "4")),
         {"FUNC/7/AI/BATCH/RUP"},
         {}},
        {"a group path below the call's path",
         "FUNC/7",
         group("AI", parameterVariable("PV_FTIME", "4")),
         {"FUNC/7/AI/PV_FTIME"},
         {}},
        {"a group of a block, the name ending deeper in it",
         "",
         group("FUNC/7", parameterVariable("RUP", "4")),
         {"FUNC/7/AI/BATCH/RUP"},
         {}},
        {"the nearest group that names a path",
         "",
         group("FUNC/1/AI", group("device settings", parameterVariable("PV_FTIME", "4"))),
         {"FUNC/1/AI/PV_FTIME"},
         {}},
        {"a group name that is a label",
         "",
         group("Damping", parameterVariable("MASS_FLOW/Value", "4")),
         {"TRANS/1/FlowCori/MASS_FLOW/Value"},
         {}},
        {"a group name that is a whole element's path, which is a label",
         "",
         group("PHYS/TAG_DESC", parameterVariable("MASS_FLOW/Value", "4")),
         {"TRANS/1/FlowCori/MASS_FLOW/Value"},
         {}},
        {"a block number that only starts another's",
         "",
         group("FUNC/1", parameterVariable("PV_FTIME", "4")),
         {"FUNC/1/AI/PV_FTIME"},
         {}},
        {"a short name several elements end in",
         "",
         parameterVariable("TAG_DESC", "T"),
         {},
         {{"TAG_DESC", VariableAnswer::Ambiguous, "3"}}},
        {"a relative name several elements end in",
         "",
         parameterVariable("AI/PV_FTIME", "4"),
         {},
         {{"AI/PV_FTIME", VariableAnswer::Ambiguous, "3"}}},
        {"a short name within a label group",
         "",
         group("Damping", parameterVariable("BATCH/RUP", "4")),
         {},
         {{"BATCH/RUP", VariableAnswer::Ambiguous, "2"}}},
        {"a short name several elements below the call's path end in",
         "FUNC/",
         parameterVariable("TAG_DESC", "T"),
         {},
         {{"TAG_DESC", VariableAnswer::Ambiguous, "2"}}},
        {"a name no element under the group ends in",
         "",
         group("FUNC/7/AI", parameterVariable("MASS_FLOW/Value", "4")),
         {},
         {{"MASS_FLOW/Value", VariableAnswer::Unknown, {}}, {"", VariableAnswer::Unknown, {}}}},
        {"a part of a name",
         "",
         parameterVariable("FTIME", "4"),
         {},
         {{"FTIME", VariableAnswer::Unknown, {}}, {"", VariableAnswer::Unknown, {}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Blocks f;
        std::vector<RefusedVariable> refused;
        EXPECT_EQ(f.px->SetParameters(parameterDocument(c.variables), f.ctx, c.path, 64, &refused), c.refused.empty());
        EXPECT_EQ(f.taken(), c.taken);
        EXPECT_EQ(refused, c.refused);
    }
}

// A value the data model's rules raise an error on is no value the instance keeps: the element
// is put back, the rules run again for it, and the variable is refused naming the error. The
// document's other values stay taken.
TEST(IParameterXml, AValueTheRulesFailOnIsPutBackAndRefused) {
    Document f;
    f.model->rules["FUNC/1/AI/OUT/Value"] = [&](const IDTMContextPtr&) {
        if (f.out->TransientValue().asString() == "fails")
            throw com::Error(com::err::TypeMismatch, "Rules", "Type mismatch");
    };
    std::vector<RefusedVariable> refused;
    EXPECT_FALSE(f.px->SetParameters(parameterDocument(parameterVariable("FUNC/1/AI/OUT/Value", "fails") +
                                                       parameterVariable("PHYS/TAG_DESC", "new")),
                                     f.ctx, "", 64, &refused));
    EXPECT_EQ(refused,
              (std::vector<RefusedVariable>{{"FUNC/1/AI/OUT/Value", VariableAnswer::Failed, "Type mismatch"}}));
    EXPECT_EQ(f.out->TransientValue().asString(), "12.5");
    EXPECT_EQ(f.tag->TransientValue().asString(), "new");
    // The rules saw the value and then the one put back; the error was not shown to the user.
    EXPECT_EQ(f.changed(), (std::vector<std::string>{"FUNC/1/AI/OUT/Value", "FUNC/1/AI/OUT/Value", "PHYS/TAG_DESC"}));
    EXPECT_TRUE(f.prompt->errors.empty());

    // A nested change that fails fails the take that caused it.
    f.model->rules["FUNC/1/AI/OUT/Value"] = [&](const IDTMContextPtr& ctx) {
        ctx->Parameters()->NotifyChanged(f.tag, "");
    };
    f.model->rules["PHYS/TAG_DESC"] = [&](const IDTMContextPtr&) {
        if (f.out->TransientValue().asString() == "deep") throw com::Error(com::err::Overflow, "Rules", "Overflow");
    };
    refused.clear();
    EXPECT_FALSE(f.px->SetParameters(parameterDocument(parameterVariable("FUNC/1/AI/OUT/Value", "deep")), f.ctx, "", 64,
                                     &refused));
    EXPECT_EQ(refused, (std::vector<RefusedVariable>{{"FUNC/1/AI/OUT/Value", VariableAnswer::Failed, "Overflow"}}));
    EXPECT_EQ(f.out->TransientValue().asString(), "12.5");
    EXPECT_TRUE(f.prompt->errors.empty());
}
