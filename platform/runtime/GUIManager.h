#pragma once
// The registry of open pages of a DTM context. Pages are held weakly: a page that is dropped
// without unregistering simply stops being called, so the registry never keeps a page alive.

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/IGUIManager.h"

namespace PXKRT02 {

class GUIManager : public IGUIManager {
  public:
    explicit GUIManager(std::weak_ptr<IDTMContext> context);

    void SetDataModel(const std::shared_ptr<IPrivateDataModel>& dataModel) { dataModel_ = dataModel; }

    std::string typeName() const override { return "GUIManager"; }

    bool RegisterGUI(const std::string& invokeId, const std::shared_ptr<IPrivateGUI>& gui, bool isTopLevel) override;
    bool UnregisterGUI(const std::string& invokeId) override;
    void ActivateGUI(const std::string& invokeId) override;
    void DeactivateGUI(const std::string& invokeId) override;
    std::string ActiveGUI() const override { return active_; }
    std::shared_ptr<IPrivateGUI> GetGUI(const std::string& invokeId) const override;
    std::vector<std::string> OpenGUIs() const override;
    bool HasOpenGUIs() const override;
    bool CloseAllGUIs() override;

    void ParameterChanged(const IPrivateDataElementPtr& element, const std::string& tag) override;
    void ParameterSetChanged() override;
    void ValidateParameters() override;
    void LockStateChanged(bool locked) override;
    void SetLanguage(int32_t languageId) override;
    int32_t Language() const override { return language_; }
    bool IsLocked() const override;
    bool CycleActive() const override { return cycleActive_; }
    void CycleActive(bool value) override { cycleActive_ = value; }

  private:
    struct Entry {
        std::string invokeId;
        std::weak_ptr<IPrivateGUI> gui;
        bool topLevel;
    };

    // Calls f on every page registered now that is still registered (and alive) when its turn
    // comes. Every page is called even when one fails; the first failure is raised at the end.
    template <class F>
    void fanOut(F&& f);
    const Entry* find(const std::string& invokeId) const;
    bool stillRegistered(const Entry& e) const;

    std::weak_ptr<IDTMContext> context_;
    std::shared_ptr<IPrivateDataModel> dataModel_;
    std::vector<Entry> pages_;  // registration order
    std::string active_;
    int32_t language_ = 1033;
    bool cycleActive_ = false;
};

}  // namespace PXKRT02
