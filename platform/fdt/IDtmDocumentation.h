#pragma once
// Printable documentation of a device instance.

#include <string>

#include "platform/com/Object.h"

namespace FDT {

struct IDtmDocumentation : virtual com::Object {
    // The documentation document for the function call, "" when the call does not parse.
    virtual std::string GetDocumentation(const std::string& functionCall) = 0;
};

}  // namespace FDT
