/*
 * Shortens a user's text for echoing, counting UTF-8 characters rather than bytes.
 */
#include "host/Summary.h"

#include <algorithm>

#include "platform/ui/Driver.h"

namespace host {

std::string echoed(const std::string& text) {
    constexpr size_t kMaxShown = 40;
    size_t pos = 0;
    for (size_t characters = 0; pos < text.size(); ++characters) {
        if (characters == kMaxShown) return text.substr(0, pos) + "...";
        // Stepping at least one byte per character keeps the walk moving forward.
        pos += std::max<size_t>(ui::utf8Length(text, pos), 1);
    }
    return text;
}

}  // namespace host
