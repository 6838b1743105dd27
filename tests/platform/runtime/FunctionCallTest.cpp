// A function call document: one call however often it is written.

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/FunctionCall.h"

using namespace PXKRT02;

TEST(FunctionCall, OneCallHoweverOftenItIsWritten) {
    const std::string open =
        R"(<FDT xmlns="x-schema:DTMFunctionCallSchema.xml" xmlns:func="x-schema:DTMFunctionsSchema.xml">)";
    struct Case {
        const char* name;
        std::string document;
        int32_t functionId;  // 0: refused
        const char* selector = nullptr;
    };
    const Case cases[] = {
        {"the same twice", open + R"(<FDTFunctionCall func:functionId="31"/><FDTFunctionCall func:functionId="31"/>)",
         31},
        {"the same number in another spelling",
         open + R"(<FDTFunctionCall func:functionId="31" selector="2"/>)"
                R"(<FDTFunctionCall selector="2" func:functionId="031"/>)",
         31, "2"},
        {"another function", open + R"(<FDTFunctionCall func:functionId="10"/><FDTFunctionCall func:functionId="31"/>)",
         0},
        {"another selector",
         open + R"(<FDTFunctionCall func:functionId="31" selector="1"/>)"
                R"(<FDTFunctionCall func:functionId="31" selector="2"/>)",
         0},
        {"a selector once",
         open + R"(<FDTFunctionCall func:functionId="31" selector="1"/>)"
                R"(<FDTFunctionCall func:functionId="31"/>)",
         0},
        {"the second unreadable",
         open + R"(<FDTFunctionCall func:functionId="31"/><FDTFunctionCall func:functionId="x"/>)", 0},
        {"the earlier shape in two namespaces, differing",
         R"(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><FunctionCall functionId="10"/>)"
         R"(<fdt:FunctionCall functionId="31"/>)",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FunctionCall call;
        call.FunctionId(99);
        EXPECT_EQ(call.Parse(c.document + "</FDT>", nullptr), c.functionId != 0);
        EXPECT_EQ(call.FunctionId(), c.functionId ? c.functionId : 99);
        EXPECT_TRUE(call.Selector().same(c.selector ? com::Variant(c.selector) : com::Variant()));
    }
}
