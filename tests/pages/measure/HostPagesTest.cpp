// The two top pages: the measured value page with its fixed cyclic list and design-time tabs,
// the output page with its run-time tabs, re-targeted block pages and a cyclic list per tab,
// both cycling over the simulated device on the virtual clock.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/IPrivateNavigation.h"
#include "pages/common/ctlBar.h"
#include "pages/common/ctlCycle.h"
#include "platform/com/Dispatch.h"
#include "platform/controls/ctlParameter.h"
#include "platform/ui/Driver.h"
#include "platform/ui/StandardControls.h"
#include "platform/ui/TabStrip.h"
#include "tests/support/DevicePageFixture.h"

namespace measuretest {
namespace {

using Texts = std::vector<std::string>;

using PXKCTL01::ctlParameter;
using QDV730DTM::ctlBar;
using QDV730DTM::ctlStatus;
using QDV730DTM::PageBase;

// Returns the names from the given list whose items are visible, in the list's order. Comparing
// the result with a one-element vector therefore checks that exactly that page shows.
std::vector<std::string> shownOf(const PageBase& page, std::initializer_list<const char*> names) {
    std::vector<std::string> shown;
    for (const char* n : names)
        if (page.item(n)->visible()) shown.push_back(n);
    return shown;
}

// Collects the keys of the strip's tabs in strip order.
Texts keys(const ui::TabStrip& strip) {
    Texts k;
    for (const auto& t : strip.tabs()) k.push_back(t->key());
    return k;
}

// Opens a top page and records the status bar's remove and add requests in events, in the order
// they arrive, so tests can check how tab clicks interact with cyclic reading.
class MeasurePage : public testsupport::DevicePageFixture {
  protected:
    // By default this opens the measured value page under the invoke id "M". Its nested pages then
    // get ids derived from it, such as "M.1$".
    void openPage(const std::string& progId = "QDV730DTM.ctlMeasure", const std::string& id = "M") {
        page = open(progId, id);
        // The status bar is a nested page of its own. Its request signals are the only source of
        // the entries in events.
        status = page->get<ctlStatus>("ctlStatus");
        status->OnRemoveRequests.connect([this](const ctlStatus::GroupPtr&) { events.push_back("remove"); });
        status->OnAddCycleRequests.connect([this](const ctlStatus::GroupPtr&) { events.push_back("add"); });
    }
    std::vector<std::string> shown() const { return shownOf(*page, {"ctlMeasOView", "ctlMeasFlow", "ctlMeasConc"}); }
    // Reads the element's transient value, which is what the last cycle or a change stored, as a
    // double.
    double value(const std::string& path) const { return element(path)->TransientValue().toDouble(); }

