#pragma once
// A property bag: named Variant values that an object saves itself into and reads back.
// Names compare without regard to case and enumerate in the order they were first written.
//
// WriteProperty skips a value that is identical (same kind, same value) to the default it is
// given and forgets an earlier value of that name, as OLE bags may: reading with the same
// default then gives exactly what was written. The usual two-argument call (default Empty)
// therefore stores everything but Empty.
//
// save()/load() give a text form that keeps every value's kind exactly (Single and Double
// bit for bit). load() of damaged data raises Error 321 and leaves the bag as it was.

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/com/Object.h"
#include "platform/com/Variant.h"

namespace com {

class PropertyBag : public Object {
  public:
    PropertyBag() = default;

    Variant ReadProperty(std::string_view name, const Variant& defaultValue = Variant()) const;
    void WriteProperty(std::string_view name, const Variant& value, const Variant& defaultValue = Variant());

    bool contains(std::string_view name) const;
    void remove(std::string_view name);
    void clear();
    size_t size() const { return entries_.size(); }
    // Stored names in write order, spelled as first written.
    std::vector<std::string> names() const;

    // The text form; objects cannot be saved (Type mismatch).
    std::string save() const;
    // Replaces the contents with a saved form.
    void load(std::string_view data);
    static PropertyBag fromSaved(std::string_view data);

    std::string typeName() const override { return "PropertyBag"; }
    const MemberTable* members() const override;

  private:
    std::vector<std::pair<std::string, Variant>> entries_;
    std::unordered_map<std::string, size_t> index_;  // lower-case name -> position in entries_

    void reindex();
};

}  // namespace com
