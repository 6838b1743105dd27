#pragma once
// The classes this library serves, by fixed ProgID and class id. Objects of the library are
// made only from this table: never from a ProgID or a file name that comes from outside. The
// table itself, with each class's factory, is the server's (server/Server.h): it sits above every
// class it names, and installs the table before it serves.

#include <memory>
#include <span>
#include <string_view>

#include "platform/com/Object.h"
#include "platform/ui/Control.h"

namespace QDV730DTM {

inline constexpr const char* kProjectName = "QDV730DTM";
inline constexpr const char* kDTMMainProgId = "QDV730DTM.DTMMain";
// The file this library is built as; its folder holds Resources/ and XMLData/.
inline constexpr const char* kLibraryFileName = "libQDV730DTM.so";

struct ClassEntry {
    const char* progId;
    const char* classId;
    // A plain object; nullptr for a control.
    com::ObjectPtr (*create)();
    // A control (a page or one of the library's own controls): the toolkit builds it by ProgID
    // from the layouts that name it, and a frame gets it constructed and initialised.
    ui::ControlPtr (*construct)() = nullptr;
    // Registered for frames; a control only the library's own layouts make is not.
    bool published = true;
};

// The last field of a row that frames do not see.
inline constexpr bool kUnpublished = false;

template <class Control>
ui::ControlPtr Construct() {
    return std::make_shared<Control>();
}

// Makes table the one that FindClassEntry and CreateFromClassTable read, and hands its controls
// to the toolkit.
void UseClassTable(std::span<const ClassEntry> table);

// The table row of a ProgID (compared without regard to case); nullptr when it has none.
const ClassEntry* FindClassEntry(std::string_view progId);

// A new object of a class of the table; nullptr when the ProgID is not in the table. Errors of
// the factory pass on.
com::ObjectPtr CreateFromClassTable(std::string_view progId);

}  // namespace QDV730DTM
