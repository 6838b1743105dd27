#pragma once
// Stored layouts of the measured value and output pages, in the order of each page's control
// collection.

#include <vector>

#include "pages/common/PageLayout.h"
#include "platform/ui/Layout.h"

namespace QDV730DTM {

inline constexpr PageDesign kCtlMeasureDesignSize{9225, 7470};
inline constexpr PageDesign kCtlMeasOViewDesignSize{8985, 4890};
inline constexpr PageDesign kCtlMeasFlowDesignSize{8985, 4890};
inline constexpr PageDesign kCtlMeasConcDesignSize{8985, 4890};
inline constexpr PageDesign kCtlMeasOutputsDesignSize{9225, 7470};
inline constexpr PageDesign kCtlMeasOutOViewDesignSize{8985, 4890};
inline constexpr PageDesign kCtlMeasOutAIDesignSize{8985, 4890};
inline constexpr PageDesign kCtlMeasOutTOTDesignSize{8985, 4890};

const std::vector<ui::LayoutRow>& ctlMeasureLayout();
const std::vector<ui::LayoutRow>& ctlMeasOViewLayout();
// The flow and the concentration page share one design over two sets of measured values.
const std::vector<ui::LayoutRow>& ctlMeasFlowLayout();
const std::vector<ui::LayoutRow>& ctlMeasConcLayout();
const std::vector<ui::LayoutRow>& ctlMeasOutputsLayout();
const std::vector<ui::LayoutRow>& ctlMeasOutOViewLayout();
const std::vector<ui::LayoutRow>& ctlMeasOutAILayout();
const std::vector<ui::LayoutRow>& ctlMeasOutTOTLayout();

}  // namespace QDV730DTM
