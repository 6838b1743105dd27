#pragma once
// Keeps child controls anchored to the right and bottom edges of a resizable page: Add
// remembers each child's distances to those edges, Resize restores them.

#include <map>
#include <string>

#include "platform/ui/Control.h"

namespace QDV730DTM {

enum ControlResizeMode { crmWidth = 0, crmHeight = 1, crmBoth = 2 };

class clsCtlResize {
  public:
    // Remembers the margins under the control's name; a name added before raises 457.
    void Add(const ui::Control& container, const ui::Control& control);
    // Applies the remembered margins; a size of 0 or less is not applied. A control that was
    // not added raises 5.
    void Resize(const ui::Control& container, ui::Control& control, ControlResizeMode mode);

  private:
    std::map<std::string, float> rightMargins_;
    std::map<std::string, float> bottomMargins_;
};

}  // namespace QDV730DTM
