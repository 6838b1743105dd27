/*
 * Keeps controls a fixed distance from the container's right and bottom edges, keyed by control
 * name.
 */
#include "core/clsCtlResize.h"

#include "platform/com/Error.h"

namespace QDV730DTM {

void clsCtlResize::Add(const ui::Control& container, const ui::Control& control) {
    const std::string& name = control.name();
    if (rightMargins_.count(name)) throw com::Error(com::err::KeyAlreadyAssociated, "clsCtlResize");
    // For example, a container 500 wide with a control at left 20 and 400 wide gives a right
    // margin of 80; only rightMargins_ is checked for duplicates.
    rightMargins_[name] = static_cast<float>(container.width() - (control.width() + control.left()));
    bottomMargins_[name] = static_cast<float>(container.height() - (control.height() + control.top()));
}

void clsCtlResize::Resize(const ui::Control& container, ui::Control& control, ControlResizeMode mode) {
    const auto right = rightMargins_.find(control.name());
    const auto bottom = bottomMargins_.find(control.name());
    if (right == rightMargins_.end() || bottom == bottomMargins_.end())
        throw com::Error(com::err::InvalidProcedureCall, "clsCtlResize");
    if (mode == crmWidth || mode == crmBoth) {
        // With that margin and the container grown to 600, the width becomes 600 - 80 - 20 = 500;
        // a result of 0 or less leaves the width as it was.
        const float w = static_cast<float>(container.width()) - right->second - static_cast<float>(control.left());
        if (w > 0) control.setWidth(w);
    }
    if (mode == crmHeight || mode == crmBoth) {
        const float h = static_cast<float>(container.height()) - bottom->second - static_cast<float>(control.top());
        if (h > 0) control.setHeight(h);
    }
}

}  // namespace QDV730DTM
