/*
 * Keeps a map from ProgID to maker and builds controls from it. construct looks up the maker and
 * calls it; an unknown ProgID and a maker that returns null both raise ClassNotRegistered. create
 * also raises Initialize and then InitProperties on user controls, and load only passes the bag on
 * to the control's loadDesign.
 */
#include "platform/ui/ControlFactory.h"

#include <map>

#include "platform/com/Error.h"
#include "platform/ui/UserControl.h"

namespace ui {

namespace {

// A function-local static, so Registration objects in other source files find the map already
// built whatever the order of static initialisation.
std::map<std::string, ControlFactory::Maker>& registry() {
    static std::map<std::string, ControlFactory::Maker> r;
    return r;
}

}  // namespace

void ControlFactory::registerClass(const std::string& progId, Maker maker) { registry()[progId] = std::move(maker); }

bool ControlFactory::isRegistered(const std::string& progId) { return registry().count(progId) != 0; }

std::vector<std::string> ControlFactory::progIds() {
    std::vector<std::string> out;
    // std::map iterates in key order, so the ids come out sorted.
    for (auto& [id, m] : registry()) out.push_back(id);
    return out;
}

ControlPtr ControlFactory::construct(const std::string& progId) {
    auto it = registry().find(progId);
    if (it == registry().end())
        throw com::Error(com::err::ClassNotRegistered, progId,
                         com::standardDescription(com::err::ClassNotRegistered) + ": " + progId);
    ControlPtr c = it->second();
    // A maker that returns null counts as an unregistered class.
    if (!c)
        throw com::Error(com::err::ClassNotRegistered, progId,
                         com::standardDescription(com::err::ClassNotRegistered) + ": " + progId);
    return c;
}

ControlPtr ControlFactory::create(const std::string& progId) {
    ControlPtr c = construct(progId);
    if (auto uc = std::dynamic_pointer_cast<UserControl>(c)) {
        uc->raiseInitialize();
        uc->raiseInitProperties();
    }
    return c;
}

void ControlFactory::load(Control& control, const PropertyBag& bag) { control.loadDesign(bag); }

}  // namespace ui
