#include "dtm/ClassTable.h"

#include <map>

#include "platform/com/Variant.h"

namespace QDV730DTM {

namespace {

std::map<const ClassEntry*, com::Factory>& factories() {
    static std::map<const ClassEntry*, com::Factory> map;
    return map;
}

}  // namespace

const ClassEntry* FindClassEntry(std::string_view progId) {
    const std::string wanted = com::lcase(std::string(progId));
    for (const auto& entry : kClassTable)
        if (com::lcase(entry.progId) == wanted) return &entry;
    return nullptr;
}

bool RegisterClassFactory(std::string_view progId, com::Factory factory) {
    const ClassEntry* entry = FindClassEntry(progId);
    if (!entry) return false;
    factories()[entry] = std::move(factory);
    return true;
}

com::ObjectPtr CreateFromClassTable(std::string_view progId) {
    const ClassEntry* entry = FindClassEntry(progId);
    if (!entry) return nullptr;
    auto it = factories().find(entry);
    if (it == factories().end() || !it->second) return nullptr;
    return it->second();
}

com::Server ServerDescription() {
    com::Server server{kProjectName, {}};
    for (const auto& entry : kClassTable) {
        // Every class is listed; its factory is looked up at creation time, so a class whose
        // code supplies it later (or replaces it) is served too.
        const std::string progId = entry.progId;
        server.classes.push_back(
            {entry.progId, entry.classId, [progId] { return CreateFromClassTable(progId); }});
    }
    return server;
}

}  // namespace QDV730DTM
