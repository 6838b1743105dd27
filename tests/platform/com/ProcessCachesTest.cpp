// The process's caches: each registered one is listed with its rule, and emptying them all
// empties every one that may be emptied.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/com/ProcessCaches.h"

namespace {

const com::ProcessCache* listed(const std::vector<com::ProcessCache>& all, const std::string& name) {
    auto it = std::find_if(all.begin(), all.end(), [&](const com::ProcessCache& c) { return c.name == name; });
    return it == all.end() ? nullptr : &*it;
}

TEST(ProcessCaches, EmptyingAllEmptiesEveryOneThatMayBeEmptiedAndSkipsTheOthers) {
    // Registered for the rest of the program: what it counts outlives the test.
    static int emptied = 0;
    com::RegisterProcessCache("test cache", "when a test asks", [] { ++emptied; });
    com::RegisterProcessCache("test names", "never", nullptr);

    const auto all = com::ProcessCaches();
    ASSERT_NE(listed(all, "test cache"), nullptr);
    EXPECT_EQ(listed(all, "test cache")->emptiesWhen, "when a test asks");
    ASSERT_NE(listed(all, "test names"), nullptr);
    // The class registry of this very library registers as it loads.
    EXPECT_NE(listed(all, "class registry"), nullptr);

    const int before = emptied;
    com::EmptyProcessCaches();
    com::EmptyProcessCaches();
    EXPECT_EQ(emptied, before + 2);
}

}  // namespace
