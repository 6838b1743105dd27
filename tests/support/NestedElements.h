#pragma once
// Documents nested deeper than any reader may follow: the same element levels times, one inside
// the other, around inner.

#include <string>

namespace testsupport {

inline std::string nestedElements(int levels, const std::string& inner = "", const std::string& name = "n") {
    const std::string open = "<" + name + ">", close = "</" + name + ">";
    std::string text;
    text.reserve(static_cast<size_t>(levels) * (open.size() + close.size()) + inner.size());
    for (int k = 0; k < levels; ++k) text += open;
    text += inner;
    for (int k = 0; k < levels; ++k) text += close;
    return text;
}

}  // namespace testsupport
