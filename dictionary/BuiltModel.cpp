/*
 * Keeps one process-wide snapshot of the last model built, so a later context can copy its
 * elements and unit table instead of building them again. A BuiltModelRecording placed around a
 * build collects, on the building thread, the elements whose initial value depends on the context,
 * through NoteContextDependentRow. Keep then snapshots the collection and publishes it under a
 * mutex. CopyBuiltModel reuses the snapshot only for an empty collection, and only when each
 * context-dependent row gives the same value in the new context. The registered process cache
 * drops the snapshot.
 */
#include "dictionary/BuiltModel.h"

#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "datamodel/clsDataElement.h"
#include "datamodel/clsPROFIBUSProfil3Units.h"
#include "dictionary/DataModelHelpers.h"
#include "platform/com/ProcessCaches.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"

namespace QDV730DTM {

namespace {

struct BuiltModel {
    std::vector<clsDataElement> elements;  // in collection order
    clsPROFIBUSProfil3Units units;
    // Elements (by place) whose first value the context gives, with the row that gives it.
    std::vector<std::pair<size_t, InitValue>> contextDependent;
};

std::mutex& builtModelMutex() {
    static auto* mutex = new std::mutex;  // lives as long as the process
    return *mutex;
}

std::shared_ptr<const BuiltModel>& latestBuiltModel() {
    static auto* latest = new std::shared_ptr<const BuiltModel>;
    return *latest;
}

std::shared_ptr<const BuiltModel> latest() {
    // The shared_ptr is copied under the lock, so a caller keeps its snapshot even if Keep or the
    // cache reset replaces it meanwhile.
    const std::lock_guard lock(builtModelMutex());
    return latestBuiltModel();
}

[[maybe_unused]] const bool builtModelNamed =
    com::RegisterProcessCache("built model", "when the next model is built", [] {
        const std::lock_guard lock(builtModelMutex());
        latestBuiltModel().reset();
    });

}  // namespace

struct BuiltModelRecording::State {
    std::vector<std::pair<const clsDataElement*, InitValue>> contextDependent;
    State* outer = nullptr;
};

namespace {
// The recording of the model this thread is building, if any.
thread_local BuiltModelRecording::State* recording = nullptr;
}  // namespace

bool CopyBuiltModel(const PXKRT02::IDTMContextPtr& context) {
    const auto model = latest();
    if (!model) return false;
    const auto parameters = context->Parameters();
    const auto units = ModelUnitTable(*parameters);
    // A collection that is already filled, or one without a unit table, is left to be built
    // normally.
    if (!units || parameters->Count() != 0) return false;
    for (const auto& [place, value] : model->contextDependent)
        if (!value.make(context).same(model->elements[place].InitialValue())) return false;
    for (const auto& e : model->elements) parameters->Add(std::make_shared<clsDataElement>(e));
    *units = model->units;
    return true;
}

BuiltModelRecording::BuiltModelRecording() : state_(std::make_unique<State>()) {
    // Recordings nest per thread: each links to the one it hides, and the destructor restores that
    // one, so recordings must end in reverse order of creation.
    state_->outer = recording;
    recording = state_.get();
}

BuiltModelRecording::~BuiltModelRecording() { recording = state_->outer; }

void BuiltModelRecording::Keep(const PXKRT02::IDTMContextPtr& context) {
    const auto parameters = context->Parameters();
    const auto units = ModelUnitTable(*parameters);
    if (!units) return;
    auto model = std::make_shared<BuiltModel>();
    model->units = *units;
    const auto all = parameters->Elements();
    // The copies then hold the descriptions the process shares already.
    clsDataElement::ShareDescriptions(all);
    model->elements.reserve(all.size());
    std::unordered_map<const clsDataElement*, size_t> places;
    for (const auto& p : all) {
        // A collection with an element of another kind cannot be copied this way.
        const auto* e = dynamic_cast<const clsDataElement*>(p.get());
        // Returning early keeps the snapshot published before.
        if (!e) return;
        places.emplace(e, model->elements.size());
        model->elements.push_back(*e);
    }
    for (const auto& [element, value] : state_->contextDependent) {
        const auto it = places.find(element);
        // A noted element that is no longer in the collection prevents a snapshot, because its
        // place cannot be recorded.
        if (it == places.end()) return;
        model->contextDependent.emplace_back(it->second, value);
    }
    // The lock is held only to swap in the finished snapshot.
    const std::lock_guard lock(builtModelMutex());
    latestBuiltModel() = std::move(model);
}

void NoteContextDependentRow(const clsDataElement& element, const InitValue& value) {
    // Outside a recording on this thread the note is dropped.
    if (recording) recording->contextDependent.emplace_back(&element, value);
}

}  // namespace QDV730DTM
