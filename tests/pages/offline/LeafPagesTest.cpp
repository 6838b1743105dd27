// The leaf pages of the offline view: each binds all its fields for the block it is started for,
// registers as a nested page, and keeps or cuts its field labels.

#include <gtest/gtest.h>

#include "datamodel/clsDataElement.h"
#include "platform/com/Dispatch.h"
#include "platform/controls/ctlParamSite.h"
#include "platform/controls/ctlParameter.h"
#include "tests/support/OfflineFixture.h"

namespace offlinetest {
namespace {

using LeafPages = OfflineFixture;

// Each page is created bare by ProgID and started under "F.9$", as a host would start a nested
// page.
TEST_F(LeafPages, BindEveryFieldForTheirBlockAndRegisterAsNested) {
    struct Case {
        const char* progId;
        int16_t block;  // 0: the page is not a block page
        size_t fields;
        const char* sample;  // a field's tag as bound
    };
    const Case cases[] = {
        {"QDV730DTM.ctlIdent", 0, 21, "PHYS/MANU/VELMAR_IDENTNUMBER"},
        {"QDV730DTM.ctlInpCtrlParam", 0, 7, "TRANS/1/FlowCori/MANU/_conc_function"},
        {"QDV730DTM.ctlInpMeasLimits", 0, 12, "TRANS/1/FlowCori/TEMPERATURE_HI_LIMIT"},
        {"QDV730DTM.ctlInpMeasConLimits", 0, 12, "TRANS/1/FlowCori/MANU/SOLUTE_FLOW_UNITS"},
        {"QDV730DTM.ctlIOpFuncAI", 5, 23, "FUNC/5/AI/TAG_DESC"},
        {"QDV730DTM.ctlIOpFuncTOT", 8, 17, "FUNC/8/TOT/TAG_DESC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progId);
        // Created through the factory rather than open(), so BlockIndex is set through the
        // dispatch property, as a frame would set it.
        auto page = std::dynamic_pointer_cast<QDV730DTM::PageBase>(ui::ControlFactory::create(c.progId));
        ASSERT_NE(page, nullptr);
        // Block pages get their block before Init; 0 leaves the page's default.
        if (c.block) com::putProperty(page, "BlockIndex", com::Variant(c.block));
        ASSERT_TRUE(page->Init("F.9$", "", dtm));
        EXPECT_EQ(ctx->GUIs()->OpenGUIs(), std::vector<std::string>{});  // top-level ones only
        // The id is registered even though OpenGUIs stays empty.
        EXPECT_TRUE(registered("F.9$"));
        auto site = page->get<PXKCTL01::ctlParamSite>("ctlParamSite1");
        // The counts (21, 7, 12, 12, 23, 17) match the field counts in the layout table of
        // LayoutsTest.
        EXPECT_EQ(site->links().size(), c.fields);
        EXPECT_EQ(unboundSites(*page), "");
        // Any one link bound to the sample element is enough; |= gathers the result over all
        // links.
        bool sampleBound = false;
        for (const auto& link : site->links())
            sampleBound |=
                std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(link->DataElement())->Name() == c.sample;
        EXPECT_TRUE(sampleBound);
        // The block pages stay visible when released: their host decides what is shown.
        const bool blockPage = c.block != 0;
        EXPECT_TRUE(page->PrepareToRelease());
        EXPECT_FALSE(registered("F.9$"));
        // For the non-block pages (block 0), release also hides the window.
        EXPECT_EQ(page->windowShown(), blockPage);
    }
}

// AI with index 4 gives "FUNC/4/AI/CHANNEL", and TOT with 1 gives "FUNC/1/TOT/CHANNEL": the path
// takes its kind from the page, even for a block the tab list gives to the other kind.
TEST_F(LeafPages, ChannelParameterNameFollowsThePageKindNotTheBlock) {
    struct Case {
        const char* progId;
        int16_t idx;
        const char* path;
    };
    for (const Case& c : {Case{"QDV730DTM.ctlIOpFuncAI", 5, "FUNC/5/AI/CHANNEL"},
                          Case{"QDV730DTM.ctlIOpFuncAI", 4, "FUNC/4/AI/CHANNEL"},
                          Case{"QDV730DTM.ctlIOpFuncTOT", 8, "FUNC/8/TOT/CHANNEL"},
                          Case{"QDV730DTM.ctlIOpFuncTOT", 1, "FUNC/1/TOT/CHANNEL"}}) {
        auto page = ui::ControlFactory::create(c.progId);  // works without Init
        std::vector<com::Variant> args{com::Variant(c.idx)};
        // The index is passed as an int16 argument in a dispatch call by name.
        EXPECT_EQ(com::invoke(page, "ChannelParameterName", args).toString(), c.path);
    }
}

// BlockIndex defaults to 1. Changing it on a running page does not rebind the fields; only the
// next Init uses it.
TEST_F(LeafPages, BlockIndexOfABlockPageIsSavedAndTakesEffectAtTheNextInit) {
    auto page = ui::ControlFactory::create("QDV730DTM.ctlIOpFuncAI");
    EXPECT_EQ(com::getProperty(page, "BlockIndex").toInteger(), 1);
    auto ai = std::dynamic_pointer_cast<QDV730DTM::PageBase>(page);
    ASSERT_TRUE(ai->Init("F.1$", "", dtm));
    auto tag = ai->get<PXKCTL01::ctlParameter>("ctlParameter", 14);
    // Block 2's tag is set first, so only a binding to block 2 can show "SECOND".
    element("FUNC/2/AI/TAG_DESC")->TransientValue(com::Variant("SECOND"));
    com::putProperty(page, "BlockIndex", com::Variant(int16_t(2)));
    // ParameterSetChanged refreshes the fields but keeps them on block 1.
    ai->ParameterSetChanged();
    EXPECT_NE(tag->Value().toString(), "SECOND");
    ASSERT_TRUE(ai->PrepareToRelease());
    // Restarted under a block-based id like the one the host gives, now bound to block 2.
    ASSERT_TRUE(ai->Init("F.ctlIOpFuncAI2$", "", dtm));
    EXPECT_EQ(tag->Value().toString(), "SECOND");

    // Written by one instance and read by a new one, the saved BlockIndex carries over as 2.
    com::PropertyBag bag;
    ai->raiseWriteProperties(bag);
    auto again = std::dynamic_pointer_cast<QDV730DTM::PageBase>(ui::ControlFactory::create("QDV730DTM.ctlIOpFuncAI"));
    again->raiseReadProperties(bag);
    EXPECT_EQ(again->BlockIndex(), 2);
}

// On transducer pages BlockIndex reads 0 and accepts 5. Init still binds every field, and the
// property is not saved.
TEST_F(LeafPages, TransducerPagesKeepAPublicBlockIndexThatChangesNothing) {
    for (const char* progId : {"QDV730DTM.ctlInpCtrlParam", "QDV730DTM.ctlInpMeasLimits"}) {
        auto page = ui::ControlFactory::create(progId);
        EXPECT_EQ(com::getProperty(page, "BlockIndex").toInteger(), 0) << progId;
        com::putProperty(page, "BlockIndex", com::Variant(int16_t(5)));
        auto p = std::dynamic_pointer_cast<QDV730DTM::PageBase>(page);
        ASSERT_TRUE(p->Init("F.1$", "", dtm));
        EXPECT_EQ(unboundSites(*p), "") << progId;
        com::PropertyBag bag;
        p->raiseWriteProperties(bag);
        EXPECT_FALSE(bag.contains("BlockIndex")) << progId;
    }
}

// The limit and block pages cut a label before its first "("; the control parameter page does not.
TEST_F(LeafPages, LabelsAreCutBeforeTheFirstParenthesisOnTheLimitAndBlockPagesOnly) {
    // Cutting keeps the text before the first "(": "Mass flow (lower limit)" gives "Mass flow "
    // with its trailing space, "(unit)" gives "", and "Density (a) (b)" gives "Density ".
    struct Label {
        const char* given;
        const char* cut;
    };
    const Label labels[] = {
        {"Mass flow (lower limit)", "Mass flow "}, {"(unit)", ""}, {"Density (a) (b)", "Density "}, {"Plain", "Plain"}};
    struct Page {
        const char* progId;
        const char* tag;
        int16_t index;
        bool cuts;
        int16_t block = 0;
    };
    // The TOT page is opened for block 4 so its field 11 binds to FUNC/4/TOT/LO_LIM. The AI page
    // uses its default block 1.
    const Page pages[] = {
        {"QDV730DTM.ctlInpMeasLimits", "TRANS/1/FlowCori/MASS_FLOW_LO_LIMIT", 1, true},
        {"QDV730DTM.ctlInpMeasConLimits", "TRANS/1/FlowCori/MANU/SOLUTE_FLOW_LO_LIMIT", 7, true},
        {"QDV730DTM.ctlIOpFuncAI", "FUNC/1/AI/LO_LIM", 11, true},
        {"QDV730DTM.ctlIOpFuncTOT", "FUNC/4/TOT/LO_LIM", 11, true, 4},
        {"QDV730DTM.ctlInpCtrlParam", "TRANS/1/FlowCori/CALIBR_FACTOR", 0, false},
    };
    for (const Page& p : pages) {
        auto page = open(p.progId, "F.1$", p.block);
        auto field = page->get<PXKCTL01::ctlParameter>("ctlParameter", p.index);
        auto e = std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(ctx->Parameters()->Find(p.tag));
        ASSERT_NE(e, nullptr) << p.tag;
        for (const Label& l : labels) {
            // The label changes on the element itself; SetLanguage applies the texts again, which
            // is when the page reads the label.
            e->Label(l.given);
            page->SetLanguage(1033);
            EXPECT_EQ(field->LabelText(), p.cuts ? l.cut : l.given) << p.progId << " " << l.given;
        }
        // Released before the next page is opened under the same id.
        ASSERT_TRUE(page->PrepareToRelease());
    }
}

}  // namespace
}  // namespace offlinetest

namespace offlinetest {
namespace {

// Each block page starts with its first panel shown, switches panels by tabs 2 and 3, and keeps
// the last panel across a restart.
TEST_F(LeafPages, BlockPagePanelsFollowTheirStripAndStartAsStored) {
    struct Case {
        const char* progId;
        int16_t block;
        std::vector<std::string> panels;
    };
    for (const Case& c : {Case{"QDV730DTM.ctlIOpFuncAI", 1, {"pictMeas", "picOutputLimits", "picBatch"}},
                          Case{"QDV730DTM.ctlIOpFuncTOT", 4, {"picMeas", "picOutputLimits", "picBatch"}}}) {
        SCOPED_TRACE(c.progId);
        auto page = open(c.progId, "F.1$", c.block);
        auto shown = [&] {
            std::vector<std::string> names;
            for (const auto& n : c.panels)
                if (page->item(n)->visible()) names.push_back(n);
            return names;
        };
        EXPECT_EQ(shown(), std::vector<std::string>{c.panels[0]});
        ui::Driver driver(page);
        ASSERT_TRUE(driver.selectTab("TabStrip", 2));
        EXPECT_EQ(shown(), std::vector<std::string>{c.panels[1]});
        ASSERT_TRUE(driver.selectTab("TabStrip", 3));
        EXPECT_EQ(shown(), std::vector<std::string>{c.panels[2]});
        // Starting again does not switch the panels back: there is no tab click at start.
        ASSERT_TRUE(page->PrepareToRelease());
        // Restarted under the same id while panel 3 is shown.
        ASSERT_TRUE(page->Init("F.1$", "", dtm));
        EXPECT_EQ(shown(), std::vector<std::string>{c.panels[2]});
    }
}

}  // namespace
}  // namespace offlinetest
