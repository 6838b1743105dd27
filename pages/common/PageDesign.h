/*
 * Holds a page's design size as a width and a height.
 */
#pragma once

#include <cstdint>

namespace QDV730DTM {

struct PageDesign { int32_t width; int32_t height; };

}  // namespace QDV730DTM
