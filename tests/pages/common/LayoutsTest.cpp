// The stored layout of the status bar.

#include <vector>

#include "pages/common/ctlNoMoreWindows.h"
#include "pages/common/ctlStatus.h"
#include "tests/support/LayoutTableChecks.h"

namespace {

TEST(StatusBarLayout, IsWellFormedAndHoldsNoPage) {
    testsupport::expectWellFormed(QDV730DTM::ctlStatus::Layout().rows, "ctlStatus");
    EXPECT_TRUE(testsupport::nestedPages(QDV730DTM::ctlStatus::Layout().rows).empty());
}

}  // namespace
