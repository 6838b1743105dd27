#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "platform/os/Guid.h"

namespace {

TEST(Guid, NewGuidsAreRandomVersion4InTheBracedUpperCaseForm) {
    const std::regex form("\\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}");
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string text = os::guidToString(os::createGuid());
        EXPECT_TRUE(std::regex_match(text, form)) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(Guid, TextFormRoundTripsByteForByte) {
    os::Guid g;
    for (size_t i = 0; i < g.bytes.size(); ++i) g.bytes[i] = static_cast<uint8_t>(i * 17);
    EXPECT_EQ(os::guidToString(g), "{00112233-4455-6677-8899-AABBCCDDEEFF}");
    EXPECT_EQ(os::guidFromString(os::guidToString(g)), g);
    EXPECT_TRUE(os::guidFromString("{00000000-0000-0000-0000-000000000000}")->isNil());
}

// One reader for every GUID a document or a call gives: the 32 digits in either case, grouped by
// hyphens or not, in braces or not; nothing else.
TEST(Guid, EveryFormOfTheDigitsIsReadAndNothingElse) {
    os::Guid g;
    for (size_t i = 0; i < g.bytes.size(); ++i) g.bytes[i] = static_cast<uint8_t>(i * 17);
    const struct {
        const char* text;
        bool read;
    } cases[] = {
        {"{00112233-4455-6677-8899-AABBCCDDEEFF}", true},
        {"{00112233-4455-6677-8899-aabbccddeeff}", true},
        {"00112233-4455-6677-8899-AABBCCDDEEFF", true},
        {"00112233445566778899aAbBcCdDeEfF", true},
        {"{00112233445566778899AABBCCDDEEFF}", true},
        {"", false},
        {"{}", false},
        {"{00112233-4455-6677-8899-AABBCCDDEEFF", false},  // one brace
        {"00112233-4455-6677-8899-AABBCCDDEEFF}", false},
        {"(00112233-4455-6677-8899-AABBCCDDEEFF)", false},
        {"{0011223-34455-6677-8899-AABBCCDDEEFF}", false},  // hyphen misplaced
        {"0011223344556677-8899AABBCCDDEEFF", false},       // some hyphens only
        {"00112233x4455x6677x8899xAABBCCDDEEFF", false},    // another separator
        {"{00112233_4455_6677_8899_AABBCCDDEEFF}", false},
        {"00112233 4455 6677 8899 AABBCCDDEEFF", false},
        {"00112233-4455-6677-8899:AABBCCDDEEFF", false},
        {"00112233-4455-6677-8899AABBCCDDEEFF-", false},
        {"{00112233-4455-6677-8899-AABBCCDDEEFG}", false},  // not hexadecimal
        {"00112233445566778899AABBCCDDEEF", false},         // 31 digits
        {"00112233445566778899AABBCCDDEEFF0", false},       // 33 digits
        {"00112233-4455-6677-8899-AABBCCDDEEF", false},
        {"{00112233-4455-6677-8899-AABBCCDDEEFF} ", false},  // a blank
        {" 00112233445566778899AABBCCDDEEFF", false},
        {"{+0112233-4455-6677-8899-AABBCCDDEEFF}", false},
        {"0x112233445566778899AABBCCDDEEFF", false},
    };
    for (const auto& c : cases) {
        const auto read = os::guidFromString(c.text);
        EXPECT_EQ(read.has_value(), c.read) << c.text;
        if (read) {
            EXPECT_EQ(*read, g) << c.text;
        }
    }
    EXPECT_TRUE(os::sameGuid("00112233445566778899aabbccddeeff", "{00112233-4455-6677-8899-AABBCCDDEEFF}"));
    EXPECT_FALSE(os::sameGuid("00112233445566778899aabbccddeef0", "{00112233-4455-6677-8899-AABBCCDDEEFF}"));
    EXPECT_FALSE(os::sameGuid("not a guid", "NOT A GUID"));  // texts that are no GUID compare as written
}

}  // namespace
