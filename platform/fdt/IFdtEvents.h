#pragma once
// Notifications of the frame about the data set of an instance (lock, changes made elsewhere).

#include <string>

#include "platform/com/Object.h"

namespace FDT {

struct IFdtEvents : virtual com::Object {
    virtual void OnChildParameterChanged(const std::string& systemTag) = 0;
    // The data set was locked by another client: the instance must not change it meanwhile.
    virtual void OnLockDataSet(const std::string& systemTag, const std::string& invokeId) = 0;
    virtual void OnParameterChanged(const std::string& systemTag, const std::string& parameterPath) = 0;
    virtual bool OnUnlockDataSet(const std::string& systemTag, const std::string& invokeId) = 0;
};

}  // namespace FDT
