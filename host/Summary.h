#pragma once
// Many lines of one kind (warnings, refusals) read as the first few and a count of the rest, so
// a file of thousands of bad lines does not bury the command's answer; a long text the user gave
// is echoed by its beginning.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/com/FirstFew.h"
#include "platform/runtime/IPrompt.h"

namespace host {

// The first few of lines (com::firstFewOf) and, when any are left, one line rest(count of the others).
std::vector<std::string> summarised(std::vector<std::string> lines, const std::function<std::string(size_t)>& rest,
                                    size_t shown = com::kFirstFew);

// A text the user gave as a line may echo it: no longer than a line (its first 40 characters and
// "..."). The line escapes it as it escapes every text it prints.
std::string echoed(const std::string& text);

// A text of the DTM as the frame shows it: its words escaped for the line (ui::printable), each
// text it echoes as an echo (ui::echo). The frame alone escapes what it prints.
std::string shown(const PXKRT02::UserText& text);

}  // namespace host
