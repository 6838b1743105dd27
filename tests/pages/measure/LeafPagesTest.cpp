// The nested pages of the measured value and output pages: the overviews show plain fields after
// every whole refresh, the bars follow value and limits, the output overview names each block's
// channel, and the two block pages show the block they were last started for.

#include <gtest/gtest.h>

#include "pages/common/ctlBar.h"
#include "platform/com/Dispatch.h"
#include "platform/controls/ctlParamSite.h"
#include "platform/controls/ctlParameter.h"
#include "tests/support/DevicePageFixture.h"

namespace measuretest {
namespace {

using Texts = std::vector<std::string>;

using PXKCTL01::ctlParameter;
using QDV730DTM::ctlBar;
using QDV730DTM::PageBase;

// Collects the control type of each ctlParameter on the page, in control order. Controls of other
// types are skipped.
std::vector<int16_t> kinds(const PageBase& page) {
    std::vector<int16_t> k;
    for (const auto& c : page.controls())
        if (auto field = std::dynamic_pointer_cast<ctlParameter>(c)) k.push_back(field->ControlType());
    return k;
}

using LeafPages = testsupport::DevicePageFixture;

TEST_F(LeafPages, OverviewFieldsArePlainAfterEveryWholeRefreshOnly) {
    // The overview is opened directly, under the id it would have as the measured value page's
    // first nested page.
    auto page = open("QDV730DTM.ctlMeasOView", "M.1$");
    EXPECT_TRUE(registered("M.1$"));
    // The site links 16 fields, so the 16 kinds checked below cover every field.
    EXPECT_EQ(page->get<PXKCTL01::ctlParamSite>("ctlParamSite1")->links().size(), 16u);
    // The status members ask for a choice field; the overview shows them plain.
    EXPECT_EQ(element("TRANS/1/FlowCori/MASS_FLOW/Status")->ControlType(), 3);
    // The element asks for kind 3, yet every field of the overview reports kind 1.
    EXPECT_EQ(kinds(*page), std::vector<int16_t>(16, 1));

    // A single change updates its field and keeps the kind the field has.
    auto status = page->get<ctlParameter>("ctlParameter", 1);
    // The field is set to a choice on purpose, to show that a single change does not reset its
    // kind.
    status->setControlType(PXKCTL01::ctChoice);
    change("TRANS/1/FlowCori/MASS_FLOW/Status", com::Variant(uint8_t(0x4C)));
    EXPECT_EQ(status->ControlType(), 3);
    change("TRANS/1/FlowCori/MASS_FLOW/Value", com::Variant(1.25f));
    EXPECT_EQ(page->get<ctlParameter>("ctlParameter", 0)->Value().toString(), "1.25");

    // A whole refresh puts every field back to kind 1, including the one set to a choice.
    page->ParameterSetChanged();
    EXPECT_EQ(kinds(*page), std::vector<int16_t>(16, 1));
    EXPECT_TRUE(page->PrepareToRelease());
    EXPECT_TRUE(page->windowShown());  // the host decides what shows
}

// One bar of the flow or concentration page, with the element path its value and limits derive
// from and the colour expected for both its bar and its limits.
struct BarCase {
    const char* page;
    const char* bar;
    const char* path;
    int32_t colour;
};

// Only the volume concentration bar expects colour 0. Every other bar expects 0xFF0000.
const BarCase kBars[] = {
    {"ctlMeasFlow", "barMassFlow", "TRANS/1/FlowCori/MASS_FLOW", 0xFF0000},
    {"ctlMeasFlow", "barVolFlow", "TRANS/1/FlowCori/VOLUME_FLOW", 0xFF0000},
    {"ctlMeasFlow", "barDensity", "TRANS/1/FlowCori/DENSITY", 0xFF0000},
    {"ctlMeasFlow", "barTemp", "TRANS/1/FlowCori/TEMPERATURE", 0xFF0000},
    {"ctlMeasConc", "barVolConc", "TRANS/1/FlowCori/MANU/VOLUME_CONCENTRATION", 0},
    {"ctlMeasConc", "barMassConc", "TRANS/1/FlowCori/MANU/MASS_CONCENTRATION", 0xFF0000},
    {"ctlMeasConc", "barDegBaume", "TRANS/1/FlowCori/MANU/DEG_BAUME", 0xFF0000},
    {"ctlMeasConc", "barSolidFlow", "TRANS/1/FlowCori/MANU/SOLUTE_FLOW", 0xFF0000},
};

TEST_F(LeafPages, EveryBarSpansItsLimitsAndFollowsValueAndLimits) {
    for (const BarCase& c : kBars) {
        SCOPED_TRACE(c.bar);
        const std::string x = c.path;
        // Limits and value are set before the page opens, so the first refresh has to take them
        // over.
        element(x + "_LO_LIMIT")->TransientValue(com::Variant(-4.0f));
        element(x + "_HI_LIMIT")->TransientValue(com::Variant(6.0f));
        element(x + "/Value")->TransientValue(com::Variant(1.5f));
        // Each iteration opens its page under the same id and releases it at the end, before the
        // next iteration opens one.
        auto page = open(std::string("QDV730DTM.") + c.page, "M.9$");
        auto bar = page->get<ctlBar>(c.bar);
        // The first refresh replaces the stored range by the limits.
        EXPECT_EQ(bar->RangeMin().toDouble(), -4.0);
        EXPECT_EQ(bar->RangeMax().toDouble(), 6.0);
        EXPECT_EQ(bar->LimitMin().toDouble(), -4.0);
        EXPECT_EQ(bar->Value().toDouble(), 1.5);
        EXPECT_EQ(bar->Color(), c.colour);
        EXPECT_EQ(bar->LimitColor(), c.colour);
        const std::string tip = bar->toolTipText();
        // The tooltip reads "<description> [<unit>]", both taken from the value element.
        EXPECT_EQ(tip, element(x + "/Value")->Description() + " [" + element(x + "/Value")->UnitString(ctx) + "]");

        change(x + "/Value", com::Variant(2.5f));
        EXPECT_EQ(bar->Value().toDouble(), 2.5);
        change(x + "_HI_LIMIT", com::Variant(9.0f));
        EXPECT_EQ(bar->RangeMax().toDouble(), 9.0);
        EXPECT_EQ(bar->LimitMax().toDouble(), 9.0);
        change(x + "_LO_LIMIT", com::Variant(0.0f));
        EXPECT_EQ(bar->RangeMin().toDouble(), 0.0);
        // A limit that is no number leaves the range as it was, and the page goes on.
        change(x + "_LO_LIMIT", com::Variant(std::string("n/a")));
        EXPECT_EQ(bar->RangeMin().toDouble(), 0.0);
        // A whole refresh also keeps the last numeric range and the tooltip.
        page->ParameterSetChanged();
        EXPECT_EQ(bar->RangeMin().toDouble(), 0.0);
        EXPECT_EQ(bar->RangeMax().toDouble(), 9.0);
        EXPECT_EQ(bar->toolTipText(), tip);
        EXPECT_TRUE(page->PrepareToRelease());
    }
}

TEST_F(LeafPages, BarPagesShowLimitsLockedAndTakeTheLanguageOnTheirBars) {
    auto page = open("QDV730DTM.ctlMeasFlow", "M.3$");
    // Lower and upper limit of each value are shown, not edited.
    for (int16_t i : {2, 3, 4, 5, 9, 10, 13, 14})
        EXPECT_TRUE(page->get<ctlParameter>("ctlParameter", i)->Locked()) << i;
    // Before the language change the bars report 9. After SetLanguage(1031) each of the four bars
    // reports 7, and the frame caption changes too.
    EXPECT_EQ(page->get<ctlBar>("barMassFlow")->UserLanguage(), 9);
    EXPECT_EQ(page->item("frmMassFlow")->caption(), "Mass flow");
    ASSERT_TRUE(dtm->SetLanguage(1031));
    for (const char* bar : {"barMassFlow", "barVolFlow", "barDensity", "barTemp"})
        EXPECT_EQ(page->get<ctlBar>(bar)->UserLanguage(), 7) << bar;
    EXPECT_EQ(page->item("frmMassFlow")->caption(), "Massedurchfluss");

    // The next value names it in the new language.
    change("TRANS/1/FlowCori/MASS_FLOW/Value", com::Variant(0.5f));
    // The next value change rebuilds the tooltip, which now starts with the text in the new
    // language.
    EXPECT_EQ(page->get<ctlBar>("barMassFlow")->toolTipText().rfind("Gemessener Wert", 0), 0u);
    EXPECT_TRUE(page->PrepareToRelease());
}

TEST_F(LeafPages, OutputOverviewNamesChannelsAndHidesTheUpperRowsOnlyOnASelectorChange) {
    change("PHYS/IDENT_NUMBER_SELECTOR", com::Variant(uint8_t(0)));
    auto page = open("QDV730DTM.ctlMeasOutOView", "O.1$");
    // The output overview links 22 fields, and each of them reports kind 1.
    EXPECT_EQ(page->get<PXKCTL01::ctlParamSite>("ctlParamSite1")->links().size(), 22u);
    EXPECT_EQ(kinds(*page), std::vector<int16_t>(22, 1));
    // Maps a block's CHANNEL index to its text from the element's index list. This is the text the
    // labels append after the block name.
    const auto channelText = [&](const std::string& path) {
        auto channel = element(path);
        return channel->GetStrValueFromIdxList(channel->TransientValue().toLong());
    };
    EXPECT_EQ(page->item("lblAI1")->caption(), "AI 1: " + channelText("FUNC/1/AI/CHANNEL"));
    EXPECT_EQ(page->item("lblTOT4")->caption(), "Totalizer 4: " + channelText("FUNC/4/TOT/CHANNEL"));
    EXPECT_EQ(page->item("lblTOT8")->caption(), "Totalizer 8: " + channelText("FUNC/8/TOT/CHANNEL"));
    EXPECT_EQ(page->item("lblValue")->caption(), "Output");
    // Visible at start whatever the selector holds.
    for (const char* label : {"lblAI5", "lblAI6", "lblAI7", "lblTOT8"}) EXPECT_TRUE(page->item(label)->visible());

    // A new channel shows when the texts are applied again, not before.
    const std::string first = page->item("lblAI2")->caption();
    // Block 2 takes block 1's channel, but its label keeps the old caption until SetLanguage
    // applies the texts again.
    change("FUNC/2/AI/CHANNEL", element("FUNC/1/AI/CHANNEL")->TransientValue());
    EXPECT_EQ(page->item("lblAI2")->caption(), first);
    page->SetLanguage(1033);
    EXPECT_EQ(page->item("lblAI2")->caption(), "AI 2: " + channelText("FUNC/1/AI/CHANNEL"));

    struct Step {
        int selector;
        bool shown;
    };
    // The labels of blocks 5 to 8 follow the selector only on a change: hidden for 0, shown for 1.
    // Totalizer 4's label stays visible throughout.
    for (const Step s : {Step{0, false}, Step{1, true}, Step{0, false}}) {
        change("PHYS/IDENT_NUMBER_SELECTOR", com::Variant(uint8_t(s.selector)));
        for (const char* label : {"lblAI5", "lblAI6", "lblAI7", "lblTOT8"})
            EXPECT_EQ(page->item(label)->visible(), s.shown) << label << " selector " << s.selector;
        EXPECT_TRUE(page->item("lblTOT4")->visible());
    }
    EXPECT_TRUE(page->PrepareToRelease());
}

// The host's re-target: release, new block, start again.
void retarget(PageBase& page, int16_t block, const std::string& id, const std::shared_ptr<FDT::IDtm>& dtm) {
    page.PrepareToRelease();
    com::putProperty(com::ObjectPtr(page.shared_from_this()), "BlockIndex", com::Variant(block));
    EXPECT_TRUE(page.Init(id, "", dtm));
}

TEST_F(LeafPages, AnalogInputPageShowsTheBlockOfItsLastStartWithItsBar) {
    // For block b the scale runs from b to 10·b and the output is 2·b. Block 5 therefore gets 5,
    // 50 and 10.
    for (int16_t b : {1, 5}) {
        const std::string prefix = "FUNC/" + std::to_string(b) + "/AI/";
        element(prefix + "OUT_SCALE/Lo_Val")->TransientValue(com::Variant(float(b)));
        element(prefix + "OUT_SCALE/Up_Val")->TransientValue(com::Variant(float(10 * b)));
        element(prefix + "OUT/Value")->TransientValue(com::Variant(float(2 * b)));
    }
    auto page = open("QDV730DTM.ctlMeasOutAI", "O.2$");
    // Opened without a re-target, the page serves block 1, so the bar's maximum is 10.
    EXPECT_EQ(page->BlockIndex(), 1);
    // The channel parameter name is a template, with %d standing where the block number goes.
    EXPECT_EQ(com::getProperty(com::ObjectPtr(page), "ChannelParameterName").toString(), "FUNC/%d/AI/CHANNEL");
    auto bar = page->get<ctlBar>("barAIOut");
    EXPECT_EQ(bar->RangeMax().toDouble(), 10.0);
    EXPECT_EQ(page->item("frmMeasOutAI")->caption(), "Output of AI 1");

    // After the re-target, the captions, the first field and the bar all follow block 5's values
    // of 5, 50 and 10.
    retarget(*page, 5, "O.ctlMeasOutAI5$", dtm);
    EXPECT_EQ(page->item("frmMeasOutAI")->caption(), "Output of AI 5");
    EXPECT_EQ(page->item("frmMeasOutAIStatus")->caption(), "Status of AI 5");
    EXPECT_EQ(page->get<ctlParameter>("ctlParameter", 0)->Value().toDouble(), 10.0);
    EXPECT_EQ(bar->RangeMin().toDouble(), 5.0);
    EXPECT_EQ(bar->RangeMax().toDouble(), 50.0);
    EXPECT_EQ(bar->LimitMax().toDouble(), 50.0);
    EXPECT_EQ(bar->Value().toDouble(), 10.0);

    // Another block's scale leaves the bar; this block's moves it.
    change("FUNC/1/AI/OUT_SCALE/Lo_Val", com::Variant(-7.0f));
    EXPECT_EQ(bar->RangeMin().toDouble(), 5.0);
    change("FUNC/5/AI/OUT_SCALE/Lo_Val", com::Variant(-7.0f));
    EXPECT_EQ(bar->RangeMin().toDouble(), -7.0);
    EXPECT_EQ(bar->LimitMin().toDouble(), -7.0);
    change("FUNC/5/AI/OUT/Value", com::Variant(12.0f));
    EXPECT_EQ(bar->Value().toDouble(), 12.0);

    // A new block number alone changes nothing on view.
    page->BlockIndex(6);
    change("FUNC/5/AI/OUT/Value", com::Variant(13.0f));
    EXPECT_EQ(bar->Value().toDouble(), 12.0);
    EXPECT_EQ(page->item("frmMeasOutAI")->caption(), "Output of AI 5");
    EXPECT_TRUE(page->PrepareToRelease());
}

TEST_F(LeafPages, TotalizerPageStartsOnTheFirstTotalizerAndFollowsARetarget) {
    element("FUNC/8/TOT/TOTAL/Value")->TransientValue(com::Variant(88.0f));
    // Created through the factory and not yet started, the page already reports block 4 and the
    // totalizer channel template.
    auto page = std::dynamic_pointer_cast<PageBase>(ui::ControlFactory::create("QDV730DTM.ctlMeasOutTOT"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(com::getProperty(com::ObjectPtr(page), "BlockIndex").toInteger(), 4);
    EXPECT_EQ(com::getProperty(com::ObjectPtr(page), "ChannelParameterName").toString(), "FUNC/%d/TOT/CHANNEL");
    ASSERT_TRUE(page->Init("O.3$", "", dtm));
    EXPECT_EQ(page->item("frmMeasOutTOT")->caption(), "Total of totalizer 4");
    // The totalizer page links three fields.
    EXPECT_EQ(page->get<PXKCTL01::ctlParamSite>("ctlParamSite1")->links().size(), 3u);

    // The re-target moves the registration from "O.3$" to the new id. The third field then shows
    // block 8's total of 88, set before the page was created.
    retarget(*page, 8, "O.ctlMeasOutTOT8$", dtm);
    EXPECT_TRUE(registered("O.ctlMeasOutTOT8$"));
    EXPECT_FALSE(registered("O.3$"));
    EXPECT_EQ(page->item("frmMeasOutTOT")->caption(), "Total of totalizer 8");
    EXPECT_EQ(page->item("frmMeasOutTOTStatus")->caption(), "Status of totalizer 8");
    EXPECT_EQ(page->get<ctlParameter>("ctlParameter", 2)->Value().toDouble(), 88.0);
    EXPECT_TRUE(page->PrepareToRelease());
}

}  // namespace
}  // namespace measuretest
