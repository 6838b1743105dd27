// The offline page of function 10 as a frame opens it: the whole tree of registered pages, the
// tab selection by click and by control path, editing into the data set and down to the device,
// and its texts in both languages.

#include <gtest/gtest.h>

#include "core/IPrivateNavigation.h"
#include "datamodel/clsDataElement.h"
#include "dtm/clsFunctionMan.h"
#include "host/FrameCommunication.h"
#include "pages/common/ctlHeadline.h"
#include "platform/controls/ctlParameter.h"
#include "platform/fdt/IDtmActiveXInformation.h"
#include "platform/ui/TabStrip.h"
#include "tests/support/OfflineFixture.h"

namespace offlinetest {
namespace {

using QDV730DTM::PageBase;

// The FDT call that opens function 10. It is used both to ask the ProgID and as the Init argument.
constexpr const char* kOpenOffline = R"(<FDT><FunctionCall functionId="10"/></FDT>)";

class OfflinePage : public OfflineFixture {
  protected:
    // Opens function 10 the way a frame does: the page's ProgID from the DTM, the class from
    // the library by that ProgID, then Init with the frame's id.
    void openOffline() {
        // The ProgID comes from the DTM's ActiveX information interface, as a frame would ask for
        // it.
        const std::string progId = com::query<FDT::IDtmActiveXInformation>(dtm)->GetActiveXProgId(kOpenOffline);
        ASSERT_EQ(progId, "QDV730DTM.ctlOffline");
        page = std::dynamic_pointer_cast<PageBase>(frame->createByProgId(progId));
        ASSERT_NE(page, nullptr);
        // "F" is the top id. Nested pages get "F.n$", and their own children extend that again.
        ASSERT_TRUE(page->Init("F", kOpenOffline, dtm));
        page->raiseShow();
        strip = page->get<ui::TabStrip>("TabStrip");
    }
    // Lists which of the three tab pages are visible, in a fixed order.
    std::vector<std::string> shownTabPages() const {
        std::vector<std::string> names;
        for (const char* n : {"ctlIdent", "ctlInput", "ctlIOp"})
            if (page->item(n)->visible()) names.push_back(n);
        return names;
    }
    // The cast exposes ControlPfad, the pending control path that ShowControl consumes.
    std::shared_ptr<QDV730DTM::clsFunctionMan> functions() const {
        return std::dynamic_pointer_cast<QDV730DTM::clsFunctionMan>(ctx->Functions());
    }

