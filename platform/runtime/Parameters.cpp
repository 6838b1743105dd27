/*
 * Holds one context's elements in three structures: a list keeps their order, a hash index maps
 * each name to its list node, and a name-sorted vector, rebuilt only when stale, serves child
 * lookups by path prefix. Names are interned in a process-wide set, so the string_views these
 * structures hold stay valid. A process-wide record of the last sort lets another collection with
 * the same names in the same order skip sorting. Change notices go to the pages, then to the data
 * model, and only the outermost EndUpdate has the model re-check the whole set.
 */
#include "platform/runtime/Parameters.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <unordered_set>

#include "platform/com/Error.h"
#include "platform/com/ProcessCaches.h"
#include "platform/runtime/IChannels.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IGUIManager.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/IPrivateDataModel.h"

namespace PXKRT02 {

namespace {
const char* const kSource = "Parameters";

// Every instance holds the same element names: one copy of each name serves the whole process.
struct SharedNames {
    std::mutex guard;
    std::unordered_set<std::string> names;
};

SharedNames& sharedNames() {
    // Never deleted, so views into it stay valid even while other statics are destroyed.
    static auto* names = new SharedNames;  // lives as long as the process
    return *names;
}

// Registered without a clear function because index_ keys and Entry names view these strings, so
// they must outlive every collection.
[[maybe_unused]] const bool sharedNamesNamed = com::RegisterProcessCache(
    "element names", "never: collections alive key their elements by these very names", nullptr);

std::string_view sharedName(const std::string& name) {
    SharedNames& s = sharedNames();
    const std::lock_guard lock(s.guard);
    // insert keeps an existing copy, so equal names from any instance yield views of one buffer;
    // refreshSorted relies on this by comparing name pointers instead of texts.
    return *s.names.insert(name).first;
}

// Instances of one model hold the same names in the same order, and names are kept once per
// process: the order sorted last is taken again when the collection holds those very names.
struct LastSorted {
    std::mutex guard;
    std::vector<const char*> names;  // in collection order
    std::vector<uint32_t> byName;    // positions, in name order
};

LastSorted& lastSorted() {
    static auto* last = new LastSorted;  // lives as long as the process
    return *last;
}

// Clearing empties both vectors under the lock, so the next refreshSorted finds no match and sorts
// afresh.
[[maybe_unused]] const bool lastSortedNamed =
    com::RegisterProcessCache("collection name order", "when a collection of other names is sorted", [] {
        LastSorted& last = lastSorted();
        const std::lock_guard lock(last.guard);
        last.names.clear();
        last.byName.clear();
    });

}  // namespace

Parameters::Parameters(std::weak_ptr<IDTMContext> context) : context_(std::move(context)) {
    // Two names to a bucket: half the buckets, and a lookup still compares the cached hash first.
    index_.max_load_factor(2.0f);
}

// Only this collection's list, index and sorted vector go, and the channels are cleared when set;
// the interned names stay in the process set.
void Parameters::Clear() {
    order_.clear();
    index_.clear();
    sorted_.clear();
    sortedStale_ = true;
    modelCreated_ = false;
    if (channels_) channels_->Clear();
}

Parameters::Order::iterator Parameters::placement(const com::Variant& name, const char* which) {
    // An empty or error Variant means no anchor was given and yields end(), which Add reads as "no
    // anchor", not as the list's end.
    if (name.isEmpty() || name.isError()) return order_.end();
    const std::string key = name.toString();
    auto it = index_.find(key);
    // The element being added is keyed already but not yet placed: it is no place for itself.
    if (it == index_.end() || it->second == order_.end())
        throw com::Error(com::err::InvalidProcedureCall, kSource,
                         std::string("No element \"") + name.toString() + "\" to place " + which);
    return it->second;
}

// With A, B, C in order, before "B" gives A, x, B, C; after "B" inserts at next(B) and gives A, B,
// x, C; with neither, x is appended.
void Parameters::Add(const IPrivateDataElementPtr& element, const com::Variant& before, const com::Variant& after) {
    if (!element) throw com::Error(com::err::ObjectVariableNotSet, kSource);
    const std::string_view name = sharedName(element->Name());
    // The key goes in first (one hash for the test and the insertion) and out again on a refusal.
    const auto [slot, added] = index_.try_emplace(name, order_.end());
    if (!added)
        throw com::Error(com::err::KeyAlreadyAssociated, kSource,
                         "Element \"" + std::string(name) + "\" is already in the collection");
    try {
        const auto beforeIt = placement(before, "before");
        const auto afterIt = placement(after, "after");
        if (beforeIt != order_.end() && afterIt != order_.end())
            throw com::Error(com::err::InvalidProcedureCall, kSource, "Give either before or after, not both");
        Order::iterator pos = order_.end();
        if (beforeIt != order_.end()) pos = beforeIt;
        if (afterIt != order_.end()) pos = std::next(afterIt);
        slot->second = order_.insert(pos, Entry{name, element});
    } catch (...) {
        // Any failure, including a bad anchor, removes the new key, so the index never keeps a
        // name without a placed element.
        index_.erase(slot);
        throw;
    }
    sortedStale_ = true;
    modelCreated_ = true;
}

IPrivateDataElementPtr Parameters::Find(const std::string& name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : it->second->element;
}

IPrivateDataElementPtr Parameters::Item(const std::string& name) const {
    auto e = Find(name);
    if (!e) throw com::Error(com::err::InvalidProcedureCall, kSource, "No element \"" + name + "\"");
    return e;
}

std::vector<IPrivateDataElementPtr> Parameters::Elements() const {
    std::vector<IPrivateDataElementPtr> elements;
    elements.reserve(order_.size());
    for (const auto& e : order_) elements.push_back(e.element);
    return elements;
}

void Parameters::refreshSorted() const {
    LastSorted* last = &lastSorted();
    std::vector<const Entry*> entries;
    std::vector<const char*> names;
    entries.reserve(order_.size());
    names.reserve(order_.size());
    // Positions are renumbered in list order; byName stores them and GetChildren sorts its result
    // by them.
    size_t position = 0;
    for (const auto& e : order_) {
        e.position = position++;
        entries.push_back(&e);
        names.push_back(e.name.data());
    }
    sorted_.clear();
    sorted_.reserve(entries.size());
    const std::lock_guard lock(last->guard);
    // Vectors compare pointer by pointer, and since names are interned, equal pointers mean the
    // same names in the same order. Example: list C, A, B stores byName 1, 2, 0, so sorted_
    // becomes A, B, C without a sort.
    if (names == last->names) {
        for (uint32_t i : last->byName) sorted_.emplace_back(entries[i]->name, entries[i]);
    } else {
        for (const Entry* e : entries) sorted_.emplace_back(e->name, e);
        std::sort(sorted_.begin(), sorted_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        // A miss replaces the record with this collection's names, so alternating between two
        // different collections sorts on every refresh.
        last->names = std::move(names);
        last->byName.clear();
        last->byName.reserve(sorted_.size());
        for (const auto& [name, e] : sorted_) last->byName.push_back(static_cast<uint32_t>(e->position));
    }
    sortedStale_ = false;
}

std::vector<IPrivateDataElementPtr> Parameters::GetChildren(const std::string& path) const {
    std::vector<IPrivateDataElementPtr> children;
    // An empty path takes every element with a non-empty name, in collection order, without
    // touching the sorted vector.
    if (path.empty()) {
        for (const auto& e : order_)
            if (!e.name.empty()) children.push_back(e.element);
        return children;
    }
    if (sortedStale_) refreshSorted();
    // Names that start with path sort right after path itself.
    const std::string_view prefix = path;
    auto it = std::lower_bound(sorted_.begin(), sorted_.end(), prefix,
                               [](const auto& e, std::string_view p) { return e.first < p; });
    std::vector<const Entry*> found;
    for (; it != sorted_.end() && it->first.starts_with(prefix); ++it)
        if (it->first.size() > prefix.size()) found.push_back(it->second);
    std::sort(found.begin(), found.end(), [](const Entry* a, const Entry* b) { return a->position < b->position; });
    children.reserve(found.size());
    for (const Entry* e : found) children.push_back(e->element);
    return children;
}

void Parameters::reportModelError(const std::exception& e) const {
    auto ctx = context_.lock();
    // With no context left, nothing is reported, not even into a held slot.
    if (!ctx) return;
    const auto* err = dynamic_cast<const com::Error*>(&e);
    const std::string text = err && !err->description().empty() ? err->description() : std::string(e.what());
    if (heldError_) {
        // While errors are held, only the first one is kept.
        if (!*heldError_) *heldError_ = text;
        return;
    }
    ctx->ShowError(text);
}

std::optional<std::string> Parameters::NotifyChangedChecked(const IPrivateDataElementPtr& element,
                                                            const std::string& tag) {
    std::optional<std::string> error;
    // The outer slot is saved and restored on both paths, so nested checked calls each collect
    // their own error and the outer one resumes afterwards.
    std::optional<std::string>* const outer = heldError_;
    heldError_ = &error;
    try {
        NotifyChanged(element, tag);
    } catch (...) {
        heldError_ = outer;
        throw;
    }
    heldError_ = outer;
    return error;
}

void Parameters::NotifyChanged(const IPrivateDataElementPtr& element, const std::string& tag) {
    if (!element) throw com::Error(com::err::ObjectVariableNotSet, kSource);
    auto ctx = context_.lock();
    // A page that fails must neither keep the others uninformed nor stop the rules.
    std::exception_ptr pageError;
    if (ctx) {
        if (auto guis = ctx->GUIs()) {
            try {
                guis->ParameterChanged(element, tag);
            } catch (...) {
                pageError = std::current_exception();
            }
        }
    }
    // A change of an element made inside that element's own DataChanged still reaches the pages
    // but does not reach the model again; changes of other elements still do.
    const bool running = std::find(changing_.begin(), changing_.end(), element.get()) != changing_.end();
    if (dataModel_ && ctx && !running) {
        changing_.push_back(element.get());
        try {
            dataModel_->DataChanged(element, ctx);
        } catch (const std::exception& e) {
            // The guard is popped before reporting. The model's error is reported, not thrown,
            // while a page error is still rethrown to the caller.
            changing_.pop_back();
            reportModelError(e);
            if (pageError) std::rethrow_exception(pageError);
            return;
        }
        changing_.pop_back();
    }
    if (pageError) std::rethrow_exception(pageError);
}

void Parameters::AbandonUpdate() {
    // The count never drops below zero, and unlike EndUpdate this neither calls the model nor
    // tells the pages.
    if (updateCount_ > 0) --updateCount_;
}

void Parameters::EndUpdate() {
    // Begin, Begin, End leaves the count at 1 with no calls. The next End calls DataSetChanged
    // with the count still 1, then drops it to 0 and tells the pages. An End at zero does nothing.
    if (updateCount_ == 0) return;
    if (updateCount_ > 1) {
        --updateCount_;
        return;
    }
    // The outermost end: the data model re-validates the whole set while IsUpdating still holds.
    auto ctx = context_.lock();
    if (dataModel_ && ctx) {
        try {
            dataModel_->DataSetChanged(ctx);
        } catch (const std::exception& e) {
            reportModelError(e);
        }
    }
    --updateCount_;
    if (ctx)
        if (auto guis = ctx->GUIs()) guis->ParameterSetChanged();
}

void Parameters::OnLockDataSet(const std::string&, const std::string&) {
    // A repeated lock notice tells the pages nothing new.
    if (lockState_ == lockstate::LockedElsewhere) return;
    lockState_ = lockstate::LockedElsewhere;
    if (auto ctx = context_.lock())
        if (auto guis = ctx->GUIs()) guis->LockStateChanged(true);
}

bool Parameters::OnUnlockDataSet(const std::string&, const std::string&) {
    // Any other state becomes Unlocked without a notice; the pages hear only when a lock held
    // elsewhere ends. The result is true in every case.
    const bool wasLocked = lockState_ == lockstate::LockedElsewhere;
    lockState_ = lockstate::Unlocked;
    if (wasLocked)
        if (auto ctx = context_.lock())
            if (auto guis = ctx->GUIs()) guis->LockStateChanged(false);
    return true;
}

void Parameters::OnParameterChanged(const std::string&, const std::string&) {
    // Changed by another client: the pages show the data set anew.
    if (auto ctx = context_.lock())
        if (auto guis = ctx->GUIs()) guis->ParameterSetChanged();
}

void Parameters::OnChildParameterChanged(const std::string&) {
    // An instance without child instances has nothing to follow.
}

}  // namespace PXKRT02
