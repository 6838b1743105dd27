#pragma once
// The user levels a frame names in its user information, from the lowest: the four of the
// userLevel enumeration, then the two roles FDT gives as flags on a planning engineer.

#include <array>
#include <string_view>

namespace FDT {

inline constexpr std::array<std::string_view, 6> kUserLevelNames{"observer",         "operator",      "maintenance",
                                                                 "planningEngineer", "administrator", "OEMService"};
// The highest level the userLevel enumeration itself names.
inline constexpr size_t kHighestEnumeratedLevel = 3;

}  // namespace FDT
