#pragma once
// Stored layouts of the online service and simulation pages, in the order of each page's
// control collection.

#include <vector>

#include "pages/common/PageLayout.h"
#include "platform/ui/Layout.h"

namespace QDV730DTM {

inline constexpr PageDesign kCtlOnlineDesignSize{9225, 7470};
inline constexpr PageDesign kCtlProtectDesignSize{8985, 4890};
inline constexpr PageDesign kCtlCalibDesignSize{8985, 4890};
inline constexpr PageDesign kCtlResetDesignSize{8985, 4890};
inline constexpr PageDesign kCtlSimulationDesignSize{9225, 7470};
inline constexpr PageDesign kCtlSimuChDesignSize{8985, 4890};

const std::vector<ui::LayoutRow>& ctlOnlineLayout();
const std::vector<ui::LayoutRow>& ctlProtectLayout();
const std::vector<ui::LayoutRow>& ctlCalibLayout();
const std::vector<ui::LayoutRow>& ctlResetLayout();
const std::vector<ui::LayoutRow>& ctlSimulationLayout();
const std::vector<ui::LayoutRow>& ctlSimuChLayout();

}  // namespace QDV730DTM
