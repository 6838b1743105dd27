#pragma once
// Texts as a line says them. Many lines of one kind (warnings, refusals, names) read as the first
// few and a count of the rest, so a file of thousands of bad lines or a transfer of hundreds of
// parameters does not bury what is said of them; a text of the DTM shows its words escaped and its
// echoes as echoes.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/com/FirstFew.h"
#include "platform/runtime/IPrompt.h"

namespace PXKRT02 {

// The first few of lines (com::firstFewOf) and, when any are left, one line rest(count of the others).
std::vector<std::string> summarised(std::vector<std::string> lines, const std::function<std::string(size_t)>& rest,
                                    size_t shown = com::kFirstFew);

// A text of the DTM as a line shows it: its words escaped for the line (ui::printable), each text
// it echoes as an echo (ui::echo). Whoever prints a line escapes it, once.
std::string shown(const UserText& text);

}  // namespace PXKRT02