    std::shared_ptr<PageBase> page;
    std::shared_ptr<ui::TabStrip> strip;
};

// Ids follow stored order: ctlStatus "F.1$", ctlIOp "F.2$", ctlInput "F.3$", ctlIdent "F.4$". The
// input children are "F.3$.1$" to "F.3$.3$". The AI page is already block-based, and only "F"
// counts as an open GUI.
TEST_F(OfflinePage, OpensAsATreeOfRegisteredPages) {
    openOffline();
    EXPECT_EQ(ctx->GUIs()->OpenGUIs(), std::vector<std::string>{"F"});
    for (const char* id :
         {"F.1$", "F.2$", "F.3$", "F.4$", "F.3$.1$", "F.3$.2$", "F.3$.3$", "F.2$.ctlIOpFuncAI1$", "F.2$.2$"})
        EXPECT_TRUE(registered(id)) << id;
    EXPECT_EQ(page->get<PageBase>("ctlIdent")->invokeId(), "F.4$");
    EXPECT_EQ(page->get<PageBase>("ctlStatus")->invokeId(), "F.1$");
    EXPECT_EQ(shownTabPages(), std::vector<std::string>{"ctlIdent"});
    // The status bar of the offline page starts without cyclic refresh.
    EXPECT_EQ(com::getProperty(page->item("ctlStatus"), "CyclicRefresh").toBool(), false);

    // Once a totalizer tab was shown, every field of the tree is bound.
    ui::Driver(page).selectTab("ctlIOp.TabStrip", "ctlIOpFuncTOT4");
    // Switching back to AI1 leaves the totalizer page bound to block 4 while hidden.
    ui::Driver(page).selectTab("ctlIOp.TabStrip", "ctlIOpFuncAI1");
    EXPECT_EQ(unboundSites(*page), "");

    // Releasing the top page ends the whole tree, so no GUI stays open.
    ASSERT_TRUE(page->PrepareToRelease());
    EXPECT_FALSE(ctx->GUIs()->HasOpenGUIs());
}

// Tab 2 shows ctlInput and tab 3 shows ctlIOp, although ctlIOp carries the lower id "F.2$".
// Switching keeps every page registered.
TEST_F(OfflinePage, TabsShowOnePageAndReleaseNothing) {
    openOffline();
    ui::Driver driver(page);
    ASSERT_TRUE(driver.selectTab("TabStrip", 2));
    EXPECT_EQ(shownTabPages(), std::vector<std::string>{"ctlInput"});
    ASSERT_TRUE(driver.selectTab("TabStrip", 3));
    EXPECT_EQ(shownTabPages(), std::vector<std::string>{"ctlIOp"});
    for (const char* id : {"F.2$", "F.3$", "F.4$", "F.3$.3$"}) EXPECT_TRUE(registered(id)) << id;
}

// Each case sets a pending path and lets the page take it. The cases run in sequence, so the shown
// tab carries over from the case before.
TEST_F(OfflinePage, APendingPathSelectsTheTabItLeadsThrough) {
    openOffline();
    struct Case {
        const char* path;
        bool taken;
        std::vector<std::string> shown;
        std::string focused;  // the control path from the page down ("" when not focused)
        bool stillPending;
    };
    // The ctlIdent path is taken without selecting its tab, "TabStrip.7" is taken but keeps the
    // selection, and a "ctlOnline" path is refused and stays pending.
    const Case cases[] = {
        {"ctlOffline.ctlInput.ctlInpMeasLimits.ctlParameter.3",
         true,
         {"ctlInput"},
         "ctlInput.ctlInpMeasLimits.ctlParameter(3)",
         false},
        {"ctlOffline.TabStrip.3", true, {"ctlIOp"}, "TabStrip", false},
        {"ctlOffline.ctlIdent.ctlParameter.10", true, {"ctlIOp"}, "", false},  // reached, its tab not selected
        {"ctlOffline.ctlIOp.ctlIOpFuncAI.ctlParameter.14",
         true,
         {"ctlIOp"},
         "ctlIOp.ctlIOpFuncAI.ctlParameter(14)",
         false},
        {"ctlOffline.TabStrip.7", true, {"ctlIOp"}, "TabStrip", false},  // no such tab: selection kept
        {"ctlOnline.ctlParameter.1", false, {"ctlIOp"}, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        functions()->ControlPfad(c.path);
        // Empty arguments make ShowControl use the pending path from the function manager.
        EXPECT_EQ(com::query<QDV730DTM::IPrivateNavigation>(page)->ShowControl("", ""), c.taken);
        EXPECT_EQ(shownTabPages(), c.shown);
        if (!c.focused.empty()) {
            EXPECT_EQ(ui::Control::focused(), ui::Driver(page).find(c.focused).get());
        }
        // A taken path is cleared, and a refused one stays pending.
        EXPECT_EQ(functions()->ControlPfad().empty(), !c.stillPending);
        // Cleared so that a refused path does not leak into the next case.
        functions()->ControlPfad("");
    }
    // The input page selects no tab of its own for a path.
    EXPECT_TRUE(page->get<PageBase>("ctlInput")->item("ctlInpCtrlParam")->visible());
    // The input page keeps its first tab even though a path led to a field of ctlInpMeasLimits.
    EXPECT_FALSE(page->get<PageBase>("ctlInput")->item("ctlInpMeasLimits")->visible());
}

TEST_F(OfflinePage, AnEditChangesTheDataSetAndADownloadSendsIt) {
    openOffline();
    ui::Driver driver(page);
    ASSERT_TRUE(driver.selectTab("TabStrip", 3));
    ASSERT_TRUE(driver.selectTab("ctlIOp.TabStrip", "ctlIOpFuncTOT4"));
    // Typing reaches the ctlIdent field even though tab 3 is selected.
    ASSERT_TRUE(driver.type("ctlIdent.ctlParameter(0)", "FT-777"));
    ASSERT_TRUE(driver.type("ctlIOp.ctlIOpFuncTOT.ctlParameter(14)", "TOTAL-4"));

    auto tag = std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(element("PHYS/TAG_DESC"));
    // Only the typed characters are compared, not the whole stored value.
    EXPECT_EQ(tag->TransientValue().toString().substr(0, 6), "FT-777");
    EXPECT_NE(tag->StatusFlags() & 0x4, 0);
    EXPECT_EQ(element("FUNC/4/TOT/TAG_DESC")->TransientValue().toString().substr(0, 7), "TOTAL-4");
    EXPECT_EQ(element("~/DataStatus")->TransientValue().toLong(), 2);
    // The other open pages show the new value too.
    EXPECT_EQ(page->get<PageBase>("ctlIdent")
                  ->get<PXKCTL01::ctlParameter>("ctlParameter", 0)
                  ->Value()
                  .toString()
                  .substr(0, 6),
              "FT-777");

    // Connects a link to the simulated device under tag "FT-101", then downloads the data set.
    auto wire = std::make_shared<host::FrameCommunication>(device, &loop);
    ASSERT_TRUE(frame->connect("FT-101", wire));
    ASSERT_TRUE(frame->download("FT-101"));
    const auto* bytes = device->image().find(0, 18);
    ASSERT_NE(bytes, nullptr);
    // The first six bytes of that entry in the device image hold the typed tag.
    EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 6), "FT-777");
}

// The tag is set before opening so the headline takes it when the texts are first applied.
TEST_F(OfflinePage, TextsFollowTheLanguage) {
    ctx->Parameters()->Item("~/Tag")->TransientValue(com::Variant("FT-101"));
    openOffline();
    auto headline = page->get<QDV730DTM::ctlHeadline>("ctlHeadline1");
    auto iop = page->get<PageBase>("ctlIOp");
    auto ai = iop->get<PageBase>("ctlIOpFuncAI");
    struct Texts {
        int32_t language;
        std::string tab, frame, blockTab, panelTab, help, label;
    };
    const Texts texts[] = {
        {1033, "Identification", "Operating unit", "AI 1: Mass flow", "Measurement", "Help", "Tag"},
        {1031, "Identifikation", "Bedieneinheit", "AI 1: Massedurchfluss", "Messung", "Hilfe",
         "Messstellenbezeichnung"},
    };
    for (const Texts& t : texts) {
        SCOPED_TRACE(t.language);
        // One SetLanguage on the DTM re-texts pages at every depth: the top strip, the ident
        // frame, the block tab, the panel tab, the help button and a field label.
        ASSERT_TRUE(dtm->SetLanguage(t.language));
        EXPECT_EQ(strip->item(1)->caption(), t.tab);
        EXPECT_EQ(page->get<PageBase>("ctlIdent")->item("frmOperUnit")->caption(), t.frame);
        EXPECT_EQ(iop->get<ui::TabStrip>("TabStrip")->item(1)->caption(), t.blockTab);
        EXPECT_EQ(ai->get<ui::TabStrip>("TabStrip")->item(1)->caption(), t.panelTab);
        EXPECT_EQ(page->item("HelpButton")->caption(), t.help);
        // The label has no parenthesis, so it shows whole in both languages.
        EXPECT_EQ(ai->get<PXKCTL01::ctlParameter>("ctlParameter", 14)->LabelText(), t.label);
    }
    // The title bar shows the tag as it was when the texts were applied.
    EXPECT_EQ(headline->DTMTag(), "FT-101");
    auto tag = ctx->Parameters()->Item("~/Tag");
    tag->TransientValue(com::Variant("FT-999"));
    ctx->Parameters()->NotifyChanged(tag, "");
    // A later tag change, even with a change notice, leaves the headline at the value taken when
    // the texts were applied.
    EXPECT_EQ(headline->DTMTag(), "FT-101");
}

}  // namespace
}  // namespace offlinetest
