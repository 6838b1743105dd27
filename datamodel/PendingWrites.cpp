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

uint64_t ProjectEdited(const PXKRT02::IParameters& parameters, const clsDataElement& e) {
    PendingWrites* table = PendingWritesOf(parameters);
    return table ? table->Edited(e) : 0;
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
    if (auto t = table()) t->set(id_, e, value);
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

PendingWrites::Iterator PendingWrites::entry(uint64_t batch, const std::shared_ptr<clsDataElement>& e) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& x) { return x.batch == batch && x.element == e; });
    if (it != entries_.end()) return it;
    Entry& x = entries_.emplace_back();
    x.batch = batch;
    x.element = e;
    return entries_.end() - 1;
}

bool PendingWrites::Entry::taken() const { return answered && write && !write->HasFailed(); }

PendingWrites::Iterator PendingWrites::laterCommand(Iterator x) {
    return std::find_if(x + 1, entries_.end(), [&](const Entry& y) { return y.command && y.element == x->element; });
}

void PendingWrites::set(uint64_t batch, const std::shared_ptr<clsDataElement>& e, const com::Variant& value) {
    auto x = entry(batch, e);
    const bool again = x->command && !x->overtaken && laterCommand(x) == entries_.end();
    if (!again) {
        // A new event of e: it comes after every other, so that each value set gives back in the
        // order values were set; a command set after this batch's earlier value replaces what that
        // value replaced.
        if (auto later = x->command ? laterCommand(x) : entries_.end(); later != entries_.end()) handDown(*x, *later);
        Entry moved = std::move(*x);
        entries_.erase(x);
        x = entries_.insert(entries_.end(), std::move(moved));
        const auto last = std::find_if(std::make_reverse_iterator(x), entries_.rend(),
                                       [&](const Entry& y) { return y.command && y.element == e; });
        // What it replaces: the value of the command set just before it, while that is e's latest
        // event and e holds it; else what e holds.
        const bool overCommand =
            last != entries_.rend() && !last->overtaken && IsVariantEqual(e->TransientValue(), last->value);
        x->replacedSet = overCommand ? last->set : 0;
        x->before = e->TransientValue();
        x->overtaken = 0;
        x->set = ++lastEvent_;
    }
    x->command = true;
    x->markedHere = true;
    x->value = value;
}

void PendingWrites::handDown(const Entry& x, Entry& later) {
    if (later.replacedSet != x.set) return;
    later.replacedSet = x.taken() ? 0 : x.replacedSet;
    later.before = x.taken() ? std::nullopt : x.before;
}

std::optional<com::Variant> PendingWrites::givesBack(const Entry& x, bool through) const {
    const clsDataElement& e = *x.element;
    if (x.overtaken || x.taken() || !IsVariantEqual(e.TransientValue(), x.value)) return std::nullopt;
    for (const Entry* at = &x;;) {
        const auto replaced = std::find_if(entries_.begin(), entries_.end(),
                                           [&](const Entry& y) { return at->replacedSet && y.set == at->replacedSet; });
        if (replaced == entries_.end()) return at->before ? *at->before : e.DeviceValue();
        // A command the device took: what it reports.
        if (replaced->taken()) return e.DeviceValue();
        if (!through) return replaced->value;
        at = &*replaced;
    }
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
    const auto latest = std::find_if(entries_.rbegin(), entries_.rend(),
                                     [&](const Entry& x) { return x.command && x.element.get() == &e; });
    return latest == entries_.rend() ? std::nullopt : givesBack(*latest, true);
}

PendingWrites::Elements PendingWrites::GiveBackUnsent(const clsDataElement& e) {
    return release([&e](const Entry& x) { return x.element.get() == &e && !x.write; });
}

uint64_t PendingWrites::Edited(const clsDataElement& e) {
    uint64_t edit = 0;
    for (auto& x : entries_)
        if (x.command && x.element.get() == &e && !x.overtaken) x.overtaken = edit ? edit : (edit = ++lastEvent_);
    return edit;
}

void PendingWrites::Withdrawn(uint64_t edit) {
    if (!edit) return;
    for (auto& x : entries_)
        if (x.overtaken == edit) x.overtaken = 0;
}

PendingWrites::Elements PendingWrites::release(const std::function<bool(const Entry&)>& picked) {
    Elements changed;
    for (auto x = entries_.begin(); x != entries_.end(); ++x) {
        if (!x->command || !picked(*x)) continue;
        // A later command that replaced this one's value now replaces what this one did, so no
        // value that never went out comes back.
        if (auto later = laterCommand(x); later != entries_.end()) {
            handDown(*x, *later);
        } else if (auto back = givesBack(*x, false)) {
            // Given back as it was held, type too: the project then stores what it stored before.
            const bool differs = !IsVariantEqual(x->element->TransientValue(), *back);
            x->element->TransientValue(*back);
            if (differs) changed.push_back(x->element);
        }
        // What the device took stands over every value set for the element before it.
        if (x->taken())
            for (auto y = entries_.begin(); y != x; ++y)
                if (y->command && y->element == x->element && !y->overtaken) y->overtaken = x->set;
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
