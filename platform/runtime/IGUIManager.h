#pragma once
// The registry of open pages of an instance and the fan-out of changes to them. Pages are
// called in the order they registered; a page unregistered meanwhile is not called any more.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/Object.h"
#include "platform/runtime/RuntimeFwd.h"

namespace PXKRT02 {

struct IGUIManager : virtual com::Object {
    // Registers a page under its invoke id (top-level, or nested when its id ends in "$").
    // Registering an id again replaces the page. False for an empty id or no page.
    virtual bool RegisterGUI(const std::string& invokeId, const std::shared_ptr<IPrivateGUI>& gui, bool isTopLevel) = 0;
    virtual bool UnregisterGUI(const std::string& invokeId) = 0;
    // The page that has the focus (ActiveGUI: "" when none).
    virtual void ActivateGUI(const std::string& invokeId) = 0;
    virtual void DeactivateGUI(const std::string& invokeId) = 0;
    virtual std::string ActiveGUI() const = 0;
    // The page of an invoke id, nullptr when none is registered under it.
    virtual std::shared_ptr<IPrivateGUI> GetGUI(const std::string& invokeId) const = 0;
    // Invoke ids of the open top-level pages, in registration order.
    virtual std::vector<std::string> OpenGUIs() const = 0;
    // Any page registered, top-level or nested.
    virtual bool HasOpenGUIs() const = 0;
    // Asks every top-level page, then any page left, to close; False when one refused.
    virtual bool CloseAllGUIs() = 0;

    virtual void ParameterChanged(const IPrivateDataElementPtr& element, const std::string& tag) = 0;
    virtual void ParameterSetChanged() = 0;
    virtual void ValidateParameters() = 0;
    virtual void LockStateChanged(bool locked) = 0;
    // Sets the language of the data model and of every page.
    virtual void SetLanguage(int32_t languageId) = 0;
    virtual int32_t Language() const = 0;
    // True while another client holds the lock of the data set.
    virtual bool IsLocked() const = 0;
    // True while a page polls the device cyclically.
    virtual bool CycleActive() const = 0;
    virtual void CycleActive(bool value) = 0;
};

}  // namespace PXKRT02
