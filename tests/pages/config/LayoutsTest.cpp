// The stored layouts of the configuration pages: well formed, nested pages in stored order,
// every field bound to an element of a new data model for each block the page serves, and the
// column of the profile block pages laid out by its rule.

#include <set>
#include <string>
#include <vector>

#include "pages/config/Layouts.h"
#include "tests/support/DictionaryFixture.h"
#include "tests/support/LayoutTableChecks.h"

namespace {

using namespace testsupport;

const std::vector<PageLayoutCase>& pages() {
    static const std::vector<PageLayoutCase> cases = {
        {"ctlAddress", &QDV730DTM::ctlAddressLayout(), {1}, {"ctlStatus"}, 2},
        {"ctlChannelAssign", &QDV730DTM::ctlChannelAssignLayout(), {1}, {}, 9},
        {"ctlProfilViewDyn", &QDV730DTM::ctlProfilViewDynLayout(), {1}, {"ctlStatus1"}, 0},
        {"ctlProfilPhysicalBlock", &QDV730DTM::ctlProfilPhysicalBlockLayout(), {1}, {}, 47},
        {"ctlProfilTBFlowCoriolis", &QDV730DTM::ctlProfilTBFlowCoriolisLayout(), {1}, {}, 81},
        {"ctlProfilFunctionBlockAI", &QDV730DTM::ctlProfilFunctionBlockAILayout(), {1, 2, 3, 5, 6, 7}, {}, 70},
        {"ctlProfilFunctionBlockTOT", &QDV730DTM::ctlProfilFunctionBlockTOTLayout(), {4, 8}, {}, 62},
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
        {&QDV730DTM::ctlProfilTBFlowCoriolisLayout(), 0, 720},
        {&QDV730DTM::ctlProfilTBFlowCoriolisLayout(), 13, 5640},
        {&QDV730DTM::ctlProfilTBFlowCoriolisLayout(), 24, 11520},
        {&QDV730DTM::ctlProfilTBFlowCoriolisLayout(), 45, 21360},
        {&QDV730DTM::ctlProfilTBFlowCoriolisLayout(), 80, 33480},
        {&QDV730DTM::ctlProfilTBFlowCoriolisLayout(), 81, 33840},
        {&QDV730DTM::ctlProfilTBFlowCoriolisLayout(), 82, 34200},
        {&QDV730DTM::ctlProfilPhysicalBlockLayout(), 0, 720},
        {&QDV730DTM::ctlProfilPhysicalBlockLayout(), 23, 11160},
        {&QDV730DTM::ctlProfilPhysicalBlockLayout(), 41, 18720},
        {&QDV730DTM::ctlProfilPhysicalBlockLayout(), 46, 20520},
        {&QDV730DTM::ctlProfilFunctionBlockAILayout(), 28, 13200},
        {&QDV730DTM::ctlProfilFunctionBlockAILayout(), 70, 29160},
        {&QDV730DTM::ctlProfilFunctionBlockTOTLayout(), 27, 12240},
        {&QDV730DTM::ctlProfilFunctionBlockTOTLayout(), 66, 25680},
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
        const std::vector<ui::LayoutRow>* rows;
        int32_t height;
    };
    const Case cases[] = {
        {"physical", &QDV730DTM::ctlProfilPhysicalBlockLayout(), QDV730DTM::kCtlProfilPhysicalBlockDesignSize.height},
        {"transducer", &QDV730DTM::ctlProfilTBFlowCoriolisLayout(),
         QDV730DTM::kCtlProfilTBFlowCoriolisDesignSize.height},
        {"analog input", &QDV730DTM::ctlProfilFunctionBlockAILayout(),
         QDV730DTM::kCtlProfilFunctionBlockAIDesignSize.height},
        {"totalizer", &QDV730DTM::ctlProfilFunctionBlockTOTLayout(),
         QDV730DTM::kCtlProfilFunctionBlockTOTDesignSize.height},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        int32_t bottom = 0;
        for (const auto& row : *c.rows) {
            const bool label = std::string_view(row.progId) == "ui.Label";
            if (!isParameterField(row) && !label) continue;
            EXPECT_GE(row.top, bottom) << rowRef(row);
            EXPECT_EQ(row.height, label ? row.height : (findProp(row, "controltype")->value.l == 4 ? 495 : 315))
                << rowRef(row);
            if (!label) bottom = row.top + row.height;
        }
        EXPECT_LE(bottom, c.height);
    }
}

}  // namespace
