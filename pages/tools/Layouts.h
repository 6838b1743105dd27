#pragma once
// Stored layouts of the tool pages, in the order of each page's control collection.

#include <vector>

#include "pages/common/PageLayout.h"
#include "platform/ui/Layout.h"

namespace QDV730DTM {

inline constexpr PageDesign kCtl_TR_MonitorDesign{9135, 7470};
inline constexpr PageDesign kCtlMethodAnalysisDesign{6495, 5310};
inline constexpr PageDesign kCtlArchiveDesign{9360, 8700};
inline constexpr PageDesign kCtlAboutDesign{6870, 6660};

const std::vector<ui::LayoutRow>& ctl_TR_MonitorLayout();
const std::vector<ui::LayoutRow>& ctlMethodAnalysisLayout();
const std::vector<ui::LayoutRow>& ctlArchiveLayout();
const std::vector<ui::LayoutRow>& ctlAboutLayout();

}  // namespace QDV730DTM
