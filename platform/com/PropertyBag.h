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

#include <cstdint>
#include <string>
#include <string_view>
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
    // Room for n names, so that a bag about to be filled grows once.
    void reserve(size_t n);
    // The stored value of a name, nullptr when there is none: one lookup where contains and
    // ReadProperty take two. Valid until the bag changes.
    const Variant* find(std::string_view name) const;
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
    // The first line of every text form saved and loaded from now on (a line break is added);
    // the program that keeps the bags names its own format.
    static void setFormatTag(std::string_view tag);

    std::string typeName() const override { return "PropertyBag"; }
    const MemberTable* members() const override;

  private:
    static constexpr size_t npos = static_cast<size_t>(-1);
    // One slot of the index: position in entries_ + 1 (0: free) and the name's folded hash.
    struct Slot {
        uint32_t entry = 0;
        uint32_t hash = 0;
    };
    // A name lives in names_ (one buffer for all: a bag of a few thousand names would otherwise
    // allocate and free each of them on every save and load).
    struct Entry {
        Entry(size_t at, size_t length, Variant&& v) : nameAt(at), nameLength(length), value(std::move(v)) {}
        size_t nameAt;
        size_t nameLength;
        Variant value;
    };

    std::vector<Entry> entries_;
    std::string names_;
    // Bytes of names_ that no entry uses any more (names removed).
    size_t unusedNameBytes_ = 0;
    // Open addressing over entries_ (a power of two, at most half full): a bag of a few thousand
    // names is read and written once per save or load, and a node per name would cost more
    // than the rest of the work.
    std::vector<Slot> slots_;
    // Where the next lookup looks first: objects read their names back in the order they wrote
    // them, and one exact compare there spares the folded hash.
    mutable size_t next_ = 0;

    std::string_view nameOf(const Entry& e) const { return {names_.data() + e.nameAt, e.nameLength}; }
    static uint32_t hashOf(std::string_view name);
    size_t locate(std::string_view name, uint32_t hash) const;
    // locate with the exact-case guess at next_ first.
    size_t lookup(std::string_view name) const;
    void append(std::string_view name, Variant&& value);
    void place(Slot slot);
    // Adds an index slot for the last entry, whose name is known to be new.
    void indexLast(uint32_t hash);
    void reindex();
};

}  // namespace com
