// The stored layouts of the tool pages: the one field binds an element of a new data model, and
// the tables hold together.

#include <string>
#include <vector>

#include "pages/tools/ctlAbout.h"
#include "pages/tools/ctlArchive.h"
#include "pages/tools/ctlMethodAnalysis.h"
#include "pages/tools/ctl_TR_Monitor.h"
#include "tests/support/DictionaryFixture.h"
#include "tests/support/LayoutTableChecks.h"

namespace {

using namespace testsupport;

const std::vector<ui::LayoutRow>* const kPages[] = {
    &QDV730DTM::ctl_TR_MonitorLayout().rows, &QDV730DTM::ctlMethodAnalysisLayout().rows,
    &QDV730DTM::ctlArchiveLayout().rows, &QDV730DTM::ctlAboutLayout().rows};

class ToolLayoutsTest : public dicttest::DictionaryFixture {
  protected:
    void SetUp() override {
        DictionaryFixture::SetUp();
        build();
    }
};

TEST_F(ToolLayoutsTest, FieldsBindElements) {
    int fields = 0;
    for (const auto* rows : kPages) {
        for (const auto& [ref, tag] : parameterTags(*rows)) {
            ++fields;
            EXPECT_EQ(tag.find('%'), std::string::npos) << ref << ": " << tag;
            EXPECT_NE(parameters->Find(tag), nullptr) << ref << ": " << tag;
        }
    }
    EXPECT_EQ(fields, 1);  // the profile revision on the about page
}

TEST(ToolLayouts, TablesHoldTogether) {
    expectWellFormed(QDV730DTM::ctl_TR_MonitorLayout().rows, "ctl_TR_Monitor");
    expectWellFormed(QDV730DTM::ctlMethodAnalysisLayout().rows, "ctlMethodAnalysis");
    expectWellFormed(QDV730DTM::ctlArchiveLayout().rows, "ctlArchive");
    expectWellFormed(QDV730DTM::ctlAboutLayout().rows, "ctlAbout");
}

TEST(ToolLayouts, OnlyTheArchiveHostsAPage) {
    using V = std::vector<std::string>;
    EXPECT_EQ(nestedPages(QDV730DTM::ctlArchiveLayout().rows), (V{"ctlStatus"}));
    EXPECT_TRUE(nestedPages(QDV730DTM::ctl_TR_MonitorLayout().rows).empty());
    EXPECT_TRUE(nestedPages(QDV730DTM::ctlMethodAnalysisLayout().rows).empty());
    EXPECT_TRUE(nestedPages(QDV730DTM::ctlAboutLayout().rows).empty());
}

// Each page has one hidden parameter site, the target of the page's forwarders.
TEST(ToolLayouts, EveryPageHasItsHiddenParameterSite) {
    for (const auto* rows : kPages) {
        const auto* site = findRow(*rows, "ctlParamSite1");
        ASSERT_NE(site, nullptr);
        EXPECT_EQ(std::string(site->progId), "PXKCTL01.ctlParamSite");
        EXPECT_FALSE(site->visible);
    }
}

}  // namespace
