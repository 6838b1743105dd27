#include "platform/fdt/UserLevels.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

TEST(UserLevels, ALevelIsItsNameInAnyCaseOrItsOneDigit) {
    const std::pair<std::string_view, std::optional<size_t>> cases[] = {
        {"observer", 0},
        {"OPERATOR", 1},
        {"Maintenance", 2},
        {"planningengineer", 3},
        {"administrator", 4},
        {"oemservice", 5},
        {"0", 0},
        {"5", 5},
        // Only one digit of a rank the table has, and only the names as they stand.
        {"6", std::nullopt},
        {"9", std::nullopt},
        {"05", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"", std::nullopt},
        {" observer", std::nullopt},
        {"observer ", std::nullopt},
        {"observe", std::nullopt},
        {"observers", std::nullopt},
        {"fdt:observer", std::nullopt},
        {std::string_view("1\0", 2), std::nullopt},
        // No letter outside ASCII folds onto a name.
        {"OEMSERV\xC4\xB0"
         "CE",
         std::nullopt},
        {"\xE2\x84\xAA", std::nullopt},
    };
    for (const auto& [text, rank] : cases) EXPECT_EQ(FDT::userLevelRank(text), rank) << text;
}

}  // namespace
