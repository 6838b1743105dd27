#pragma once
// The user levels a frame names in its user information, from the lowest: the four of the
// userLevel enumeration, then the two roles FDT gives as flags on a planning engineer.

#include <array>
#include <optional>
#include <string_view>

namespace FDT {

inline constexpr std::array<std::string_view, 6> kUserLevelNames{"observer",         "operator",      "maintenance",
                                                                 "planningEngineer", "administrator", "OEMService"};
// The highest level the userLevel enumeration itself names.
inline constexpr size_t kHighestEnumeratedLevel = 3;
// The two roles above it: an administrator is flagged, an OEM service engineer is flagged as both.
inline constexpr size_t kAdministratorLevel = 4;
inline constexpr size_t kOEMServiceLevel = 5;

// The rank of a level given by its name (in any letter case) or by its rank's one digit; nullopt
// for anything else.
constexpr std::optional<size_t> userLevelRank(std::string_view text) {
    if (text.size() == 1 && text[0] >= '0' && static_cast<size_t>(text[0] - '0') < kUserLevelNames.size())
        return static_cast<size_t>(text[0] - '0');
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (size_t rank = 0; rank < kUserLevelNames.size(); ++rank) {
        const std::string_view name = kUserLevelNames[rank];
        bool same = name.size() == text.size();
        for (size_t k = 0; same && k < name.size(); ++k) same = lower(name[k]) == lower(text[k]);
        if (same) return rank;
    }
    return std::nullopt;
}

}  // namespace FDT
