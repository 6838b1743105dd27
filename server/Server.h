#pragma once
// The library's in-process server: the one table of the classes it serves, with their
// factories, and the description the entry points are made from.

#include <span>

#include "dtm/ClassTable.h"
#include "platform/com/Registry.h"

namespace QDV730DTM {

// Every class of the library, published or not, in registration order.
std::span<const ClassEntry> ServerClasses();

// The server as the entry points serve it; installs ServerClasses as the class table.
com::Server ServerDescription();

}  // namespace QDV730DTM
