#pragma once
// Stored layouts of the page-framework controls.

#include <vector>

#include "pages/common/PageLayout.h"
#include "platform/ui/Layout.h"

namespace QDV730DTM {

inline constexpr PageDesign kCtlStatusDesignSize{9225, 510};
const std::vector<ui::LayoutRow>& ctlStatusLayout();

}  // namespace QDV730DTM
