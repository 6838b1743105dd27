#pragma once
// Stored layouts of the diagnosis and alarm pages, in the order of each page's control
// collection.

#include <vector>

#include "pages/common/PageLayout.h"
#include "platform/ui/Layout.h"

namespace QDV730DTM {

inline constexpr PageDesign kCtlDiagnosisDesign{9360, 8700};
inline constexpr PageDesign kCtlDiagBlockDesign{8895, 6240};
inline constexpr PageDesign kCtlAlarmDesign{9360, 8700};
inline constexpr PageDesign kCtlAlarmAIDesign{8895, 6240};

const std::vector<ui::LayoutRow>& ctlDiagnosisLayout();
const std::vector<ui::LayoutRow>& ctlDiagBlockLayout();
const std::vector<ui::LayoutRow>& ctlAlarmLayout();
const std::vector<ui::LayoutRow>& ctlAlarmAILayout();

}  // namespace QDV730DTM
