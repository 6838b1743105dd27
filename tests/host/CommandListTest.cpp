// The README is where users look the frame's commands up: it must name every one of them.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "host/CommandLineFrame.h"

namespace {

// Reads the whole README into one string so that each synopsis can be searched anywhere in it.
TEST(CommandList, TheReadmeListsEveryCommandWithItsArguments) {
    std::ifstream file(std::string(QDV_SOURCE_DIR) + "/README.md");
    ASSERT_TRUE(file) << "README.md not found in " << QDV_SOURCE_DIR;
    std::stringstream text;
    text << file.rdbuf();
    const std::string readme = text.str();
    const auto commands = host::CommandLineFrame::commandSynopses();
    // An empty synopsis list would let the loop below pass without checking anything.
    ASSERT_FALSE(commands.empty());
    // Each synopsis must appear wrapped in backticks, so a plain mention in prose does not count.
    for (const auto& synopsis : commands) EXPECT_NE(readme.find("`" + synopsis + "`"), std::string::npos) << synopsis;
}

TEST(CommandList, TheUsageTextListsEveryCommand) {
    const std::string usage = host::CommandLineFrame::usage();
    // Each synopsis must follow two spaces and be followed by one space, the way a usage line is
    // laid out.
    for (const auto& synopsis : host::CommandLineFrame::commandSynopses())
        EXPECT_NE(usage.find("  " + synopsis + " "), std::string::npos) << synopsis;
}

}  // namespace
