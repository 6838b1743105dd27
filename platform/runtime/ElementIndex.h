#pragma once
// Elements by address, each with a number (a place in a walk, the first value a document gives
// it): filled once and asked often, in one array by open addressing, with no sort and no
// allocation per element.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/runtime/IPrivateDataElement.h"

namespace PXKRT02 {

class ElementIndex {
  public:
    // Empty, room for count elements.
    void reset(size_t count) {
        bits_ = 4;
        while ((size_t{1} << bits_) < 2 * count) ++bits_;
        slots_.assign(size_t{1} << bits_, Slot{});
    }
    void clear() { slots_.clear(); }

    // Keeps number for element unless it has one: the number it keeps, and whether it was new.
    std::pair<size_t, bool> insert(const IPrivateDataElement* element, size_t number) {
        Slot& s = slots_[slotOf(element)];
        if (s.element) return {s.number, false};
        s = {element, number};
        return {number, true};
    }
    std::optional<size_t> find(const IPrivateDataElement* element) const {
        if (slots_.empty()) return std::nullopt;
        const Slot& s = slots_[slotOf(element)];
        return s.element ? std::optional(s.number) : std::nullopt;
    }

  private:
    struct Slot {
        const IPrivateDataElement* element = nullptr;
        size_t number = 0;
    };
    // The slot of element, or the free one where it would go.
    size_t slotOf(const IPrivateDataElement* element) const {
        const size_t mask = slots_.size() - 1;
        size_t at = static_cast<size_t>(reinterpret_cast<uintptr_t>(element) * 0x9E3779B97F4A7C15ull >> (64 - bits_));
        while (slots_[at].element && slots_[at].element != element) at = (at + 1) & mask;
        return at;
    }

    std::vector<Slot> slots_;
    int bits_ = 4;
};

}  // namespace PXKRT02
