/*
 * Tests the reader of INI-style settings files: the lookup rules of getPrivateProfileString, its
 * defaults for missing or unreadable files, long values and damaged files. It also tests
 * ProfileFile, which holds a parsed file and answers the same queries. Each test writes its files
 * into its own TempDir.
 */
#include <gtest/gtest.h>

#include "platform/os/Settings.h"
#include "tests/support/TempDir.h"

namespace {

// Mixes CRLF and LF line ends, comment lines, padded keys, quoted values, keys differing only in
// case, a repeated section name and a last line without line end, so each case below hits one
// rule.
const char* const kIni =
    "; settings\r\n"
    "[TimeCritical]\r\n"
    "Trace=ExternalFile\r\n"
    "  DownloadWriteDelay  =   3   \r\n"
    ";TraceFileSizeInMB=10\r\n"
    "Quoted=\"  padded value  \"\r\n"
    "Single='abc'\r\n"
    "HalfQuoted=\"abc\r\n"
    "Mixed=\"abc'\r\n"
    "Inner=a \"b\" c\r\n"
    "Empty=\r\n"
    "Equation=a=b\r\n"
    "NoEquals\r\n"
    "Dup=first\r\n"
    "dup=second\r\n"
    "[ Advanced ]\n"
    "ViewCtrlsOffline=True\n"
    "Case=TrUe\n"
    "[TIMECRITICAL]\n"
    "Trace=Other\n"
    "OnlyHere=x\n"
    "[Last]\n"
    "NoLineEnd=end";

// One lookup: the section and key to ask for, the default to pass and the text expected back.
struct Case {
    const char* section;
    const char* key;
    const char* defaultValue;
    const char* expected;
};

TEST(ProfileString, FollowsTheProfileRules) {
    TempDir dir;
    const std::string ini = dir.write("DTM.ini", kIni);
    // Quotes are removed only when the value starts and ends with the same quote character. "Dup"
    // and "dup" are one key, so the first line wins.
    const Case cases[] = {
        {"TimeCritical", "Trace", "", "ExternalFile"},
        {"timecritical", "TRACE", "", "ExternalFile"},       // names match without regard to case
        {"TimeCritical", "DownloadWriteDelay", "", "3"},     // blanks around key and value trimmed
        {"TimeCritical", "TraceFileSizeInMB", "", ""},       // commented out
        {"TimeCritical", "Quoted", "", "  padded value  "},  // quotes removed, inside kept
        {"TimeCritical", "Single", "", "abc"},
        {"TimeCritical", "HalfQuoted", "", "\"abc"},
        {"TimeCritical", "Mixed", "", "\"abc'"},
        {"TimeCritical", "Inner", "", "a \"b\" c"},
        {"TimeCritical", "Empty", "dflt", ""},  // present but empty is not missing
        {"TimeCritical", "Equation", "", "a=b"},
        {"TimeCritical", "NoEquals", "dflt", "dflt"},
        {"TimeCritical", "Dup", "", "first"},
        {"TimeCritical", "OnlyHere", "dflt", "dflt"},  // only the first section of a name counts
        {"Advanced", "ViewCtrlsOffline", "", "True"},  // blanks inside the brackets
        {"Advanced", "Case", "", "TrUe"},              // values keep their case
        {"Last", "NoLineEnd", "", "end"},
        {"Missing", "Trace", "", ""},
        {"Advanced", "Missing", "dflt", "dflt"},
        {"Advanced", "Missing", "dflt  ", "dflt"},  // trailing blanks of the default go
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(os::getPrivateProfileString(c.section, c.key, c.defaultValue, ini), c.expected);
    }
}

TEST(ProfileString, MissingOrUnreadableFileGivesTheDefault) {
    TempDir dir;
    EXPECT_EQ(os::getPrivateProfileString("TimeCritical", "Trace", "", dir.file("none.ini")), "");
    // Passing the folder itself as the file path also gives the default.
    EXPECT_EQ(os::getPrivateProfileString("TimeCritical", "Trace", "off", dir.path()), "off");
    EXPECT_FALSE(os::ProfileFile(dir.file("none.ini")).loaded());
}

TEST(ProfileString, LongValuesAreReturnedWhole) {
    TempDir dir;
    // Lengths up to 100000 check that the value is not cut. Reading "Next" afterwards checks that
    // the parser resumes on the following line.
    for (size_t length : {255u, 300u, 100000u}) {
        const std::string value(length, 'v');
        const std::string ini = dir.write("long.ini", "[S]\nK=" + value + "\nNext=1\n");
        EXPECT_EQ(os::getPrivateProfileString("S", "K", "", ini), value) << length;
        EXPECT_EQ(os::getPrivateProfileString("S", "Next", "", ini), "1") << length;
    }
}

TEST(ProfileString, BrokenFilesReadAsFarAsTheyMakeSense) {
    TempDir dir;
    std::string garbage;
    for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919) & 0xFF);
    // A UTF-8 byte order mark precedes the first section and a block of arbitrary bytes sits
    // between the two sections; both sections must still be found.
    const std::string text = "\xEF\xBB\xBF[A]\nK=1\n" + garbage + "\n[B]\nK=2";
    const std::string ini = dir.write("broken.ini", text);
    EXPECT_EQ(os::getPrivateProfileString("A", "K", "", ini), "1");
    EXPECT_EQ(os::getPrivateProfileString("B", "K", "", ini), "2");

    // Brackets that never close, a key before any section, NUL bytes.
    const char odd[] = "K=0\n[Open\nK=3\n[]\nK=4\n[C]\nK=a\0b\n";
    // sizeof odd - 1 drops only the terminating NUL, so the NUL inside "a\0b" is written to the
    // file.
    const std::string oddIni = dir.write("odd.ini", std::string_view(odd, sizeof odd - 1));
    EXPECT_EQ(os::getPrivateProfileString("Open", "K", "", oddIni), "3");
    // The key before any section does not belong to the "" section. "[]" names the empty section,
    // and its K=4 is found instead.
    EXPECT_EQ(os::getPrivateProfileString("", "K", "", oddIni), "4");
    EXPECT_EQ(os::getPrivateProfileString("C", "K", "", oddIni), std::string("a\0b", 3));
}

TEST(ProfileString, CachedFileAnswersLikeTheDirectRead) {
    // fromText parses from memory without a file. Names still match without regard to case, and a
    // line without "=" defines no key.
    const auto f = os::ProfileFile::fromText(kIni);
    EXPECT_TRUE(f.hasSection("advanced"));
    EXPECT_TRUE(f.hasKey("TimeCritical", "empty"));
    EXPECT_FALSE(f.hasKey("TimeCritical", "NoEquals"));
    EXPECT_EQ(f.value("TIMECRITICAL", "trace"), "ExternalFile");
}

}  // namespace
