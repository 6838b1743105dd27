/*
 * Finds a member in an object's MemberTable by name, ignoring case, or by dispatch id, and carries
 * out a get, put or call on it. Each public entry first checks the object and raises 91 for
 * Nothing. It then finds the member, raising 438 when absent. Finally get, put or call picks the
 * member's function, falling back between them as a dispatch call does.
 */
#include "platform/com/Dispatch.h"

namespace com {

namespace {

Object& target(const ObjectPtr& obj) {
    if (!obj) throw Error(err::ObjectVariableNotSet);
    return *obj;
}

// The object's type name becomes the error's source, or an empty source for Nothing.
[[noreturn]] void notSupported(const ObjectPtr& obj) {
    throw Error(err::NotSupported, obj ? obj->typeName() : std::string());
}

const Member& member(const ObjectPtr& obj, std::string_view name) {
    const MemberTable* t = target(obj).members();
    const Member* m = t ? t->find(name) : nullptr;
    if (!m) notSupported(obj);
    return *m;
}

const Member& member(const ObjectPtr& obj, int32_t id) {
    const MemberTable* t = target(obj).members();
    const Member* m = t ? t->find(id) : nullptr;
    if (!m) notSupported(obj);
    return *m;
}

// A property get falls back to a method without arguments, as a dispatch call does.
Variant get(const ObjectPtr& obj, const Member& m) {
    if (m.get) return m.get(*obj);
    if (m.call) {
        std::vector<Variant> none;
        return m.call(*obj, none);
    }
    notSupported(obj);
}

void put(const ObjectPtr& obj, const Member& m, const Variant& v) {
    if (!m.put) notSupported(obj);
    m.put(*obj, v);
}

// A call with no arguments can read a property, and one with exactly one argument can set it; a
// member with no fitting function raises 438.
Variant call(const ObjectPtr& obj, const Member& m, std::vector<Variant>& args) {
    if (m.call) return m.call(*obj, args);
    if (m.get && args.empty()) return m.get(*obj);
    if (m.put && args.size() == 1) {
        m.put(*obj, args[0]);
        return {};
    }
    notSupported(obj);
}

}  // namespace

MemberTable::MemberTable(std::initializer_list<Member> members) : members_(members) { index(); }

MemberTable::MemberTable(std::vector<Member> members) : members_(std::move(members)) { index(); }

void MemberTable::index() {
    for (size_t i = 0; i < members_.size(); ++i) {
        byName_.emplace(lcase(members_[i].name), i);  // the first of a name wins
        // As with names, a repeated dispatch id keeps its first member, since emplace leaves an
        // existing entry in place.
        byId_.emplace(members_[i].dispid, i);
    }
}

const Member* MemberTable::find(std::string_view name) const {
    auto it = byName_.find(lcase(name));
    return it == byName_.end() ? nullptr : &members_[it->second];
}

const Member* MemberTable::find(int32_t dispid) const {
    auto it = byId_.find(dispid);
    return it == byId_.end() ? nullptr : &members_[it->second];
}

Variant getProperty(const ObjectPtr& obj, std::string_view name) { return get(obj, member(obj, name)); }

Variant getProperty(const ObjectPtr& obj, int32_t dispid) { return get(obj, member(obj, dispid)); }

void putProperty(const ObjectPtr& obj, std::string_view name, const Variant& value) {
    put(obj, member(obj, name), value);
}

void putProperty(const ObjectPtr& obj, int32_t dispid, const Variant& value) { put(obj, member(obj, dispid), value); }

Variant invoke(const ObjectPtr& obj, std::string_view name, std::vector<Variant>& args) {
    return call(obj, member(obj, name), args);
}

Variant invoke(const ObjectPtr& obj, int32_t dispid, std::vector<Variant>& args) {
    return call(obj, member(obj, dispid), args);
}

Variant invoke(const ObjectPtr& obj, std::string_view name) {
    std::vector<Variant> none;
    return invoke(obj, name, none);
}

int32_t dispid(const ObjectPtr& obj, std::string_view name) { return member(obj, name).dispid; }

// Unlike member(), neither Nothing nor an unknown name raises here.
const Member* findMember(const ObjectPtr& obj, std::string_view name) {
    if (!obj) return nullptr;
    const MemberTable* t = obj->members();
    return t ? t->find(name) : nullptr;
}

}  // namespace com
