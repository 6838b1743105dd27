#include "platform/runtime/Parameters.h"

#include <algorithm>
#include <exception>

#include "platform/com/Error.h"
#include "platform/runtime/IChannels.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IGUIManager.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/IPrivateDataModel.h"

namespace PXKRT02 {

namespace {
const char* const kSource = "Parameters";
}

Parameters::Parameters(std::weak_ptr<IDTMContext> context) : context_(std::move(context)) {}

void Parameters::Clear() {
    order_.clear();
    index_.clear();
    modelCreated_ = false;
    if (channels_) channels_->Clear();
}

Parameters::Order::iterator Parameters::placement(const com::Variant& name, const char* which) {
    if (name.isEmpty() || name.isError()) return order_.end();
    auto it = index_.find(name.toString());
    if (it == index_.end())
        throw com::Error(com::err::InvalidProcedureCall, kSource,
                         std::string("No element \"") + name.toString() + "\" to place " + which);
    return it->second;
}

void Parameters::Add(const IPrivateDataElementPtr& element, const com::Variant& before,
                     const com::Variant& after) {
    if (!element) throw com::Error(com::err::ObjectVariableNotSet, kSource);
    const std::string name = element->Name();
    if (index_.count(name))
        throw com::Error(com::err::KeyAlreadyAssociated, kSource,
                         "Element \"" + name + "\" is already in the collection");
    const auto beforeIt = placement(before, "before");
    const auto afterIt = placement(after, "after");
    if (beforeIt != order_.end() && afterIt != order_.end())
        throw com::Error(com::err::InvalidProcedureCall, kSource, "Give either before or after, not both");
    Order::iterator pos = order_.end();
    if (beforeIt != order_.end()) pos = beforeIt;
    if (afterIt != order_.end()) pos = std::next(afterIt);
    index_.emplace(name, order_.insert(pos, Entry{name, element}));
    modelCreated_ = true;
}

IPrivateDataElementPtr Parameters::Find(const std::string& name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : it->second->element;
}

IPrivateDataElementPtr Parameters::Item(const std::string& name) const {
    auto e = Find(name);
    if (!e) throw com::Error(com::err::InvalidProcedureCall, kSource, "No element \"" + name + "\"");
    return e;
}

std::vector<IPrivateDataElementPtr> Parameters::Elements() const {
    std::vector<IPrivateDataElementPtr> elements;
    elements.reserve(order_.size());
    for (const auto& e : order_) elements.push_back(e.element);
    return elements;
}

std::vector<IPrivateDataElementPtr> Parameters::GetChildren(const std::string& path) const {
    std::vector<IPrivateDataElementPtr> children;
    for (const auto& e : order_)
        if (e.name.size() > path.size() && e.name.compare(0, path.size(), path) == 0)
            children.push_back(e.element);
    return children;
}

void Parameters::reportModelError(const std::exception& e) const {
    auto ctx = context_.lock();
    if (!ctx) return;
    const auto* err = dynamic_cast<const com::Error*>(&e);
    const std::string text = err && !err->description().empty() ? err->description() : std::string(e.what());
    ctx->ShowError(text);
}

void Parameters::NotifyChanged(const IPrivateDataElementPtr& element, const std::string& tag) {
    if (!element) throw com::Error(com::err::ObjectVariableNotSet, kSource);
    auto ctx = context_.lock();
    // A page that fails must neither keep the others uninformed nor stop the rules.
    std::exception_ptr pageError;
    if (ctx) {
        if (auto guis = ctx->GUIs()) {
            try {
                guis->ParameterChanged(element, tag);
            } catch (...) {
                pageError = std::current_exception();
            }
        }
    }
    const bool running = std::find(changing_.begin(), changing_.end(), element.get()) != changing_.end();
    if (dataModel_ && ctx && !running) {
        changing_.push_back(element.get());
        try {
            dataModel_->DataChanged(element, ctx);
        } catch (const std::exception& e) {
            changing_.pop_back();
            reportModelError(e);
            if (pageError) std::rethrow_exception(pageError);
            return;
        }
        changing_.pop_back();
    }
    if (pageError) std::rethrow_exception(pageError);
}

void Parameters::AbandonUpdate() {
    if (updateCount_ > 0) --updateCount_;
}

void Parameters::EndUpdate() {
    if (updateCount_ == 0) return;
    if (updateCount_ > 1) {
        --updateCount_;
        return;
    }
    // The outermost end: the data model re-validates the whole set while IsUpdating still holds.
    auto ctx = context_.lock();
    if (dataModel_ && ctx) {
        try {
            dataModel_->DataSetChanged(ctx);
        } catch (const std::exception& e) {
            reportModelError(e);
        }
    }
    --updateCount_;
    if (ctx)
        if (auto guis = ctx->GUIs()) guis->ParameterSetChanged();
}

void Parameters::OnLockDataSet(const std::string&, const std::string&) {
    if (lockState_ == lockstate::LockedElsewhere) return;
    lockState_ = lockstate::LockedElsewhere;
    if (auto ctx = context_.lock())
        if (auto guis = ctx->GUIs()) guis->LockStateChanged(true);
}

bool Parameters::OnUnlockDataSet(const std::string&, const std::string&) {
    const bool wasLocked = lockState_ == lockstate::LockedElsewhere;
    lockState_ = lockstate::Unlocked;
    if (wasLocked)
        if (auto ctx = context_.lock())
            if (auto guis = ctx->GUIs()) guis->LockStateChanged(false);
    return true;
}

void Parameters::OnParameterChanged(const std::string&, const std::string&) {
    // Changed by another client: the pages show the data set anew.
    if (auto ctx = context_.lock())
        if (auto guis = ctx->GUIs()) guis->ParameterSetChanged();
}

void Parameters::OnChildParameterChanged(const std::string&) {
    // An instance without child instances has nothing to follow.
}

}  // namespace PXKRT02
