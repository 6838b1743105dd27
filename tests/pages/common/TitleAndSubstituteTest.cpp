// The title bar control and the substitute page.

#include <gtest/gtest.h>

#include <cstdlib>

#include "dtm/ClassTable.h"
#include "dtm/GuiFunctions.h"
#include "pages/common/ctlHeadline.h"
#include "pages/common/ctlNoMoreWindows.h"
#include "platform/com/Dispatch.h"
#include "platform/os/LibraryFolder.h"
#include "platform/runtime/DTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/LanguageDictionary.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/StandardControls.h"
#include "tests/support/PageFixture.h"

namespace pagetest {
namespace {

using QDV730DTM::ctlHeadline;

class HeadlineTest : public ::testing::Test {
  protected:
    // Points the library folder at QDV_LIBRARY_DIR, or at the working directory, so the headline's
    // pictures can load. TearDown resets it to empty so later tests do not inherit it.
    void SetUp() override {
        const char* dir = std::getenv("QDV_LIBRARY_DIR");
        os::setLibraryFolder(dir ? dir : ".");
    }
    void TearDown() override { os::setLibraryFolder(""); }
};

TEST_F(HeadlineTest, TitleComesFromTheSavedPropertiesNotTheLayout) {
    // Built through the factory by prog id; a missing registration would make the cast yield null.
    auto bar = std::dynamic_pointer_cast<ctlHeadline>(ui::ControlFactory::create("QDV730DTM.ctlHeadline"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Title(), "");
    auto loaded = std::make_shared<ctlHeadline>();
    // An empty bag stands for a saved design without a title. The expected empty title shows that
    // loading replaces the layout's text.
    loaded->loadDesign(com::PropertyBag());
    EXPECT_EQ(loaded->Title(), "");  // not the layout's placeholder
    com::putProperty(loaded, ctlHeadline::kDispTitle, com::Variant("QDV730"));
    com::putProperty(loaded, ctlHeadline::kDispDTMTag, com::Variant("FT-101"));
    EXPECT_EQ(com::getProperty(loaded, ctlHeadline::kDispDTMTag).toString(), "FT-101");
    com::PropertyBag bag;
    // Only Title is written. The tag set just before reads back, but it is not part of the saved
    // state.
    loaded->raiseWriteProperties(bag);
    EXPECT_EQ(bag.names(), std::vector<std::string>{"Title"});  // the tag is not saved
    EXPECT_EQ(bag.ReadProperty("Title").toString(), "QDV730");
}

TEST_F(HeadlineTest, LogoFollowsTheRightEdgeAndPicturesLoad) {
    auto bar = std::dynamic_pointer_cast<ctlHeadline>(ui::ControlFactory::create("QDV730DTM.ctlHeadline"));
    auto logo = bar->item("imgLogo");
    ASSERT_NE(bar->get<ui::Image>("imgLogo")->picture(), nullptr);
    bar->setWidth(8000);
    // 8000 - 1890 - 10 = 6100, so the logo's left edge moves with the bar's width.
    EXPECT_EQ(logo->left(), 8000 - 1890 - 10);
    bar->setWidth(1000);
    // The position is not clamped: a 1000-wide bar gives a negative left, while the title label
    // keeps its left of 2040.
    EXPECT_LT(logo->left(), 0);
    EXPECT_EQ(bar->item("lblTitle")->left(), 2040);
    bar->get<ui::Image>("Image1")->setPicture(nullptr);
    // An empty device icon name loads the default small device picture.
    com::putProperty(bar, ctlHeadline::kDispDeviceIcon, com::Variant(""));
    ASSERT_NE(bar->get<ui::Image>("Image1")->picture(), nullptr);
    EXPECT_TRUE(bar->get<ui::Image>("Image1")->picture()->file.ends_with("Device_small.bmp"));
}

using SubstitutePageTest = PageFixture;

TEST_F(SubstitutePageTest, ChosenOnlyOnTheOldPlatformWhileAPageIsOpen) {
    auto old = ctx->Parameters()->Item("Is95_98_Or_Me");
    // The prog id for 10 before anything changes; later calls must return this same value again.
    const std::string offline = QDV730DTM::GetPageProgId(ctx, 10);
    auto open = std::make_shared<TestHost>();
    open->raiseInitialize();
    ASSERT_TRUE(open->Init("F", "", dtm));
    EXPECT_EQ(QDV730DTM::GetPageProgId(ctx, 10), offline);  // another platform
    old->TransientValue(com::Variant(true));
    // Only with an open page and the flag set together is 10 replaced by the substitute page; 80
    // is not replaced even then.
    EXPECT_EQ(QDV730DTM::GetPageProgId(ctx, 10), "QDV730DTM.ctlNoMoreWindows");
    EXPECT_NE(QDV730DTM::GetPageProgId(ctx, 80), "QDV730DTM.ctlNoMoreWindows");
    ASSERT_TRUE(open->PrepareToRelease());
    // Once the open page is released, the call returns the baseline again.
    EXPECT_EQ(QDV730DTM::GetPageProgId(ctx, 10), offline);
}

TEST_F(SubstitutePageTest, ShowsTheWarningAsItStandsAndCountsAsOpen) {
    auto dictionary = std::make_shared<PXKRT02::LanguageDictionary>();
    ASSERT_TRUE(dictionary->LoadText(R"(<DTMDictionary><language id="1033" name="English"><section name="keys">
        <entry key="txt_warning_max_two_controls" text="Only one page $(x) %1"/>
        <entry key="x" text="never"/></section></language></DTMDictionary>)"));
    // The context gets a dictionary made only of these two entries, so the warning's text is known
    // in advance.
    std::dynamic_pointer_cast<PXKRT02::DTMContext>(ctx)->SetDictionary(dictionary);
    auto page = std::dynamic_pointer_cast<QDV730DTM::ctlNoMoreWindows>(
        com::query<QDV730DTM::ctlNoMoreWindows>(QDV730DTM::CreateFromClassTable("QDV730DTM.ctlNoMoreWindows")));
    ASSERT_NE(page, nullptr);
    // Before Init, the text box still shows its layout text.
    EXPECT_EQ(page->get<ui::TextBox>("txtwarning")->text(), "Text1");
    ASSERT_TRUE(page->Init("S", "", dtm));
    // The text is shown exactly as the dictionary holds it: neither $(x) nor %1 is replaced.
    EXPECT_EQ(page->get<ui::TextBox>("txtwarning")->text(), "Only one page $(x) %1");
    // The test's library folder has no icon: the picture stays empty and the page opens.
    EXPECT_EQ(page->get<ui::PictureBox>("Picture1")->picture(), nullptr);
    // Init registers the page under S even though it is only a substitute, and release removes it
    // again.
    EXPECT_TRUE(registered("S"));
    EXPECT_EQ(com::query<QDV730DTM::IPrivateNavigation>(page), nullptr);  // no navigation
    EXPECT_TRUE(page->PrepareToRelease());
    EXPECT_FALSE(page->windowShown());
    EXPECT_FALSE(registered("S"));
}

}  // namespace
}  // namespace pagetest
