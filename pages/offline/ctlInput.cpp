#include "pages/offline/ctlInput.h"

#include "pages/common/TabStrips.h"
#include "pages/offline/Layouts.h"

namespace QDV730DTM {

namespace {
}  // namespace

ctlInput::ctlInput() : NavigationPage("ctlInput", ctlInputLayout(), PageTraits{.host = true}, NavForm::Nested) {
    move(0, 0, kCtlInputDesignSize.width, kCtlInputDesignSize.height);
    get<ui::TabStrip>("TabStrip")->Click.connect([this] { TabStrip_Click(); });
}

void ctlInput::InitControls() {
    NavigationPage::InitControls();
    TabStrip_Click();
}

// This page's tab click writes no trace line.
void ctlInput::TabStrip_Click() {
    DesignTabStrip_Click(*this, false);
}

}  // namespace QDV730DTM
