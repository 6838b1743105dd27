// Navigation across a host and its nested pages: search, dictionary keys, parameter lists and
// showing a control by its path.

#include <gtest/gtest.h>

#include "dtm/clsFunctionMan.h"
#include "pages/common/Navigation.h"
#include "pages/common/clsSearchItem.h"
#include "platform/controls/ctlParameter.h"
#include "tests/support/PageFixture.h"

namespace pagetest {
namespace {

using QDV730DTM::clsSearchItem;

// Reads the Pfad of each search item in collection order, so one comparison checks both the paths
// and their order.
std::vector<std::string> paths(const std::shared_ptr<com::Collection>& items) {
    std::vector<std::string> out;
    for (const com::Variant& v : *items) out.push_back(v.toObject<clsSearchItem>()->Pfad);
    return out;
}

// Each test gets a new host whose Initialize event has run but which is not registered; tests that
// need a registered page call Init themselves.
class NavigationTest : public PageFixture {
  protected:
    void SetUp() override {
        PageFixture::SetUp();
        host = std::make_shared<TestHost>();
        host->raiseInitialize();
    }
    // The context's function manager as its concrete class, which holds the pending control path;
    // the cast yields null for any other kind.
    std::shared_ptr<QDV730DTM::clsFunctionMan> functions() const {
        return std::dynamic_pointer_cast<QDV730DTM::clsFunctionMan>(ctx->Functions());
    }
    std::shared_ptr<TestHost> host;
};

// Both leaves bind PHYS/TAG_DESC twice in kLeafLayout, as array member 0 and as ctlSingle, so four
// paths come back: all of ctlLeafA's before ctlLeafB's, array members named with their index after
// a dot.
TEST_F(NavigationTest, FindParametersListsNestedPagesFirstUnderTheirControlNames) {
    EXPECT_EQ(paths(host->FindParameters("PHYS/TAG_DESC", "")),
              (std::vector<std::string>{"testHost.ctlLeafA.ctlParameter.0", "testHost.ctlLeafA.ctlSingle",
                                        "testHost.ctlLeafB.ctlParameter.0", "testHost.ctlLeafB.ctlSingle"}));
    EXPECT_EQ(host->FindParameters("phys/tag_desc", "")->Count(), 0);  // tags match exactly
}

// A key joins the page's class name and the control's name with an underscore, while the path
// joins the control names of host and nested page with dots.
TEST_F(NavigationTest, DictionaryKeysOfCaptionedControlsAndTabs) {
    auto keys = host->GetDictKeys("");
    auto item = [&](const char* path) { return keys->Item(com::Variant(path)).toObject<clsSearchItem>(); };
    EXPECT_EQ(item("testHost.ctlLeafA.frmDevice")->DictKey, "testLeaf_frmDevice");
    EXPECT_EQ(item("testHost.ctlLeafA.frmDevice")->ItemType, "key_Frame");
    EXPECT_EQ(item("testHost.TabStrip.2")->DictKey, "testHost_TabStrip.2");
    EXPECT_EQ(item("testHost.TabStrip.2")->ItemType, "key_TabStrip");
    EXPECT_EQ(item("testHost.HelpButton")->ItemType, "key_CommandButton");
    EXPECT_FALSE(keys->contains("testHost.ctlLeafA.ctlSingle"));  // fields take their texts elsewhere
}

// Without Init the host still lists its fields: three per leaf times two leaves gives six, and
// Item(1) is ctlLeafA's first array member.
TEST_F(NavigationTest, ParametersOfAPageThatWasNeverInitialised) {
    auto fields = host->GetParameters("");
    ASSERT_EQ(fields->Count(), 6);
    auto first = fields->Item(1).toObject<PXKCTL01::ctlParameter>();
    EXPECT_EQ(first->page(), host->find("ctlLeafA").get());
    EXPECT_EQ(first->parameterTag(), "PHYS/TAG_DESC");
}

// A pending path that starts with the host's name is taken up on focus: ctlLeafB's array member 1
// gets the focus and the path is cleared.
TEST_F(NavigationTest, PendingPathIsShownWhenTheTopLevelPageGetsTheFocus) {
    ASSERT_TRUE(host->Init("F", "", dtm));
    functions()->ControlPfad("testHost.ctlLeafB.ctlParameter.1");
    host->raiseEnterFocus();
    EXPECT_EQ(ui::Control::focused(), host->get<TestLeaf>("ctlLeafB")->find("ctlParameter", 1).get());
    EXPECT_EQ(functions()->ControlPfad(), "");
    // A path that names a nested page first is never taken up.
    functions()->ControlPfad("ctlLeafA.frmDevice");
    host->raiseEnterFocus();
    host->get<TestLeaf>("ctlLeafA")->raiseEnterFocus();
    EXPECT_EQ(functions()->ControlPfad(), "ctlLeafA.frmDevice");
}

// ShowControl answers true whenever the path's head names this page, even when no control is
// found, and false for an unknown nested page or another page's head.
TEST_F(NavigationTest, ShowControlByPath) {
    ASSERT_TRUE(host->Init("F", "", dtm));
    EXPECT_TRUE(host->ShowControl("testHost.TabStrip.2", ""));  // no control array: the number is a tab's
    EXPECT_EQ(ui::Control::focused(), host->find("TabStrip").get());
    EXPECT_TRUE(host->ShowControl("testHost.lblNowhere", ""));  // handled here, nothing focused
    EXPECT_EQ(host->foundControl(), nullptr);
    EXPECT_FALSE(host->ShowControl("testHost.ctlNowhere.ctlSingle", ""));
    EXPECT_FALSE(host->ShowControl("otherPage.TabStrip", ""));
    EXPECT_EQ(QDV730DTM::NavPfadHead("a.b.c"), "a");
    EXPECT_EQ(QDV730DTM::NavPfadSecond("a.b.c"), "b");
    EXPECT_EQ(QDV730DTM::NavPfadSecond("a.b"), "b");
    EXPECT_EQ(QDV730DTM::NavPfadSecond("a"), "");
}

}  // namespace
}  // namespace pagetest
