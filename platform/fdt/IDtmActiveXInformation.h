#pragma once
// Which page control serves a user-interface function.

#include <string>

#include "platform/com/Object.h"

namespace FDT {

struct IDtmActiveXInformation : virtual com::Object {
    // Class id of the page control in braces, "" when there is none.
    virtual std::string GetActiveXGuid(const std::string& functionCall) = 0;
    // ProgID of the page control, "" when there is none.
    virtual std::string GetActiveXProgId(const std::string& functionCall) = 0;
};

}  // namespace FDT
