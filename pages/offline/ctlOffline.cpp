#include "pages/offline/ctlOffline.h"

#include <charconv>

#include "pages/common/Navigation.h"
#include "pages/common/TabStrips.h"
#include "pages/offline/Layouts.h"

namespace QDV730DTM {

namespace {

constexpr const char* kPageName = "ctlOffline";

}  // namespace

ctlOffline::ctlOffline()
    : NavigationPage(kPageName, ctlOfflineLayout(), PageTraits{.host = true}, NavForm::TopLevel) {
    move(0, 0, kCtlOfflineDesignSize.width, kCtlOfflineDesignSize.height);
    get<ui::TabStrip>("TabStrip")->Click.connect([this] { TabStrip_Click(); });
}

void ctlOffline::InitControls() {
    NavigationPage::InitControls();
    TabStrip_Click();
}

void ctlOffline::TabStrip_Click() {
    DesignTabStrip_Click(*this);
}

void ctlOffline::selectTab(int16_t position) {
    auto strip = get<ui::TabStrip>("TabStrip");
    // A tab number the strip does not have leaves the selection as it is.
    if (position < 1 || position > strip->count()) return;
    strip->setSelectedItem(strip->item(position));
}

bool ctlOffline::ShowControl(const std::string& controlPfad, const std::string& ctlName) {
    std::string rest = controlPfad;
    if (!NavIsOwnPfad(GetDTMContext(), kPageName, rest)) return false;
    const std::string head = NavPfadHead(rest);
    if (head == "ctlInput") {
        selectTab(2);
    } else if (head == "ctlIOp") {
        selectTab(3);
    } else if (head == "TabStrip") {
        const std::string number = NavPfadSecond(rest);
        int16_t n = 0;
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
        if (ec == std::errc() && end == number.data() + number.size()) selectTab(n);
    }
    // The path is taken up now; the base shows the rest from this page down.
    return NavigationPage::ShowControl(rest.empty() ? kPageName : std::string(kPageName) + "." + rest, ctlName);
}

}  // namespace QDV730DTM
