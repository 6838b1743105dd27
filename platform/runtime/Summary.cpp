/*
 * Cuts a list of lines down to its first few plus one line that names how many were dropped, and
 * renders a user text part by part.
 */
#include "platform/runtime/Summary.h"

#include "platform/ui/Driver.h"

namespace PXKRT02 {

std::vector<std::string> summarised(std::vector<std::string> lines, const std::function<std::string(size_t)>& rest,
                                    size_t shown) {
    const size_t kept = com::firstFewOf(lines.size(), shown);
    // When nothing was dropped, no count line is added.
    if (kept == lines.size()) return lines;
    const size_t more = lines.size() - kept;
    lines.resize(kept);
    lines.push_back(rest(more));
    return lines;
}

std::string shown(const UserText& text) {
    std::string out;
    for (const auto& part : text.parts) out += part.echo ? ui::echo(part.text) : ui::printable(part.text);
    return out;
}

}  // namespace PXKRT02
