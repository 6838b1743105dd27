// The scroll pane's range and scroll rules, with bar indicators (990 twips high) as contents.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "pages/common/ctlScrollPane.h"
#include "platform/com/Dispatch.h"
#include "platform/ui/ControlFactory.h"

namespace {

using QDV730DTM::ctlScrollPane;
// Each bar added by add() is kContentHeight high, so the pane's overflow is kContentHeight minus
// the pane height.
constexpr const char* kContent = "QDV730DTM.ctlBar";
constexpr double kContentHeight = 990;

// Sizes the pane at the origin, 6750 wide, so the contents' width and the bar's position can be
// checked against that width.
std::shared_ptr<ctlScrollPane> newPane(double height) {
    auto pane = std::dynamic_pointer_cast<ctlScrollPane>(ui::ControlFactory::create("QDV730DTM.ctlScrollPane"));
    pane->move(0, 0, 6750, height);
    return pane;
}

// Adds through the dispatch id, as the profile view does.
ui::ControlPtr add(ctlScrollPane& pane, const std::string& name) {
    std::vector<com::Variant> args = {com::Variant(kContent), com::Variant(name)};
    // The call goes through com::invoke with the dispatch id rather than the C++ method; the
    // returned object is cast back to a control, and the cast gives null if it is not one.
    auto obj = com::invoke(pane.shared_from_this(), ctlScrollPane::kDispAddControl, args).asObject();
    return std::dynamic_pointer_cast<ui::Control>(obj);
}

TEST(ctlScrollPane, RangeRule) {
    struct Row {
        double paneHeight;
        bool barShown;
        int16_t max;  // when shown
    };
    // The expected maximums are the overflow plus 100: 990 − 989 + 100 = 101 and 990 − 500 + 100 =
    // 590; a pane at least as tall as the contents hides the bar.
    const std::vector<Row> rows = {
        {kContentHeight, false, 0},       // exactly as tall: no bar
        {kContentHeight - 1, true, 101},  // one twip taller
        {500, true, 590},
        {2000, false, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.paneHeight);
        auto pane = newPane(row.paneHeight);
        add(*pane, "page");
        const auto& bar = pane->scrollBar();
        EXPECT_EQ(bar->visible(), row.barShown);
        if (row.barShown) {
            EXPECT_EQ(bar->max(), row.max);
        }
        // Both steps follow the pane height whether or not the bar shows: for 500 they are 400 and
        // 50, and for 989 the values 791.2 and 98.9 round to 791 and 99.
        EXPECT_EQ(bar->largeChange(), static_cast<int16_t>(std::nearbyint(row.paneHeight * 0.8)));
        EXPECT_EQ(bar->smallChange(), static_cast<int16_t>(std::nearbyint(row.paneHeight * 0.1)));
    }
}

TEST(ctlScrollPane, ScrollValueKeepsWithinTheRangeAndMovesTheContents) {
    auto pane = newPane(500);
    auto page = add(*pane, "page");
    ASSERT_EQ(pane->scrollBar()->max(), 590);
    struct Step {
        int16_t asked;
        int16_t value;
    };
    // Asking above the maximum gives 590 and asking below zero gives 0; the later 0 and 300 show
    // that the clamp does not stick.
    for (const Step& s : {Step{200, 200}, Step{1000, 590}, Step{-5, 0}, Step{0, 0}, Step{300, 300}}) {
        com::putProperty(pane, ctlScrollPane::kDispScrollValue, com::Variant(s.asked));
        EXPECT_EQ(pane->scrollBar()->value(), s.value);
        EXPECT_EQ(page->top(), 0);                    // the Top keeps its value ...
        EXPECT_EQ(pane->screenTop(*page), -s.value);  // ... the page is shown moved up
    }
    // Dragging the thumb scrolls while it moves.
    pane->scrollBar()->userScroll(100);
    // userScroll moves the contents just as a property put does, so the page shows at −100.
    EXPECT_EQ(pane->screenTop(*page), -100);
}

TEST(ctlScrollPane, AddAtTheCurrentPositionAndRemove) {
    auto pane = newPane(500);
    add(*pane, "first");
    // The pane is scrolled to 300 before the second add, so the new page lands in the scrolled
    // position.
    pane->ScrollValue(300);
    auto second = add(*pane, "second");
    EXPECT_EQ(second->top(), 0);
    // Its Top stays 0 while it shows 300 above the pane, the same as the first page.
    EXPECT_EQ(pane->screenTop(*second), -300);
    // The width is the pane width less 255 and 40: 6750 − 295 = 6455.
    EXPECT_EQ(second->width(), 6750 - 255 - 40);
    EXPECT_EQ(second->height(), kContentHeight);

    const auto& bar = pane->scrollBar();
    const int16_t max = bar->max(), value = bar->value();
    std::vector<com::Variant> args = {com::Variant("second")};
    com::invoke(pane, ctlScrollPane::kDispRemoveControl, args);
    EXPECT_EQ(pane->find("second"), nullptr);
    // Removing a page leaves the range and the position as they were, and the bar stays visible.
    EXPECT_EQ(bar->max(), max);
    EXPECT_EQ(bar->value(), value);
    EXPECT_TRUE(bar->visible());
    // A second removal of the same name throws com::Error.
    EXPECT_THROW(pane->RemoveControl("second"), com::Error);
}

TEST(ctlScrollPane, ResizeWidensTheContentsAndMovesTheBar) {
    auto pane = newPane(4215);
    auto page = add(*pane, "page");
    const double before = page->width();
    pane->move(0, 0, 7050, 4215);
    // Widening the pane by 300 twips widens the page by the same 300.
    EXPECT_EQ(page->width(), before + 300);
    // The bar's left is 7050 − 295 = 6755, and its height is 4215 − 40 = 4175.
    EXPECT_EQ(pane->scrollBar()->left(), 7050 - 255 - 40);
    EXPECT_EQ(pane->scrollBar()->height(), 4215 - 40);

    // Here 30 − 40 is below zero, and the expected height is still 4175.
    pane->move(0, 0, 7050, 30);  // too low: the bar keeps its height
    EXPECT_EQ(pane->scrollBar()->height(), 4215 - 40);
    EXPECT_TRUE(pane->scrollBar()->visible());  // the height change ran the range rule
}

}  // namespace
