#include <gtest/gtest.h>

#include <cctype>

#include "platform/com/Dispatch.h"
#include "platform/com/Error.h"
#include "platform/com/PropertyBag.h"

using namespace com;

namespace {

std::vector<std::pair<std::string, Variant>> everyKind() {
    return {
        {"Empty", Variant()},
        {"Null", Variant::null()},
        {"True", Variant(true)},
        {"False", Variant(false)},
        {"Byte", Variant(uint8_t{200})},
        {"Integer", Variant(int16_t{-32768})},
        {"Long", Variant(int32_t{-2147483647 - 1})},
        {"Single", Variant(0.1f)},
        {"SingleNegZero", Variant(-0.0f)},
        {"Double", Variant(0.1 + 0.2)},
        {"DoubleTiny", Variant(4.9e-324)},
        {"Currency", Variant(Currency{INT64_MIN})},
        {"Decimal", Variant(Decimal{-((static_cast<__int128>(1) << 96) - 1), 28})},
        {"Date", Variant(Date{38168.123456789})},
        {"Error", Variant(ErrorValue{448})},
        {"String", Variant(std::string("line1\nline2\t=\0x;", 17) + "Grüße")},
        {"EmptyString", Variant("")},
        {"Bytes", Variant::array(VarType::Byte, {Variant(0), Variant(255), Variant(10)}, -3)},
        {"NoBytes", Variant(std::vector<uint8_t>{})},
        {"Longs", Variant::array(VarType::Long, {Variant(1), Variant(2)}, 1)},
        {"Variants",
         Variant::array(
             VarType::Variant,
             {Variant(), Variant("a"), Variant(1.5f), Variant::array(VarType::Variant, {Variant(int16_t{1})}, 7)}, 0)},
    };
}

}  // namespace

TEST(PropertyBag, RoundTripKeepsEveryKindExactly) {
    PropertyBag bag;
    auto values = everyKind();
    for (const auto& [name, v] : values) bag.WriteProperty(name, v, Variant("unused default"));
    PropertyBag back = PropertyBag::fromSaved(bag.save());
    ASSERT_EQ(back.names().size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(back.names()[i], values[i].first);  // write order kept
        EXPECT_TRUE(back.ReadProperty(values[i].first).same(values[i].second)) << values[i].first;
    }
    EXPECT_EQ(back.save(), bag.save());
}

TEST(PropertyBag, NamesIgnoreCaseAndDefaultsAreSkipped) {
    PropertyBag bag;
    bag.WriteProperty("Span", Variant(int32_t{5}));
    bag.WriteProperty("SPAN", Variant(int32_t{6}));
    EXPECT_EQ(bag.names(), std::vector<std::string>{"Span"});
    EXPECT_TRUE(bag.ReadProperty("span").same(Variant(int32_t{6})));
    EXPECT_TRUE(bag.ReadProperty("missing", Variant(1.5f)).same(Variant(1.5f)));

    // identical to the default: not stored, and an older value is forgotten
    bag.WriteProperty("span", Variant(int32_t{0}), Variant(int32_t{0}));
    EXPECT_FALSE(bag.contains("Span"));
    EXPECT_TRUE(bag.ReadProperty("Span", Variant(int32_t{0})).same(Variant(int32_t{0})));
    // equal in value but another kind: stored, so the kind survives
    bag.WriteProperty("Gain", Variant(int16_t{0}), Variant(int32_t{0}));
    EXPECT_TRUE(bag.ReadProperty("Gain", Variant(int32_t{0})).same(Variant(int16_t{0})));
    // through late binding as a script would call it
    ObjectPtr obj = std::make_shared<PropertyBag>();
    std::vector<Variant> w{Variant("k"), Variant("v")};
    invoke(obj, "WriteProperty", w);
    std::vector<Variant> r{Variant("K")};
    EXPECT_EQ(invoke(obj, "ReadProperty", r).toString(), "v");
}

