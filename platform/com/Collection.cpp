/*
 * Keeps the items in order across a list of blocks of at most 64 nodes, with a hash from
 * lower-cased key to node beside them. An index is found by walking block sizes, and a key leads
 * to its node, whose block pointer lets indexOf count the items before it. Add and Remove check
 * their arguments before changing anything, then adjust one block: they split it past 64 or drop
 * it when it empties. steps_ counts the blocks and items walked or moved.
 */
#include "platform/com/Collection.h"

#include "platform/com/Dispatch.h"
#include "platform/com/Error.h"
#include "platform/com/Variant.h"

namespace com {

namespace {

constexpr size_t kBlockMax = 64;  // a block splits in two when it grows past this

}  // namespace

struct Collection::Node {
    Variant item;
    std::string key;
    bool keyed = false;
    // The block that holds this node, reset whenever a split moves it, so indexOf can skip whole
    // blocks until it reaches this one.
    Block* block = nullptr;
};

struct Collection::Block {
    std::vector<std::unique_ptr<Node>> nodes;
};

Collection::Collection() = default;
Collection::~Collection() = default;

// Subtracts each block's size until the rest falls inside one: with blocks of 32 and 40 items,
// index0 50 gives block 1, position 18. An index at or past count_, or a negative one that the
// cast makes huge, raises 9.
Collection::Place Collection::locate(int32_t index0) const {
    size_t rest = static_cast<size_t>(index0);
    for (size_t b = 0; b < blocks_.size(); ++b) {
        ++steps_;
        if (rest < blocks_[b]->nodes.size()) return {b, rest};
        rest -= blocks_[b]->nodes.size();
    }
    throw Error(err::SubscriptOutOfRange);
}

Collection::Node& Collection::nodeAt(int32_t index0) const {
    Place p = locate(index0);
    return *blocks_[p.block]->nodes[p.pos];
}

int32_t Collection::indexOf(const Node* node) const {
    size_t before = 0;
    for (const auto& b : blocks_) {
        ++steps_;
        if (b.get() == node->block) {
            for (size_t i = 0; i < b->nodes.size(); ++i, ++steps_)
                if (b->nodes[i].get() == node) return static_cast<int32_t>(before + i);
            break;
        }
        before += b->nodes.size();
    }
    throw Error(err::InvalidProcedureCall);
}

// Texts are keys looked up without case, and other values become a Long checked against 1..count_.
// forPlacement turns the type and range errors into 5, as Add reports them for before/after.
int32_t Collection::resolve(const Variant& indexOrKey, bool forPlacement) const {
    if (indexOrKey.isString()) {
        auto it = keys_.find(lcase(indexOrKey.asString()));
        if (it == keys_.end()) throw Error(err::InvalidProcedureCall);
        return indexOf(it->second);
    }
    if (indexOrKey.isObject() || indexOrKey.isArray() || indexOrKey.isNull())
        throw Error(forPlacement ? err::InvalidProcedureCall : err::TypeMismatch);
    int32_t i = indexOrKey.toLong();
    if (i < 1 || i > count_) throw Error(forPlacement ? err::InvalidProcedureCall : err::SubscriptOutOfRange);
    return i - 1;
}

void Collection::insertAt(int32_t index0, std::unique_ptr<Node> node) {
    if (blocks_.empty()) blocks_.push_back(std::make_unique<Block>());
    size_t b, pos;
    // An index at or past the end appends to the last block, which covers Add without placement
    // and Add after the last item.
    if (index0 >= count_) {
        b = blocks_.size() - 1;
        pos = blocks_[b]->nodes.size();
    } else {
        Place p = locate(index0);
        b = p.block;
        pos = p.pos;
    }
    Block& block = *blocks_[b];
    node->block = &block;
    steps_ += block.nodes.size() - pos;
    block.nodes.insert(block.nodes.begin() + static_cast<std::ptrdiff_t>(pos), std::move(node));
    ++count_;
    // A block of 65 splits: its first 32 nodes stay, and the last 33 move to a new block placed
    // right after it with their block pointers reset.
    if (block.nodes.size() > kBlockMax) {
        auto tail = std::make_unique<Block>();
        size_t half = block.nodes.size() / 2;
        for (size_t i = half; i < block.nodes.size(); ++i) {
            block.nodes[i]->block = tail.get();
            tail->nodes.push_back(std::move(block.nodes[i]));
        }
        block.nodes.resize(half);
        steps_ += tail->nodes.size() + blocks_.size() - b;
        blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b + 1), std::move(tail));
    }
}

