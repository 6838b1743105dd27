// A project file cut off anywhere or damaged in its structure is refused as a whole with a
// message: the store keeps the project it held, and the open instance keeps its data set.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/FrameApplication.h"
#include "host/PromptScript.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Error.h"
#include "platform/fdt/IDtmParameter.h"
#include "tests/support/FrameFixture.h"

namespace {

using testsupport::kDeviceType;

class RobustnessProjectTest : public testsupport::FrameFixture {
  protected:
    std::string parameters(const std::string& tag) {
        return com::query<FDT::IDtmParameter>(frame->instance(tag))->GetParameters("");
    }
};

TEST_F(RobustnessProjectTest, ADamagedProjectFileIsRefusedAndNothingOpenChanges) {
    ASSERT_NE(frame->newInstance("FT-101", kDeviceType), nullptr);
    ASSERT_NE(frame->newInstance("FT-102", kDeviceType), nullptr);
    frame->saveInstance("FT-101");
    frame->saveInstance("FT-102");
    const std::string good = folder.read("project.qdv");
    const std::string saved = frame->project().bag("FT-102").save();
    const std::string document = parameters("FT-101");

    std::vector<std::string> damaged;
    for (size_t cut = 0; cut < good.size(); cut += good.size() / 97 + 1) damaged.push_back(good.substr(0, cut));
    damaged.push_back(good.substr(0, good.size() - 1));
    std::string lengths = good;
    lengths.replace(lengths.find("\tFT-102\t") + 8, 1, "-");
    damaged.push_back(lengths);
    std::string twice = good;
    twice.replace(twice.find("\tFT-102\t"), 8, "\tFT-101\t");
    damaged.push_back(twice);
    damaged.push_back(std::string(good.size(), '\0'));

    for (const auto& text : damaged) {
        SCOPED_TRACE(text.size());
        ASSERT_TRUE(folder.write("project.qdv", text));
        try {
            frame->project().load();
            ADD_FAILURE() << "a damaged project loaded";
        } catch (const com::Error& e) {
            EXPECT_EQ(e.number(), com::err::BadFileFormat);
            EXPECT_NE(e.description().find("The project file is damaged"), std::string::npos);
        }
        EXPECT_EQ(frame->project().bag("FT-102").save(), saved);
    }
    EXPECT_EQ(parameters("FT-101"), document);

    // The project as held is written again whole, and an instance opens from it as saved.
    frame->project().save();
    EXPECT_EQ(folder.read("project.qdv"), good);
    ASSERT_TRUE(frame->release("FT-101"));
    ASSERT_NE(frame->openInstance("FT-101"), nullptr);
    EXPECT_EQ(parameters("FT-101"), document);
}

}  // namespace
