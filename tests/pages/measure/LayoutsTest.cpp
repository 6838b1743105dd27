// Stored layouts of the measured value and output pages: every field binds an element of a new
// instance for each block its page serves, the tables are sound, container pages store their
// nested pages in the order of their invoke ids, and the output overview's grid keeps each
// block's fields on its row.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "pages/measure/ctlMeasConc.h"
#include "pages/measure/ctlMeasFlow.h"
#include "pages/measure/ctlMeasOView.h"
#include "pages/measure/ctlMeasOutAI.h"
#include "pages/measure/ctlMeasOutOView.h"
#include "pages/measure/ctlMeasOutTOT.h"
#include "pages/measure/ctlMeasOutputs.h"
#include "pages/measure/ctlMeasure.h"
#include "tests/support/DictionaryFixture.h"
#include "tests/support/LayoutTableChecks.h"

namespace {

using namespace QDV730DTM;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// One page: the blocks its fields are bound for, its nested pages in the order of their invoke
// ids, and the bound paths the model does not hold (yet).
struct Page {
    const char* name;
    const PageLayout& (*layout)();
    std::vector<int> blocks;
    std::vector<std::string> nested;
    std::set<std::string> unbound = {};
    const std::vector<ui::LayoutRow>& rows() const { return layout().rows; }
};

const Page kPages[] = {
    {"ctlMeasure", ctlMeasureLayout, {1}, {"ctlMeasOView", "ctlMeasConc", "ctlMeasFlow", "ctlStatus"}},
    {"ctlMeasOView", ctlMeasOViewLayout, {1}, {}},
    {"ctlMeasFlow", ctlMeasFlowLayout, {1}, {}},
    {"ctlMeasConc", ctlMeasConcLayout, {1}, {}},
    {"ctlMeasOutputs", ctlMeasOutputsLayout, {1}, {"ctlMeasOutOView", "ctlMeasOutAI", "ctlMeasOutTOT", "ctlStatus"}},
    {"ctlMeasOutOView", ctlMeasOutOViewLayout, {1}, {}},
    {"ctlMeasOutAI", ctlMeasOutAILayout, {1, 2, 3, 5, 6, 7}, {}},
    {"ctlMeasOutTOT", ctlMeasOutTOTLayout, {4, 8}, {}},
};

class MeasureLayoutsTest : public dicttest::DictionaryFixture {
  protected:
    void SetUp() override {
        DictionaryFixture::SetUp();
        build();
    }
};

TEST_F(MeasureLayoutsTest, EveryFieldBindsAnElementForEachBlockOfItsPage) {
    for (const Page& page : kPages)
        EXPECT_EQ(testsupport::unboundTags(page.rows(), page.blocks, *parameters), page.unbound) << page.name;
}

TEST(MeasureLayouts, TablesAreSound) {
    for (const Page& page : kPages)
        EXPECT_THAT(testsupport::structuralFaults(page.rows(), page.layout().size), IsEmpty()) << page.name;
}

TEST(MeasureLayouts, NestedPagesStandInTheOrderOfTheirInvokeIds) {
    for (const Page& page : kPages)
        EXPECT_THAT(testsupport::nestedPages(page.rows()), ElementsAreArray(page.nested)) << page.name;
}

// Each block's row of the output overview: its label and its fields on one line, one value and
// one quality field per block, a simulation field for the analog inputs only.
TEST(MeasureLayouts, OutputOverviewKeepsEachBlockOnItsRow) {
    std::map<int, int32_t> labelTop;
    std::map<int, std::multiset<std::string>> cells;
    std::map<int, std::set<int32_t>> fieldTops;
    for (const auto& r : ctlMeasOutOViewLayout().rows) {
        const std::string name = r.name;
        if (name.rfind("lblAI", 0) == 0 || name.rfind("lblTOT", 0) == 0) labelTop[name.back() - '0'] = r.top;
        if (!testsupport::isParameterField(r)) continue;
        const std::string tag = testsupport::textProp(r, "parametertag");
        const int block = tag.at(5) - '0';  // "FUNC/n/..."
        cells[block].insert(tag.substr(tag.rfind('/') + 1));
        fieldTops[block].insert(r.top);
    }
    ASSERT_EQ(labelTop.size(), 8u);
    for (int block = 1; block <= 8; ++block) {
        const bool totalizer = block == 4 || block == 8;
        const std::multiset<std::string> expected =
            totalizer ? std::multiset<std::string>{"Value", "StatusQuality"}
                      : std::multiset<std::string>{"Value", "StatusQuality", "Enabled"};
        EXPECT_EQ(cells[block], expected) << block;
        EXPECT_EQ(fieldTops[block], std::set<int32_t>{labelTop[block]}) << block;
        if (block > 1) {
            EXPECT_GT(labelTop[block], labelTop[block - 1]) << block;
        }
    }
}

}  // namespace
