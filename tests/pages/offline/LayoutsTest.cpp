// The stored layouts of the offline pages: well formed, nested pages numbered in the order the
// invoke ids rely on, and every field bound to an element of a new data model.

#include <set>
#include <string>
#include <vector>

#include "pages/offline/ctlIOp.h"
#include "pages/offline/ctlIOpFuncAI.h"
#include "pages/offline/ctlIOpFuncTOT.h"
#include "pages/offline/ctlIdent.h"
#include "pages/offline/ctlInpCtrlParam.h"
#include "pages/offline/ctlInpMeasConLimits.h"
#include "pages/offline/ctlInpMeasLimits.h"
#include "pages/offline/ctlInput.h"
#include "pages/offline/ctlOffline.h"
#include "tests/support/DictionaryFixture.h"
#include "tests/support/LayoutTableChecks.h"

namespace {

using namespace testsupport;

const std::vector<PageLayoutCase>& pages() {
    static const std::vector<PageLayoutCase> cases = {
        {"ctlOffline", &QDV730DTM::ctlOffline::Layout().rows, {0}, {"ctlStatus", "ctlIOp", "ctlInput", "ctlIdent"}, 0},
        {"ctlIdent", &QDV730DTM::ctlIdent::Layout().rows, {0}, {}, 21},
        {"ctlInput",
         &QDV730DTM::ctlInput::Layout().rows,
         {0},
         {"ctlInpCtrlParam", "ctlInpMeasConLimits", "ctlInpMeasLimits"},
         2},
        {"ctlInpCtrlParam", &QDV730DTM::ctlInpCtrlParam::Layout().rows, {0}, {}, 7},
        {"ctlInpMeasLimits", &QDV730DTM::ctlInpMeasLimits::Layout().rows, {0}, {}, 12},
        {"ctlInpMeasConLimits", &QDV730DTM::ctlInpMeasConLimits::Layout().rows, {0}, {}, 12},
        {"ctlIOp", &QDV730DTM::ctlIOp::Layout().rows, {0}, {"ctlIOpFuncAI", "ctlIOpFuncTOT"}, 0},
        {"ctlIOpFuncAI", &QDV730DTM::ctlIOpFuncAI::Layout().rows, {1, 2, 3, 5, 6, 7}, {}, 23},
        {"ctlIOpFuncTOT", &QDV730DTM::ctlIOpFuncTOT::Layout().rows, {4, 8}, {}, 17},
    };
    return cases;
}

TEST(OfflineLayouts, AreWellFormedAndNumberTheirNestedPagesInStoredOrder) {
    for (const auto& page : pages()) {
        // These pages store labels of their own for some fields.
        expectLayoutCase(page, {.labelIsTag = false});
    }
}

class OfflineLayoutTags : public dicttest::DictionaryFixture {};

TEST_F(OfflineLayoutTags, EveryFieldNamesAnElementForEachBlockItServes) {
    build();
    for (const auto& page : pages())
        EXPECT_EQ(unboundTags(*page.rows, page.blocks, *parameters), std::set<std::string>{}) << page.page;
}

// The panels of a block page are not switched at start: the first one has to be the one seen.
TEST(OfflineLayouts, BlockPagesShowOnlyTheirFirstPanelAtStart) {
    struct Case {
        const std::vector<ui::LayoutRow>* rows;
        const char* first;
    };
    for (const Case& c : {Case{&QDV730DTM::ctlIOpFuncAI::Layout().rows, "pictMeas"},
                          Case{&QDV730DTM::ctlIOpFuncTOT::Layout().rows, "picMeas"}}) {
        std::vector<std::string> visible;
        for (const auto& row : *c.rows)
            if (std::string_view(row.progId) == "ui.PictureBox" && row.visible) visible.push_back(row.name);
        EXPECT_EQ(visible, std::vector<std::string>{c.first});
    }
}

}  // namespace
