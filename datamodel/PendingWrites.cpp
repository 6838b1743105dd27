#include "datamodel/PendingWrites.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/Conversions.h"
#include "datamodel/clsDataElement.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IDataExchangeRequest.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataModel.h"

namespace QDV730DTM {

PendingWrites* PendingWritesOf(const PXKRT02::IParameters& parameters) {
    auto owner = com::query<IPendingWritesOwner>(parameters.DataModel());
    return owner ? &owner->Pending() : nullptr;
}

void ReleaseCommandMark(const PXKRT02::IParameters& parameters, clsDataElement& e) {
    if (const PendingWrites* table = PendingWritesOf(parameters))
        table->ReleaseMark(e);
    else
        e.ClearStatusFlag(sf::CommandInProgress);
}

void GiveWayToDevice(PXKRT02::IParameters& parameters, clsDataElement& e) {
    if (PendingWrites* table = PendingWritesOf(parameters))
        for (const auto& back : table->GiveBackUnsent(e)) parameters.NotifyChanged(back, "");
    ReleaseCommandMark(parameters, e);
}

PendingWrites::Batch::Batch(const PXKRT02::IDTMContextPtr& context) : context_(context) {
    if (PendingWrites* t = table()) id_ = ++t->lastBatch_;
}

PendingWrites::Batch::Batch(Batch&& other) noexcept
    : context_(std::move(other.context_)), id_(std::exchange(other.id_, 0)) {}

PendingWrites::Batch& PendingWrites::Batch::operator=(Batch&& other) noexcept {
    if (this != &other) {
        End();
        context_ = std::move(other.context_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

PendingWrites::Batch::~Batch() {
    // A page dropped with its batch: what the batch held goes all the same, and nothing escapes here.
    try {
        End();
    } catch (...) {
    }
}

PendingWrites* PendingWrites::Batch::table() const {
    auto context = context_.lock();
    auto parameters = context ? context->Parameters() : nullptr;
    return parameters ? PendingWritesOf(*parameters) : nullptr;
}

void PendingWrites::Batch::Command(const std::shared_ptr<clsDataElement>& e, const com::Variant& value) {
    if (PendingWrites* t = id_ ? table() : nullptr) {
        Entry& x = t->entry(id_, e);
        if (!x.command) x.before = e->TransientValue();
        x.command = true;
        x.markedHere = true;
    }
    // Held as it is held, type too: the project keeps what it stored.
    if (!IsVariantEqual(value, e->TransientValue())) e->TransientValue(value);
    e->SetStatusFlag(sf::CommandInProgress);
}

void PendingWrites::Batch::Mark(const std::shared_ptr<clsDataElement>& e) {
    if (PendingWrites* t = id_ ? table() : nullptr) {
        Entry& x = t->entry(id_, e);
        x.markedHere = x.markedHere || !(e->StatusFlags() & sf::CommandInProgress);
    }
    e->SetStatusFlag(sf::CommandInProgress);
}

void PendingWrites::Batch::Take(Batch& other, const std::shared_ptr<clsDataElement>& e) {
    PendingWrites* t = id_ && other.id_ ? table() : nullptr;
    if (!t) return;
    auto held = [&](uint64_t batch) {
        return std::find_if(t->entries_.begin(), t->entries_.end(),
                            [&](const Entry& x) { return x.batch == batch && x.element == e; });
    };
    const auto from = held(other.id_);
    if (from == t->entries_.end()) return;
    const auto own = held(id_);
    if (own == t->entries_.end()) {
        from->batch = id_;
        return;
    }
    // This batch set e after the value taken: what comes back is what the value taken replaced.
    if (from->command) own->before = from->before, own->command = true;
    own->markedHere = own->markedHere || from->markedHere;
    t->entries_.erase(from);
}

void PendingWrites::Batch::Queued(const std::shared_ptr<clsDataElement>& e,
                                  const std::shared_ptr<PXKRT02::IDataExchangeRequest>& write) {
    if (PendingWrites* t = id_ ? table() : nullptr) t->entry(id_, e).write = write;
}

void PendingWrites::Batch::End() {
    const uint64_t id = std::exchange(id_, 0);
    auto context = context_.lock();
    context_.reset();
    auto parameters = context ? context->Parameters() : nullptr;
    PendingWrites* t = id && parameters ? PendingWritesOf(*parameters) : nullptr;
    if (!t) return;
    for (const auto& e : t->release([id](const Entry& x) { return x.batch == id; })) parameters->NotifyChanged(e, "");
}

PendingWrites::Entry& PendingWrites::entry(uint64_t batch, const std::shared_ptr<clsDataElement>& e) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& x) { return x.batch == batch && x.element == e; });
    if (it != entries_.end()) return *it;
    Entry& x = entries_.emplace_back();
    x.batch = batch;
    x.element = e;
    return x;
}

void PendingWrites::Answered(const PXKRT02::IDataExchangeRequest* write) {
    if (!write) return;
    for (auto& x : entries_)
        if (x.write.get() == write) x.answered = true;
}

bool PendingWrites::Waits(const clsDataElement& e) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& x) { return x.element.get() == &e && !x.answered; });
}

void PendingWrites::ReleaseMark(clsDataElement& e) const {
    if (!Waits(e)) e.ClearStatusFlag(sf::CommandInProgress);
}

std::optional<com::Variant> PendingWrites::Replaced(const clsDataElement& e) const {
    const auto first = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& x) { return x.command && x.element.get() == &e; });
    if (first == entries_.end() || (first->answered && first->write && !first->write->HasFailed())) return std::nullopt;
    return first->before ? *first->before : e.DeviceValue();
}

PendingWrites::Elements PendingWrites::GiveBackUnsent(const clsDataElement& e) {
    return release([&e](const Entry& x) { return x.element.get() == &e && !x.write; });
}

PendingWrites::Elements PendingWrites::release(const std::function<bool(const Entry&)>& picked) {
    Elements changed;
    for (auto x = entries_.begin(); x != entries_.end(); ++x) {
        if (!x->command || !picked(*x)) continue;
        const bool taken = x->answered && x->write && !x->write->HasFailed();
        // A later command of the element replaced this one's value: it now gives back what this
        // one would have, so no value that never went out comes back.
        auto later =
            std::find_if(x + 1, entries_.end(), [&](const Entry& y) { return y.command && y.element == x->element; });
        if (later != entries_.end()) {
            later->before = taken ? std::nullopt : x->before;
        } else if (!taken) {
            // Given back as it was held, type too: the project then stores what it stored before.
            const com::Variant back = x->before ? *x->before : x->element->DeviceValue();
            const bool differs = !IsVariantEqual(x->element->TransientValue(), back);
            x->element->TransientValue(back);
            if (differs) changed.push_back(x->element);
        }
    }
    const auto first =
        std::stable_partition(entries_.begin(), entries_.end(), [&](const Entry& x) { return !picked(x); });
    const std::vector<Entry> ended(std::make_move_iterator(first), std::make_move_iterator(entries_.end()));
    entries_.erase(first, entries_.end());
    // A queued write sent what it marked; a batch that did not start leaves a value typed on a
    // page without a write of its own its mark.
    for (const auto& x : ended)
        if (x.write || x.markedHere) ReleaseMark(*x.element);
    return changed;
}

}  // namespace QDV730DTM
