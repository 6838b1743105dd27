// The stored layouts of the configuration pages: well formed, nested pages in stored order,
// every field bound to an element of a new data model for each block the page serves, and the
// column of the profile block pages laid out by its rule.

#include <set>
#include <string>
#include <vector>

#include "pages/config/ctlAddress.h"
#include "pages/config/ctlChannelAssign.h"
#include "pages/config/ctlProfilFunctionBlockAI.h"
#include "pages/config/ctlProfilFunctionBlockTOT.h"
#include "pages/config/ctlProfilPhysicalBlock.h"
#include "pages/config/ctlProfilTBFlowCoriolis.h"
#include "pages/config/ctlProfilViewDyn.h"
#include "tests/support/DictionaryFixture.h"
#include "tests/support/LayoutTableChecks.h"

namespace {

using namespace testsupport;

const std::vector<PageLayoutCase>& pages() {
    static const std::vector<PageLayoutCase> cases = {
        {"ctlAddress", &QDV730DTM::ctlAddress::Layout().rows, {1}, {"ctlStatus"}, 2},
        {"ctlChannelAssign", &QDV730DTM::ctlChannelAssign::Layout().rows, {1}, {}, 9},
        {"ctlProfilViewDyn", &QDV730DTM::ctlProfilViewDyn::Layout().rows, {1}, {"ctlStatus1"}, 0},
        {"ctlProfilPhysicalBlock", &QDV730DTM::ctlProfilPhysicalBlock::Layout().rows, {1}, {}, 47},
        {"ctlProfilTBFlowCoriolis", &QDV730DTM::ctlProfilTBFlowCoriolis::Layout().rows, {1}, {}, 81},
        {"ctlProfilFunctionBlockAI", &QDV730DTM::ctlProfilFunctionBlockAI::Layout().rows, {1, 2, 3, 5, 6, 7}, {}, 70},
        {"ctlProfilFunctionBlockTOT", &QDV730DTM::ctlProfilFunctionBlockTOT::Layout().rows, {4, 8}, {}, 62},
    };
    return cases;
}

TEST(ConfigLayouts, AreWellFormedAndNumberTheirNestedPagesInStoredOrder) {
    for (const auto& page : pages()) {
        // These pages store labels of their own for some fields.
        expectLayoutCase(page, {.labelIsTag = false});
    }
}

class ConfigLayoutTags : public dicttest::DictionaryFixture {};

TEST_F(ConfigLayoutTags, EveryFieldNamesAnElementForEachBlockItServes) {
    build();
    for (const auto& page : pages())
        EXPECT_EQ(unboundTags(*page.rows, page.blocks, *parameters), std::set<std::string>{}) << page.page;
}

const ui::LayoutRow* field(const std::vector<ui::LayoutRow>& rows, int16_t index) {
    for (const auto& row : rows)
        if (isParameterField(row) && std::string_view(row.name) == "ctlParameter" && row.index == index) return &row;
    return nullptr;
}

// Tops the column's rule has to reproduce: the places a search scrolls to, the rows beyond a
// 16-bit scroll value, and the last row of each page.
TEST(ProfileBlockLayouts, RowsStandWhereTheColumnRulePutsThem) {
    struct Case {
        const std::vector<ui::LayoutRow>* rows;
        int16_t index;
        int32_t top;
    };
    const Case cases[] = {
        {&QDV730DTM::ctlProfilTBFlowCoriolis::Layout().rows, 0, 720},
        {&QDV730DTM::ctlProfilTBFlowCoriolis::Layout().rows, 13, 5640},
        {&QDV730DTM::ctlProfilTBFlowCoriolis::Layout().rows, 24, 11520},
        {&QDV730DTM::ctlProfilTBFlowCoriolis::Layout().rows, 45, 21360},
        {&QDV730DTM::ctlProfilTBFlowCoriolis::Layout().rows, 80, 33480},
        {&QDV730DTM::ctlProfilTBFlowCoriolis::Layout().rows, 81, 33840},
        {&QDV730DTM::ctlProfilTBFlowCoriolis::Layout().rows, 82, 34200},
        {&QDV730DTM::ctlProfilPhysicalBlock::Layout().rows, 0, 720},
        {&QDV730DTM::ctlProfilPhysicalBlock::Layout().rows, 23, 11160},
        {&QDV730DTM::ctlProfilPhysicalBlock::Layout().rows, 41, 18720},
        {&QDV730DTM::ctlProfilPhysicalBlock::Layout().rows, 46, 20520},
        {&QDV730DTM::ctlProfilFunctionBlockAI::Layout().rows, 28, 13200},
        {&QDV730DTM::ctlProfilFunctionBlockAI::Layout().rows, 70, 29160},
        {&QDV730DTM::ctlProfilFunctionBlockTOT::Layout().rows, 27, 12240},
        {&QDV730DTM::ctlProfilFunctionBlockTOT::Layout().rows, 66, 25680},
    };
    for (const Case& c : cases) {
        const ui::LayoutRow* row = field(*c.rows, c.index);
        ASSERT_NE(row, nullptr) << c.index;
        EXPECT_EQ(row->top, c.top) << "row " << c.index;
    }
}

// No row or heading overlaps the row before it, and the column ends inside the design height.
TEST(ProfileBlockLayouts, ColumnIsOneRowBelowTheOtherWithinTheDesignHeight) {
    struct Case {
        const char* page;
        const QDV730DTM::PageLayout* layout;
    };
    const Case cases[] = {
        {"physical", &QDV730DTM::ctlProfilPhysicalBlock::Layout()},
        {"transducer", &QDV730DTM::ctlProfilTBFlowCoriolis::Layout()},
        {"analog input", &QDV730DTM::ctlProfilFunctionBlockAI::Layout()},
        {"totalizer", &QDV730DTM::ctlProfilFunctionBlockTOT::Layout()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        int32_t bottom = 0;
        for (const auto& row : c.layout->rows) {
            const bool label = std::string_view(row.progId) == "ui.Label";
            if (!isParameterField(row) && !label) continue;
            EXPECT_GE(row.top, bottom) << rowRef(row);
            EXPECT_EQ(row.height, label ? row.height : (findProp(row, "controltype")->value.l == 4 ? 495 : 315))
                << rowRef(row);
            if (!label) bottom = row.top + row.height;
        }
        EXPECT_LE(bottom, c.layout->size.height);
    }
}

}  // namespace
