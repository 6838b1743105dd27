/*
 * Keeps the pages of a context in registration order, each as an invoke id, a weak page pointer
 * and a top-level flag, plus the id of the active page. Notifications and closing walk a copy of
 * that list, so pages that register or unregister pages during a call do not disturb the loop.
 * Entries whose page is gone are skipped, and CloseAllGUIs removes them. A language change reaches
 * the data model before the pages.
 */
#include "platform/runtime/GUIManager.h"

#include <algorithm>
#include <exception>

#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataModel.h"
#include "platform/runtime/IPrivateGUI.h"

namespace PXKRT02 {

GUIManager::GUIManager(std::weak_ptr<IDTMContext> context) : context_(std::move(context)) {}

const GUIManager::Entry* GUIManager::find(const std::string& invokeId) const {
    for (const auto& e : pages_)
        if (e.invokeId == invokeId) return &e;
    return nullptr;
}

bool GUIManager::stillRegistered(const Entry& e) const {
    const Entry* now = find(e.invokeId);
    // The same id is not enough: the entry must still hold the same page object. Owner comparison
    // also works after the page has expired, and a page registered again under the id counts as a
    // different entry.
    return now && !now->gui.owner_before(e.gui) && !e.gui.owner_before(now->gui);
}

bool GUIManager::RegisterGUI(const std::string& invokeId, const std::shared_ptr<IPrivateGUI>& gui, bool isTopLevel) {
    if (invokeId.empty() || !gui) return false;
    // Registering an id again replaces its page and flag in place and keeps its position in the
    // order.
    for (auto& e : pages_)
        if (e.invokeId == invokeId) {
            e.gui = gui;
            e.topLevel = isTopLevel;
            return true;
        }
    pages_.push_back({invokeId, gui, isTopLevel});
    return true;
}

bool GUIManager::UnregisterGUI(const std::string& invokeId) {
    auto it = std::find_if(pages_.begin(), pages_.end(), [&](const Entry& e) { return e.invokeId == invokeId; });
    if (it == pages_.end()) return false;
    pages_.erase(it);
    // Unregistering the active page leaves no page active.
    if (active_ == invokeId) active_.clear();
    return true;
}

void GUIManager::ActivateGUI(const std::string& invokeId) {
    // An unknown id is ignored, so the active id names a page that was registered when it was set.
    if (find(invokeId)) active_ = invokeId;
}

void GUIManager::DeactivateGUI(const std::string& invokeId) {
    if (active_ == invokeId) active_.clear();
}

std::shared_ptr<IPrivateGUI> GUIManager::GetGUI(const std::string& invokeId) const {
    const Entry* e = find(invokeId);
    return e ? e->gui.lock() : nullptr;
}

std::vector<std::string> GUIManager::OpenGUIs() const {
    std::vector<std::string> ids;
    for (const auto& e : pages_)
        if (e.topLevel && !e.gui.expired()) ids.push_back(e.invokeId);
    return ids;
}

bool GUIManager::HasOpenGUIs() const {
    return std::any_of(pages_.begin(), pages_.end(), [](const Entry& e) { return !e.gui.expired(); });
}

bool GUIManager::CloseAllGUIs() {
    bool allClosed = true;
    // Top-level pages first: they release the pages they host themselves.
    for (bool topLevel : {true, false}) {
        // A copy is walked because CloseGUI and UnregisterGUI change pages_ during the loop.
        const auto snapshot = pages_;
        for (const auto& e : snapshot) {
            if (e.topLevel != topLevel || !stillRegistered(e)) continue;
            auto gui = e.gui.lock();
            if (!gui) {
                UnregisterGUI(e.invokeId);
                continue;
            }
            // A page that refuses to close stays registered and makes the result false.
            if (!gui->CloseGUI()) {
                allClosed = false;
                continue;
            }
            // Checked again because closing may already have unregistered the page, or another
            // page may have taken over its id.
            if (stillRegistered(e)) UnregisterGUI(e.invokeId);
        }
    }
    return allClosed;
}

template <class F>
void GUIManager::fanOut(F&& f) {
    const auto snapshot = pages_;
    std::exception_ptr first;
    for (const auto& e : snapshot) {
        if (!stillRegistered(e)) continue;
        auto gui = e.gui.lock();
        if (!gui) continue;
        try {
            f(*gui);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

void GUIManager::ParameterChanged(const IPrivateDataElementPtr& element, const std::string&) {
    fanOut([&](IPrivateGUI& g) { g.ParameterChanged(element); });
}

void GUIManager::ParameterSetChanged() {
    fanOut([](IPrivateGUI& g) { g.ParameterSetChanged(); });
}

void GUIManager::ValidateParameters() {
    fanOut([](IPrivateGUI& g) { g.ValidateParameters(); });
}

void GUIManager::LockStateChanged(bool locked) {
    fanOut([&](IPrivateGUI& g) { g.LockStateChanged(locked); });
}

void GUIManager::SetLanguage(int32_t languageId) {
    // Zero or negative ids change nothing, not even the stored language.
    if (languageId <= 0) return;
    language_ = languageId;
    // The data model first, so that pages read the texts of the new language.
    if (auto ctx = context_.lock(); ctx && dataModel_) dataModel_->SetLanguage(ctx, languageId);
    fanOut([&](IPrivateGUI& g) { g.SetLanguage(languageId); });
}

bool GUIManager::IsLocked() const {
    auto ctx = context_.lock();
    auto params = ctx ? ctx->Parameters() : nullptr;
    // False without a live context or parameters; only LockedElsewhere counts as locked.
    return params && params->LockState() == lockstate::LockedElsewhere;
}

}  // namespace PXKRT02
