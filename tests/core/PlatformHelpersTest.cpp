/*
 * Checks the small platform helpers, each in its own test. These cover GUID text forms,
 * case-insensitive text comparison, opening the help file in the user's language through a
 * recording shell, keeping a control's right and bottom margins on resize, operating-system names
 * and version text built from version data, and looking up ProgIds in a registry file. Tests that
 * need files or the message-box recorder run on the fixture; the rest build their inputs directly.
 */
#include <set>

#include "core/PlatformHelpers.h"
#include "core/clsCtlResize.h"
#include "core/clsWindowsVersion.h"
#include "platform/com/Error.h"
#include "platform/com/Registry.h"
#include "platform/os/OsVersion.h"
#include "platform/os/Shell.h"
#include "platform/runtime/IGUIManager.h"
#include "platform/ui/StandardControls.h"
#include "tests/support/DtmFixture.h"

using namespace QDV730DTM;

// The plain form has 36 characters and no braces, and the braced form adds two. A hundred fresh
// values must all differ.
TEST(Guids, TextFormsWithAndWithoutBraces) {
    const std::string plain = NewGuidString(false), braced = NewGuidString(true);
    EXPECT_EQ(plain.size(), 36u);
    EXPECT_EQ(plain.find_first_of("{}"), std::string::npos);
    ASSERT_EQ(braced.size(), 38u);
    EXPECT_EQ(braced.front(), '{');
    EXPECT_EQ(braced.back(), '}');
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) seen.insert(NewGuidString(false));
    EXPECT_EQ(seen.size(), 100u);

    os::Guid g;
    ASSERT_TRUE(CreateGuid(g));
    EXPECT_EQ(GuidToString(g), os::guidToString(g));
}

// Empty text never matches, not even itself. A trailing space makes texts differ.
TEST(SameText, IgnoresCaseButNeverMatchesEmpty) {
    struct Case {
        const char *a, *b;
        bool same;
    };
    const Case cases[] = {
        {"", "", false}, {"", "x", false}, {"Abc", "aBC", true}, {"abc", "abd", false}, {"abc", "abc ", false}};
    for (const auto& c : cases) EXPECT_EQ(IsSameText(c.a, c.b), c.same) << c.a << " / " << c.b;
}

namespace {

// Installs a recording shell after the base setup and removes it before the base teardown, so no
// later test opens files through a stale recorder.
class Help : public dtmtest::DtmFixture {
  protected:
    void SetUp() override {
        DtmFixture::SetUp();
        os::setShell(shell);
    }
    void TearDown() override {
        os::setShell(nullptr);
        DtmFixture::TearDown();
    }
    std::shared_ptr<os::RecordingShell> shell = std::make_shared<os::RecordingShell>();
};

}  // namespace

// The help file of the context's language is always asked for first. If it is missing, the English
// file is opened. If both are missing, nothing is opened and one message box says so. A bare
// primary id 7 must ask for the same file as 1031.
TEST_F(Help, OpensTheLanguageFileThenEnglishThenTells) {
    struct Case {
        std::vector<std::string> files;
        std::vector<std::string> opened;
        bool told;
    };
    const Case cases[] = {
        {{"DTMHelp1031.chm", "DTMHelp1033.chm"}, {"DTMHelp1031.chm"}, false},
        {{"DTMHelp1033.chm"}, {"DTMHelp1033.chm"}, false},
        {{}, {}, true},
    };
    // The language comes as a full locale id or as a bare primary id; both name the same file.
    for (int32_t language : {1031, 7})
        for (const auto& c : cases) {
            // Both help files are removed first, so each case sees only the files it lists.
            for (const char* f : {"DTMHelp1031.chm", "DTMHelp1033.chm"}) std::filesystem::remove(path(f));
            for (const auto& f : c.files) ASSERT_TRUE(os::writeFile(path(f), "help"));
            // The recorders are cleared between cases, so the checks see only this case's calls.
            shell->requested.clear();
            shell->opened.clear();
            prompt->boxes.clear();
            auto ctx = makeContext();
            ctx->GUIs()->SetLanguage(language);

            ShowHelp(ctx, 0);

            std::vector<std::string> opened;
            for (const auto& f : c.opened) opened.push_back(path(f));
            EXPECT_EQ(shell->opened, opened);
            EXPECT_EQ(shell->requested.front(), path("DTMHelp1031.chm"));
            ASSERT_EQ(prompt->boxes.size(), c.told ? 1u : 0u);
            if (c.told) {
                EXPECT_EQ(prompt->boxes[0].text, "Help file not found.");
            }
        }
}

