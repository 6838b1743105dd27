/*
 * Pairs each configuration page's design size, width then height, with a function that returns
 * that page's row list by const reference, so a page is built from the two together and callers
 * read the rows without copying the vector at the call.
 */
#pragma once
// Stored layouts of the configuration pages, in the order of each page's control collection.

#include <vector>

#include "pages/common/PageLayout.h"
#include "platform/ui/Layout.h"

namespace QDV730DTM {

// These are the same width and height that ctlAddress::Layout and ctlChannelAssign::Layout give
// their own layouts.
inline constexpr PageDesign kCtlAddressDesignSize{8295, 3870};
const std::vector<ui::LayoutRow>& ctlAddressLayout();

inline constexpr PageDesign kCtlChannelAssignDesignSize{8295, 5085};
const std::vector<ui::LayoutRow>& ctlChannelAssignLayout();

inline constexpr PageDesign kCtlProfilViewDynDesignSize{8535, 8445};
const std::vector<ui::LayoutRow>& ctlProfilViewDynLayout();

inline constexpr PageDesign kCtlProfilPhysicalBlockDesignSize{7710, 21300};
const std::vector<ui::LayoutRow>& ctlProfilPhysicalBlockLayout();

inline constexpr PageDesign kCtlProfilTBFlowCoriolisDesignSize{7800, 35205};
const std::vector<ui::LayoutRow>& ctlProfilTBFlowCoriolisLayout();

inline constexpr PageDesign kCtlProfilFunctionBlockAIDesignSize{7800, 29595};
const std::vector<ui::LayoutRow>& ctlProfilFunctionBlockAILayout();

inline constexpr PageDesign kCtlProfilFunctionBlockTOTDesignSize{7800, 26595};
const std::vector<ui::LayoutRow>& ctlProfilFunctionBlockTOTLayout();

}  // namespace QDV730DTM
