#pragma once

#include <cstdint>

namespace QDV730DTM {

// The size of a page's stored layout, in twips.
struct PageDesign {
    int32_t width;
    int32_t height;
};

}  // namespace QDV730DTM
