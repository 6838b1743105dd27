#pragma once
// Many things of one kind (names, refusals, lines) are said as the first few and a count of the
// rest, so that thousands of them never bury what is said. One rule for every place that says them.

#include <cstddef>
#include <string>
#include <string_view>

namespace com {

inline constexpr size_t kFirstFew = 5;

// How many of count things are said one by one before the count of the others: all of them where
// one would be left, since a count of one takes as much room as the thing it stands for.
constexpr size_t firstFewOf(size_t count, size_t few = kFirstFew) { return count <= few + 1 ? count : few; }

// name(k) of the first firstFewOf(count) things, then rest(how many are left) where any are, each
// after separator but the first.
template <class Name, class Rest>
std::string firstFewJoined(size_t count, std::string_view separator, Name&& name, Rest&& rest, size_t few = kFirstFew) {
    const size_t shown = firstFewOf(count, few);
    std::string out;
    for (size_t k = 0; k < shown; ++k) {
        if (k > 0) out += separator;
        out += name(k);
    }
    if (shown < count) {
        if (shown > 0) out += separator;
        out += rest(count - shown);
    }
    return out;
}

}  // namespace com
