#include <gtest/gtest.h>

#include "host/Summary.h"

namespace {

TEST(Summary, KeepsTheFirstFewAndCountsTheRest) {
    auto lines = [](size_t n) {
        std::vector<std::string> out;
        for (size_t k = 0; k < n; ++k) out.push_back("l" + std::to_string(k));
        return out;
    };
    auto rest = [](size_t more) { return std::to_string(more) + " more"; };
    const struct {
        size_t given;
        std::vector<std::string> shown;
    } cases[] = {
        {0, {}},
        {3, {"l0", "l1", "l2"}},
        {4, {"l0", "l1", "l2", "l3"}},  // a count of one would take the line it stands for
        {5, {"l0", "l1", "l2", "2 more"}},
        {100000, {"l0", "l1", "l2", "99997 more"}},
    };
    for (const auto& c : cases) EXPECT_EQ(host::summarised(lines(c.given), rest, 3), c.shown) << c.given;
}

}  // namespace
