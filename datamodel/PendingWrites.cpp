#include "datamodel/PendingWrites.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/Conversions.h"
#include "datamodel/clsDataElement.h"
#include "datamodel/clsDataModel.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IDataExchangeRequest.h"
#include "platform/runtime/IParameters.h"

namespace QDV730DTM {

PendingWrites* PendingWritesOf(const PXKRT02::IParameters& parameters) {
    auto model = std::dynamic_pointer_cast<clsDataModel>(parameters.DataModel());
    return model ? &model->Pending() : nullptr;
}

void ReleaseCommandMark(const PXKRT02::IParameters& parameters, clsDataElement& e) {
    if (const PendingWrites* table = PendingWritesOf(parameters))
        table->ReleaseMark(e);
    else
        e.ClearStatusFlag(sf::CommandInProgress);
}

PendingWrites::Run::Run(const PXKRT02::IDTMContextPtr& context) : context_(context) {
    if (PendingWrites* t = table()) id_ = ++t->lastRun_;
}

PendingWrites::Run::Run(Run&& other) noexcept : context_(std::move(other.context_)), id_(std::exchange(other.id_, 0)) {}

PendingWrites::Run& PendingWrites::Run::operator=(Run&& other) noexcept {
    if (this != &other) {
        End();
        context_ = std::move(other.context_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

PendingWrites::Run::~Run() {
    // A page dropped with its run: what the run held goes all the same, and nothing escapes here.
    try {
        End();
    } catch (...) {
    }
}

PendingWrites* PendingWrites::Run::table() const {
    auto context = context_.lock();
    auto parameters = context ? context->Parameters() : nullptr;
    return parameters ? PendingWritesOf(*parameters) : nullptr;
}

void PendingWrites::Run::Command(const std::shared_ptr<clsDataElement>& e, const com::Variant& value) {
    if (PendingWrites* t = id_ ? table() : nullptr) {
        Entry& x = t->entry(id_, e);
        if (!x.command) x.before = e->TransientValue();
        x.command = true;
        x.markedHere = true;
    }
    e->TransientValue(value);
    e->SetStatusFlag(sf::CommandInProgress);
}

void PendingWrites::Run::Mark(const std::shared_ptr<clsDataElement>& e) {
    if (PendingWrites* t = id_ ? table() : nullptr) {
        Entry& x = t->entry(id_, e);
        x.markedHere = x.markedHere || !(e->StatusFlags() & sf::CommandInProgress);
    }
    e->SetStatusFlag(sf::CommandInProgress);
}

void PendingWrites::Run::Started(const std::shared_ptr<clsDataElement>& e,
                                 const std::shared_ptr<PXKRT02::IDataExchangeRequest>& write) {
    if (PendingWrites* t = id_ ? table() : nullptr) t->entry(id_, e).write = write;
}

void PendingWrites::Run::End() {
    const uint64_t id = std::exchange(id_, 0);
    auto context = context_.lock();
    context_.reset();
    auto parameters = context ? context->Parameters() : nullptr;
    PendingWrites* t = id && parameters ? PendingWritesOf(*parameters) : nullptr;
    if (!t) return;
    for (const auto& e : t->release(id)) parameters->NotifyChanged(e, "");
}

PendingWrites::Entry& PendingWrites::entry(uint64_t run, const std::shared_ptr<clsDataElement>& e) {
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.run == run && x.element == e; });
    if (it != entries_.end()) return *it;
    Entry& x = entries_.emplace_back();
    x.run = run;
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

std::vector<std::shared_ptr<clsDataElement>> PendingWrites::release(uint64_t run) {
    std::vector<std::shared_ptr<clsDataElement>> changed;
    for (auto x = entries_.begin(); x != entries_.end(); ++x) {
        if (x->run != run || !x->command) continue;
        const bool taken = x->answered && x->write && !x->write->HasFailed();
        // A later command of the element replaced this one's value: it now gives back what this
        // one would have, so no value that never went out comes back.
        auto later = std::find_if(x + 1, entries_.end(),
                                  [&](const Entry& y) { return y.command && y.element == x->element && y.run != run; });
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
        std::stable_partition(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.run != run; });
    const std::vector<Entry> ended(std::make_move_iterator(first), std::make_move_iterator(entries_.end()));
    entries_.erase(first, entries_.end());
    // A started run sent what it marked; one that did not start leaves a typed value its own mark.
    for (const auto& x : ended)
        if (x.write || x.markedHere) ReleaseMark(*x.element);
    return changed;
}

}  // namespace QDV730DTM
