#pragma once
// Late binding: a class lists the members a script host may reach by name or dispatch id
// in one static MemberTable; getProperty/putProperty/invoke go through it.
//
//   const com::MemberTable* Meter::members() const {
//       using M = com::Members<Meter>;
//       static const com::MemberTable table{
//           M::property("Value", 1, &Meter::value, &Meter::setValue),
//           M::property("Unit", 2, &Meter::unit),  // read-only
//           M::method("Reset", 3, &Meter::reset),  // Variant reset(std::vector<Variant>& args)
//           M::method("Scale", 4, [](Meter& m, std::vector<Variant>& a) { ...; return com::Variant(); }),
//       };
//       return &table;
//   }
//
// A missing member raises Error 438, a Nothing object Error 91.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/com/Error.h"
#include "platform/com/Object.h"
#include "platform/com/Variant.h"

namespace com {

inline constexpr int32_t DispidValue = 0;  // the default member

struct Member {
    std::string name;
    int32_t dispid = 0;
    std::function<Variant(Object&)> get;
    std::function<void(Object&, const Variant&)> put;
    std::function<Variant(Object&, std::vector<Variant>&)> call;  // args by reference: out-arguments
};

struct MemberTable {
    MemberTable(std::initializer_list<Member> members);
    explicit MemberTable(std::vector<Member> members);

    // Name lookup ignores case; nullptr when there is no such member.
    const Member* find(std::string_view name) const;
    const Member* find(int32_t dispid) const;
    const std::vector<Member>& all() const { return members_; }

  private:
    std::vector<Member> members_;
    std::unordered_map<std::string, size_t> byName_;
    std::unordered_map<int32_t, size_t> byId_;
    void index();
};

// Converts a Variant to the parameter type of a setter (the OLE conversions).
template <class A>
A fromVariant(const Variant& v) {
    using T = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<T, Variant>)
        return v;
    else if constexpr (std::is_same_v<T, bool>)
        return v.toBool();
    else if constexpr (std::is_same_v<T, uint8_t>)
        return v.toByte();
    else if constexpr (std::is_same_v<T, int16_t>)
        return v.toInteger();
    else if constexpr (std::is_same_v<T, int32_t>)
        return v.toLong();
    else if constexpr (std::is_same_v<T, float>)
        return v.toSingle();
    else if constexpr (std::is_same_v<T, double>)
        return v.toDouble();
    else if constexpr (std::is_same_v<T, std::string>)
        return v.toString();
    else if constexpr (std::is_same_v<T, Currency>)
        return v.toCurrency();
    else if constexpr (std::is_same_v<T, Date>)
        return v.toDate();
    else if constexpr (std::is_same_v<T, ObjectPtr>)
        return v.isEmpty() ? ObjectPtr() : v.asObject();
    else {
        static_assert(sizeof(T) == 0, "no conversion from Variant to this type");
    }
}

// Builders of a class's members from member-function pointers or lambdas taking T&.
template <class T>
struct Members {
    template <class G>
    static Member property(std::string name, int32_t dispid, G getter) {
        Member m{std::move(name), dispid, {}, {}, {}};
        m.get = makeGetter(getter);
        return m;
    }
    template <class G, class S>
    static Member property(std::string name, int32_t dispid, G getter, S setter) {
        Member m = property(std::move(name), dispid, getter);
        m.put = makeSetter(setter);
        return m;
    }
    template <class S>
    static Member writeOnly(std::string name, int32_t dispid, S setter) {
        Member m{std::move(name), dispid, {}, {}, {}};
        m.put = makeSetter(setter);
        return m;
    }
    // f: a member function or a callable taking T&, with or without (std::vector<Variant>& args);
    // a void result gives Empty.
    template <class F>
    static Member method(std::string name, int32_t dispid, F f) {
        Member m{std::move(name), dispid, {}, {}, {}};
        m.call = [f](Object& o, std::vector<Variant>& args) -> Variant {
            T& t = self(o);
            if constexpr (std::is_invocable_v<F, T&, std::vector<Variant>&>) {
                if constexpr (std::is_void_v<std::invoke_result_t<F, T&, std::vector<Variant>&>>) {
                    std::invoke(f, t, args);
                    return {};
                } else {
                    return Variant(std::invoke(f, t, args));
                }
            } else {
                if constexpr (std::is_void_v<std::invoke_result_t<F, T&>>) {
                    std::invoke(f, t);
                    return {};
                } else {
                    return Variant(std::invoke(f, t));
                }
            }
        };
        return m;
    }

  private:
    static T& self(Object& o) { return dynamic_cast<T&>(o); }

    template <class G>
    static std::function<Variant(Object&)> makeGetter(G g) {
        return [g](Object& o) { return Variant(std::invoke(g, self(o))); };
    }
    template <class R, class A>
    static std::function<void(Object&, const Variant&)> makeSetter(R (T::*s)(A)) {
        return [s](Object& o, const Variant& v) { (self(o).*s)(fromVariant<A>(v)); };
    }
    template <class R, class A>
    static std::function<void(Object&, const Variant&)> makeSetter(R (T::*s)(A) const) {
        return [s](Object& o, const Variant& v) { (self(o).*s)(fromVariant<A>(v)); };
    }
    template <class S>
    static std::function<void(Object&, const Variant&)> makeSetter(S s) {
        return [s](Object& o, const Variant& v) { s(self(o), v); };
    }
};

// Late-bound access. Nothing raises 91, an unknown member 438.
Variant getProperty(const ObjectPtr& obj, std::string_view name);
void putProperty(const ObjectPtr& obj, std::string_view name, const Variant& value);
Variant invoke(const ObjectPtr& obj, std::string_view name, std::vector<Variant>& args);
Variant invoke(const ObjectPtr& obj, int32_t dispid, std::vector<Variant>& args);
Variant invoke(const ObjectPtr& obj, std::string_view name);  // no arguments
Variant getProperty(const ObjectPtr& obj, int32_t dispid);
void putProperty(const ObjectPtr& obj, int32_t dispid, const Variant& value);
// GetIDsOfNames: the member's dispatch id, or 438.
int32_t dispid(const ObjectPtr& obj, std::string_view name);
// The member, or nullptr (no error): for callers that test before they call.
const Member* findMember(const ObjectPtr& obj, std::string_view name);

}  // namespace com
