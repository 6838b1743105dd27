#include <gtest/gtest.h>

#include "platform/com/Error.h"
#include "platform/runtime/FunctionCall.h"
#include "platform/runtime/FunctionList.h"
#include "platform/runtime/ILanguageDictionary.h"
#include "platform/runtime/OperationPhase.h"
#include "platform/xml/Node.h"
#include "tests/support/IXmlHelperDataFolder.h"
#include "tests/support/WrittenXml.h"

using namespace PXKRT02;

namespace {

const char* kList = R"xml(<DTMFunctions>
  <function name="OfflineParam" id="10" text="Offline parameters" textKey="func_offline"/>
  <function name="OnlineParam" id="20" text="Online parameters"/>
  <function name="Measure" id="31" text="Measured values"/>
  <function name="DTM_TR_Monitor" id="80" text="Transaction monitor"/>
</DTMFunctions>)xml";

struct Functions : runtimetest::DataFolder {
    FunctionList list;
    Functions() { write("DTMFunctions.xml", kList); }

    // functionId -> enabled attribute, in document order.
    std::vector<std::pair<std::string, std::string>> built() {
        xml::Document doc;
        EXPECT_TRUE(xml::loadText(doc, list.Build(ctx, "DTMFunctions")));
        std::vector<std::pair<std::string, std::string>> out;
        EXPECT_EQ(testsupport::attribute(doc.document_element(), "xmlns"), "x-schema:DTMFunctionsSchema.xml");
        for (auto f : testsupport::selectAll(doc, "FDT/Functions/Function")) {
            EXPECT_EQ(testsupport::attribute(f.child("Status"), "hidden"), "0");
            out.emplace_back(*testsupport::attribute(f, "functionId"),
                             *testsupport::attribute(f.child("Status"), "enabled"));
        }
        return out;
    }
};

using Entries = std::vector<std::pair<std::string, std::string>>;

}  // namespace

TEST(IFunctionList, EntriesAreEnabledDisabledOrHidden) {
    Functions f;
    EXPECT_EQ(f.built(), (Entries{{"10", "1"}, {"20", "1"}, {"31", "1"}, {"80", "1"}}));

    f.list.DisableFunction("DTM_TR_Monitor", functionflag::Hidden, 0);
    f.list.DisableFunction("OnlineParam", 0, 0);
    f.list.DisableFunction("Unknown", 0, 0);  // ignored
    EXPECT_EQ(f.built(), (Entries{{"10", "1"}, {"20", "0"}, {"31", "1"}}));

    f.list.EnableFunction("DTM_TR_Monitor");
    f.list.EnableFunction("OnlineParam");
    EXPECT_EQ(f.built(), (Entries{{"10", "1"}, {"20", "1"}, {"31", "1"}, {"80", "1"}}));
}

TEST(IFunctionList, TextsComeFromTheDictionaryWhenItHasThem) {
    Functions f;
    f.write("DTMDictionary.xml",
            "<DTMDictionary><language id='1033'><section name='keys'>"
            "<entry key='func_offline' text='Offline &amp; more'/></section></language></DTMDictionary>");
    ASSERT_TRUE(f.ctx->Dictionary()->Load(f.ctx, "DTMDictionary"));
    xml::Document doc;
    ASSERT_TRUE(xml::loadText(doc, f.list.Build(f.ctx, "DTMFunctions")));
    auto entries = testsupport::selectAll(doc, "FDT/Functions/Function");
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(*testsupport::attribute(entries[0], "label"), "Offline & more");
    EXPECT_EQ(*testsupport::attribute(entries[0], "fdt:name"), "OfflineParam");
    EXPECT_EQ(*testsupport::attribute(entries[1], "label"), "Online parameters");
}

TEST(IFunctionList, MissingOrMalformedListRaises) {
    Functions f;
    try {
        f.list.Build(f.ctx, "NoSuchList");
        ADD_FAILURE();
    } catch (const com::Error& e) {
        EXPECT_EQ(e.number(), com::err::FileNotFound);
    }
    for (const char* bad :
         {"<DTMFunctions><function name='A' id='x'/></DTMFunctions>", "<Other/>", "<DTMFunctions><function id='1'/>"}) {
        f.write("DTMFunctions.xml", bad);
        EXPECT_THROW(f.list.Build(f.ctx, "DTMFunctions"), com::Error) << bad;
    }
}

TEST(IFunctionCall, ParsesWritesAndRefuses) {
    runtimetest::DataFolder f;
    FunctionCall call;
    ASSERT_TRUE(call.Parse("<FDT><FunctionCall functionId='40' selector='3'/></FDT>", f.ctx));
    EXPECT_EQ(call.FunctionId(), 40);
    EXPECT_EQ(call.Selector().asString(), "3");

    xml::Document written;
    ASSERT_TRUE(xml::loadText(written, call.ToXml(f.ctx)));
    EXPECT_EQ(testsupport::attribute(written.document_element(), "xmlns"), "x-schema:DTMFunctionCallSchema.xml");
    EXPECT_EQ(testsupport::attribute(written.document_element(), "xmlns:func"), "x-schema:DTMFunctionsSchema.xml");
    EXPECT_EQ(testsupport::attribute(testsupport::selectFirst(written, "FDT/FDTFunctionCall"), "func:functionId"),
              "40");

    FunctionCall copy;
    ASSERT_TRUE(copy.Parse(call.ToXml(f.ctx), f.ctx));
    EXPECT_EQ(copy.FunctionId(), 40);
    EXPECT_EQ(copy.Selector().asString(), "3");

    ASSERT_TRUE(copy.Parse(
        "<FDT xmlns:fdt='x-schema:FDTDataTypesSchema.xml'><fdt:FunctionCall functionId='501'/></FDT>", f.ctx));
    EXPECT_EQ(copy.FunctionId(), 501);
    EXPECT_TRUE(copy.Selector().isEmpty());

    for (const char* bad : {"", "<FDT><FunctionCall functionId='12x'/></FDT>", "<FDT><FunctionCall/></FDT>",
                            "<Other><FunctionCall functionId='1'/></Other>", "<FDT><FunctionCall functionId='1'>"}) {
        EXPECT_FALSE(call.Parse(bad, f.ctx)) << bad;
        EXPECT_EQ(call.FunctionId(), 40) << bad;  // unchanged
    }
}

TEST(IOperationPhase, ParsesAnFdtDocumentOnly) {
    runtimetest::DataFolder f;
    OperationPhase phase;
    EXPECT_TRUE(phase.Parse("<FDT><OperationPhase phase='engineering'/></FDT>", f.ctx));
    EXPECT_EQ(phase.Phase(), "engineering");
    EXPECT_TRUE(phase.Parse("<FDT/>", f.ctx));
    EXPECT_EQ(phase.Phase(), "");
    EXPECT_FALSE(phase.Parse("", f.ctx));
    EXPECT_FALSE(phase.Parse("<Phase/>", f.ctx));
}
