// The profile view: its block tabs create, re-target and replace the one block page in the
// scroll pane, captions follow the channel parameters, and a view started again after its
// release shows a live page.

#include <gtest/gtest.h>

#include "datamodel/clsDataElement.h"
#include "pages/common/ctlScrollPane.h"
#include "pages/config/ProfileBlockPage.h"
#include "pages/config/ctlProfilPhysicalBlock.h"
#include "pages/config/ctlProfilViewDyn.h"
#include "platform/controls/ctlParamSite.h"
#include "platform/ui/TabStrip.h"
#include "tests/support/ConfigPageFixture.h"

namespace pagetest {
namespace {

using QDV730DTM::ctlProfilViewDyn;
using QDV730DTM::ctlScrollPane;
using QDV730DTM::ProfileBlockPage;

// Fixture for the profile view tests. openView fills `pane`, and paneContents reads it, so
// openView must run before any pane check.
class ProfileView : public ConfigPageFixture {
  protected:
    // Opens the view by its prog id and looks up its scroll pane only when the open succeeded. A
    // null view leaves `pane` unset, which is why each test asserts on the view first.
    std::shared_ptr<ctlProfilViewDyn> openView() {
        auto view = open<ctlProfilViewDyn>("QDV730DTM.ctlProfilViewDyn");
        if (view) pane = view->get<ctlScrollPane>("ctlScrollPane");
        return view;
    }
    // Casts the hosted page down to ProfileBlockPage. A hosted page of another type gives a null
    // pointer instead of throwing.
    std::shared_ptr<ProfileBlockPage> hosted(const ctlProfilViewDyn& view) const {
        return std::dynamic_pointer_cast<ProfileBlockPage>(view.hostedPage());
    }
    // Collects the names of the pane's hosted controls in pane order. A one-element result such as
    // {"PB"} therefore shows the pane holds exactly one block page.
    std::vector<std::string> paneContents() const {
        std::vector<std::string> names;
        for (const auto& c : pane->hostedControls()) names.push_back(c->name());
        return names;
    }
    // Names the data element bound to the first link of the page's ctlParamSite1. With no links,
    // or an element that is not a clsDataElement, it returns an empty string, so the name
    // comparisons fail rather than crash.
    std::string firstRowElement(const ProfileBlockPage& page) const {
        auto links = page.get<PXKCTL01::ctlParamSite>("ctlParamSite1")->links();
        auto e =
            links.empty() ? nullptr : std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(links[0]->DataElement());
        return e ? e->Name() : "";
    }
    // Dereferences the named TabStrip without a null check, so it is used only on a view that
    // opened.
    ui::TabStrip& strip(const ctlProfilViewDyn& view) const { return *view.get<ui::TabStrip>("TabStrip"); }
    std::shared_ptr<ctlScrollPane> pane;
};

TEST_F(ProfileView, TabsCreateReuseAndReplaceTheOneBlockPageInThePane) {
    // The selector is set to 1 before the view opens, and the strip then holds ten tabs. The next
    // test sets 0 and gets six.
    element("PHYS/IDENT_NUMBER_SELECTOR")->TransientValue(com::Variant(int16_t(1)));
    auto view = openView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(strip(*view).count(), 10);
    // The first tab's page is started before the status bar.
    EXPECT_EQ(paneContents(), std::vector<std::string>{"PB"});
    // Ids are registered under the prefix of the view's Init id, F here. The physical block's id
    // ends in 0.
    EXPECT_TRUE(registered("F.ctlProfilPhysicalBlock0$"));
    EXPECT_TRUE(registered("F.1$"));
    EXPECT_TRUE(view->hostedPage()->visible());

    // The AI tab replaces the physical block page. The pane then holds only FB_AI, and the
    // physical block's id is no longer registered.
    ASSERT_TRUE(driver->selectTab("TabStrip", "ctlProfilFunctionBlockAI1"));
    EXPECT_EQ(paneContents(), std::vector<std::string>{"FB_AI"});
    EXPECT_FALSE(registered("F.ctlProfilPhysicalBlock0$"));
    auto ai = hosted(*view);
    // The first row's binding shows which block the page serves: AI block 1 gives
    // "FUNC/1/AI/BlockIndex".
    EXPECT_EQ(firstRowElement(*ai), "FUNC/1/AI/BlockIndex");

    // Another AI block: the same page object, released and started for block 5.
    ASSERT_TRUE(driver->selectTab("TabStrip", "ctlProfilFunctionBlockAI5"));
    // This is a pointer comparison, so a newly created page of the same class would fail it.
    EXPECT_EQ(hosted(*view), ai);
    EXPECT_EQ(ai->BlockIndex(), 5);
    EXPECT_EQ(firstRowElement(*ai), "FUNC/5/AI/BlockIndex");
    // The registered id follows the tab key: AI5 replaces AI1.
    EXPECT_TRUE(registered("F.ctlProfilFunctionBlockAI5$"));
    EXPECT_FALSE(registered("F.ctlProfilFunctionBlockAI1$"));

    // A totalizer tab swaps the AI page out for FB_TOT, whose first row then names TOT block 8.
    ASSERT_TRUE(driver->selectTab("TabStrip", "ctlProfilFunctionBlockTOT8"));
    EXPECT_EQ(paneContents(), std::vector<std::string>{"FB_TOT"});
    EXPECT_EQ(firstRowElement(*hosted(*view)), "FUNC/8/TOT/BlockIndex");

    // The transducer tab hosts TB with block index 1. Its binding path uses the TRANS/1/FlowCori
    // prefix instead of FUNC.
    ASSERT_TRUE(driver->selectTab("TabStrip", "ctlProfilTBFlowCoriolis"));
    EXPECT_EQ(paneContents(), std::vector<std::string>{"TB"});
    EXPECT_EQ(hosted(*view)->BlockIndex(), 1);
    EXPECT_EQ(firstRowElement(*hosted(*view)), "TRANS/1/FlowCori/BlockIndex");

    // The tab already shown releases and starts nothing.
    auto tb = hosted(*view);
    // The GUI count is taken before the repeated click. An unchanged count shows no page was
    // started, and the unchanged pointer shows none was replaced.
    const size_t before = ctx->GUIs()->OpenGUIs().size();
    // TabStrip_Click is called directly while the transducer tab is still the selected one.
    view->TabStrip_Click();
    EXPECT_EQ(hosted(*view), tb);
    EXPECT_EQ(ctx->GUIs()->OpenGUIs().size(), before);
    // The transducer id, ending in 0, is still registered after the repeated click.
    EXPECT_TRUE(registered("F.ctlProfilTBFlowCoriolis0$"));
}

TEST_F(ProfileView, ProfileSelectorShowsFourFunctionBlocksAndCaptionsFollowTheirChannels) {
    element("PHYS/IDENT_NUMBER_SELECTOR")->TransientValue(com::Variant(int16_t(0)));
    auto view = openView();
    ASSERT_NE(view, nullptr);
    auto& tabs = strip(*view);
    ASSERT_EQ(tabs.count(), 6);
    // Finds a tab by key and returns its caption. It returns "(no tab)" when the key is missing,
    // so a missing tab fails the comparison with a readable value.
    auto caption = [&](const std::string& key) {
        for (const auto& t : tabs.tabs())
            if (t->key() == key) return t->caption();
        return std::string("(no tab)");
    };
    // The AI 3 caption is "AI 3: " followed by the list text that the channel's current value
    // selects as an index.
    auto channel = std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(element("FUNC/3/AI/CHANNEL"));
    EXPECT_EQ(caption("ctlProfilFunctionBlockAI3"),
              "AI 3: " + channel->GetStrValueFromIdxList(channel->TransientValue().toLong()));
    EXPECT_EQ(caption("ctlProfilPhysicalBlock"), "Physical block");

    // A new channel re-captions that block's tab only.
    const std::string ai2 = caption("ctlProfilFunctionBlockAI2");
    // `other` receives the first list text that is non-empty and differs from the current one. For
    // example, if index 0 holds the current text and index 1 a different text, `other` gets that
    // text and `otherValue` becomes 1.
    std::string other;
    int32_t otherValue = 0;
    // Indexes 0 to 999 are scanned, and the loop stops as soon as `other` is set.
    for (int32_t v = 0; v < 1000 && other.empty(); ++v) {
        const std::string text = channel->GetStrValueFromIdxList(v);
        if (!text.empty() && text != channel->GetStrValueFromIdxList(channel->TransientValue().toLong())) {
            other = text;
            otherValue = v;
        }
    }
    // Without such an index, the re-caption check below could not tell a change from no change.
    ASSERT_FALSE(other.empty());
    // The new value is stored and announced through the parameter context, and the caption is
    // rebuilt from that notification.
    channel->TransientValue(com::Variant(otherValue));
    ctx->Parameters()->NotifyChanged(channel, "");
    EXPECT_EQ(caption("ctlProfilFunctionBlockAI3"), "AI 3: " + other);
    // AI 2's caption is unchanged, so only the tab of the block whose channel changed was
    // rewritten.
    EXPECT_EQ(caption("ctlProfilFunctionBlockAI2"), ai2);
    // Block 5 has no tab here: its channel changes no caption and raises nothing.
    ctx->Parameters()->NotifyChanged(element("FUNC/5/AI/CHANNEL"), "");
    // The count stays at six, so the notification for block 5 added no tab.
    EXPECT_EQ(tabs.count(), 6);
}

TEST_F(ProfileView, ReleaseKeepsThePageInThePaneAndASecondInitShowsItLive) {
    auto view = openView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(driver->selectTab("TabStrip", "ctlProfilFunctionBlockAI2"));
    auto ai = hosted(*view);
    // After release no GUI is open, yet the pane still hosts FB_AI. The page's invoke id is empty,
    // so the page stays in the pane but is no longer registered.
    ASSERT_TRUE(view->PrepareToRelease());
    EXPECT_FALSE(ctx->GUIs()->HasOpenGUIs());
    EXPECT_EQ(paneContents(), std::vector<std::string>{"FB_AI"});
    EXPECT_TRUE(ai->invokeId().empty());

    // A second Init with prefix G reuses the same page object. It registers the page under G,
    // rebinds it to block 2 and shows it.
    ASSERT_TRUE(view->Init("G", "", dtm));
    EXPECT_EQ(hosted(*view), ai);
    EXPECT_TRUE(registered("G.ctlProfilFunctionBlockAI2$"));
    EXPECT_EQ(firstRowElement(*ai), "FUNC/2/AI/BlockIndex");
    EXPECT_TRUE(ai->visible());
    // The view is released again so that no GUI from this test stays open.
    ASSERT_TRUE(view->PrepareToRelease());
}

TEST_F(ProfileView, ResizeStretchesStripAndPaneAndKeepsTheHelpButtonBelowTheStrip) {
    auto view = openView();
    ASSERT_NE(view, nullptr);
    view->setWidth(view->width());                        // nothing changes: no resize
    view->move(0, 0, view->width() + 1, view->height());  // the first resize only remembers
    // The strip's size is read only after the first resize, which only remembers, so the next
    // resize's growth is measured from here.
    auto tabs = view->find("TabStrip");
    const double w = tabs->width(), h = tabs->height();
    // Growing the view by 1000 wide and 500 high grows the strip by the same amounts. The pane's
    // width becomes its base of 8055 plus 1000.
    view->move(0, 0, view->width() + 1000, view->height() + 500);
    EXPECT_EQ(tabs->width(), w + 1000);
    EXPECT_EQ(tabs->height(), h + 500);
    EXPECT_EQ(pane->width(), 8055 + 1000);
    auto help = view->find("HelpButton");
    // The help button sits 40 units below the strip's bottom edge, and its right edge lines up
    // with the strip's right edge.
    EXPECT_EQ(help->top(), tabs->top() + tabs->height() + 40);
    EXPECT_EQ(help->left() + help->width(), tabs->left() + tabs->width());
}

}  // namespace
}  // namespace pagetest

