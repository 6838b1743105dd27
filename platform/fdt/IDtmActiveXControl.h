#pragma once
// A page control of an instance, hosted by the frame or by another page.

#include <string>

#include "platform/com/Object.h"

namespace FDT {

struct IDtmActiveXControl : virtual com::Object {
    // invokeId identifies the open page; dtm is the instance's own DTM object.
    virtual bool Init(const std::string& invokeId, const std::string& functionCall, const com::ObjectPtr& dtm) = 0;
    virtual bool PrepareToRelease() = 0;
};

}  // namespace FDT