    std::shared_ptr<PageBase> page;
    std::shared_ptr<ctlStatus> status;
    Texts events;
};

TEST_F(MeasurePage, StartsItsPagesInStoredOrderAndReadsOneFixedListWhateverTabShows) {
    openPage();
    // Nested pages are numbered in their stored order: overview, concentration, flow, status. This
    // differs from the tab order, where tab 2 shows the flow page and tab 3 the concentration
    // page.
    EXPECT_EQ(page->get<PageBase>("ctlMeasOView")->invokeId(), "M.1$");
    EXPECT_EQ(page->get<PageBase>("ctlMeasConc")->invokeId(), "M.2$");
    EXPECT_EQ(page->get<PageBase>("ctlMeasFlow")->invokeId(), "M.3$");
    EXPECT_EQ(status->invokeId(), "M.4$");
    for (const char* id : {"M", "M.1$", "M.2$", "M.3$", "M.4$"}) EXPECT_TRUE(registered(id)) << id;
    EXPECT_EQ(shown(), Texts{"ctlMeasOView"});
    EXPECT_EQ(page->item("HelpButton")->caption(), "Help");
    EXPECT_EQ(page->get<ui::TabStrip>("TabStrip")->item(3)->caption(), "Concentration");

    // The cyclic list of the measured value page has 33 entries, starting with the diagnosis. It
    // is compared whole after every tab change below.
    const Texts list = cycleReads(*page);
    ASSERT_EQ(list.size(), 33u);
    EXPECT_EQ(list[0], "PHYS/DIAGNOSIS");
    EXPECT_EQ(list[1], "TRANS/1/FlowCori/MASS_FLOW_UNITS");
    EXPECT_EQ(list[2], "TRANS/1/FlowCori/MASS_FLOW/");
    EXPECT_EQ(list[24], "TRANS/1/FlowCori/MANU/MASS_CONCENTRATION_HI_LIMIT");
    EXPECT_EQ(list[32], "TRANS/1/FlowCori/MANU/SOLUTE_FLOW_HI_LIMIT");

    ui::Driver driver(page);
    struct Step {
        int tab;
        const char* shown;
    };
    // Tab indexes start at 1. Each step selects a tab and checks that only its page shows while
    // the cyclic list stays the same.
    for (const Step s : {Step{2, "ctlMeasFlow"}, Step{3, "ctlMeasConc"}, Step{1, "ctlMeasOView"}}) {
        ASSERT_TRUE(driver.selectTab("TabStrip", s.tab));
        EXPECT_EQ(shown(), Texts{s.shown});
        EXPECT_EQ(cycleReads(*page), list);
    }
    EXPECT_EQ(std::count(events.begin(), events.end(), "remove"), 0);  // a tab click takes no request away

    // Releasing the page closes every open GUI of the context and leaves the page's window hidden.
    ASSERT_TRUE(page->PrepareToRelease());
    EXPECT_FALSE(ctx->GUIs()->HasOpenGUIs());
    EXPECT_FALSE(page->windowShown());
}

TEST_F(MeasurePage, APathSelectsTheTabItNamesAndAnotherPagesPathIsRefused) {
    openPage();
    auto nav = com::query<QDV730DTM::IPrivateNavigation>(page);
    ASSERT_NE(nav, nullptr);
    // A path has the form "<page>.TabStrip.<tab index>". This one selects tab 3, the concentration
    // page.
    nav->ShowControl("ctlMeasure.TabStrip.3", "");
    EXPECT_EQ(shown(), Texts{"ctlMeasConc"});
    nav->ShowControl("ctlMeasure.TabStrip.9", "");  // no such tab: the selection stays
    EXPECT_EQ(shown(), Texts{"ctlMeasConc"});
    // A path naming the output page is refused with false, and the shown page does not change.
    EXPECT_FALSE(nav->ShowControl("ctlMeasOutputs.TabStrip.1", ""));
    EXPECT_EQ(shown(), Texts{"ctlMeasConc"});
}

TEST_F(MeasurePage, ValuesAndBarsFollowTheDeviceUntilItIsLost) {
    // The device is connected before the page opens, so the status bar starts cycling and its
    // cycle control reports 1.
    connect();
    openPage();
    loop.runUntilIdle();
    EXPECT_EQ(status->cycle()->Value(), 1);
    auto flow = page->get<PageBase>("ctlMeasFlow");
    auto bar = flow->get<ctlBar>("barMassFlow");
    auto temperature = flow->get<ctlBar>("barTemp");
    const std::string massFlow = "TRANS/1/FlowCori/MASS_FLOW/Value";

    std::vector<double> seen;
    // Each pass checks the pages against the values of the current cycle, then advances the
    // virtual clock by one default interval and lets the read finish.
    for (int cycle = 0; cycle < 3; ++cycle) {
        seen.push_back(value(massFlow));
        // Hidden or not, every page shows what the cycle read.
        EXPECT_EQ(bar->Value().toDouble(), value(massFlow));
        EXPECT_EQ(page->get<PageBase>("ctlMeasOView")->get<ctlParameter>("ctlParameter", 0)->Value().toDouble(),
                  value(massFlow));
        // This comparison is made in float precision: the bar's range maximum has to match the
        // temperature's upper limit as read by the cycle.
        EXPECT_FLOAT_EQ(float(temperature->RangeMax().toDouble()),
                        float(value("TRANS/1/FlowCori/TEMPERATURE_HI_LIMIT")));
        loop.advance(QDV730DTM::ctlCycle::kDefaultInterval);
        loop.runUntilIdle();
    }
    // The simulated device changes its mass flow every cycle, so consecutive readings differ. No
    // message box has been raised so far.
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_NE(seen[1], seen[2]);
    EXPECT_TRUE(prompt->boxes.empty());

    // The device goes away in the middle of a cycle (the stop may come with the next run).
    device->loseAfter(4);
    // Advancing two intervals makes sure both the run that fails and any run after it have taken
    // place before the checks.
    loop.advance(2 * QDV730DTM::ctlCycle::kDefaultInterval);
    loop.runUntilIdle();
    // Exactly one box is shown for the failure, with style 0.
    ASSERT_EQ(prompt->boxes.size(), 1u);
    EXPECT_EQ(prompt->boxes[0].text, "Reading from the device failed; cyclic reading has stopped.");
    EXPECT_EQ(prompt->boxes[0].style, 0);
    // Cycling has stopped: the cycle control reports 0, and the status bar shows its error image
    // for ctlCycle.
    EXPECT_EQ(status->cycle()->Value(), 0);
    EXPECT_EQ(status->PanelImage("ctlCycle"), "k_diagErr");
    // The pages and the data set agree on what was read last, and no further read comes.
    const double last = value(massFlow);
    EXPECT_EQ(bar->Value().toDouble(), last);
    // Three more intervals pass without a read: the value stays at its last reading and no second
    // box appears.
    loop.advance(3 * QDV730DTM::ctlCycle::kDefaultInterval);
    loop.runUntilIdle();
    EXPECT_EQ(value(massFlow), last);
    EXPECT_EQ(prompt->boxes.size(), 1u);
    EXPECT_TRUE(page->PrepareToRelease());
}

// Opens the output page under the invoke id "O" and keeps its strip and its three nested pages at
// hand. The recording of status bar events is inherited.
class OutputPage : public MeasurePage {
  protected:
    void openOutputs() {
        openPage("QDV730DTM.ctlMeasOutputs", "O");
        strip = page->get<ui::TabStrip>("TabStrip");
        ai = page->get<PageBase>("ctlMeasOutAI");
        tot = page->get<PageBase>("ctlMeasOutTOT");
        overview = page->get<PageBase>("ctlMeasOutOView");
    }
    // Each click drives the strip through a new Driver and selects the tab by key. The result is
    // whatever the selection returned.
    bool click(const std::string& key) { return ui::Driver(page).selectTab("TabStrip", key); }
    std::vector<std::string> shownPages() const {
        return shownOf(*page, {"ctlMeasOutOView", "ctlMeasOutAI", "ctlMeasOutTOT"});
    }

