#pragma once
// The root of every object: reference counted through std::shared_ptr, interfaces
// derive virtually from Object, and "does it offer X" is a query (a dynamic cast).

#include <memory>
#include <string>

namespace com {

struct MemberTable;

struct Object : std::enable_shared_from_this<Object> {
    virtual ~Object() = default;

    // Late binding: the members reachable by name or dispatch id (nullptr: none).
    virtual const MemberTable* members() const { return nullptr; }

    // The class name as a script host would see it (TypeName).
    virtual std::string typeName() const { return "Object"; }
};

template <class T>
using Ptr = std::shared_ptr<T>;

using ObjectPtr = std::shared_ptr<Object>;

// Interface query: nullptr when the object does not offer T. Never an error by itself.
template <class T, class U>
std::shared_ptr<T> query(const std::shared_ptr<U>& obj) {
    return std::dynamic_pointer_cast<T>(obj);
}

// A shared pointer to the object itself, typed as T (the object must already be owned).
template <class T>
std::shared_ptr<T> self(T* obj) {
    return std::dynamic_pointer_cast<T>(obj->shared_from_this());
}

}  // namespace com
