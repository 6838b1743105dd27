#pragma once

#include <cstdint>

namespace QDV730DTM {

// The size a page was laid out at, in twips.
struct PageDesign { int32_t width; int32_t height; };

}  // namespace QDV730DTM