// Every check (both placements, bad or duplicate key, unknown placement) raises before anything is
// inserted, so a failed Add leaves the collection unchanged.
void Collection::Add(const Variant& item, const Variant& key, const Variant& before, const Variant& after) {
    bool hasBefore = !before.isEmpty() && !before.isError();
    bool hasAfter = !after.isEmpty() && !after.isError();
    if (hasBefore && hasAfter) throw Error(err::InvalidProcedureCall);
    std::string keyText;
    bool hasKey = !key.isEmpty() && !key.isError();
    if (hasKey) {
        if (key.isNull() || key.isObject() || key.isArray()) throw Error(err::TypeMismatch);
        keyText = key.toString();
        if (keys_.count(lcase(keyText))) throw Error(err::KeyAlreadyAssociated);
    }
    int32_t at = count_;
    if (hasBefore) at = resolve(before, true);
    // After item 2: resolve gives 1, so at is 2 and the new item becomes the third.
    if (hasAfter) at = resolve(after, true) + 1;

    auto node = std::make_unique<Node>();
    node->item = item;
    node->key = keyText;
    node->keyed = hasKey;
    Node* raw = node.get();
    insertAt(at, std::move(node));
    // The pointer stays valid while the node lives, because blocks move the unique_ptrs and not
    // the nodes.
    if (hasKey) keys_.emplace(lcase(keyText), raw);
}

Variant Collection::Item(const Variant& indexOrKey) const { return nodeAt(resolve(indexOrKey, false)).item; }

void Collection::Remove(const Variant& indexOrKey) {
    Place p = locate(resolve(indexOrKey, false));
    Block& block = *blocks_[p.block];
    Node& node = *block.nodes[p.pos];
    if (node.keyed) keys_.erase(lcase(node.key));
    steps_ += block.nodes.size() - p.pos;
    block.nodes.erase(block.nodes.begin() + static_cast<std::ptrdiff_t>(p.pos));
    --count_;
    // An emptied block is dropped, so every block holds at least one item; operator++ relies on
    // that when it steps to the next block.
    if (block.nodes.empty()) blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(p.block));
}

void Collection::Clear() {
    blocks_.clear();
    keys_.clear();
    count_ = 0;
}

bool Collection::contains(std::string_view key) const { return keys_.count(lcase(key)) != 0; }

std::string Collection::keyAt(int32_t index) const {
    if (index < 1 || index > count_) throw Error(err::SubscriptOutOfRange);
    return nodeAt(index - 1).key;
}

const Variant& Collection::const_iterator::operator*() const { return c_->blocks_[block_]->nodes[pos_]->item; }

Collection::const_iterator& Collection::const_iterator::operator++() {
    if (++pos_ >= c_->blocks_[block_]->nodes.size()) {
        ++block_;
        pos_ = 0;
    }
    return *this;
}

Collection::const_iterator Collection::begin() const { return {this, 0, 0}; }

Collection::const_iterator Collection::end() const { return {this, blocks_.size(), 0}; }

// Item has the default dispatch id, and the Item, Add and Remove lambdas raise 5 when their first
// argument is missing.
const MemberTable* Collection::members() const {
    using M = Members<Collection>;
    auto arg = [](std::vector<Variant>& a, size_t i) { return i < a.size() ? a[i] : Variant(); };
    static const MemberTable table{
        M::method("Item", DispidValue,
                  [](Collection& c, std::vector<Variant>& a) {
                      if (a.empty()) throw Error(err::InvalidProcedureCall);
                      return c.Item(a[0]);
                  }),
        M::method("Add", 1,
                  [arg](Collection& c, std::vector<Variant>& a) {
                      if (a.empty()) throw Error(err::InvalidProcedureCall);
                      c.Add(a[0], arg(a, 1), arg(a, 2), arg(a, 3));
                  }),
        M::property("Count", 2, &Collection::Count),
        M::method("Remove", 3,
                  [](Collection& c, std::vector<Variant>& a) {
                      if (a.empty()) throw Error(err::InvalidProcedureCall);
                      c.Remove(a[0]);
                  }),
        M::method("Clear", 4, &Collection::Clear),
    };
    return &table;
}

}  // namespace com
