#pragma once
// A script collection: 1-based, items are Variants, optional unique keys compared without
// regard to case. Add places an item at the end or before/after an index or key.
//
// Items live in short blocks so that placing before/after an item and reading by index stay
// cheap for thousands of items; keys are hashed beside them.
//
// Errors: a duplicate key 457, an unknown key 5, an index out of range 9, before and after
// together 5.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/com/Object.h"
#include "platform/com/Variant.h"

namespace com {

class Collection : public Object {
  public:
    Collection();
    ~Collection() override;
    Collection(const Collection&) = delete;
    Collection& operator=(const Collection&) = delete;

    // key: Empty for none, else its text. before/after: Empty, a 1-based index or a key.
    void Add(const Variant& item, const Variant& key = {}, const Variant& before = {}, const Variant& after = {});
    // A number is a 1-based index, a text a key.
    Variant Item(const Variant& indexOrKey) const;
    Variant Item(int32_t index) const { return Item(Variant(index)); }
    Variant Item(const char* key) const { return Item(Variant(key)); }
    void Remove(const Variant& indexOrKey);
    int32_t Count() const { return count_; }
    void Clear();

    // Not part of the script surface: a key test without raising, and the key of an item.
    bool contains(std::string_view key) const;
    std::string keyAt(int32_t index) const;  // "" when the item has no key
    // Blocks and items walked past or moved so far: the cost of placements and lookups, counted
    // so that tests can bound it without a clock.
    uint64_t steps() const { return steps_; }

    // In-order iteration.
    class const_iterator {
      public:
        using value_type = Variant;
        using difference_type = std::ptrdiff_t;
        using reference = const Variant&;
        using pointer = const Variant*;
        using iterator_category = std::forward_iterator_tag;
        const_iterator() = default;
        reference operator*() const;
        pointer operator->() const { return &**this; }
        const_iterator& operator++();
        const_iterator operator++(int) {
            auto t = *this;
            ++*this;
            return t;
        }
        bool operator==(const const_iterator& o) const { return block_ == o.block_ && pos_ == o.pos_; }

      private:
        friend class Collection;
        const_iterator(const Collection* c, size_t block, size_t pos) : c_(c), block_(block), pos_(pos) {}
        const Collection* c_ = nullptr;
        size_t block_ = 0, pos_ = 0;
    };
    const_iterator begin() const;
    const_iterator end() const;

    std::string typeName() const override { return "Collection"; }
    const MemberTable* members() const override;

  private:
    struct Node;
    struct Block;
    std::vector<std::unique_ptr<Block>> blocks_;
    std::unordered_map<std::string, Node*> keys_;  // lower-case key
    int32_t count_ = 0;
    mutable uint64_t steps_ = 0;

    struct Place {
        size_t block, pos;
    };
    Place locate(int32_t index0) const;  // 0 <= index0 < count_
    int32_t indexOf(const Node* node) const;
    int32_t resolve(const Variant& indexOrKey, bool forPlacement) const;  // 0-based
    void insertAt(int32_t index0, std::unique_ptr<Node> node);
    Node& nodeAt(int32_t index0) const;
};

}  // namespace com