namespace pagetest {
namespace {

// A physical block page that may refuse its release.
class RefusingPhysicalBlock : public QDV730DTM::ctlProfilPhysicalBlock {
  public:
    // The flag is static, so every instance and every test shares it. TearDown resets it so a
    // failing test leaves no refusal behind.
    static inline bool refuse = false;

  protected:
    // With `refuse` set, ExitControls returns false without calling the base, so the page declines
    // its release. Otherwise the base class decides.
    bool ExitControls() override { return refuse ? false : ctlProfilPhysicalBlock::ExitControls(); }
};

class ProfileViewRefusal : public ProfileView {
  protected:
    // After the base SetUp, the refusing class is registered under the physical block's prog id,
    // so views opened in these tests build RefusingPhysicalBlock pages.
    void SetUp() override {
        ProfileView::SetUp();
        ui::ControlFactory::registerClass(kPhysical, [] { return std::make_shared<RefusingPhysicalBlock>(); });
    }
    // The flag is cleared and the real physical block class is registered again under the same
    // prog id before the base teardown runs.
    void TearDown() override {
        RefusingPhysicalBlock::refuse = false;
        ui::ControlFactory::registerClass(kPhysical,
                                          [] { return std::make_shared<QDV730DTM::ctlProfilPhysicalBlock>(); });
        ProfileView::TearDown();
    }
    static constexpr const char* kPhysical = "QDV730DTM.ctlProfilPhysicalBlock";
};

TEST_F(ProfileViewRefusal, APageThatRefusesItsReleaseStopsTheTabChangeHiddenUntilALaterClick) {
    auto view = openView();
    ASSERT_NE(view, nullptr);
    auto pb = view->hostedPage();
    RefusingPhysicalBlock::refuse = true;
    // selectTab itself succeeds, and the refusal shows only in the state. The same page stays
    // hosted but hidden, shownTab stays 1, its id stays registered and the pane still holds PB.
    ASSERT_TRUE(driver->selectTab("TabStrip", "ctlProfilFunctionBlockAI1"));
    EXPECT_EQ(view->hostedPage(), pb);
    EXPECT_FALSE(pb->visible());
    EXPECT_EQ(view->shownTab(), 1);
    EXPECT_TRUE(registered("F.ctlProfilPhysicalBlock0$"));
    EXPECT_EQ(paneContents(), std::vector<std::string>{"PB"});

    // With the flag cleared, a later tab click releases the physical page and hosts FB_AI.
    RefusingPhysicalBlock::refuse = false;
    ASSERT_TRUE(driver->selectTab("TabStrip", "ctlProfilFunctionBlockAI2"));
    EXPECT_EQ(paneContents(), std::vector<std::string>{"FB_AI"});
    EXPECT_TRUE(registered("F.ctlProfilFunctionBlockAI2$"));
}

}  // namespace
}  // namespace pagetest
