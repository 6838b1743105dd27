/*
 * Defines the stored layouts of the test leaf and host pages, and registers the leaf under the
 * ProgID the host's layout names, so that building a host creates its two nested leaves. A row's
 * index of -1 marks a control that is not an array member.
 */
#include "tests/pages/common/PageFixture.h"

#include "platform/ui/ControlFactory.h"

namespace pagetest {

namespace {

// Array members 0 and 1 sit in frmDevice; ctlSingle repeats member 0's tag, so each leaf binds
// PHYS/TAG_DESC twice.
const ui::LayoutRow kLeafLayout[] = {
    {"ui.Frame", "frmDevice", -1, "", 0, 0, 4000, 2000},
    {"PXKCTL01.ctlParameter", "ctlParameter", 0, "frmDevice", 120, 240, 3000, 300, 1, "", true,
     {{"parametertag", "PHYS/TAG_DESC"}}},
    {"PXKCTL01.ctlParameter", "ctlParameter", 1, "frmDevice", 120, 600, 3000, 300, 2, "", true,
     {{"parametertag", "PHYS/DESCRIPTOR"}}},
    {"PXKCTL01.ctlParameter", "ctlSingle", -1, "", 120, 1000, 3000, 300, 3, "", true,
     {{"parametertag", "PHYS/TAG_DESC"}}},
    {"ui.Label", "lblNote", -1, "", 120, 1400, 2000, 300},
    {"ui.CommandButton", "cmdRead", -1, "", 120, 1800, 1000, 300},
    {"PXKCTL01.ctlParamHelp", "ctlParamHelp1", -1, "", 0, 0, 2000, 1000, 0, "", false, {{"autoposition", 15}}},
    {"PXKCTL01.ctlParamSite", "ctlParamSite1"},
};

// The headline is one of the system's auxiliary controls and the label is no page, so only the two
// testLeaf rows are numbered as nested pages.
const ui::LayoutRow kHostLayout[] = {
    {"QDV730DTM.ctlHeadline", "ctlHeadline1", -1, "", 0, 0, 8000, 975},
    {"ui.CommandButton", "HelpButton", -1, "", 6000, 1000, 1000, 300},
    {"ui.TabStrip", "TabStrip", -1, "", 0, 1300, 8000, 300, 0, "", true, {{"tabs", "ctlLeafA|ctlLeafB"}}},
    {"QDV730DTM.testLeaf", "ctlLeafA", -1, "", 0, 1600, 8000, 3000},
    {"ui.Label", "lblBetween", -1, "", 0, 4700, 1000, 300},
    {"QDV730DTM.testLeaf", "ctlLeafB", -1, "", 0, 1600, 8000, 3000},
    {"PXKCTL01.ctlParamSite", "ctlParamSite1"},
};

const ui::Registration kLeaf{"QDV730DTM.testLeaf", [] { return std::make_shared<TestLeaf>(); }};

}  // namespace

TestLeaf::TestLeaf(PageTraits traits) : LoggingPage("testLeaf", kLeafLayout, traits, NavForm::Nested) {}

TestHost::TestHost(bool nestedFirst)
    : LoggingPage("testHost", kHostLayout, PageTraits{.host = true, .nestedFirst = nestedFirst}, NavForm::TopLevel) {}

}  // namespace pagetest
