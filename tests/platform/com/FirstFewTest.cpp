#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/FirstFew.h"

namespace {

// Every place that names many things names the first five and counts the rest, but never counts
// one: a sixth thing is named, as it takes no more room than "and 1 more".
TEST(FirstFew, TheFirstFiveAreNamedAndTheRestCountedUnlessOneIsLeft) {
    const auto joined = [](size_t count) {
        std::vector<std::string> names;
        for (size_t k = 0; k < count; ++k) names.push_back("n" + std::to_string(k + 1));
        return com::firstFewJoined(
            names.size(), ", ", [&](size_t k) { return names[k]; },
            [](size_t more) { return "and " + std::to_string(more) + " more"; });
    };
    const struct {
        size_t count;
        size_t named;
        const char* said;
    } cases[] = {
        {0, 0, ""},
        {1, 1, "n1"},
        {5, 5, "n1, n2, n3, n4, n5"},
        {6, 6, "n1, n2, n3, n4, n5, n6"},
        {7, 5, "n1, n2, n3, n4, n5, and 2 more"},
        {1000, 5, "n1, n2, n3, n4, n5, and 995 more"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(com::firstFewOf(c.count), c.named) << c.count;
        EXPECT_EQ(joined(c.count), c.said) << c.count;
    }
    // Fewer first ones where a place asks for them.
    EXPECT_EQ(com::firstFewOf(4, 2), 2u);
    EXPECT_EQ(com::firstFewOf(3, 2), 3u);
}

}  // namespace
