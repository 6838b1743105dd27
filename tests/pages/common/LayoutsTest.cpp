// The stored layout of the status bar.

#include <vector>

#include "pages/common/Layouts.h"
#include "tests/pages/common/LayoutChecks.h"

namespace {

TEST(StatusBarLayout, IsWellFormedAndHoldsNoPage) {
    layoutcheck::expectWellFormed({"ctlStatus", &QDV730DTM::ctlStatusLayout()});
    EXPECT_TRUE(layoutcheck::nestedPages(QDV730DTM::ctlStatusLayout()).empty());
}

}  // namespace
