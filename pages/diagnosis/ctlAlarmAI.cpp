#include "pages/diagnosis/ctlAlarmAI.h"

#include "pages/common/TabStrips.h"
#include "pages/common/clsParamLink.h"
#include "pages/diagnosis/Layouts.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"

namespace QDV730DTM {

namespace {

constexpr PageTraits kTraits{.hideOnRelease = false, .blockIndexLink = true};

}  // namespace

ctlAlarmAI::ctlAlarmAI() : NavigationPage("ctlAlarmAI", ctlAlarmAILayout(), kTraits, NavForm::Nested) {
    move(0, 0, kCtlAlarmAIDesign.width, kCtlAlarmAIDesign.height);
    // Switching the inner tab only shows the other frame: the host reads all alarm records.
    get<ui::TabStrip>("TabStrip")->Click.connect([this] { DesignTabStrip_Click(*this); });
}

std::shared_ptr<clsParamLink> ctlAlarmAI::NewLinkTemplate() {
    auto link = NavigationPage::NewLinkTemplate();
    // A block of no known kind binds no field.
    link->channel = BlockKind(GetDTMContext(), BlockIndex());
    return link;
}

void ctlAlarmAI::InitControls() {
    NavigationPage::InitControls();
    DesignTabStrip_Click(*this);
}

}  // namespace QDV730DTM
