// The page life cycle on small pages of the real kinds: registration and invoke ids of nested
// pages, the order of a host's steps, refusals, release, and the toolkit callbacks.

#include <gtest/gtest.h>

#include "pages/common/ctlHeadline.h"
#include "platform/controls/ctlParamSite.h"
#include "platform/runtime/IDeviceIdentity.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "tests/support/PageFixture.h"

namespace pagetest {
namespace {

using PageBaseTest = PageFixture;

std::shared_ptr<TestHost> newHost(bool nestedFirst = false) {
    auto page = std::make_shared<TestHost>(nestedFirst);
    page->raiseInitialize();
    page->raiseInitProperties();
    return page;
}

TEST_F(PageBaseTest, HostRegistersItselfTopLevelAndNumbersOnlyItsNestedPages) {
    auto host = newHost();
    ASSERT_TRUE(host->Init("F", "", dtm));
    EXPECT_EQ(ctx->GUIs()->OpenGUIs(), std::vector<std::string>{"F"});
    auto a = host->get<TestLeaf>("ctlLeafA"), b = host->get<TestLeaf>("ctlLeafB");
    // The label between the two pages takes no number.
    EXPECT_EQ(a->invokeId(), "F.1$");
    EXPECT_EQ(b->invokeId(), "F.2$");
    EXPECT_EQ(ctx->GUIs()->GetGUI("F.2$"), std::dynamic_pointer_cast<PXKRT02::IPrivateGUI>(b));
    // The host's own steps run before its nested pages start.
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"testHost.InitControls", "testLeaf.InitControls", "testLeaf.InitControls"}));
    // Every field of a nested page is bound by that page's own site.
    EXPECT_EQ(a->get<PXKCTL01::ctlParamSite>("ctlParamSite1")->links().size(), 3u);
    EXPECT_EQ(a->get<PXKCTL01::ctlParameter>("ctlParameter", 0)->Value().toString(),
              ctx->Parameters()->Item("PHYS/TAG_DESC")->TransientValue().toString());
}

TEST_F(PageBaseTest, NestedFirstHostStartsItsPagesBeforeItsOwnSteps) {
    auto host = newHost(true);
    ASSERT_TRUE(host->Init("F", "", dtm));
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"testLeaf.InitControls", "testLeaf.InitControls", "testHost.InitControls"}));
    EXPECT_TRUE(registered("F.1$"));
}

TEST_F(PageBaseTest, InitIsRefusedWithoutIdWithoutDtmOrWithAnotherObject) {
    auto host = newHost();
    EXPECT_FALSE(host->Init("", "", dtm));
    EXPECT_FALSE(host->Init("F", "", nullptr));
    EXPECT_FALSE(host->Init("F", "", ctx));  // an object that is not the DTM
    EXPECT_TRUE(host->invokeId().empty());
    EXPECT_FALSE(ctx->GUIs()->HasOpenGUIs());
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(host->Init("F", "", dtm));  // the frame may try again
}

TEST_F(PageBaseTest, ReleaseUnregistersEverythingOnceAndHidesTheWindow) {
    auto host = newHost();
    ASSERT_TRUE(host->Init("F", "", dtm));
    ASSERT_TRUE(host->windowShown());
    EXPECT_TRUE(host->PrepareToRelease());
    EXPECT_FALSE(ctx->GUIs()->HasOpenGUIs());
    EXPECT_FALSE(host->windowShown());
    EXPECT_TRUE(host->invokeId().empty());
    EXPECT_TRUE(host->get<PXKCTL01::ctlParamSite>("ctlParamSite1")->links().empty());
    EXPECT_TRUE(host->PrepareToRelease());  // a second release does nothing
    // A released page starts again with a new id.
    EXPECT_TRUE(host->Init("G", "", dtm));
    EXPECT_TRUE(registered("G.2$"));
}

TEST_F(PageBaseTest, RefusingNestedPageStopsTheHostsRelease) {
    auto host = newHost();
    ASSERT_TRUE(host->Init("F", "", dtm));
    host->get<TestLeaf>("ctlLeafB")->refuseExit = true;
    EXPECT_FALSE(host->PrepareToRelease());
    EXPECT_TRUE(registered("F"));
    EXPECT_FALSE(registered("F.1$"));  // released before the refusal, stays released
    EXPECT_TRUE(registered("F.2$"));
    EXPECT_FALSE(ctx->GUIs()->GetGUI("F")->CloseGUI());
    host->get<TestLeaf>("ctlLeafB")->refuseExit = false;
    EXPECT_TRUE(ctx->GUIs()->GetGUI("F")->CloseGUI());
    EXPECT_FALSE(ctx->GUIs()->HasOpenGUIs());
}

