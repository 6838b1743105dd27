// The bar indicator's geometry over the scale's actual range, and how its range follows what
// hosts give it.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "pages/common/ctlBar.h"
#include "platform/com/Dispatch.h"
#include "platform/os/Locale.h"
#include "platform/scale/Scale.h"
#include "platform/ui/ControlFactory.h"

namespace {

using QDV730DTM::ctlBar;
using V = com::Variant;
using Fill = ctlBar::Fill;

// The two colors differ, so every fill in a drawing can be told apart by its color.
constexpr int32_t kBarColor = 0xFF;
constexpr int32_t kLimitColor = 0xFF00;

std::shared_ptr<ctlBar> newBar() {
    auto bar = std::dynamic_pointer_cast<ctlBar>(ui::ControlFactory::create("QDV730DTM.ctlBar"));
    bar->Color(kBarColor);
    bar->LimitColor(kLimitColor);
    return bar;
}

// Hosts set limit and range together, through the dispatch ids.
void setRange(ctlBar& bar, double min, double max) {
    // Each end sets the limit before the range, in the order hosts use.
    auto obj = bar.shared_from_this();
    com::putProperty(obj, ctlBar::kDispLimitMin, V(min));
    com::putProperty(obj, ctlBar::kDispRangeMin, V(min));
    com::putProperty(obj, ctlBar::kDispLimitMax, V(max));
    com::putProperty(obj, ctlBar::kDispRangeMax, V(max));
}

TEST(ctlBar, Geometry) {
    // Design size 5100 x 990 twips: w = 5085 (one pixel less), the bar area 247.5 high.
    const float w = 5085, y = 247.5f;
    // Each row expects fills in this order: background from the value's x to w, bar from the zero
    // point to the value's x, then limit lines at 0 and w. With w = 5085, 50 of 0..100 gives
    // 2542.5, 25 of -50..50 gives 2542.5 + 0.25 * 5085 = 3813.75, and -25 gives 1271.25.
    struct Row {
        const char* what;
        double min, max;
        V value;
        bool mirrored;
        std::vector<Fill> expected;
    };
    // Mirrored 30 draws the bar to 0.7 * 5085 = 3559.5 and starts the background at 0.3 * 5085 =
    // 1525.5. 150 is not clipped: 1.5 * 5085 = 7627.5. An empty range draws no limit lines and a
    // bar of zero or full width. Text with no number draws nothing.
    const std::vector<Row> rows = {
        {"half",
         0,
         100,
         V(50.0),
         false,
         {{2542.5f, 0, w, y, ctlBar::kBackColor},
          {0, 0, 2542.5f, y, kBarColor},
          {0, 0, 0, y, kLimitColor},
          {w, 0, w, y, kLimitColor}}},
        {"zero in the middle, positive",
         -50,
         50,
         V(25.0),
         false,
         {{3813.75f, 0, w, y, ctlBar::kBackColor},
          {2542.5f, 0, 3813.75f, y, kBarColor},
          {0, 0, 0, y, kLimitColor},
          {w, 0, w, y, kLimitColor}}},
        {"zero in the middle, negative",
         -50,
         50,
         V(-25.0),
         false,
         {{1271.25f, 0, w, y, ctlBar::kBackColor},
          {2542.5f, 0, 1271.25f, y, kBarColor},
          {0, 0, 0, y, kLimitColor},
          {w, 0, w, y, kLimitColor}}},
        {"mirrored",
         0,
         100,
         V(30.0),
         true,
         {{1525.5f, 0, w, y, ctlBar::kBackColor},
          {0, 0, 3559.5f, y, kBarColor},
          {0, 0, 0, y, kLimitColor},
          {w, 0, w, y, kLimitColor}}},
        {"empty range", 50, 50, V(70.0), false, {{0, 0, w, y, ctlBar::kBackColor}, {0, 0, 0, y, kBarColor}}},
        {"empty range, mirrored", 50, 50, V(70.0), true, {{0, 0, w, y, ctlBar::kBackColor}, {0, 0, w, y, kBarColor}}},
        {"above the range",
         0,
         100,
         V(150.0),
         false,
         {{7627.5f, 0, w, y, ctlBar::kBackColor},
          {0, 0, 7627.5f, y, kBarColor},
          {0, 0, 0, y, kLimitColor},
          {w, 0, w, y, kLimitColor}}},
        {"text without a number", 0, 100, V("n/a"), false, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto bar = newBar();
        // Each row uses a fresh bar; mirroring is set before the range and the value.
        com::putProperty(bar, ctlBar::kDispMirrored, V(row.mirrored));
        setRange(*bar, row.min, row.max);
        com::putProperty(bar, ctlBar::kDispValue, row.value);
        // drawing() is compared whole, so the order of the fills matters too.
        EXPECT_EQ(bar->drawing(), row.expected);
    }
}

TEST(ctlBar, UnchangedValuesDoNotRepaint) {
    auto bar = newBar();
    setRange(*bar, 0, 100);
    bar->Value(V(10.0));
    // Repaints are counted from here; none of the repeated or unchanged settings below may add
    // one.
    const int before = bar->repaints();
    bar->Value(V(10.0));
    bar->LimitMin(V(0.0));
    bar->LimitMax(V(100.0));
    bar->RangeMin(V(0.0));
    bar->Color(kBarColor);
    EXPECT_EQ(bar->repaints(), before);
    bar->Value(V(11.0));
    EXPECT_GT(bar->repaints(), before);

    // A limit of single precision (as the device gives it) handed in again, as at every tick.
    bar->RangeMax(V(100.1f));
    // The second call hands in the same single-precision value again, and the expectation requires
    // it to count as unchanged.
    const int afterSingle = bar->repaints();
    bar->RangeMax(V(100.1f));
    EXPECT_EQ(bar->repaints(), afterSingle);
}

TEST(ctlBar, RangeIsReadInTheUsersLocaleAndKeptWhenNotANumber) {
    auto bar = newBar();
    os::Locale comma;
    comma.decimalSeparator = ",";
    os::setLocale(comma);
    // Under a comma decimal separator, the text 12,5 reads as 12.5. The locale is reset before
    // reading back.
    bar->RangeMin(V("12,5"));
    bar->RangeMax(V(80.25));
    os::setLocale(os::Locale{});
    EXPECT_EQ(com::getProperty(bar, ctlBar::kDispRangeMin).toDouble(), 12.5);
    EXPECT_EQ(com::getProperty(bar, ctlBar::kDispRangeMax).toDouble(), 80.25);
    EXPECT_EQ(bar->scale()->RangeMin(), 12.5);  // requested and actual end agree

    // Text that is no number, a null and an empty variant all leave both ends as they were.
    for (const V& bad : {V("abc"), V::null(), V()}) {
        bar->RangeMin(bad);
        bar->RangeMax(bad);
        EXPECT_EQ(bar->RangeMin().toDouble(), 12.5);
        EXPECT_EQ(bar->RangeMax().toDouble(), 80.25);
    }
}

TEST(ctlBar, StoredLayoutAndResize) {
    auto bar = newBar();
    // A new bar's range ends at 100.
    EXPECT_EQ(bar->RangeMax().toDouble(), 100.0);
    bar->Caption("Mass flow");
    bar->Mirrored(true);
    setRange(*bar, -10, 10);
    ui::PropertyBag bag;
    bar->raiseWriteProperties(bag);
    // Fails only if a Color of 0 was written to the bag.
    EXPECT_FALSE(bag.contains("Color") && bag.ReadProperty("Color").toLong() == 0);

    // The copy is built by construct and filled from the saved bag.
    auto copy = std::dynamic_pointer_cast<ctlBar>(ui::ControlFactory::construct("QDV730DTM.ctlBar"));
    ui::ControlFactory::load(*copy, bag);
    EXPECT_EQ(copy->Caption(), "Mass flow");
    EXPECT_TRUE(copy->Mirrored());
    EXPECT_EQ(copy->RangeMin().toDouble(), -10.0);
    EXPECT_EQ(copy->scale()->RangeMax(), 10.0);
    EXPECT_EQ(copy->Color(), kBarColor);

    // A height of 400 leaves 100 for the bar area on top, a quarter as in the 990-high design
    // (247.5). The scale takes the remaining 300 across the full 3000 width.
    copy->move(0, 0, 3000, 400);
    EXPECT_EQ(copy->scale()->top(), 100);
    EXPECT_EQ(copy->scale()->height(), 300);
    EXPECT_EQ(copy->scale()->width(), 3000);
    ASSERT_FALSE(copy->drawing().empty());
    EXPECT_EQ(copy->drawing().front().y2, 100);
}

}  // namespace
