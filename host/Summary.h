#pragma once
// How the frame says many lines of one kind and the DTM's texts (platform/runtime/Summary.h), and
// a long text the user gave: echoed by its beginning.

#include <string>

#include "platform/runtime/Summary.h"

namespace host {

using PXKRT02::shown;
using PXKRT02::summarised;

// A text the user gave as a line may echo it: no longer than a line (its first 40 characters and
// "..."). The line escapes it as it escapes every text it prints.
std::string echoed(const std::string& text);

}  // namespace host
