// Stored layouts of the online service and simulation pages: every field binds an element of a
// new instance for each block its page serves, the tables are sound, container pages store their
// nested pages in the order of their invoke ids, and the service code never shows.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "pages/online/ctlCalib.h"
#include "pages/online/ctlOnline.h"
#include "pages/online/ctlProtect.h"
#include "pages/online/ctlReset.h"
#include "pages/online/ctlSimuCh.h"
#include "pages/online/ctlSimulation.h"
#include "platform/com/PropertyBag.h"
#include "platform/controls/ctlParameter.h"
#include "platform/ui/ControlFactory.h"
#include "tests/support/DictionaryFixture.h"
#include "tests/support/LayoutTableChecks.h"

namespace {

using namespace QDV730DTM;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// A page of this folder: the blocks its fields are bound for, its nested pages in the order of
// their invoke ids, and the bound paths the model does not hold (yet).
struct Page {
    // Named as the page is, so a failing expectation says which page it was.
    const char* name;
    const PageLayout& (*layout)();
    // Each "%d" in a field's tag is replaced by each of these block numbers in turn.
    std::vector<int> blocks;
    std::vector<std::string> nested;
    // Empty by default, so a page whose model lacks any bound path fails unless the path is listed
    // here.
    std::set<std::string> unbound = {};
};

// There is no block 4; the second test below shows that FUNC/4/AI/OUT/Value does not bind.
const std::vector<int> kAIBlocks{1, 2, 3, 5, 6, 7};

// The nested lists must match the order in which the layouts store their pages, not an
// alphabetical order.
const Page kPages[] = {
    {"ctlOnline", ctlOnline::Layout, {1}, {"ctlStatus", "ctlProtect", "ctlReset", "ctlCalib"}},
    {"ctlProtect", ctlProtect::Layout, {1}, {}},
    {"ctlCalib", ctlCalib::Layout, {1}, {}},
    {"ctlReset", ctlReset::Layout, {1}, {}},
    {"ctlSimulation", ctlSimulation::Layout, {1}, {"ctlSimuCh", "ctlStatus"}},
    {"ctlSimuCh", ctlSimuCh::Layout, kAIBlocks, {}},
};

class OnlineLayoutsTest : public dicttest::DictionaryFixture {
  protected:
    // build() needs the base fixture to be set up first, and it fills *parameters, which the
    // binding checks read.
    void SetUp() override {
        DictionaryFixture::SetUp();
        build();
    }
};

TEST_F(OnlineLayoutsTest, EveryFieldBindsAnElementForEachBlockOfItsPage) {
    for (const Page& page : kPages)
        EXPECT_EQ(testsupport::unboundTags(page.layout().rows, page.blocks, *parameters), page.unbound) << page.name;
}

// The "%ch" row is reported for none of the blocks. The AI/OUT row is reported for blocks 4 and 8,
// so among 3, 4 and 8 only block 3 holds that element.
TEST_F(OnlineLayoutsTest, TagsAreBoundPerBlockAsTheLinkBindsThem) {
    const std::vector<ui::LayoutRow> rows = {
        {"PXKCTL01.ctlParameter",
         "ctlParameter",
         0,
         "",
         0,
         0,
         10,
         10,
         0,
         "",
         true,
         {{"parametertag", "FUNC/%d/%ch/CHANNEL"}}},
        {"PXKCTL01.ctlParameter",
         "ctlParameter",
         1,
         "",
         0,
         0,
         10,
         10,
         0,
         "",
         true,
         {{"parametertag", "FUNC/%d/AI/OUT/Value"}}},
    };
    EXPECT_THAT(testsupport::unboundTags(rows, {3, 4, 8}, *parameters),
                ElementsAreArray({"FUNC/4/AI/OUT/Value", "FUNC/8/AI/OUT/Value"}));
}

TEST(OnlineLayouts, TablesAreSound) {
    // structuralFaults checks the rows against the page's stored size as well as against each
    // other.
    for (const Page& page : kPages)
        EXPECT_THAT(testsupport::structuralFaults(page.layout().rows, page.layout().size), IsEmpty()) << page.name;
}

TEST(OnlineLayouts, NestedPagesStandInTheOrderOfTheirInvokeIds) {
    for (const Page& page : kPages)
        EXPECT_THAT(testsupport::nestedPages(page.layout().rows), ElementsAreArray(page.nested)) << page.name;
}

// The checks themselves: a table with one fault of each kind reports each of them.
TEST(OnlineLayouts, ChecksReportEveryKindOfFault) {
    // Each row carries exactly one fault. For example, cmd at 2000 wide does not fit inside frm at
    // 1000, and lbl names later before later is stored. inLabel's container is a label, not a
    // frame. The labeltext PHYS/TAG_DES is one letter short of its tag.
    const std::vector<ui::LayoutRow> broken = {
        {"ui.Frame", "frm", -1, "", 0, 0, 1000, 1000},
        {"ui.CommandButton", "cmd", -1, "frm", 0, 0, 2000, 100},
        {"ui.CommandButton", "cmd", -1, "", 0, 0, 10, 10},
        {"ui.Label", "lbl", -1, "later", 0, 0, 10, 10},
        {"ui.Label", "later", -1, "", 0, 0, 10, 10},
        {"ui.Label", "inLabel", -1, "later", 0, 0, 5, 5},
        {"ui.Labl", "typo", -1, "", 0, 0, 10, 10},
        {"PXKCTL01.ctlParameter",
         "ctlParameter",
         0,
         "",
         0,
         0,
         10,
         10,
         0,
         "",
         true,
         {{"parametertag", "PHYS/TAG_DESC"}, {"labeltext", "PHYS/TAG_DES"}}},
        {"PXKCTL01.ctlParameter", "ctlParameter", -1, "", 0, 0, 10, 10, 0, "", true, {{"parametertag", ""}}},
        {"ui.TabStrip", "TabStrip", -1, "", 0, 0, 10, 10, 0, "", true, {{"tabs", "frm|cmdX|frm3"}}},
    };
    // At 3000 by 3000, the page itself holds every row, so only the rows' own faults should show.
    const auto faults = testsupport::structuralFaults(broken, QDV730DTM::PageDesign{3000, 3000});
    const char* expected[] = {
        "cmd does not lie inside its container",
        "cmd stored twice",
        "lbl: container later not stored before it",
        "inLabel: container later is no frame or picture box",
        "typo: unknown ProgID \"ui.Labl\"",
        "ctlParameter(0): labeltext differs from its tag",
        "ctlParameter both a single control and an array member",
        "ctlParameter has no parametertag",
        "TabStrip: tab key \"cmdX\" names no control",
    };
    for (const char* e : expected) EXPECT_THAT(faults, ::testing::Contains(std::string(e)));
    // Comparing the count makes sure no extra faults are reported beyond the nine listed.
    EXPECT_EQ(faults.size(), std::size(expected));
}

// index is -1 for a single control and the array position otherwise. The function throws rather
// than returning a missing row.
const ui::LayoutRow& rowOf(const std::vector<ui::LayoutRow>& rows, const std::string& name, int16_t index) {
    for (const auto& r : rows)
        if (name == r.name && r.index == index) return r;
    throw std::runtime_error("no row " + name);
}

// Loads the row's properties the way a stored page would. The cast gives null if the ProgID builds
// a control that is not a ctlParameter.
std::shared_ptr<PXKCTL01::ctlParameter> fieldOf(const ui::LayoutRow& row) {
    auto control = ui::ControlFactory::construct(row.progId);
    com::PropertyBag bag;
    for (const auto& p : row.props) bag.WriteProperty(p.key, p.value.toVariant());
    ui::ControlFactory::load(*control, bag);
    return std::dynamic_pointer_cast<PXKCTL01::ctlParameter>(control);
}

TEST(OnlineLayouts, ServiceCodeFieldIsMaskedAndAccessRightsAreShown) {
    // Index 0 is the service code field and index 1 the access rights field on the protection
    // page.
    const auto code = fieldOf(rowOf(ctlProtect::Layout().rows, "ctlParameter", 0));
    const auto rights = fieldOf(rowOf(ctlProtect::Layout().rows, "ctlParameter", 1));
    ASSERT_TRUE(code && rights);
    EXPECT_EQ(code->parameterTag(), "PHYS/MANU/SERVICE_PASSWORD");
    EXPECT_TRUE(code->Masked());
    EXPECT_FALSE(rights->Masked());
}

}  // namespace
