#pragma once
// Splits a text at every separator: "a|b|" gives "a", "b", "". A text without separator is one
// item, "" included.

#include <string>
#include <vector>

namespace QDV730DTM {

inline std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> items;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        items.push_back(text.substr(start, at - start));
    items.push_back(text.substr(start));
    return items;
}

}  // namespace QDV730DTM
