// The two tab hosts inside the offline page: the input page switches its three tab pages, the
// function block page builds its block tabs from the selector and re-targets its two block pages.

#include <gtest/gtest.h>

#include "datamodel/clsDataElement.h"
#include "platform/controls/ctlParamSite.h"
#include "platform/controls/ctlParameter.h"
#include "platform/ui/TabStrip.h"
#include "tests/support/OfflineFixture.h"

namespace offlinetest {
namespace {

using QDV730DTM::PageBase;

// Collects the keys of the strip's tabs from left to right, so a test can compare the whole tab
// list with one vector.
std::vector<std::string> keys(const ui::TabStrip& strip) {
    std::vector<std::string> k;
    for (const auto& t : strip.tabs()) k.push_back(t->key());
    return k;
}

// Collects the captions in the same order as keys(), so index 1 is the second tab's caption.
std::vector<std::string> captions(const ui::TabStrip& strip) {
    std::vector<std::string> c;
    for (const auto& t : strip.tabs()) c.push_back(t->caption());
    return c;
}

using InputPage = OfflineFixture;

// The page is opened under "F.3$", and each nested page gets that id plus ".n$", numbered in
// stored order. Tab 2 shows ctlInpMeasLimits ("F.3$.3$") and tab 3 shows ctlInpMeasConLimits
// ("F.3$.2$"), so tab position and id number differ.
TEST_F(InputPage, StartsItsTabPagesInStoredOrderAndShowsOnlyTheSelectedOne) {
    auto input = open("QDV730DTM.ctlInput", "F.3$");
    ui::Driver driver(input);
    // Numbered in stored order, not in tab order.
    EXPECT_EQ(input->get<PageBase>("ctlInpCtrlParam")->invokeId(), "F.3$.1$");
    EXPECT_EQ(input->get<PageBase>("ctlInpMeasConLimits")->invokeId(), "F.3$.2$");
    EXPECT_EQ(input->get<PageBase>("ctlInpMeasLimits")->invokeId(), "F.3$.3$");
    EXPECT_EQ(unboundSites(*input), "");

    // Checks the three tab pages in a fixed order and lists those now visible, so exactly one name
    // is expected after each click.
    auto shown = [&] {
        std::vector<std::string> names;
        for (const char* n : {"ctlInpCtrlParam", "ctlInpMeasLimits", "ctlInpMeasConLimits"})
            if (input->item(n)->visible()) names.push_back(n);
        return names;
    };
    EXPECT_EQ(shown(), std::vector<std::string>{"ctlInpCtrlParam"});
    // Tab 3 shows the page numbered 2: tabs select by their own position, not by the id order
    // checked above.
    ASSERT_TRUE(driver.selectTab("TabStrip", 3));
    EXPECT_EQ(shown(), std::vector<std::string>{"ctlInpMeasConLimits"});
    ASSERT_TRUE(driver.selectTab("TabStrip", 2));
    EXPECT_EQ(shown(), std::vector<std::string>{"ctlInpMeasLimits"});
    // Switching releases nothing.
    for (const char* id : {"F.3$", "F.3$.1$", "F.3$.2$", "F.3$.3$"}) EXPECT_TRUE(registered(id)) << id;

    // Releasing the host ends its whole tree: after it no GUI is open and the input page's own
    // window is hidden, unlike the block host in ReleaseEndsBothBlockPagesAndKeepsTheWindow.
    ASSERT_TRUE(input->PrepareToRelease());
    EXPECT_FALSE(ctx->GUIs()->HasOpenGUIs());
    EXPECT_FALSE(input->windowShown());
}

// Opens the function block host under "P$" for every test and keeps its strip and its two block
// pages, which the tests check directly across clicks.
class FunctionBlockPage : public OfflineFixture {
  protected:
    void SetUp() override {
        OfflineFixture::SetUp();
        iop = open("QDV730DTM.ctlIOp", "P$");
        strip = iop->get<ui::TabStrip>("TabStrip");
        ai = iop->get<PageBase>("ctlIOpFuncAI");
        tot = iop->get<PageBase>("ctlIOpFuncTOT");
    }
    // Writes the selector as a read would and then notifies, so the host sees the change the same
    // way it would see a value from the device.
    void setSelector(int value) {
        auto selector = element("PHYS/IDENT_NUMBER_SELECTOR");
        selector->TransientValue(com::Variant(uint8_t(value)));
        ctx->Parameters()->NotifyChanged(selector, "");
    }
    // Builds a new driver for each click; the result is false when no tab has that key.
    bool click(const std::string& key) { return ui::Driver(iop).selectTab("TabStrip", key); }

