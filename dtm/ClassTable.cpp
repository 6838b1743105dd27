/*
 * Keeps one process-wide view of the server's class table, hands each row that has a control
 * constructor to the toolkit factory, and finds rows by ProgID without regard to case to make
 * their objects. Lookups find nothing until UseClassTable has run.
 */
#include "dtm/ClassTable.h"

#include "platform/com/Variant.h"
#include "platform/ui/ControlFactory.h"

namespace QDV730DTM {

namespace {

std::span<const ClassEntry>& table() {
    // Only a view is kept: the caller's rows must outlive every lookup.
    static std::span<const ClassEntry> current;
    return current;
}

}  // namespace

void UseClassTable(std::span<const ClassEntry> entries) {
    table() = entries;
    for (const auto& entry : entries)
        if (entry.construct) ui::ControlFactory::registerClass(entry.progId, entry.construct);
}

const ClassEntry* FindClassEntry(std::string_view progId) {
    const std::string wanted = com::lcase(std::string(progId));
    for (const auto& entry : table())
        if (com::lcase(entry.progId) == wanted) return &entry;
    return nullptr;
}

com::ObjectPtr CreateFromClassTable(std::string_view progId) {
    const ClassEntry* entry = FindClassEntry(progId);
    if (!entry) return nullptr;
    return entry->create ? entry->create() : ui::ControlFactory::create(entry->progId);
}

}  // namespace QDV730DTM
