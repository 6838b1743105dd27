/*
 * Keeps one process-wide pool in which equal element descriptions at the same place share one
 * object, and remembers what language switches made of them. Every method that touches byPlace_
 * takes mutex_, except placeAt and shareLocked, which expect it to be held already; Batch and
 * RememberTranslation rely on that to share under a lock they already hold. Places grow on demand
 * up to kMaxPlaces, and beyond that nothing is pooled. Two process caches are registered at static
 * initialization, and each clears one of the two lists of every place.
 */
#include "datamodel/ElementDescriptions.h"

#include "platform/com/ProcessCaches.h"

namespace QDV730DTM {

namespace {

// Pairs are compared position by position, so equal ranges listed in another order count as
// different; a size mismatch returns false before any Variant is compared.
bool sameRanges(const std::vector<std::pair<com::Variant, com::Variant>>& a,
                const std::vector<std::pair<com::Variant, com::Variant>>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!a[i].first.same(b[i].first) || !a[i].second.same(b[i].second)) return false;
    return true;
}

}  // namespace

// The fixed-size fields come first, so a mismatch among them stops the && chain before any string
// or Variant is compared.
bool ElementDescription::sameAs(const ElementDescription& o) const {
    return valueType == o.valueType && valueTypeLength == o.valueTypeLength && elementMode == o.elementMode &&
           requiredUserLevel == o.requiredUserLevel && controlType == o.controlType && nInitUnit == o.nInitUnit &&
           nConstantUnit == o.nConstantUnit && slot == o.slot && index == o.index && blockNumber == o.blockNumber &&
           relIndex == o.relIndex && dataPosition == o.dataPosition && blockType == o.blockType &&
           accessMask == o.accessMask && nParamIndex == o.nParamIndex && packedCoding == o.packedCoding &&
           bitEncoding == o.bitEncoding && rawByteOrder == o.rawByteOrder && secret == o.secret &&
           // The texts of one language first: variants of one place mostly differ there.
           label == o.label && valueList == o.valueList && description == o.description && help == o.help &&
           name == o.name && valueFormat == o.valueFormat && iconList == o.iconList && cmdErrList == o.cmdErrList &&
           valueLists.same(o.valueLists) && initial.same(o.initial) && sameRanges(ranges, o.ranges);
}

ElementDescriptions::ElementDescriptions() = default;

ElementDescriptions& ElementDescriptions::Process() {
    // Never deleted, so no destructor runs at exit and objects destroyed later can still reach the
    // pool.
    static auto* pool = new ElementDescriptions;  // lives as long as the process
    return *pool;
}

namespace {
// The bool only makes the registration run during static initialization; each callback reaches the
// pool through Process() when it is called.
[[maybe_unused]] const bool variantsNamed =
    com::RegisterProcessCache("element descriptions", "never; a place keeps the first 4 variants",
                              [] { ElementDescriptions::Process().ClearVariants(); });
[[maybe_unused]] const bool translationsNamed =
    com::RegisterProcessCache("element translations", "the oldest, beyond 8 of a place",
                              [] { ElementDescriptions::Process().ClearTranslations(); });
}  // namespace

// Needs mutex_ held. A place of 65536 or more gives nullptr and leaves the vector as it is.
// Growing may move earlier Place objects, so a returned pointer is good only until the next call.
ElementDescriptions::Place* ElementDescriptions::placeAt(size_t place) {
    if (place >= byPlace_.size()) {
        if (place >= kMaxPlaces) return nullptr;
        byPlace_.resize(place + 1);
    }
    return &byPlace_[place];
}

// A new description is kept only while the place has fewer than 4 variants: a fifth distinct one
// is returned unpooled, and later equal ones stay separate copies.
SharedElementDescription ElementDescriptions::shareLocked(const SharedElementDescription& d, size_t place) {
    Place* at = placeAt(place);
    if (!at) return d;
    // Mostly d is one of them already: the pointers first, before any field is compared.
    for (const auto& v : at->variants)
        if (v == d) return v;
    for (const auto& v : at->variants)
        if (v->sameAs(*d)) return v;
    if (at->variants.size() < kVariantsPerPlace) at->variants.push_back(d);
    return d;
}

SharedElementDescription ElementDescriptions::Share(const SharedElementDescription& d, size_t place) {
    const std::lock_guard lock(mutex_);
    return shareLocked(d, place);
}

// Unlike Share, this never grows byPlace_ and never adds d.
SharedElementDescription ElementDescriptions::Find(const ElementDescription& d, size_t place) {
    const std::lock_guard lock(mutex_);
    if (place >= byPlace_.size()) return nullptr;
    for (const auto& v : byPlace_[place].variants)
        if (v->sameAs(d)) return v;
    return nullptr;
}

SharedElementDescription ElementDescriptions::Translated(const ElementDescription* from, const TextSource& texts,
                                                         size_t place) {
    const std::lock_guard lock(mutex_);
    if (place >= byPlace_.size()) return nullptr;
    // Matching on the address of from is sound because each Translation holds its from alive;
    // texts match only with the very same section pointers.
    for (const auto& t : byPlace_[place].translations)
        if (t.from.get() == from && t.texts == texts) return t.to;
    return nullptr;
}

SharedElementDescription ElementDescriptions::RememberTranslation(SharedElementDescription from,
                                                                  const TextSource& texts, size_t place,
                                                                  const SharedElementDescription& to) {
    const std::lock_guard lock(mutex_);
    // Sharing first means an equal pooled variant, not to, is what gets remembered and returned;
    // past kMaxPlaces, to comes back and nothing is kept.
    auto shared = shareLocked(to, place);
    Place* at = placeAt(place);
    if (!at) return shared;
    auto& list = at->translations;
    // The oldest goes first: a process switches among a few languages.
    if (list.size() >= kTranslationsPerPlace) list.erase(list.begin());
    list.push_back({std::move(from), texts, shared});
    return shared;
}

// Only the pool's references go: descriptions that elements or remembered translations hold stay
// alive.
void ElementDescriptions::ClearVariants() {
    const std::lock_guard lock(mutex_);
    for (auto& p : byPlace_) p.variants.clear();
}

void ElementDescriptions::ClearTranslations() {
    const std::lock_guard lock(mutex_);
    for (auto& p : byPlace_) p.translations.clear();
}

}  // namespace QDV730DTM