    std::shared_ptr<PageBase> iop, ai, tot;
    std::shared_ptr<ui::TabStrip> strip;
};

// After start the analog input page carries a block-based id, so "P$.1$" is no longer registered,
// while the totalizer page keeps "P$.2$" until a totalizer tab is clicked. 23 is the field count
// of the analog input layout.
TEST_F(FunctionBlockPage, StartsBothBlockPagesThenRetargetsTheFirstTabsPage) {
    // The totalizer page keeps its numbered id; the analog input page now names block 1.
    EXPECT_EQ(ai->invokeId(), "P$.ctlIOpFuncAI1$");
    EXPECT_EQ(tot->invokeId(), "P$.2$");
    EXPECT_FALSE(registered("P$.1$"));
    EXPECT_TRUE(registered("P$.2$"));
    EXPECT_TRUE(ai->visible());
    EXPECT_FALSE(tot->visible());
    EXPECT_EQ(ai->get<PXKCTL01::ctlParamSite>("ctlParamSite1")->links().size(), 23u);
}

// With selector 0 there are four tabs (three AI, one TOT). With 1 there are eight, ending at TOT8.
// Neither change moves the analog input page off block 1.
TEST_F(FunctionBlockPage, TabsFollowTheIdentNumberSelectorWithoutRetargeting) {
    setSelector(0);
    EXPECT_EQ(keys(*strip),
              (std::vector<std::string>{"ctlIOpFuncAI1", "ctlIOpFuncAI2", "ctlIOpFuncAI3", "ctlIOpFuncTOT4"}));
    setSelector(1);
    EXPECT_EQ(keys(*strip).size(), 8u);
    EXPECT_EQ(keys(*strip).back(), "ctlIOpFuncTOT8");
    EXPECT_EQ(captions(*strip)[3], "Totalizer 4: Mass flow");
    EXPECT_EQ(ai->invokeId(), "P$.ctlIOpFuncAI1$");
}

// Each click retargets only the page of the clicked kind, and the other page keeps its previous
// id. The last step repeats TOT8, so clicking the selected tab must leave its ids registered.
TEST_F(FunctionBlockPage, ATabClickShowsThePageOfItsKindForItsBlock) {
    struct Step {
        const char* key;
        const char* aiId;
        const char* totId;
        const char* shown;
        const char* tagOfShown;  // the element the shown page's tag field is bound to
    };
    const Step steps[] = {
        {"ctlIOpFuncTOT4", "P$.ctlIOpFuncAI1$", "P$.ctlIOpFuncTOT4$", "ctlIOpFuncTOT", "FUNC/4/TOT/TAG_DESC"},
        {"ctlIOpFuncAI5", "P$.ctlIOpFuncAI5$", "P$.ctlIOpFuncTOT4$", "ctlIOpFuncAI", "FUNC/5/AI/TAG_DESC"},
        {"ctlIOpFuncTOT8", "P$.ctlIOpFuncAI5$", "P$.ctlIOpFuncTOT8$", "ctlIOpFuncTOT", "FUNC/8/TOT/TAG_DESC"},
        {"ctlIOpFuncTOT8", "P$.ctlIOpFuncAI5$", "P$.ctlIOpFuncTOT8$", "ctlIOpFuncTOT", "FUNC/8/TOT/TAG_DESC"},
    };
    // The ids the two pages hold after SetUp, before any click.
    std::vector<std::string> before = {"P$.ctlIOpFuncAI1$", "P$.2$"};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key);
        // The tag is set without a change notice. The check on field 14 therefore relies on the
        // click binding the shown page to the new block's element.
        element(s.tagOfShown)->TransientValue(com::Variant(std::string("TAG ") + s.key));
        ASSERT_TRUE(click(s.key));
        EXPECT_EQ(ai->invokeId(), s.aiId);
        EXPECT_EQ(tot->invokeId(), s.totId);
        // The old ids are gone, the new ones registered; the hidden page stays registered.
        for (const auto& id : before) {
            // Ids that this step keeps are skipped. For example, "P$.ctlIOpFuncTOT4$" survives the
            // click on "ctlIOpFuncAI5".
            if (id != s.aiId && id != s.totId) {
                EXPECT_FALSE(registered(id)) << id;
            }
        }
        EXPECT_TRUE(registered(s.aiId));
        EXPECT_TRUE(registered(s.totId));
        auto shown = iop->get<PageBase>(s.shown);
        EXPECT_TRUE(shown->visible());
        // The block page of the other kind must be hidden.
        EXPECT_FALSE((shown == ai ? tot : ai)->visible());
        EXPECT_EQ(shown->get<PXKCTL01::ctlParameter>("ctlParameter", 14)->Value().toString(),
                  std::string("TAG ") + s.key);
        // This step's pair becomes the set of ids the next step may drop.
        before = {s.aiId, s.totId};
    }
    EXPECT_EQ(unboundSites(*iop), "");
}

