#pragma once
// The texts a language switch has still to give an element. A switch gives each element its
// texts from the dictionary alone; most elements are never read in the new language before the
// next switch, so an element binds them when its texts are first read or written (TextBinding).
// One record serves every element of a switch that waits for the same switches before it.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "datamodel/ElementDescriptions.h"

namespace PXKRT02 {
struct IDictionarySection;
}

namespace QDV730DTM {

struct PendingTexts;

// A counted reference to a record: one pointer wide, as elements are many.
class PendingTextsPtr {
  public:
    PendingTextsPtr() = default;
    explicit PendingTextsPtr(const PendingTexts* p);
    PendingTextsPtr(const PendingTextsPtr& o) : PendingTextsPtr(o.p_) {}
    PendingTextsPtr(PendingTextsPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    PendingTextsPtr& operator=(PendingTextsPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~PendingTextsPtr() { reset(); }

    void reset();
    const PendingTexts* get() const { return p_; }
    const PendingTexts* operator->() const { return p_; }
    const PendingTexts& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

  private:
    const PendingTexts* p_ = nullptr;
};

struct PendingTexts {
    static constexpr uint32_t kMaxDepth = 8;  // switches an element may wait for; then it binds

    TextSource texts;  // the sections below, as the translation pool tells them apart
    std::shared_ptr<PXKRT02::IDictionarySection> profile;
    std::shared_ptr<PXKRT02::IDictionarySection> manufacturer;
    std::shared_ptr<PXKRT02::IDictionarySection> keys;
    std::string errCodes;    // the command error texts of an element that has none
    PendingTextsPtr before;  // the switch before, which the elements waiting here have still to take
    uint32_t depth = 1;      // this switch and those before

    mutable std::atomic<uint32_t> refs{0};
};

inline PendingTextsPtr::PendingTextsPtr(const PendingTexts* p) : p_(p) {
    if (p_) p_->refs.fetch_add(1, std::memory_order_relaxed);
}

inline void PendingTextsPtr::reset() {
    if (p_ && p_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete p_;
    p_ = nullptr;
}

}  // namespace QDV730DTM
