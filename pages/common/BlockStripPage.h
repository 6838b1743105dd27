#pragma once
// A page whose strip holds a block tab per function block (the tab-strip helper's block strip):
// the strip is rebuilt from the selector's list on every whole refresh and selector change,
// re-captioned on a language or channel change, and clicked once at the end of the start, so
// the first tab's page shows and is started for its block. The page gives its variant only.

#include <memory>
#include <string>

#include "pages/common/NavigationPage.h"
#include "pages/common/TabStrips.h"
#include "platform/com/Dispatch.h"

namespace QDV730DTM {

class BlockStripPage : public NavigationPage {
  public:
    ~BlockStripPage() override;

    // Rebuilds the strip from a comma-separated key list.
    void TabStrip_Update(const std::string& strTabs);
    BlockTabStrip& tabs() const { return *tabs_; }

  protected:
    BlockStripPage(std::string className, std::span<const ui::LayoutRow> layout, PageTraits traits, NavForm form,
                   BlockTabVariant variant);

    void InitControls() override;
    void InitLanguageDependedControls(int32_t languageId) override;
    void ParameterChangedCtl(const std::shared_ptr<clsDataElement>& element) override;
    void ParameterSetChangedCtl() override;

    // The late-bound TabStrip_Update of the page, under the page's own dispatch id.
    static com::Member TabStripUpdateMember(int32_t dispid);

  private:
    std::unique_ptr<BlockTabStrip> tabs_;
};

}  // namespace QDV730DTM