TEST(PropertyBag, DamagedDataRaisesAndLeavesTheBagAsItWas) {
    PropertyBag source;
    for (const auto& [name, v] : everyKind()) source.WriteProperty(name, v, Variant("x"));
    const std::string good = source.save();

    PropertyBag target;
    target.WriteProperty("Keep", Variant(int32_t{1}));
    auto rejects = [&](const std::string& data) {
        try {
            target.load(data);
        } catch (const Error& e) {
            return e.number() == err::BadFileFormat && !std::string(e.what()).empty();
        }
        return false;
    };
    // every truncation of a good save is rejected, never read past its end
    for (size_t n = 0; n < good.size(); ++n) {
        if (n >= 8 && good[n - 1] == '\n') continue;  // a cut at a line end may be a shorter, valid bag
        ASSERT_TRUE(rejects(good.substr(0, n))) << "cut at " << n;
    }
    const char* damaged[] = {
        "garbage",
        "PROPBAG1\n4:Name=s99999999999:x\n",  // length past the end
        "PROPBAG1\n4:Name=s-1:\n",
        "PROPBAG1\n4:Name=y256;\n",  // Byte out of range
        "PROPBAG1\n4:Name=i99999;\n",
        "PROPBAG1\n4:Name=fXYZ;\n",
        "PROPBAG1\n4:Name=a3,0,1000000:l1;\n",  // count past the end
        "PROPBAG1\n4:Name=a3,0,1:s1:x\n",       // element of the wrong kind
        "PROPBAG1\n4:Name=a9,0,0:\n",           // object arrays are not stored
        "PROPBAG1\n4:Name=b0,3:0102\n",
        "PROPBAG1\n4:Name=m1,29;\n",              // scale past 28
        "PROPBAG1\n4:Name=t4146924100000000;\n",  // the day after 9999-12-31
        "PROPBAG1\n4:Name=t7FF8000000000000;\n",  // a date that is no number
        "PROPBAG1\n4:Name=Q\n",
        "PROPBAG1\n4:Name=E\n4:name=E\n",  // a name twice
        "PROPBAG1\n4:Name=EE\n",
    };
    for (const char* d : damaged) EXPECT_TRUE(rejects(d)) << d;
    std::string deep = "PROPBAG1\n1:x=";
    for (int i = 0; i < 100000; ++i) deep += "a12,0,1:";
    EXPECT_TRUE(rejects(deep));  // nesting is bounded, no stack overflow
    EXPECT_TRUE(target.ReadProperty("Keep").same(Variant(int32_t{1})));
    EXPECT_EQ(target.size(), 1u);

    PropertyBag withObject;
    withObject.WriteProperty("Obj", Variant(std::make_shared<Object>()));
    EXPECT_THROW(withObject.save(), Error);
}

TEST(PropertyBag, OnlyAsciiLettersFoldInLongAndManyNames) {
    // Pairs that differ in one byte at every offset of a long name: only A-Z against a-z match.
    struct Case {
        char stored, asked;
        bool same;
    };
    const Case cases[] = {
        {'Q', 'q', true},  {'a', 'A', true},  {'Z', 'z', true},  {'@', '`', false},
        {'[', '{', false}, {'^', '~', false}, {'0', 'P', false}, {'\xC4', '\xE4', false},
    };
    const std::string base = "FUNC/1/AI/OUT_SCALE/EU_AT_100.Value";
    for (size_t at = 0; at < base.size(); ++at) {
        for (const auto& c : cases) {
            PropertyBag bag;
            std::string stored = base, asked = base;
            stored[at] = c.stored;
            asked[at] = c.asked;
            bag.WriteProperty(stored, Variant(int32_t{7}));
            EXPECT_EQ(bag.contains(asked), c.same) << stored << " / " << asked;
        }
    }

    // Many names, a third removed on the way: the rest are still found in any case.
    PropertyBag bag;
    for (int i = 0; i < 1500; ++i) bag.WriteProperty("Elem/" + std::to_string(i) + ".Unit", Variant(int32_t{i}));
    for (int i = 0; i < 1500; i += 3) bag.remove("ELEM/" + std::to_string(i) + ".UNIT");
    for (int i = 0; i < 1500; ++i) {
        const Variant v = bag.ReadProperty("elem/" + std::to_string(i) + ".unit", Variant(-1));
        ASSERT_EQ(v.toLong(), i % 3 == 0 ? -1 : i) << i;
    }
    const PropertyBag back = PropertyBag::fromSaved(bag.save());
    EXPECT_EQ(back.names(), bag.names());
    EXPECT_EQ(back.ReadProperty("ELEM/1499.unit").toLong(), 1499);
    ASSERT_NE(back.find("elem/1.UNIT"), nullptr);
    EXPECT_EQ(back.find("elem/1.UNIT")->toLong(), 1);
    EXPECT_EQ(back.find("elem/0.unit"), nullptr);
}

TEST(PropertyBag, NamesWrittenAndRemovedOverAndOverLeaveTheRestIntact) {
    PropertyBag bag;
    const std::vector<std::string> kept = {"Tag", "Span.Unit", "FUNC/1/AI/OUT_SCALE/EU_AT_100", "Channel1.Active"};
    for (size_t i = 0; i < kept.size(); ++i) bag.WriteProperty(kept[i], Variant(static_cast<int32_t>(i)));
    // The freed name bytes are given back now and then: offsets of the kept names move.
    for (int round = 0; round < 200; ++round) {
        bag.WriteProperty("Scratch/" + std::to_string(round), Variant("x"));
        bag.remove("SCRATCH/" + std::to_string(round));
    }
    EXPECT_EQ(bag.names(), kept);
    // In order, backwards and in another case: every read finds its own value.
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(bag.ReadProperty(kept[i]).toLong(), static_cast<int32_t>(i));
    for (size_t i = kept.size(); i-- > 0;) {
        std::string upper = kept[i];
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(bag.ReadProperty(upper).toLong(), static_cast<int32_t>(i)) << upper;
    }
    bag.WriteProperty("span.unit", Variant(int32_t{9}));  // replaces, keeps the first spelling
    EXPECT_EQ(PropertyBag::fromSaved(bag.save()).names(), kept);
    EXPECT_EQ(bag.ReadProperty("Span.Unit").toLong(), 9);
}
