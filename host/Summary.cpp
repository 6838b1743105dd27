#include "host/Summary.h"

namespace host {

std::vector<std::string> summarised(std::vector<std::string> lines, const std::function<std::string(size_t)>& rest,
                                    size_t shown) {
    // A count of one would take the line it stands for.
    if (lines.size() <= shown + 1) return lines;
    const size_t more = lines.size() - shown;
    lines.resize(shown);
    lines.push_back(rest(more));
    return lines;
}

}  // namespace host
