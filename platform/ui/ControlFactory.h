#pragma once
// Creates controls by ProgID. Only the classes registered here can be created: the toolkit's
// own controls and the classes that the system's libraries register at load time. A ProgID
// that is not registered raises error 429, as creating an unknown class does.

#include <functional>
#include <string>
#include <vector>

#include "platform/com/PropertyBag.h"
#include "platform/ui/Control.h"

namespace ui {

class ControlFactory {
  public:
    using Maker = std::function<ControlPtr()>;

    // Registers a class; registering a ProgID again replaces its maker.
    static void registerClass(const std::string& progId, Maker maker);
    static bool isRegistered(const std::string& progId);
    static std::vector<std::string> progIds();

    // The bare object, not yet initialised (the layout builder places it first).
    static ControlPtr construct(const std::string& progId);
    // A new instance, outside any container: constructed, then Initialize and InitProperties.
    // This is how a frame (or the documentation) creates a page.
    static ControlPtr create(const std::string& progId);
    // Loads design properties into a constructed control: Initialize and ReadProperties for a
    // user control, the toolkit's own keys for the others (see Layout.h).
    static void load(Control& control, const PropertyBag& bag);
};

// Registers a class for the lifetime of the program: a static Registration in the class's
// source file does it when the library is loaded.
struct Registration {
    Registration(const std::string& progId, ControlFactory::Maker maker) {
        ControlFactory::registerClass(progId, std::move(maker));
    }
};

}  // namespace ui
