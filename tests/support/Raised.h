#pragma once
// The error number a call raises, for tables of calls that must or must not fail.

#include <functional>

#include "platform/com/Error.h"

namespace testsupport {

// Runs f and returns the number of the error it raised (0 when none).
inline int raised(const std::function<void()>& f) {
    try {
        f();
    } catch (const com::Error& e) {
        return e.number();
    }
    return 0;
}

}  // namespace testsupport
