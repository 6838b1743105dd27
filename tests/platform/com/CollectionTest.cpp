#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/com/Collection.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Error.h"
#include "tests/support/Raised.h"

using namespace com;
using testsupport::raised;

namespace {

std::string order(const Collection& c) {
    std::string s;
    for (const auto& v : c) s += v.toString();
    return s;
}

}  // namespace

TEST(Collection, PlacementBeforeAndAfterIndexOrKey) {
    Collection c;
    c.Add(Variant("a"), Variant("KeyA"));
    c.Add(Variant("c"), Variant("keyC"));
    c.Add(Variant("b"), Variant("keyB"), Variant("keyc"));  // before a key (any case)
    c.Add(Variant("0"), {}, Variant(1));                    // before index 1
    c.Add(Variant("d"), {}, {}, Variant(4));                // after the last
    c.Add(Variant("x"), {}, {}, Variant("KEYA"));           // after a key
    EXPECT_EQ(order(c), "0axbcd");
    EXPECT_EQ(c.Count(), 6);
    EXPECT_EQ(c.Item(Variant("KEYB")).toString(), "b");
    EXPECT_EQ(c.Item(Variant(int16_t{3})).toString(), "x");
    EXPECT_EQ(c.Item(Variant(2.6)).toString(), "x");  // an index rounds like CLng
    EXPECT_EQ(c.keyAt(2), "KeyA");

    c.Remove(Variant("keyb"));
    c.Remove(Variant(1));
    EXPECT_EQ(order(c), "axcd");
    EXPECT_FALSE(c.contains("keyB"));
    c.Add(Variant("b2"), Variant("KEYB"));  // a removed key is free again
    EXPECT_EQ(c.Item(Variant("keyB")).toString(), "b2");
    c.Clear();
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(order(c), "");
}

TEST(Collection, ErrorsLeaveTheCollectionUnchanged) {
    Collection c;
    c.Add(Variant(int32_t{1}), Variant("k"));
    struct Case {
        std::function<void()> call;
        int error;
    };
    const Case cases[] = {
        {[&] { c.Add(Variant(int32_t{2}), Variant("K")); }, err::KeyAlreadyAssociated},
        {[&] { c.Add(Variant(int32_t{2}), {}, Variant(1), Variant(1)); }, err::InvalidProcedureCall},
        {[&] { c.Add(Variant(int32_t{2}), {}, Variant(2)); }, err::InvalidProcedureCall},
        {[&] { c.Add(Variant(int32_t{2}), {}, {}, Variant("nokey")); }, err::InvalidProcedureCall},
        {[&] { c.Item(Variant("nokey")); }, err::InvalidProcedureCall},
        {[&] { c.Item(Variant(0)); }, err::SubscriptOutOfRange},
        {[&] { c.Item(Variant(2)); }, err::SubscriptOutOfRange},
        {[&] { c.Remove(Variant("nokey")); }, err::InvalidProcedureCall},
        {[&] { c.Item(Variant::null()); }, err::TypeMismatch},
    };
    for (const auto& cs : cases) EXPECT_EQ(raised(cs.call), cs.error);
    EXPECT_EQ(c.Count(), 1);
    EXPECT_EQ(order(c), "1");
}

TEST(Collection, ThousandsOfKeyedPlacementsTakeFewStepsEach) {
    // Each item goes before the previous one by key, the worst case for a flat list.
    Collection c;
    const int n = 3000;
    c.Add(Variant(0), Variant("k0"));
    for (int i = 1; i < n; ++i) {
        Variant before("k" + std::to_string(i - 1));
        if (i % 2)
            c.Add(Variant(i), Variant("k" + std::to_string(i)), before);
        else
            c.Add(Variant(i), Variant("k" + std::to_string(i)), {}, before);
    }
    for (int i = 0; i < n; ++i) c.Item(Variant("K" + std::to_string(i)));
    for (int i = 1; i <= n; ++i) c.Item(Variant(i));
    // A flat list walks half of itself for each keyed placement and lookup, about n / 2 steps per
    // call; the blocks keep each call to a small part of that.
    const uint64_t calls = 3 * n;
    EXPECT_LT(c.steps(), calls * n / 20) << c.steps() / calls << " steps per call";
    ASSERT_EQ(c.Count(), n);
    // the order must match a plain list built the same way
    std::vector<int> ref{0};
    for (int i = 1; i < n; ++i) {
        auto it = std::find(ref.begin(), ref.end(), i - 1);
        ref.insert(i % 2 ? it : it + 1, i);
    }
    int k = 1;
    for (int v : ref) ASSERT_EQ(c.Item(Variant(k++)).toLong(), v);
    int pos = 0;
    for (const auto& v : c) ASSERT_EQ(v.toLong(), ref[pos++]);
    // removing from the middle keeps index and key lookups in step
    for (int i = 0; i < n; i += 3) c.Remove(Variant("k" + std::to_string(i)));
    std::erase_if(ref, [](int v) { return v % 3 == 0; });
    ASSERT_EQ(c.Count(), static_cast<int32_t>(ref.size()));
    for (size_t i = 0; i < ref.size(); i += 97)
        EXPECT_EQ(c.Item(Variant(static_cast<int32_t>(i + 1))).toLong(), ref[i]);
    EXPECT_EQ(c.Item(Variant("k1")).toLong(), 1);
}

TEST(Collection, LateBoundMembers) {
    auto c = std::make_shared<Collection>();
    std::vector<Variant> args{Variant("v"), Variant("key")};
    invoke(c, "add", args);
    EXPECT_EQ(getProperty(c, "COUNT").toLong(), 1);
    std::vector<Variant> key{Variant("KEY")};
    EXPECT_EQ(invoke(c, DispidValue, key).toString(), "v");
    EXPECT_EQ(raised([&] { getProperty(c, "Exists"); }), err::NotSupported);
}
