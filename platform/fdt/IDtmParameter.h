#pragma once
// Offline parameter exchange with the frame through parameter documents.

#include <string>
#include <string_view>

#include "platform/com/Object.h"

namespace FDT {

// What the DTM tells the frame (IDtmEvents::OnErrorMessage) when SetParameters took a document
// that gives every parameter the value it holds: the data set is as it was.
inline constexpr std::string_view kDocumentChangesNothing = "The parameter document changes nothing";

struct IDtmParameter : virtual com::Object {
    // The parameter document of the data set below parameterPath.
    virtual std::string GetParameters(const std::string& parameterPath) = 0;
    // Applies a parameter document; False when it is rejected.
    virtual bool SetParameters(const std::string& parameterPath, const std::string& document) = 0;
};

}  // namespace FDT
