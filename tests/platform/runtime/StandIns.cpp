#include "tests/platform/runtime/StandIns.h"

#include "platform/com/PropertyBag.h"

namespace standins {

bool Element::ReadFromPropBag(com::PropertyBag& bag, const IDTMContextPtr&) {
    if (failOnLoad) throw com::Error(com::err::TypeMismatch, "Element", "unreadable " + name_);
    // A name missing from the bag keeps the current transient value, and that value still becomes
    // the persistent one.
    if (bag.contains(name_)) transient_ = bag.ReadProperty(name_);
    persistent_ = transient_;
    return true;
}

bool Element::WriteToPropBag(com::PropertyBag& bag, const IDTMContextPtr&) {
    bag.WriteProperty(name_, transient_);
    persistent_ = transient_;
    return true;
}

}  // namespace standins
