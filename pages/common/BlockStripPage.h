#pragma once
// A page whose tabs are blocks: a block strip (TabStrips.h) drives the block pages, and on a
// top-level page the status bar's cycle reads what the selected tab shows. The page gives its
// strip variant and its reads; this class wires the strip and the status bar the same way on
// every such page:
//
//   strip click, end of InitControls      TabStrip_Click (the block page re-targeted)
//   language step                         tab captions after the page's own captions
//   whole set / one element changed       tab list or one tab's caption renewed
//   "TabStrip.<n>" at the head of a path  the n-th tab selected before the control is shown
//                                         (top-level pages)
//   status bar events                     AddDiagnoseRequests / AddCycleRequests / RemoveRequests

#include <memory>
#include <string>

#include "pages/common/NavigationPage.h"
#include "pages/common/TabStrips.h"
#include "pages/common/ctlStatus.h"

namespace QDV730DTM {

class BlockStripPage : public NavigationPage {
  public:
    ~BlockStripPage() override;

    void TabStrip_Update(const std::string& strTabs) { tabs_->TabStrip_Update(strTabs); }
    BlockTabStrip& tabs() const { return *tabs_; }
    // The key of the selected tab ("" when none).
    std::string SelectedKey() const;

    bool ShowControl(const std::string& controlPfad, const std::string& ctlName) override;
    const com::MemberTable* members() const override;

  protected:
    // tabStripUpdateId: the dispatch id of the page's public TabStrip_Update.
    BlockStripPage(std::string className, const PageLayout& layout, PageTraits traits, BlockTabVariant variant,
                   int32_t tabStripUpdateId, NavForm form = NavForm::TopLevel);

    void InitControls() override;
    void InitLanguageDependedControls(int32_t languageId) override;
    void ParameterChangedCtl(const std::shared_ptr<clsDataElement>& element) override;
    void ParameterSetChangedCtl() override;

    // The reads of the cycle of a page with a status bar; the page adds them with AddRead.
    virtual void AddDiagnoseRequests(const ctlStatus::GroupPtr& group);
    virtual void AddCycleRequests(const ctlStatus::GroupPtr&) {}
    virtual void RemoveRequests(const ctlStatus::GroupPtr&) {}
    void AddRead(const ctlStatus::GroupPtr& group, const std::string& path) const;

  private:
    void wire(BlockTabVariant variant);

    std::unique_ptr<BlockTabStrip> tabs_;
    int32_t tabStripUpdateId_;
};

}  // namespace QDV730DTM
