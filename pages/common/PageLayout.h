#pragma once
// What a page is built from: its design size and its stored layout (the rows in stored order).
// A page keeps its layout beside its class, in its own source file:
//
//   const PageLayout& ctlIdent::Layout() {
//       static const PageLayout layout{{9390, 6180}, {frame(...), paramField(...), ...}};
//       return layout;
//   }
//   ctlIdent::ctlIdent() : NavigationPage("ctlIdent", Layout(), PageTraits{}, NavForm::Nested) {}

#include <cstdint>
#include <vector>

#include "platform/ui/Layout.h"

namespace QDV730DTM {

struct PageDesign {
    int32_t width;
    int32_t height;
};

struct PageLayout {
    PageDesign size;
    std::vector<ui::LayoutRow> rows;
};

}  // namespace QDV730DTM
