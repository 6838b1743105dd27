#pragma once
// The status bar along the bottom of a page: connection, diagnosis summary, the cycle control and
// the state of the data set. It is a nested page of its own (it registers and so hears every
// parameter change) and, while CyclicRefresh is on, it hosts ctlCycle and relays the control's
// requests to the hosting page:
//
//   OnAddDiagnoseRequests(group), then OnAddCycleRequests(group)   the host adds its reads
//   OnRemoveRequests(group)                                          nothing required
//   Click                                                            the cycle box changed
//
// A host that changes what it shows calls RemoveRequests, re-targets, then AddRequests.
// With CyclicRefresh off the bar shows connection and data set only and raises nothing.

#include <cstdint>
#include <memory>
#include <string>

#include "pages/common/PageBase.h"
#include "pages/common/ctlCycle.h"
#include "platform/com/Event.h"
#include "platform/ui/StatusBar.h"

namespace QDV730DTM {

class ctlStatus : public PageBase {
  public:
    ctlStatus();
    static const PageLayout& Layout();

    static constexpr int32_t kDispCyclicRefresh = 0x68030000;
    static constexpr int32_t kDispAddRequests = 0x60030020;
    static constexpr int32_t kDispRemoveRequests = 0x60030021;

    using GroupPtr = ctlCycle::GroupPtr;
    com::Event<const GroupPtr&> OnAddCycleRequests;
    com::Event<const GroupPtr&> OnAddDiagnoseRequests;
    com::Event<const GroupPtr&> OnRemoveRequests;
    com::Event<> Click;

    bool CyclicRefresh() const;
    void CyclicRefresh(bool value);
    void AddRequests();
    void RemoveRequests();

    // The image key a panel shows ("" when none): "pnlOnOffline", "ctlCycle", "pnlDiagnosis",
    // "pnlParamChange".
    std::string PanelImage(const std::string& panel) const;
    const std::shared_ptr<ctlCycle>& cycle() const { return cycle_; }
    const std::shared_ptr<ui::StatusBar>& bar() const { return bar_; }

    const com::MemberTable* members() const override;

  protected:
    void InitControls() override;
    void InitLanguageDependedControls(int32_t languageId) override;
    bool ExitControls() override;
    void ParameterChangedCtl(const std::shared_ptr<clsDataElement>& element) override;
    void ParameterSetChangedCtl() override;

    void onResize() override;
    void onInitProperties() override;
    void onReadProperties(const com::PropertyBag& bag) override;
    void onWriteProperties(com::PropertyBag& bag) override;

  private:
    void InitStatusControls();
    void InitStatusLanguage();
    void UpdateStatusPanels();
    void UpdateDiagnosisPanel(const clsDataElement& diagnosis);
    void ShowCyclePanels();
    void setImage(const std::string& panel, const std::string& imageKey);
    std::string panelText(const std::string& key) const;
    bool connected() const;

    void ctlCycle_OnAddRequests(const GroupPtr& group);
    void ctlCycle_OnRemoveRequests(const GroupPtr& group);
    void ctlCycle_Click();

    std::shared_ptr<ctlCycle> cycle_;
    std::shared_ptr<ui::StatusBar> bar_;
    bool cyclicRefresh_ = true;
};

}  // namespace QDV730DTM
