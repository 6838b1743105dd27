// The stored layout of the status bar.

#include <vector>

#include "pages/common/Layouts.h"
#include "tests/support/LayoutTableChecks.h"

namespace {

TEST(StatusBarLayout, IsWellFormedAndHoldsNoPage) {
    testsupport::expectWellFormed(QDV730DTM::ctlStatusLayout(), "ctlStatus");
    EXPECT_TRUE(testsupport::nestedPages(QDV730DTM::ctlStatusLayout()).empty());
}

}  // namespace
