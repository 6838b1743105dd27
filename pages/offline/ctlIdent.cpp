#include "pages/offline/ctlIdent.h"

#include "pages/offline/Layouts.h"

namespace QDV730DTM {

namespace {
}  // namespace

ctlIdent::ctlIdent() : NavigationPage("ctlIdent", ctlIdentLayout(), PageTraits{}, NavForm::Nested) {
    move(0, 0, kCtlIdentDesignSize.width, kCtlIdentDesignSize.height);
}

}  // namespace QDV730DTM