    std::shared_ptr<ui::TabStrip> strip;
    std::shared_ptr<PageBase> ai, tot, overview;
};

TEST_F(OutputPage, StartsWithTheOverviewRetargetedAndTabsFromTheSelector) {
    // With selector 0 set before opening, the strip holds five tabs: the overview, AI 1 to 3 and
    // totalizer 4.
    change("PHYS/IDENT_NUMBER_SELECTOR", com::Variant(uint8_t(0)));
    openOutputs();
    // The overview page is re-targeted from the start under "O.ctlMeasOutOView0$". That is why
    // "O.1$" is never registered, while the block pages and the status bar keep their stored ids.
    EXPECT_EQ(overview->invokeId(), "O.ctlMeasOutOView0$");
    EXPECT_EQ(ai->invokeId(), "O.2$");
    EXPECT_EQ(tot->invokeId(), "O.3$");
    EXPECT_EQ(status->invokeId(), "O.4$");
    EXPECT_FALSE(registered("O.1$"));
    EXPECT_EQ(shownPages(), Texts{"ctlMeasOutOView"});
    EXPECT_EQ(keys(*strip),
              (Texts{"ctlMeasOutOView", "ctlMeasOutAI1", "ctlMeasOutAI2", "ctlMeasOutAI3", "ctlMeasOutTOT4"}));
    EXPECT_EQ(strip->item(1)->caption(), "Overview");
    auto channel = element("FUNC/4/TOT/CHANNEL");
    // A totalizer tab's caption is "Totalizer <n>: " followed by the text that the block's CHANNEL
    // index selects from its list.
    EXPECT_EQ(strip->item(5)->caption(),
              "Totalizer 4: " + channel->GetStrValueFromIdxList(channel->TransientValue().toLong()));

    // The overview reads all eight blocks, also while the selector shows four.
    const Texts list = cycleReads(*page);
    // There are 15 reads: the diagnosis, then OUT and SIMULATE for each of the six analog inputs
    // and TOTAL for totalizers 4 and 8. Block 4's read is therefore at index 7 and block 8's at
    // index 14.
    ASSERT_EQ(list.size(), 15u);
    EXPECT_EQ(list[0], "PHYS/DIAGNOSIS");
    EXPECT_EQ(list[1], "FUNC/1/AI/OUT/");
    EXPECT_EQ(list[2], "FUNC/1/AI/SIMULATE/");
    EXPECT_EQ(list[7], "FUNC/4/TOT/TOTAL/");
    EXPECT_EQ(list[14], "FUNC/8/TOT/TOTAL/");

    // A selector change rebuilds the strip at once; the shown page stays.
    change("PHYS/IDENT_NUMBER_SELECTOR", com::Variant(uint8_t(1)));
    EXPECT_EQ(keys(*strip).size(), 9u);
    EXPECT_EQ(keys(*strip).back(), "ctlMeasOutTOT8");
    EXPECT_EQ(overview->invokeId(), "O.ctlMeasOutOView0$");
    change("PHYS/IDENT_NUMBER_SELECTOR", com::Variant(uint8_t(0)));
    EXPECT_EQ(keys(*strip).size(), 5u);
    ASSERT_TRUE(page->PrepareToRelease());
    EXPECT_FALSE(ctx->GUIs()->HasOpenGUIs());
}

TEST_F(OutputPage, ATabClickRetargetsItsPageBetweenTheStatusBarsRequests) {
    connect();
    openOutputs();
    loop.runUntilIdle();
    // The status bar must be cycling before the clicks, because each click has to fit between its
    // remove and add requests.
    ASSERT_EQ(status->cycle()->Value(), 1);
    struct Step {
        const char* key;
        const char* aiId;
        const char* totId;
        const char* shown;
        Texts reads;  // after the diagnosis
    };
    // Each step clicks a tab and gives the ids that both block pages are expected to have
    // afterwards. The page that was not clicked keeps its last id, as the totalizer page keeps
    // "O.3$" until totalizer 8 is chosen.
    const Step steps[] = {
        {"ctlMeasOutAI5",
         "O.ctlMeasOutAI5$",
         "O.3$",
         "ctlMeasOutAI",
         {"FUNC/5/AI/OUT/", "FUNC/5/AI/OUT_SCALE/", "FUNC/5/AI/CHANNEL", "FUNC/5/AI/SIMULATE/", "FUNC/5/AI/MODE_BLK/"}},
        {"ctlMeasOutTOT8",
         "O.ctlMeasOutAI5$",
         "O.ctlMeasOutTOT8$",
         "ctlMeasOutTOT",
         {"FUNC/8/TOT/TOTAL/", "FUNC/8/TOT/CHANNEL", "FUNC/8/TOT/UNIT_TOT"}},
        {"ctlMeasOutAI2",
         "O.ctlMeasOutAI2$",
         "O.ctlMeasOutTOT8$",
         "ctlMeasOutAI",
         {"FUNC/2/AI/OUT/", "FUNC/2/AI/OUT_SCALE/", "FUNC/2/AI/CHANNEL", "FUNC/2/AI/SIMULATE/", "FUNC/2/AI/MODE_BLK/"}},
        {"ctlMeasOutAI6",
         "O.ctlMeasOutAI6$",
         "O.ctlMeasOutTOT8$",
         "ctlMeasOutAI",
         {"FUNC/6/AI/OUT/", "FUNC/6/AI/OUT_SCALE/", "FUNC/6/AI/CHANNEL", "FUNC/6/AI/SIMULATE/", "FUNC/6/AI/MODE_BLK/"}},
    };
    // Holds the analog input page's previous id. When a click re-targets that page under a new id,
    // the old registration has to be gone.
    std::string before = ai->invokeId();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key);
        events.clear();
        ASSERT_TRUE(click(s.key));
        // Each click yields exactly one remove request followed by one add request, so the
        // re-target happens between the two.
        EXPECT_EQ(events, (Texts{"remove", "add"}));
        EXPECT_EQ(ai->invokeId(), s.aiId);
        EXPECT_EQ(tot->invokeId(), s.totId);
        EXPECT_TRUE(registered(s.aiId));
        if (before != s.aiId) {
            EXPECT_FALSE(registered(before));
        }
        before = s.aiId;
        EXPECT_EQ(shownPages(), Texts{s.shown});
        // After a click the cycle reads only the diagnosis and the chosen block: five members for
        // an analog input, three for a totalizer.
        Texts expected{"PHYS/DIAGNOSIS"};
        expected.insert(expected.end(), s.reads.begin(), s.reads.end());
        EXPECT_EQ(cycleReads(*page), expected);
    }
    // The overview tab starts its page again under the block index 0.
    ASSERT_TRUE(click("ctlMeasOutOView"));
    EXPECT_EQ(overview->invokeId(), "O.ctlMeasOutOView0$");
    EXPECT_EQ(shownPages(), Texts{"ctlMeasOutOView"});
    EXPECT_TRUE(page->PrepareToRelease());
}

