/*
 * Builds the top-level offline page and steers its tab strip. The constructor connects the strip's
 * click to TabStrip_Click, and InitControls also runs it once after the base setup. ShowControl
 * checks that a navigation path belongs to this page, selects the tab its next part names, and
 * passes the path on to the base.
 */
#include "pages/offline/ctlOffline.h"

#include <charconv>

#include "pages/common/LayoutRows.h"
#include "pages/common/Navigation.h"
#include "pages/common/TabStrips.h"

namespace QDV730DTM {

namespace {

// Serves both as the page's registered name and as the head that ShowControl checks and puts back
// on paths.
constexpr const char* kPageName = "ctlOffline";

}  // namespace

const PageLayout& ctlOffline::Layout() {
    using namespace layout;
    // The three tab pages share one rectangle; the tab click decides which one shows.
    static const PageLayout layout{{9735, 8625},
                                   {
                                       nestedPage("ctlStatus", {0, 8295, 9735, 330},
                                                  {.tab = 7, .props = {{"CyclicRefresh", false}, {"align", 2}}}),
                                       nestedPage("ctlIOp", {240, 1440, 9255, 5655}, {.tab = 6}),
                                       nestedPage("ctlInput", {240, 1440, 9255, 5655}, {.tab = 5}),
                                       nestedPage("ctlIdent", {240, 1440, 9255, 6135}, {.tab = 4}),
                                       button("HelpButton", "", {7800, 7800, 1815, 375}),
                                       helpPane({8520, 720, 615, 975}),
                                       headline("ctlHeadline1", {0, 0, 9735, 975}, {.props = {{"Title", ""}}}),
                                       tabStrip({120, 1080, 9495, 6615}, "ctlIdent|ctlInput|ctlIOp", {.tab = 3}),
                                       paramSite(),
                                   }};
    return layout;
}

ctlOffline::ctlOffline() : NavigationPage(kPageName, Layout(), kHostPage, NavForm::TopLevel) {
    get<ui::TabStrip>("TabStrip")->Click.connect([this] { TabStrip_Click(); });
}

void ctlOffline::InitControls() {
    NavigationPage::InitControls();
    TabStrip_Click();
}

void ctlOffline::TabStrip_Click() { DesignTabStrip_Click(*this); }

// Tab positions count from 1, in the strip's order: ctlIdent, ctlInput, ctlIOp.
void ctlOffline::selectTab(int16_t position) {
    auto strip = get<ui::TabStrip>("TabStrip");
    // A tab number the strip does not have leaves the selection as it is.
    if (position < 1 || position > strip->count()) return;
    strip->setSelectedItem(strip->item(position));
}

bool ctlOffline::ShowControl(const std::string& controlPfad, const std::string& ctlName) {
    // The checks below work on this copy, and the base call is rebuilt from what is left in it.
    std::string rest = controlPfad;
    if (!NavIsOwnPfad(GetDTMContext(), kPageName, rest)) return false;
    // A head of ctlInput or ctlIOp selects that tab by its position; a head of TabStrip takes the
    // position from the part after it.
    const std::string head = NavPfadHead(rest);
    if (head == "ctlInput") {
        selectTab(2);
    } else if (head == "ctlIOp") {
        selectTab(3);
    } else if (head == "TabStrip") {
        const std::string number = NavPfadSecond(rest);
        int16_t n = 0;
        // The whole second part must parse as a decimal int16_t. A part "3" selects tab 3, while
        // "3a", an empty text or a value past 32767 fails the checks and changes nothing.
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
        if (ec == std::errc() && end == number.data() + number.size()) selectTab(n);
    }
    // The path is taken up now; the base shows the rest from this page down.
    return NavigationPage::ShowControl(rest.empty() ? kPageName : std::string(kPageName) + "." + rest, ctlName);
}

}  // namespace QDV730DTM