// Add stores the list's margins to the page: right 1000 - (100 + 700) = 200 and bottom 800 - (50 +
// 500) = 250. Resize keeps them in the dimensions it is told to change. In a 1500x1000 page, the
// height becomes 1000 - 50 - 250 = 700 and the width 1500 - 100 - 200 = 1200.
TEST(CtlResize, KeepsRightAndBottomMargins) {
    ui::Frame page, list;
    page.move(0, 0, 1000, 800);
    list.setName("lstItems");
    list.move(100, 50, 700, 500);  // right margin 200, bottom margin 250
    clsCtlResize resize;
    resize.Add(page, list);

    page.move(0, 0, 1500, 1000);
    resize.Resize(page, list, crmHeight);
    EXPECT_EQ(list.width(), 700);
    EXPECT_EQ(list.height(), 700);
    resize.Resize(page, list, crmWidth);
    EXPECT_EQ(list.width(), 1200);
    // A 300x300 page would leave 300 - 100 - 200 = 0 and 300 - 50 - 250 = 0, so neither dimension
    // is applied.
    page.move(0, 0, 300, 300);  // too small: nothing shrinks to zero or below
    resize.Resize(page, list, crmBoth);
    EXPECT_EQ(list.width(), 1200);
    EXPECT_EQ(list.height(), 700);
    page.move(0, 0, 1000, 800);
    resize.Resize(page, list, crmBoth);
    EXPECT_EQ(list.width(), 700);
    EXPECT_EQ(list.height(), 500);

    // Adding the same control twice, or resizing a control never added, raises com::Error.
    EXPECT_THROW(resize.Add(page, list), com::Error);
    ui::Frame stranger;
    stranger.setName("other");
    EXPECT_THROW(resize.Resize(page, stranger, crmBoth), com::Error);
}

TEST(WindowsVersion, OperatingSystemNames) {
    struct Case {
        int32_t platformId, major, minor;
        const char* name;
    };
    // The name depends on the platform id and the major and minor versions. An unknown combination
    // on platform 1 gives "", while on platform 2 or an unknown platform it gives the
    // unknown-system text. The platform 0 name ends with a space.
    const Case cases[] = {
        {0, 3, 1, "Microsoft Win32s "},
        {1, 4, 0, "Microsoft Windows 95"},
        {1, 4, 10, "Microsoft Windows 98"},
        {1, 4, 90, "Microsoft Windows Me"},
        {1, 4, 5, ""},
        {2, 4, 0, "Microsoft Windows NT"},
        {2, 5, 0, "Microsoft Windows 2000"},
        {2, 5, 1, "Microsoft Windows XP"},
        {2, 5, 2, "Unknown Operating System"},
        {2, 6, 8, "Unknown Operating System"},
        {3, 1, 0, "Unknown Operating System"},
    };
    for (const auto& c : cases) {
        os::OsVersionInfo info;
        // Setting ok marks the query as successful. The failed-query test shows that without it
        // the version fields read as zero.
        info.ok = true;
        info.platformId = c.platformId;
        info.major = c.major;
        info.minor = c.minor;
        EXPECT_EQ(clsWindowsVersion(info).GetOperatingSystemString(), c.name)
            << c.platformId << " " << c.major << "." << c.minor;
    }
}

TEST(WindowsVersion, RecordTextAndFailedQuery) {
    // A release text such as "6.8.3-45-generic" gives major 6, minor 8, build 3 and platform id 2,
    // so the version counts as the NT family. The service-pack field is 128 NUL characters.
    const os::OsVersionInfo info = os::osVersionFromRelease("6.8.3-45-generic");
    const clsWindowsVersion v(info);
    EXPECT_FALSE(v.Is_95_98_Or_Me());
    EXPECT_TRUE(v.Is_NT_2000_Or_XP());
    EXPECT_EQ(v.GetCSDVersion(), std::string(128, '\0'));
    // The record text lists the fields as "Name = value" lines joined by CRLF, with the structure
    // size first.
    EXPECT_EQ(v.GetVersionInfoExStr(),
              "Version Info Size = 148\r\nMajor Version = 6\r\nMinor Version = 8\r\n"
              "Build Number = 3\r\nPlatform Id = 2\r\nCSD Version = " +
                  std::string(128, '\0'));

    // A failed query gives zeros and empty texts, and so does a default-constructed object, which
    // the last check shows is not counted as the older family either.
    const clsWindowsVersion failed{os::OsVersionInfo{}};
    EXPECT_EQ(failed.GetMajorVersion(), 0);
    EXPECT_EQ(failed.GetPlatformId(), 0);
    EXPECT_EQ(failed.GetVersionInfoExStr(), "");
    EXPECT_EQ(failed.GetCSDVersion(), "");
    EXPECT_FALSE(failed.Is_95_98_Or_Me());

    EXPECT_FALSE(clsWindowsVersion().Is_95_98_Or_Me());
}

// The registry is a file named by QDV_REGISTRY. After registering one ProgId, its class id must
// come back. An unknown ProgId returns false and leaves the output GUID as it was.
TEST_F(Help, ProgIdsComeFromTheRegistryFile) {
    const std::string registry = path("registry.txt");
    ASSERT_EQ(setenv("QDV_REGISTRY", registry.c_str(), 1), 0);
    const std::string classId = "{0A1B2C3D-0000-4000-8000-00000000ABCD}";
    com::registerServer(path("libQDV730DTM.so"), {{"QDV730DTM.DTMMain", classId, nullptr}}, registry);

    os::Guid clsid;
    EXPECT_TRUE(IsProgIdRegistered("QDV730DTM.DTMMain", clsid));
    EXPECT_EQ(GuidToString(clsid), classId);
    os::Guid untouched = clsid;
    EXPECT_FALSE(IsProgIdRegistered("QDV730DTM.Unknown", untouched));
    EXPECT_EQ(untouched, clsid);
    unsetenv("QDV_REGISTRY");
}
