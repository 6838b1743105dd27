#include "host/Summary.h"

#include <algorithm>

#include "platform/ui/Driver.h"

namespace host {

std::vector<std::string> summarised(std::vector<std::string> lines, const std::function<std::string(size_t)>& rest,
                                    size_t shown) {
    const size_t kept = com::firstFewOf(lines.size(), shown);
    if (kept == lines.size()) return lines;
    const size_t more = lines.size() - kept;
    lines.resize(kept);
    lines.push_back(rest(more));
    return lines;
}

std::string echoed(const std::string& text) {
    constexpr size_t kMaxShown = 40;
    size_t pos = 0;
    for (size_t characters = 0; pos < text.size(); ++characters) {
        if (characters == kMaxShown) return text.substr(0, pos) + "...";
        pos += std::max<size_t>(ui::utf8Length(text, pos), 1);
    }
    return text;
}

std::string shown(const PXKRT02::UserText& text) {
    std::string out;
    for (const auto& part : text.parts) out += part.echo ? ui::echo(part.text) : ui::printable(part.text);
    return out;
}

}  // namespace host
