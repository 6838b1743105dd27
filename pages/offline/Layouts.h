/*
 * Declares, for each offline page, its stored design size and the accessor of its control rows,
 * nine pairs in all.
 */
#pragma once
// Stored layouts of the offline parameter pages, in the order of each page's control collection.

#include <vector>

#include "pages/common/PageLayout.h"
#include "platform/ui/Layout.h"

namespace QDV730DTM {

// Each design size sits beside the layout it belongs to; the two block pages share 9090 by 5175,
// and ctlInput and ctlIOp share 9390 by 5760.
inline constexpr PageDesign kCtlOfflineDesignSize{9735, 8625};
const std::vector<ui::LayoutRow>& ctlOfflineLayout();

// The identification page's height of 6180 is 45 more than the 6135 its nested row gets on the
// offline page.
inline constexpr PageDesign kCtlIdentDesignSize{9390, 6180};
const std::vector<ui::LayoutRow>& ctlIdentLayout();

inline constexpr PageDesign kCtlInputDesignSize{9390, 5760};
const std::vector<ui::LayoutRow>& ctlInputLayout();

inline constexpr PageDesign kCtlInpCtrlParamDesignSize{9090, 4245};
const std::vector<ui::LayoutRow>& ctlInpCtrlParamLayout();

inline constexpr PageDesign kCtlInpMeasLimitsDesignSize{9090, 4170};
const std::vector<ui::LayoutRow>& ctlInpMeasLimitsLayout();

inline constexpr PageDesign kCtlInpMeasConLimitsDesignSize{9090, 4200};
const std::vector<ui::LayoutRow>& ctlInpMeasConLimitsLayout();

inline constexpr PageDesign kCtlIOpDesignSize{9390, 5760};
const std::vector<ui::LayoutRow>& ctlIOpLayout();

inline constexpr PageDesign kCtlIOpFuncAIDesignSize{9090, 5175};
const std::vector<ui::LayoutRow>& ctlIOpFuncAILayout();

inline constexpr PageDesign kCtlIOpFuncTOTDesignSize{9090, 5175};
const std::vector<ui::LayoutRow>& ctlIOpFuncTOTLayout();

}  // namespace QDV730DTM
