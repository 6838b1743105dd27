// The four profile block pages: every row bound for each block a page serves, the page object
// retargeted by BlockIndex, the masked service code, the width and height pass inside the
// scroll pane, and showing a row by its control path.

#include <gtest/gtest.h>

#include "datamodel/clsDataElement.h"
#include "pages/common/ctlScrollPane.h"
#include "pages/config/ProfileBlockPage.h"
#include "platform/controls/ctlParamSite.h"
#include "platform/controls/ctlParameter.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/Driver.h"
#include "tests/support/PageFixture.h"

namespace pagetest {
namespace {

using PXKCTL01::ctlParameter;
using PXKCTL01::ctlParamSite;
using QDV730DTM::clsDataElement;
using QDV730DTM::ctlScrollPane;
using QDV730DTM::ProfileBlockPage;

// Creates a page through the control factory under the QDV730DTM prefix; the cast gives null when
// the created control is not a ProfileBlockPage, which is why callers check the result with
// ASSERT_NE before use.
std::shared_ptr<ProfileBlockPage> newPage(const std::string& cls) {
    return std::dynamic_pointer_cast<ProfileBlockPage>(ui::ControlFactory::create("QDV730DTM." + cls));
}

// Name of the data element a field link is bound to, or an empty string when that element is not a
// clsDataElement, so a failed prefix check prints an empty name instead of dereferencing null.
std::string elementName(const PXKCTL01::IPrivateParamLinkPtr& link) {
    auto e = std::dynamic_pointer_cast<clsDataElement>(link->DataElement());
    return e ? e->Name() : "";
}

// The page's ctlParameter array entry at the given index, the row the layout test places by its
// top.
std::shared_ptr<ctlParameter> row(const ProfileBlockPage& page, int16_t index) {
    return page.get<ctlParameter>("ctlParameter", index);
}

// Adds one scroll pane per test, so every page added through inPane shares it and the pane's width
// and scroll bar act on all of them.
class ProfileBlockPages : public PageFixture {
  protected:
    std::shared_ptr<ctlScrollPane> pane() {
        // Made on first use only; a second call returns the same pane, so two pages added in one
        // test stand side by side in it.
        if (!pane_)
            pane_ = std::dynamic_pointer_cast<ctlScrollPane>(ui::ControlFactory::create("QDV730DTM.ctlScrollPane"));
        return pane_;
    }
    // The given name becomes the first part of the control paths ShowControl takes, e.g.
    // "TB.ctlParameter.13" for the page added as "TB".
    std::shared_ptr<ProfileBlockPage> inPane(const std::string& cls, const std::string& name) {
        return std::dynamic_pointer_cast<ProfileBlockPage>(pane()->AddControl("QDV730DTM." + cls, name));
    }
    std::shared_ptr<ctlScrollPane> pane_;
};

TEST_F(ProfileBlockPages, EveryRowIsBoundToTheElementOfEachBlockThePageServes) {
    struct Case {
        const char* page;
        std::vector<int16_t> blocks;
        size_t rows;
        const char* prefix;  // of every bound element, "%d" standing for the block
    };
    // The row counts match those the layout test gives for the same pages: 47, 81, 70 and 62.
    const Case cases[] = {
        {"ctlProfilPhysicalBlock", {1, 5}, 47, "PHYS/"},
        {"ctlProfilTBFlowCoriolis", {1}, 81, "TRANS/%d/FlowCori/"},
        {"ctlProfilFunctionBlockAI", {1, 2, 3, 5, 6, 7}, 70, "FUNC/%d/AI/"},
        {"ctlProfilFunctionBlockTOT", {4, 8}, 62, "FUNC/%d/TOT/"},
    };
    for (const Case& c : cases) {
        // One page object serves every block of its kind: released, retargeted, started again.
        auto page = newPage(c.page);
        ASSERT_NE(page, nullptr) << c.page;
        for (int16_t block : c.blocks) {
            SCOPED_TRACE(std::string(c.page) + " block " + std::to_string(block));
            // BlockIndex is put before Init because the page reads it only at start; the id joins
            // class and block, e.g. "F.ctlProfilFunctionBlockAI3$" for block 3.
            com::putProperty(page, "BlockIndex", com::Variant(block));
            const std::string id = std::string("F.") + c.page + std::to_string(block) + "$";
            ASSERT_TRUE(page->Init(id, "", dtm));
            EXPECT_TRUE(registered(id));
            auto site = page->get<ctlParamSite>("ctlParamSite1");
            EXPECT_TRUE(site->unboundFields().empty());
            // One link per row, so the link count equals the page's row count.
            ASSERT_EQ(site->links().size(), c.rows);
            std::string prefix = c.prefix;
            // For block 3, "FUNC/%d/AI/" becomes "FUNC/3/AI/"; the physical block prefix has no
            // "%d" and is used as written.
            if (auto p = prefix.find("%d"); p != std::string::npos) prefix.replace(p, 2, std::to_string(block));
            // rfind with start 0 looks for the prefix only at position 0, so a result of 0 means
            // the name starts with it.
            for (const auto& link : site->links())
                EXPECT_EQ(elementName(link).rfind(prefix, 0), 0u) << elementName(link);
            // Labels start with the parameter's relative index.
            auto e = std::dynamic_pointer_cast<clsDataElement>(site->links().back()->DataElement());
            EXPECT_EQ(site->links().back()->ParameterCtl()->LabelText(),
                      std::to_string(e->RelIndex()) + ": " + e->Label());
            // Release has to take the id off the register, so the same object can be started again
            // for the next block of the loop.
            ASSERT_TRUE(page->PrepareToRelease());
            EXPECT_FALSE(registered(id));
        }
    }
}

TEST_F(ProfileBlockPages, BlockIndexIsTakenOnlyAtStartAndStoredWithThePage) {
    auto page = newPage("ctlProfilFunctionBlockAI");
    // A new page starts at block 1.
    EXPECT_EQ(com::getProperty(page, "BlockIndex").toInteger(), 1);
    com::putProperty(page, "BlockIndex", com::Variant(int16_t(5)));
    ASSERT_TRUE(page->Init("F.a$", "", dtm));
    // Changed after Init: the links stay on block 5, as row 38 shows, but the stored property
    // takes the new value 2.
    com::putProperty(page, "BlockIndex", com::Variant(int16_t(2)));
    auto channel = page->get<ctlParamSite>("ctlParamSite1")->links()[38];
    EXPECT_EQ(elementName(channel), "FUNC/5/AI/CHANNEL");
    com::PropertyBag bag;
    // Writing the property bag and reading it into a fresh page carries BlockIndex across.
    page->raiseWriteProperties(bag);
    auto again = newPage("ctlProfilFunctionBlockAI");
    again->raiseReadProperties(bag);
    EXPECT_EQ(again->BlockIndex(), 2);
}

TEST_F(ProfileBlockPages, ServiceCodeRowShowsOnlyTheMask) {
    auto el = ctx->Parameters()->Item("PHYS/MANU/SERVICE_PASSWORD");
    // A known value is set before Init so the page dump can be searched for it afterwards.
    el->TransientValue(com::Variant("4711"));
    auto page = newPage("ctlProfilPhysicalBlock");
    ASSERT_TRUE(page->Init("F.p$", "", dtm));
    auto field = row(*page, 41);
    EXPECT_EQ(field->parameterTag(), "PHYS/MANU/SERVICE_PASSWORD");
    EXPECT_TRUE(field->Masked());
    // The field shows only the mask constant, and nowhere in the whole page dump does the value
    // appear.
    EXPECT_EQ(field->displayText(), ctlParameter::kMask);
    EXPECT_EQ(ui::dumpPage(*page).find("4711"), std::string::npos);
}

TEST_F(ProfileBlockPages, ReleaseHidesOnlyThePhysicalBlockPage) {
    for (auto [cls, hides] :
         {std::pair{"ctlProfilPhysicalBlock", true}, std::pair{"ctlProfilFunctionBlockTOT", false}}) {
        auto page = newPage(cls);
        ASSERT_TRUE(page->Init("F.x$", "", dtm));
        ASSERT_TRUE(page->PrepareToRelease());
        // After release the physical block page is hidden, while the totalizer page stays shown.
        EXPECT_EQ(page->windowShown(), !hides) << cls;
    }
}

TEST_F(ProfileBlockPages, WidthFollowsThePaneButTheBlockNumberRowAndHeightFollowsTheRows) {
    auto tb = inPane("ctlProfilTBFlowCoriolis", "TB");
    auto pb = inPane("ctlProfilPhysicalBlock", "PB");
    // Widths are recorded per control before the pane is widened, to compare each one afterwards.
    std::map<const ui::Control*, double> before;
    for (auto* page : {tb.get(), pb.get()})
        for (const auto& c : page->controls()) before[c.get()] = c->width();
    const double tbWidth = tb->width(), pbWidth = pb->width();

    // Widening the pane by 1000 widens each page and each of its controls by 1000, except row 0 of
    // the transducer page, which keeps its width.
    pane()->setWidth(pane()->width() + 1000);
    for (auto* page : {tb.get(), pb.get()}) {
        for (const auto& c : page->controls()) {
            const bool blockRow = page == tb.get() && c->name() == "ctlParameter" && c->index() == 0;
            EXPECT_EQ(c->width(), before[c.get()] + (blockRow ? 0 : 1000))
                << page->className() << " " << c->displayName();
        }
    }
    EXPECT_EQ(tb->width(), tbWidth + 1000);
    EXPECT_EQ(pb->width(), pbWidth + 1000);
    // The height is the bottom of the last row, whatever the pane gave.
    EXPECT_EQ(tb->height(), 34200 + 315);
    EXPECT_EQ(pb->height(), row(*pb, 46)->top() + 315);

    // A height alone widens nothing and is put back; the remembered size does nothing.
    const double w13 = row(*tb, 13)->width();
    // Asked for 1000, the page keeps 34515: row 82's top of 34200 plus the 315 row height.
    tb->setHeight(1000);
    EXPECT_EQ(tb->height(), 34515);
    EXPECT_EQ(row(*tb, 13)->width(), w13);
    // Narrower than a control is wide: that control keeps its width, the others follow.
    tb->setWidth(tb->width() - 4000);
    // Row 0 stays at 2295 while row 13 loses the full 4000.
    EXPECT_EQ(row(*tb, 0)->width(), 2295);
    EXPECT_EQ(row(*tb, 13)->width(), w13 - 4000);
}

TEST_F(ProfileBlockPages, ShowControlFocusesTheRowAndScrollsThePaneWhereA16BitValueReaches) {
    auto tb = inPane("ctlProfilTBFlowCoriolis", "TB");
    ASSERT_TRUE(tb->Init("F.TB$", "", dtm));
    // The scroll range is updated after the page is started and before any ShowControl scrolls the
    // pane.
    pane()->UpdateScrollRange();

    // Row 13 stands at 5640 in the layout, and the scroll bar takes that top as its value.
    EXPECT_TRUE(tb->ShowControl("TB.ctlParameter.13", "TB"));
    EXPECT_EQ(ui::Control::focused(), row(*tb, 13).get());
    EXPECT_EQ(pane()->scrollBar()->value(), 5640);

    // Row 82 at 34200 lies past 32767, the largest signed 16-bit value, so focus moves but the
    // scroll value is left where row 13 put it.
    EXPECT_TRUE(tb->ShowControl("TB.ctlParameter.82", "TB"));
    EXPECT_EQ(ui::Control::focused(), row(*tb, 82).get());
    EXPECT_EQ(pane()->scrollBar()->value(), 5640);  // 34200 is beyond a 16-bit scroll value

    // Focus is put on row 1 so the two refused calls can be seen to leave it: an empty path and a
    // path naming another page both return false.
    row(*tb, 1)->setFocus();
    EXPECT_FALSE(tb->ShowControl("", "TB"));
    EXPECT_FALSE(tb->ShowControl("FB_AI.ctlParameter.13", "TB"));
    EXPECT_EQ(ui::Control::focused(), row(*tb, 1).get());

    // Outside a pane: the focus only.
    auto alone = newPage("ctlProfilFunctionBlockAI");
    ASSERT_TRUE(alone->Init("F.AI$", "", dtm));
    // Outside a pane, the page name in the path is the one the page answers to, here "FB_AI".
    EXPECT_TRUE(alone->ShowControl("FB_AI.ctlParameter.38", "FB_AI"));
    EXPECT_EQ(ui::Control::focused(), row(*alone, 38).get());
}

}  // namespace
}  // namespace pagetest
