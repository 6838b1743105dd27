#include "pages/config/ProfileBlockPage.h"

#include <cmath>

#include "pages/common/Navigation.h"
#include "pages/common/ctlScrollPane.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Error.h"
#include "platform/controls/ctlParameter.h"

namespace QDV730DTM {

namespace {

int32_t twips(double v) {
    return static_cast<int32_t>(std::lround(v));
}

PageTraits blockTraits(bool hideOnRelease) {
    return PageTraits{.hideOnRelease = hideOnRelease, .blockIndexLink = true, .dpv1IndexLink = true};
}

}  // namespace

ProfileBlockPage::ProfileBlockPage(std::string className, std::span<const ui::LayoutRow> layout, PageDesign design,
                                   std::string narrowTag, bool hideOnRelease)
    : NavigationPage(std::move(className), layout, blockTraits(hideOnRelease), NavForm::Nested),
      narrowTag_(std::move(narrowTag)),
      lastWidth_(design.width),
      lastHeight_(design.height) {
    move(0, 0, design.width, design.height);
}

void ProfileBlockPage::onResize() {
    const int32_t dW = twips(width()) - lastWidth_;
    const int32_t dH = twips(height()) - lastHeight_;
    if (dW == 0 && dH == 0) return;
    double bottom = 0;
    for (const auto& c : std::vector<ui::ControlPtr>(controls())) {
        try {
            if (c->top() > bottom) bottom = c->top() + c->height();
            auto field = std::dynamic_pointer_cast<PXKCTL01::ctlParameter>(c);
            const bool narrow = field && !narrowTag_.empty() && field->parameterTag() == narrowTag_;
            if (!narrow && dW != 0) c->setWidth(c->width() + dW);
        } catch (const com::Error&) {
            // a width below zero: this control keeps its width, the others still follow
        }
    }
    lastWidth_ = twips(width());
    lastHeight_ = twips(height());
    // The height follows the rows whatever the host gave; the pass this starts changes nothing.
    setHeight(bottom);
}

bool ProfileBlockPage::ShowControl(const std::string& controlPfad, const std::string& ctlName) {
    std::string path = controlPfad;
    if (!NavIsOwnPfad(nullptr, ctlName, path)) return false;
    ui::ControlPtr found;
    const bool result = NavShowControl(path, controls(), found);
    try {
        auto* pane = dynamic_cast<ctlScrollPane*>(page());
        // Rows below what a 16-bit scroll value reaches get the focus but are not scrolled to.
        if (pane && found)
            com::putProperty(pane->object(), ctlScrollPane::kDispScrollValue,
                             com::Variant(com::Variant(found->top()).toInteger()));
    } catch (const com::Error&) {
    }
    return result;
}

}  // namespace QDV730DTM
