#pragma once
// How elements tell their model that something the data-set state depends on changed, without
// the model looking at every element again. Inline: every write of an element passes here.

#include <cstdint>
#include <vector>

namespace QDV730DTM {

// Where watched elements report: each adds the slot it was given once, until the watcher has
// looked at it again (ElementChangeWatch::Unmark).
struct ElementChangeLog {
    std::vector<uint32_t> changed;
};

// An element's tie to the log that watches it. A copy of an element is watched by nobody; an
// element that takes another's fields (assignment) has changed.
class ElementChangeWatch {
  public:
    ElementChangeWatch() = default;
    ElementChangeWatch(const ElementChangeWatch&) {}
    ElementChangeWatch& operator=(const ElementChangeWatch&) {
        Mark();
        return *this;
    }

    // Reports later changes to log under slot (nullptr: to nobody).
    void Watch(ElementChangeLog* log, uint32_t slot) {
        log_ = log;
        slot_ = slot & 0x7FFFFFFFu;
        marked_ = false;
    }
    void Mark() {
        if (!log_ || marked_) return;
        marked_ = true;
        log_->changed.push_back(slot_);
    }
    void Unmark() { marked_ = false; }

  private:
    ElementChangeLog* log_ = nullptr;
    uint32_t slot_ : 31 = 0;
    uint32_t marked_ : 1 = 0;
};

}  // namespace QDV730DTM