TEST_F(PageBaseTest, CloseBeforeInitAndTerminateWithoutRelease) {
    auto host = newHost();
    EXPECT_TRUE(host->CloseGUI());
    EXPECT_TRUE(host->PrepareToRelease());
    ASSERT_TRUE(host->Init("F", "", dtm));
    host->terminate();  // the frame destroys the page without releasing it
    EXPECT_FALSE(ctx->GUIs()->HasOpenGUIs());
    EXPECT_TRUE(host->invokeId().empty());
}

TEST_F(PageBaseTest, AmbientLocaleReachesOnlyAnInitialisedPageAsPrimaryLanguage) {
    auto host = newHost();
    host->setAmbientLocaleID(1031);
    EXPECT_TRUE(host->languages.empty());
    ASSERT_TRUE(host->Init("F", "", dtm));
    host->languages.clear();
    host->setAmbientLocaleID(1031);
    EXPECT_EQ(host->languages, std::vector<int32_t>{7});
    EXPECT_EQ(host->get<TestLeaf>("ctlLeafA")->languages.back(), 7);
}

TEST_F(PageBaseTest, FocusActivatesTheRegisteredPage) {
    auto host = newHost();
    host->raiseEnterFocus();
    EXPECT_EQ(ctx->GUIs()->ActiveGUI(), "");
    ASSERT_TRUE(host->Init("F", "", dtm));
    host->raiseEnterFocus();
    EXPECT_EQ(ctx->GUIs()->ActiveGUI(), "F");
    host->raiseExitFocus();
    EXPECT_EQ(ctx->GUIs()->ActiveGUI(), "");
}

TEST_F(PageBaseTest, TopLevelPageFillsTitleBarAndHelpButton) {
    ctx->DeviceIdentity()->DeviceName(com::Variant("QDV730 PA"));
    ctx->Parameters()->Item("~/Tag")->TransientValue(com::Variant("FT-101"));
    auto host = newHost();
    ASSERT_TRUE(host->Init("F", "", dtm));
    auto headline = host->get<QDV730DTM::ctlHeadline>("ctlHeadline1");
    EXPECT_EQ(headline->Title(), "QDV730 PA");
    EXPECT_EQ(headline->DTMTag(), "FT-101");
    // The test dictionary has no "help_button_text": the caption is empty, not the stored one.
    EXPECT_EQ(host->item("HelpButton")->caption(), "");
}

TEST_F(PageBaseTest, LockAndChangesReachTheFields) {
    auto host = newHost();
    ASSERT_TRUE(host->Init("F", "", dtm));
    auto leaf = host->get<TestLeaf>("ctlLeafA");
    auto field = leaf->get<PXKCTL01::ctlParameter>("ctlSingle");
    ctx->GUIs()->LockStateChanged(true);
    EXPECT_FALSE(field->enabled());
    // A disabled field raises no user event, so nothing can be edited while locked.
    EXPECT_FALSE(field->userType("LOCKED", true));
    ctx->GUIs()->LockStateChanged(false);
    EXPECT_TRUE(field->enabled());
    auto e = ctx->Parameters()->Item("PHYS/TAG_DESC");
    e->TransientValue(com::Variant("NEW TAG"));
    ctx->Parameters()->NotifyChanged(e, "");
    EXPECT_EQ(field->Value().toString(), "NEW TAG");
}

TEST_F(PageBaseTest, OwnTransferGroupAndButtonGateFollowTheLockAndTheUser) {
    auto leaf = std::make_shared<TestLeaf>(PageTraits{.lockCheckAtStart = true, .ownTransferGroup = true});
    leaf->raiseInitialize();
    ctx->Parameters()->LockState(PXKRT02::lockstate::LockedElsewhere);  // locked before the page starts
    ASSERT_TRUE(leaf->Init("L", "", dtm));
    EXPECT_NE(leaf->TransferGroup(), nullptr);
    EXPECT_FALSE(leaf->item("cmdRead")->enabled());
    EXPECT_FALSE(leaf->item("ctlSingle")->enabled());
    ctx->Parameters()->LockState(PXKRT02::lockstate::Unlocked);
    ctx->GUIs()->LockStateChanged(false);
    EXPECT_TRUE(leaf->item("cmdRead")->enabled());
    ASSERT_TRUE(dtm->Config(R"(<FDT><UserInformation userLevel="operator"/></FDT>)"));
    ctx->GUIs()->LockStateChanged(false);
    EXPECT_EQ(leaf->item("cmdRead")->enabled(), leaf->UserLevel() >= 2);
    EXPECT_TRUE(leaf->PrepareToRelease());
    EXPECT_EQ(leaf->TransferGroup(), nullptr);
}

}  // namespace
}  // namespace pagetest
