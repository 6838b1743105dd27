// The parameter site against a stand-in data set: binding every field of its page (inside
// frames and picture boxes, not those of nested pages), refresh, validation, locking, language
// and unbinding; a tag that names nothing leaves its field unbound.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/controls/ctlParamHelp.h"
#include "platform/controls/ctlParamSite.h"
#include "platform/controls/ctlParameter.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/Driver.h"
#include "platform/ui/StandardControls.h"
#include "tests/support/FakeDataSet.h"

namespace {

using PXKCTL01::ctlParameter;
using PXKCTL01::ctlParamSite;

// A nested page with one field of its own. The test asserting that a nested page's field belongs
// to that page's own site shows that the outer site never binds this field.
class InnerPage : public ui::UserControl {
  public:
    InnerPage() : UserControl("InnerPage") {
        // Each row gives the prog id, the control name, the index in the control array (-1 for
        // none), the container, then position and size, with named properties last.
        static const ui::LayoutRow kLayout[] = {
            {"PXKCTL01.ctlParameter",
             "ctlParameter",
             0,
             "",
             0,
             0,
             3000,
             300,
             0,
             "",
             true,
             {{"parametertag", "INNER/X"}}},
        };
        buildLayout(kLayout);
    }
};

// Four fields share the control array "ctlParameter": 0 and 1 sit in a frame, and 2 and 3 in a
// picture box. Field 2's tag names no element, and field 3 repeats field 0's tag, so that element
// has two fields.
class SitePage : public ui::UserControl {
  public:
    SitePage() : UserControl("SitePage") {
        static const ui::LayoutRow kLayout[] = {
            {"ui.Frame", "frmIdent", -1, "", 0, 0, 5000, 2000},
            {"PXKCTL01.ctlParameter",
             "ctlParameter",
             0,
             "frmIdent",
             100,
             200,
             4500,
             300,
             0,
             "",
             true,
             {{"parametertag", "PHYS/TAG_DESC"},
              {"labeltext", "PHYS/TAG_DESC"},
              {"controltype", int32_t{PXKCTL01::ctEdit}}}},
            {"PXKCTL01.ctlParameter",
             "ctlParameter",
             1,
             "frmIdent",
             100,
             600,
             4500,
             300,
             1,
             "",
             true,
             {{"parametertag", "FUNC/%d/AI/CHANNEL"}, {"controltype", int32_t{PXKCTL01::ctChoice}}}},
            {"ui.PictureBox", "picMore", -1, "", 0, 2000, 5000, 1000},
            {"PXKCTL01.ctlParameter",
             "ctlParameter",
             2,
             "picMore",
             100,
             100,
             4500,
             300,
             2,
             "",
             true,
             {{"parametertag", "PHYS/NO_SUCH"}, {"controltype", int32_t{PXKCTL01::ctEdit}}}},
            {"PXKCTL01.ctlParameter",
             "ctlParameter",
             3,
             "picMore",
             100,
             500,
             4500,
             300,
             3,
             "",
             true,
             {{"parametertag", "PHYS/TAG_DESC"}, {"controltype", int32_t{PXKCTL01::ctEdit}}}},
            {"test.InnerPage", "ctlInner", -1, "", 0, 3000, 5000, 1000},
            {"PXKCTL01.ctlParamHelp", "ctlParamHelp1", -1, "", 0, 4000, 800, 1000, 0, "", true, {{"autoposition", 15}}},
            {"PXKCTL01.ctlParamSite", "ctlParamSite1", -1, "", 0, 0, 0, 0},
        };
        buildLayout(kLayout);
    }
};

// Factory entries for the two test pages, looked up by prog id when the page and its nested page
// are created.
const ui::Registration kRegs[] = {
    {"test.InnerPage", [] { return std::make_shared<InnerPage>(); }},
    {"test.SitePage", [] { return std::make_shared<SitePage>(); }},
};

// Builds the data set and the page for each test. Fields are set up in declaration order, so the
// elements already exist when the page and its site are created.
struct SiteFixture : ::testing::Test {
    fake::DataSet data;
    fake::ElementPtr tag = data.add("PHYS/TAG_DESC", "Tag", "FT-101");
    fake::ElementPtr channel = data.add("FUNC/3/AI/CHANNEL", "Channel", int32_t(2), 1);
    fake::ElementPtr inner = data.add("INNER/X", "Inner", "x");
    std::shared_ptr<ui::UserControl> page =
        std::dynamic_pointer_cast<ui::UserControl>(ui::ControlFactory::create("test.SitePage"));
    std::shared_ptr<ctlParamSite> site = page->get<ctlParamSite>("ctlParamSite1");
    // The driver works on the page as a user would, by typing and pressing keys, and it reports a
    // field's state.
    ui::Driver driver{page};

