#pragma once
// The profile view (GUI function 70): one tab per block of the device and, in a scroll pane
// inside the strip, the profile page of the selected block. One page object per block kind is
// in the pane at a time: a tab of the same kind re-targets it, another kind replaces it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/clsCtlResize.h"
#include "pages/common/NavigationPage.h"
#include "pages/common/TabStrips.h"

namespace QDV730DTM {

class ctlScrollPane;

class ctlProfilViewDyn : public NavigationPage {
  public:
    ctlProfilViewDyn();
    static const PageLayout& Layout();

    void InitControl(const com::Variant& data) override;
    // The view's own fields and those of every block page it can show, so that the view's
    // documentation lists the whole profile.
    std::shared_ptr<com::Collection> GetParameters(const std::string& ctlName) override;

    void TabStrip_Update(const std::string& strTabs) { tabs_->TabStrip_Update(strTabs); }
    void TabStrip_Click();

    // The block page now in the pane (nullptr before the first tab was shown).
    const ui::ControlPtr& hostedPage() const { return hosted_; }
    int16_t shownTab() const { return shownTab_; }
    BlockTabStrip& tabs() const { return *tabs_; }

  protected:
    void InitControls() override;
    void InitLanguageDependedControls(int32_t languageId) override;
    bool ExitControls() override;
    void ParameterChangedCtl(const std::shared_ptr<clsDataElement>& element) override;
    void ParameterSetChangedCtl() override;
    void onResize() override;

  private:
    ctlScrollPane& pane() const;

    std::unique_ptr<BlockTabStrip> tabs_;
    ui::ControlPtr hosted_;
    int16_t shownTab_ = 0;
    std::optional<clsCtlResize> resize_;
    std::vector<ui::ControlPtr> listedPages_;  // block pages made only to list their fields
};

}  // namespace QDV730DTM
