#include <gtest/gtest.h>

#include <string>

#include "platform/com/CodePage.h"
#include "platform/com/Error.h"

namespace {

// Every byte 0x80 to 0xA0: the five the code page leaves without a character are not convertible
// either way, their neighbours go and come back unchanged.
TEST(CodePage, Windows1252HasNoCharacterForFiveBytes) {
    for (int b = 0x80; b <= 0xA0; ++b) {
        SCOPED_TRACE(b);
        const std::string byte(1, static_cast<char>(b));
        const bool unassigned = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
        EXPECT_EQ(com::firstUnassigned1252("ab" + byte), unassigned ? 2u : std::string::npos);
        if (unassigned) {
            EXPECT_THROW(com::windows1252ToUtf8("ab" + byte), com::Error);
            // The C1 control of the same number is no character of the code page either.
            EXPECT_EQ(com::utf8ToWindows1252(std::string("\xC2") + static_cast<char>(b)), "?");
        } else {
            EXPECT_EQ(com::utf8ToWindows1252(com::windows1252ToUtf8(byte)), byte);
        }
    }
    EXPECT_EQ(com::windows1252ToUtf8("\x80\x9F"), "\xE2\x82\xAC\xC5\xB8");
}

}  // namespace