// Setting block 2's channel to 285 changes only the tab at index 1, to "AI 2: Temperature".
TEST_F(FunctionBlockPage, AChannelChangeRecaptionsItsOwnTabOnly) {
    const auto old = captions(*strip);
    auto channel = element("FUNC/2/AI/CHANNEL");
    channel->TransientValue(com::Variant(int16_t(285)));
    ctx->Parameters()->NotifyChanged(channel, "");
    auto now = captions(*strip);
    EXPECT_EQ(now[1], "AI 2: Temperature");
    // Restoring the one expected difference lets a single vector comparison prove that no other
    // caption moved.
    now[1] = old[1];
    EXPECT_EQ(now, old);
}

// Only the two block pages, for a function block, may be driven by a tab.
TEST_F(FunctionBlockPage, AKeyThatNamesNoBlockPageNeverBecomesATab) {
    // One comma-separated string with three keys. Only "ctlIOpFuncTOT4" is expected to become a
    // tab.
    std::vector<com::Variant> list{com::Variant("ctlIOpFuncAI9,ctlParamHelp1,ctlIOpFuncTOT4")};
    // Calls TabStrip_Update by name through dispatch, as an outside caller would.
    com::invoke(std::dynamic_pointer_cast<com::Object>(iop), "TabStrip_Update", list);
    EXPECT_EQ(keys(*strip), std::vector<std::string>{"ctlIOpFuncTOT4"});
    // The rejected AI9 key neither retargets the analog input page nor registers an id for block
    // 9.
    EXPECT_EQ(ai->invokeId(), "P$.ctlIOpFuncAI1$");
    EXPECT_FALSE(registered("P$.ctlIOpFuncAI9$"));
}

TEST_F(FunctionBlockPage, ReleaseEndsBothBlockPagesAndKeepsTheWindow) {
    ASSERT_TRUE(click("ctlIOpFuncTOT4"));
    ASSERT_TRUE(iop->PrepareToRelease());
    EXPECT_FALSE(ctx->GUIs()->HasOpenGUIs());
    // Unlike the input page, the function block host stays shown after release; only the ids of
    // its block pages are cleared.
    EXPECT_TRUE(iop->windowShown());
    EXPECT_TRUE(ai->invokeId().empty());
    EXPECT_TRUE(tot->invokeId().empty());
}

}  // namespace
}  // namespace offlinetest
