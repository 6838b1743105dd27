#pragma once

#include <string_view>

namespace bench {

// Runs the cold case name in this process and prints its CPU milliseconds; the exit status.
int runColdCase(std::string_view name);

}  // namespace bench
