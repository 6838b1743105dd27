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
    EXPECT_EQ(os::guidFromString("{00112233-4455-6677-8899-aabbccddeeff}"), g);
    EXPECT_TRUE(os::guidFromString("{00000000-0000-0000-0000-000000000000}")->isNil());
}

TEST(Guid, OtherTextFormsAreRefused) {
    for (const char* text : {
             "",
             "00112233-4455-6677-8899-AABBCCDDEEFF",     // no braces
             "{00112233-4455-6677-8899-AABBCCDDEEFF",    // one brace
             "{00112233445566778899AABBCCDDEEFF}",       // no dashes
             "{0011223-34455-6677-8899-AABBCCDDEEFF}",   // dash misplaced
             "{00112233-4455-6677-8899-AABBCCDDEEFG}",   // not hexadecimal
             "{00112233-4455-6677-8899-AABBCCDDEEFF} ",  // trailing blank
             "{+0112233-4455-6677-8899-AABBCCDDEEFF}",
         }) {
        EXPECT_FALSE(os::guidFromString(text).has_value()) << text;
    }
}

}  // namespace
