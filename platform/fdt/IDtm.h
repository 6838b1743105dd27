#pragma once
// The main interface of a device type manager, called by the frame application.

#include <cstdint>
#include <string>

#include "platform/com/Object.h"

namespace FDT {

struct IDtm : virtual com::Object {
    // Binds the instance to the frame: its system tag and the frame object (must offer IDtmEvents).
    virtual bool Environment(const std::string& systemTag, const com::ObjectPtr& frame) = 0;
    // Prepares a new instance for the device type described by the frame's document.
    virtual bool InitNew(const std::string& deviceType) = 0;
    // Applies the frame's user document (user level and name).
    virtual bool Config(const std::string& userInformation) = 0;
    // Hands over the frame's communication interface (IFdtCommunication); nullptr refuses.
    virtual bool SetCommunication(const com::ObjectPtr& communication) = 0;
    virtual bool PrepareToRelease() = 0;
    virtual bool PrepareToReleaseCommunication() = 0;
    virtual bool ReleaseCommunication() = 0;
    virtual bool PrepareToDelete() = 0;
    virtual bool SetLanguage(int32_t languageId) = 0;
    // The function list document for the frame's operation phase document ("" when it does not parse).
    virtual std::string GetFunctions(const std::string& operationPhase) = 0;
    virtual bool InvokeFunctionRequest(const std::string& invokeId, const std::string& functionCall) = 0;
    virtual bool PrivateDialogEnabled(bool enabled) = 0;
};

}  // namespace FDT
