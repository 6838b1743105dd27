#pragma once
// Variants of one fixed kind, short enough for the tables of the element tests: Integer, Long,
// Single, Double and String.

#include <cstdint>

#include "platform/com/Variant.h"

namespace varkind {

inline com::Variant I(int16_t v) { return com::Variant(v); }
inline com::Variant L(int32_t v) { return com::Variant(v); }
inline com::Variant S(float v) { return com::Variant(v); }
inline com::Variant D(double v) { return com::Variant(v); }
inline com::Variant T(const char* v) { return com::Variant(v); }

}  // namespace varkind