TEST_F(OutputPage, AChannelChangeRecaptionsTheTabOfItsBlockByKey) {
    openOutputs();
    // Without a selector change the strip holds nine tabs: the overview, AI 1 to 3, totalizer 4,
    // AI 5 to 7 and totalizer 8.
    ASSERT_EQ(keys(*strip).size(), 9u);
    auto source = element("FUNC/7/AI/CHANNEL");
    // Position 8 is block 7's tab. Its caption is the source of the expected channel text.
    const std::string captionOf7 = strip->item(8)->caption();
    change("FUNC/5/AI/CHANNEL", source->TransientValue());
    // Block 5 stands at position 6 behind the overview; its own tab takes the new text.
    EXPECT_EQ(strip->item(6)->key(), "ctlMeasOutAI5");
    // Block 7's caption has the form "AI 7: <text>". Dropping its first four characters and
    // putting "AI 5" in front gives "AI 5: <text>", the caption now expected for block 5.
    EXPECT_EQ(strip->item(6)->caption(), "AI 5" + captionOf7.substr(4));
    // Comparing rfind at position 0 with 0 is a starts-with test: totalizer 4's tab keeps its own
    // caption.
    EXPECT_EQ(strip->item(5)->caption().rfind("Totalizer 4: ", 0), 0u);
    EXPECT_EQ(strip->item(1)->caption(), "Overview");

    // The late-bound rebuild takes a list too; keys for other controls are refused.
    std::vector<com::Variant> args{com::Variant(std::string("ctlMeasOutOView,ctlMeasOutTOT4,ctlOther3,ctlMeasOutAI9"))};
    com::invoke(com::ObjectPtr(page), "TabStrip_Update", args);
    EXPECT_EQ(keys(*strip), (Texts{"ctlMeasOutOView", "ctlMeasOutTOT4"}));
    EXPECT_TRUE(page->PrepareToRelease());
}