    // Reaches a field by its index in the control array.
    std::shared_ptr<ctlParameter> field(int16_t i) { return page->get<ctlParameter>("ctlParameter", i); }

    // Arguments are passed as named variables. Init alone binds the fields, and
    // ParameterSetChanged then fills in their values. The link built with 3 turns the %d in
    // "FUNC/%d/AI/CHANNEL" into FUNC/3/AI/CHANNEL.
    void start() {
        std::string invokeId = "F1";
        site->Init(nullptr, invokeId, std::make_shared<fake::Link>(data, 3));
        int32_t lang = 1033;
        site->SetLanguage(lang);
        site->ParameterSetChanged();
    }
};

TEST_F(SiteFixture, TagsAreReadableRightAfterCreationByProgId) {
    std::vector<std::string> tags;
    for (auto& f : site->hostFields()) tags.push_back(f->parameterTag());
    EXPECT_EQ(tags, (std::vector<std::string>{"PHYS/TAG_DESC", "FUNC/%d/AI/CHANNEL", "PHYS/NO_SUCH", "PHYS/TAG_DESC"}));
    // Tags can be read before Init, but nothing is bound yet.
    EXPECT_TRUE(site->links().empty());
}

TEST_F(SiteFixture, BindsEveryFieldOfItsPageAndLeavesAnUnknownTagUnbound) {
    start();
    // Three links for four fields: field 2 finds no element, so it stays unbound, locked and
    // Empty.
    EXPECT_EQ(site->links().size(), 3u);
    ASSERT_EQ(site->unboundFields().size(), 1u);
    EXPECT_EQ(site->unboundFields()[0], field(2));
    EXPECT_TRUE(field(2)->Locked());
    EXPECT_TRUE(field(2)->Value().isEmpty());
    // The nested page's field belongs to the nested page's own site.
    EXPECT_EQ(std::count(data.log.begin(), data.log.end(), "bind INNER/X for F1"), 0);
    // Binding follows the order of the fields.
    EXPECT_EQ(data.log[0], "bind PHYS/TAG_DESC for F1");
    EXPECT_EQ(data.log[1], "bind FUNC/3/AI/CHANNEL for F1");  // "%d" from the template's index

    EXPECT_EQ(driver.state("ctlParameter(0)"),
              "ctlParameter(0): ctlParameter tag=PHYS/TAG_DESC kind=1 label=\"Tag\" value=\"FT-101\" unit=\"Unit\" "
              "icon=Initial");
    EXPECT_TRUE(field(1)->Locked());  // write protected
    // The site control itself is not visible at run time.
    EXPECT_FALSE(site->visible());
}

// A page started again for another block binds a field that had no element before: the lock
// the site put on it must not outlive the site's run; a lock from design stays.
TEST_F(SiteFixture, TheLockOfAnUnboundFieldEndsWithTheSite) {
    start();
    ASSERT_TRUE(field(2)->Locked());
    // Exit removes only the lock that the site set. A lock set on the field before start is still
    // there after the next Exit.
    site->Exit();
    EXPECT_FALSE(field(2)->Locked());
    field(2)->setLocked(true);
    start();
    site->Exit();
    EXPECT_TRUE(field(2)->Locked());
}

TEST_F(SiteFixture, ParameterChangedRefreshesOnlyTheFieldsOfThatElement) {
    start();
    data.log.clear();
    tag->value = "FT-202";
    // Only fields bound to the changed element are shown again: two of them here, one per field. A
    // null element refreshes nothing.
    site->ParameterChanged(tag);
    EXPECT_EQ(data.log, (std::vector<std::string>{"show PHYS/TAG_DESC", "show PHYS/TAG_DESC"}));
    EXPECT_EQ(field(0)->Value().toString(), "FT-202");
    EXPECT_EQ(field(3)->Value().toString(), "FT-202");
    site->ParameterChanged(nullptr);  // nothing to refresh
    EXPECT_EQ(data.log.size(), 2u);
}

TEST_F(SiteFixture, EditsReachTheElementOnCommitAndOnValidation) {
    start();
    // With commit set, the typed text reaches the element at once.
    EXPECT_TRUE(driver.type("ctlParameter(0)", "FT-300", true));
    EXPECT_EQ(tag->value.toString(), "FT-300");

    // An edit ended without commit stays in the field until the page validates it.
    std::vector<com::Variant> none;
    // After StartEdit, setting the value does not write to the element; ValidateParameters later
    // writes it. Each write counts as one commit, two in all.
    field(3)->ObjectEvent.raise(std::string("StartEdit"), none);
    field(3)->setValue("FT-400");
    EXPECT_EQ(tag->value.toString(), "FT-300");
    site->ValidateParameters();
    EXPECT_EQ(tag->value.toString(), "FT-400");
    EXPECT_EQ(tag->commits, 2);
}

TEST_F(SiteFixture, EnableLocksEveryFieldOfThePageForTheUser) {
    start();
    bool enabled = false;
    // Enable takes its argument by reference, which is why a variable is used.
    site->Enable(enabled);
    for (int16_t i = 0; i < 4; ++i) EXPECT_FALSE(field(i)->enabled()) << i;
    // The field of the nested page is not affected, since it belongs to the other site.
    EXPECT_TRUE(page->get<ui::UserControl>("ctlInner")->get<ctlParameter>("ctlParameter", int16_t(0))->enabled());
    data.log.clear();
    // A disabled field rejects typing and key presses, raises no event and leaves the element
    // unchanged.
    EXPECT_FALSE(driver.type("ctlParameter(0)", "typed while locked"));
    EXPECT_FALSE(driver.key("ctlParameter(0)", 112, 1));
    EXPECT_TRUE(data.log.empty());  // no user event of a disabled field
    EXPECT_EQ(tag->value.toString(), "FT-101");
    enabled = true;
    site->Enable(enabled);
    EXPECT_TRUE(driver.type("ctlParameter(3)", "FT-500"));
    EXPECT_EQ(tag->value.toString(), "FT-500");
}

TEST_F(SiteFixture, LanguageAndExitReachEveryLinkAndExitUnbindsThem) {
    start();
    int32_t german = 1031;
    // A change of language relabels every bound field from its element.
    site->SetLanguage(german);
    EXPECT_EQ(field(1)->LabelText(), "Channel (de)");
    data.log.clear();
    site->Exit();
    // Exit ends each link in the order of binding, so the unbound field 2 has no entry.
    EXPECT_EQ(data.log, (std::vector<std::string>{"end PHYS/TAG_DESC", "end FUNC/3/AI/CHANNEL", "end PHYS/TAG_DESC"}));
    EXPECT_TRUE(site->links().empty());
    EXPECT_TRUE(site->unboundFields().empty());
    data.log.clear();
    driver.type("ctlParameter(0)", "after exit");
    EXPECT_EQ(tag->value.toString(), "FT-101");  // the field is no longer bound
    // Once the fields are unbound, typing into them sends no change to the data set.
    EXPECT_TRUE(std::none_of(data.log.begin(), data.log.end(), [](auto& l) { return l.find("Change") != l.npos; }));
    // A second start binds afresh.
    start();
    EXPECT_EQ(site->links().size(), 3u);
}

TEST_F(SiteFixture, TheSiteIsReachedByItsDispatchIds) {
    std::vector<com::Variant> args = {com::Variant::nothing(), com::Variant("F9"),
                                      com::Variant(com::ObjectPtr(std::make_shared<fake::Link>(data, 3)))};
    // The arguments for Init through dispatch are, in order, Nothing, the invoke id and the link
    // object; each entry point behaves as its direct call does.
    com::invoke(site, ctlParamSite::kDispInit, args);
    EXPECT_EQ(site->links().size(), 3u);
    std::vector<com::Variant> none;
    com::invoke(site, ctlParamSite::kDispParameterSetChanged, none);
    EXPECT_EQ(field(0)->Value().toString(), "FT-101");
    std::vector<com::Variant> off = {com::Variant(false)};
    com::invoke(site, ctlParamSite::kDispEnable, off);
    EXPECT_FALSE(field(3)->enabled());
    com::invoke(site, ctlParamSite::kDispExit, none);
    EXPECT_TRUE(site->links().empty());
}

// The help control is used here without any site. AutoPosition comes from the layout property, and
// Show takes the field's window handle as a Long.
TEST(ParamHelp, ShowsTheTextForAFieldAndReadsItsPosition) {
    auto page = std::dynamic_pointer_cast<ui::UserControl>(ui::ControlFactory::create("test.SitePage"));
    auto help = page->get<PXKCTL01::ctlParamHelp>("ctlParamHelp1");
    EXPECT_EQ(help->AutoPosition(), 15);
    com::putProperty(help, PXKCTL01::ctlParamHelp::kDispHelpText, "Tag of the device");
    std::vector<com::Variant> args = {
        com::Variant(static_cast<int32_t>(page->item("ctlParameter", int16_t(0))->hWnd()))};
    com::invoke(help, PXKCTL01::ctlParamHelp::kDispShow, args);
    EXPECT_EQ(help->shownFor(), page->item("ctlParameter", int16_t(0))->hWnd());
    EXPECT_EQ(help->HelpText(), "Tag of the device");
    std::vector<com::Variant> none;
    // ZOrder is not implemented by the help control itself; the call is answered by the
    // container's extender, and it must not raise.
    com::invoke(help, ui::kDispZOrder, none);  // the container's extender method
}

}  // namespace
