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

std::shared_ptr<PendingWrites> SharedPendingWrites(const PXKRT02::IParameters& parameters) {
    auto owner = com::query<IPendingWritesOwner>(parameters.DataModel());
    return owner ? std::shared_ptr<PendingWrites>(owner, &owner->Pending()) : nullptr;
}

PendingWrites* PendingWritesOf(const PXKRT02::IParameters& parameters) { return SharedPendingWrites(parameters).get(); }

void ReleaseCommandMark(const PXKRT02::IParameters& parameters, clsDataElement& e) {
    // Most elements carry no mark: nothing to look up for them.
    if (!(e.StatusFlags() & sf::CommandInProgress)) return;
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
    auto parameters = context ? context->Parameters() : nullptr;
    if (auto t = parameters ? SharedPendingWrites(*parameters) : nullptr) {
        table_ = t;
        id_ = ++t->lastBatch_;
    }
}

PendingWrites::Batch::Batch(Batch&& other) noexcept
    : context_(std::move(other.context_)), table_(std::move(other.table_)), id_(std::exchange(other.id_, 0)) {}

PendingWrites::Batch& PendingWrites::Batch::operator=(Batch&& other) noexcept {
    if (this != &other) {
        End();
        context_ = std::move(other.context_);
        table_ = std::move(other.table_);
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

void PendingWrites::Batch::Command(const std::shared_ptr<clsDataElement>& e, const com::Variant& value) {
    if (auto t = table()) {
        auto x = t->entry(id_, e);
        // Set again after another command of e: the value set before goes, and this one comes
        // after that command, so that what each gives back follows the order values were set.
        if (auto later = x->command ? t->laterCommand(x) : t->entries_.end(); later != t->entries_.end()) {
            handDown(*x, *later);
            Entry moved = std::move(*x);
            moved.command = false;
            t->entries_.erase(x);
            x = t->entries_.insert(t->entries_.end(), std::move(moved));
        }
        if (!x->command) x->before = e->TransientValue();
        x->command = true;
        x->markedHere = true;
        x->value = value;
    }
    // Held as it is held, type too: the project keeps what it stored.
    if (!IsVariantEqual(value, e->TransientValue())) e->TransientValue(value);
    e->SetStatusFlag(sf::CommandInProgress);
}

void PendingWrites::Batch::Mark(const std::shared_ptr<clsDataElement>& e) {
    if (auto t = table()) {
        auto x = t->entry(id_, e);
        x->markedHere = x->markedHere || !(e->StatusFlags() & sf::CommandInProgress);
    }
    e->SetStatusFlag(sf::CommandInProgress);
}

void PendingWrites::Batch::Take(Batch& other, const std::shared_ptr<clsDataElement>& e) {
    auto t = other.id_ ? table() : nullptr;
    if (!t) return;
    const auto from = std::find_if(t->entries_.begin(), t->entries_.end(),
                                   [&](const Entry& x) { return x.batch == other.id_ && x.element == e; });
    if (from != t->entries_.end()) from->batch = id_;
}

void PendingWrites::Batch::Queued(const std::shared_ptr<clsDataElement>& e,
                                  const std::shared_ptr<PXKRT02::IDataExchangeRequest>& write) {
    if (auto t = table()) t->entry(id_, e)->write = write;
}

void PendingWrites::Batch::End() {
    auto t = table();
    const uint64_t id = std::exchange(id_, 0);
    auto context = context_.lock();
    context_.reset();
    table_.reset();
    auto parameters = context ? context->Parameters() : nullptr;
    if (!t || !parameters) return;
    for (const auto& e : t->release([id](const Entry& x) { return x.batch == id; })) parameters->NotifyChanged(e, "");
}

std::vector<PendingWrites::Entry>::iterator PendingWrites::entry(uint64_t batch,
                                                                 const std::shared_ptr<clsDataElement>& e) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& x) { return x.batch == batch && x.element == e; });
    if (it != entries_.end()) return it;
    Entry& x = entries_.emplace_back();
    x.batch = batch;
    x.element = e;
    return entries_.end() - 1;
}

bool PendingWrites::Entry::taken() const { return answered && write && !write->HasFailed(); }

std::vector<PendingWrites::Entry>::iterator PendingWrites::laterCommand(std::vector<Entry>::iterator x) {
    return std::find_if(x + 1, entries_.end(), [&](const Entry& y) { return y.command && y.element == x->element; });
}

void PendingWrites::handDown(const Entry& x, Entry& later) {
    // An edit that came between them (later replaced another value) stands.
    if (later.before && IsVariantEqual(*later.before, x.value)) later.before = x.taken() ? std::nullopt : x.before;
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
    // Each command of e, the latest first, given back as its end would give it back.
    std::optional<com::Variant> kept;
    for (auto x = entries_.rbegin(); x != entries_.rend(); ++x) {
        if (!x->command || x->element.get() != &e) continue;
        if (x->taken() || !IsVariantEqual(kept ? *kept : e.TransientValue(), x->value)) break;
        kept = x->before ? *x->before : e.DeviceValue();
    }
    return kept;
}

PendingWrites::Elements PendingWrites::GiveBackUnsent(const clsDataElement& e) {
    return release([&e](const Entry& x) { return x.element.get() == &e && !x.write; });
}

PendingWrites::Elements PendingWrites::release(const std::function<bool(const Entry&)>& picked) {
    Elements changed;
    for (auto x = entries_.begin(); x != entries_.end(); ++x) {
        if (!x->command || !picked(*x)) continue;
        // A later command of the element that replaced this one's value now gives back what this
        // one would have, so no value that never went out comes back.
        if (auto later = laterCommand(x); later != entries_.end()) {
            handDown(*x, *later);
        } else if (!x->taken() && IsVariantEqual(x->element->TransientValue(), x->value)) {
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