TEST_F(OutputPage, TheShownBlockFollowsTheDeviceOverCycles) {
    connect();
    openOutputs();
    loop.runUntilIdle();
    ASSERT_TRUE(click("ctlMeasOutTOT4"));
    loop.runUntilIdle();
    // On the totalizer page the third field, index 2, shows the block's total.
    auto total = tot->get<ctlParameter>("ctlParameter", 2);
    std::vector<double> totals;
    for (int cycle = 0; cycle < 3; ++cycle) {
        totals.push_back(total->Value().toDouble());
        EXPECT_EQ(totals.back(), element("FUNC/4/TOT/TOTAL/Value")->TransientValue().toDouble());
        loop.advance(QDV730DTM::ctlCycle::kDefaultInterval);
        loop.runUntilIdle();
    }
    // Across cycles the simulated total rises strictly.
    EXPECT_LT(totals[0], totals[1]);
    EXPECT_LT(totals[1], totals[2]);

    ASSERT_TRUE(click("ctlMeasOutAI2"));
    loop.runUntilIdle();
    auto bar = ai->get<ctlBar>("barAIOut");
    std::vector<double> values;
    for (int cycle = 0; cycle < 3; ++cycle) {
        values.push_back(bar->Value().toDouble());
        EXPECT_EQ(values.back(), element("FUNC/2/AI/OUT/Value")->TransientValue().toDouble());
        // The bar's range maximum follows the block's OUT_SCALE upper value on every cycle.
        EXPECT_EQ(bar->RangeMax().toDouble(), element("FUNC/2/AI/OUT_SCALE/Up_Val")->TransientValue().toDouble());
        loop.advance(QDV730DTM::ctlCycle::kDefaultInterval);
        loop.runUntilIdle();
    }
    EXPECT_NE(values[0], values[1]);
    EXPECT_TRUE(prompt->boxes.empty());
    EXPECT_TRUE(page->PrepareToRelease());
}

}  // namespace
}  // namespace measuretest
