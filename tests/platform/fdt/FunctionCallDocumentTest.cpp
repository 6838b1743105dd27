#include <gtest/gtest.h>

#include "platform/fdt/FunctionCallDocument.h"

namespace {

// The frame and the DTM write one form, byte for byte, with the selector only when there is one.
TEST(FunctionCallDocument, OneLineInTheCallSchemaWithTheFunctionsPrefix) {
    const std::string open =
        R"(<FDT xmlns="x-schema:DTMFunctionCallSchema.xml" xmlns:fdt="x-schema:FDTDataTypesSchema.xml" )"
        R"(xmlns:func="x-schema:DTMFunctionsSchema.xml">)";
    EXPECT_EQ(FDT::functionCallDocument(10), open + R"(<FDTFunctionCall func:functionId="10"/></FDT>)");
    EXPECT_EQ(FDT::functionCallDocument(40, "3 & <4>"),
              open + R"(<FDTFunctionCall func:functionId="40" selector="3 &amp; &lt;4>"/></FDT>)");
}

}  // namespace
