#pragma once
// What describes an element, and the process's pool of descriptions that equal elements of all
// instances share, with what language switches made of them.
//
// Some 1200 elements live in every instance and many instances share a process. The model is
// built the same way in every instance, so equal elements sit at the same place (position in
// their model): the pool keeps a few variants of each place (one per language, say). A shared
// description is never changed; an element copies it before it writes.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/Variant.h"

namespace QDV730DTM {

// Where a language switch takes its texts from: the dictionary's sections, held so that a
// dictionary read again never looks like the one before. Equal when the very same sections.
struct TextSource {
    std::vector<std::shared_ptr<const void>> sections;
    bool operator==(const TextSource&) const = default;
};

// What describes an element. Immutable once shared: elements copy it before they change it.
struct ElementDescription {
    std::string name;
    std::string valueFormat;
    std::string valueList;
    std::string label;
    std::string description;
    std::string help;
    std::string iconList;
    std::string cmdErrList;
    com::Variant valueLists;
    com::Variant initial;
    std::vector<std::pair<com::Variant, com::Variant>> ranges;  // (minimum, maximum)

    int32_t valueType = 0;
    int32_t valueTypeLength = -1;
    int32_t elementMode = 0;
    int32_t requiredUserLevel = 1;
    int32_t controlType = 0;
    int32_t nInitUnit = 0;
    int32_t nConstantUnit = 0;
    int16_t slot = -1;
    int16_t index = -1;
    int16_t blockNumber = -1;
    int16_t relIndex = -1;
    int16_t dataPosition = -1;
    int8_t blockType = -1;  // ProfibusBlockFlags
    uint8_t accessMask = 255;
    uint8_t nParamIndex = 0;
    bool packedCoding = false;
    bool bitEncoding = false;
    bool rawByteOrder = false;
    bool secret = false;

    // Same kind and value of every field.
    bool sameAs(const ElementDescription& o) const;
};

using SharedElementDescription = std::shared_ptr<const ElementDescription>;

// The pool of the process. It never empties by itself: a place keeps at most a few variants
// (the first ones offered) and the last few translations; an instance's own edits stay its own.
class ElementDescriptions {
  public:
    static ElementDescriptions& Process();

    // The shared description equal to d at place; nullptr when there is none.
    SharedElementDescription Find(const ElementDescription& d, size_t place);
    // The shared description equal to d at place; d itself, offered to later elements, when none.
    SharedElementDescription Share(const SharedElementDescription& d, size_t place);

    // Shares many under one lock (a whole model at once).
    class Batch {
      public:
        explicit Batch(ElementDescriptions& pool) : pool_(pool), lock_(pool.mutex_) {}
        SharedElementDescription Share(const SharedElementDescription& d, size_t place) {
            return pool_.shareLocked(d, place);
        }

      private:
        ElementDescriptions& pool_;
        std::lock_guard<std::mutex> lock_;
    };

    // A language switch gives a description its texts from the dictionary alone, so what one
    // switch made of a description, every later one with the same texts makes too.
    // What from became with texts at place; nullptr when no switch made it yet.
    SharedElementDescription Translated(const ElementDescription* from, const TextSource& texts, size_t place);
    // Shares to and keeps it as what from becomes with texts at place; the shared one back.
    SharedElementDescription RememberTranslation(SharedElementDescription from, const TextSource& texts, size_t place,
                                                 const SharedElementDescription& to);

    // Forget every variant, or every translation: elements keep what they hold, later ones share anew.
    void ClearVariants();
    void ClearTranslations();

  private:
    ElementDescriptions();
    static constexpr size_t kVariantsPerPlace = 4;
    static constexpr size_t kTranslationsPerPlace = 8;
    static constexpr size_t kMaxPlaces = 1 << 16;
    struct Translation {
        SharedElementDescription from;  // held, so no later description has its address
        TextSource texts;
        SharedElementDescription to;
    };
    struct Place {
        std::vector<SharedElementDescription> variants;
        std::vector<Translation> translations;
    };
    Place* placeAt(size_t place);
    SharedElementDescription shareLocked(const SharedElementDescription& d, size_t place);

    std::mutex mutex_;
    std::vector<Place> byPlace_;
};

}  // namespace QDV730DTM
