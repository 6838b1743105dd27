#pragma once
// The function block tab of the offline page: one block tab per function block of the device,
// from the dictionary list of the ident-number selector. Two block pages serve all blocks: a tab
// click shows the page of its kind and starts it again for the tab's block.

#include <memory>
#include <string>

#include "pages/common/NavigationPage.h"

namespace QDV730DTM {

class BlockTabStrip;

class ctlIOp : public NavigationPage {
  public:
    ctlIOp();
    ~ctlIOp() override;

    void TabStrip_Update(const std::string& strTabs);
    const com::MemberTable* members() const override;

  protected:
    void InitControls() override;
    void InitLanguageDependedControls(int32_t languageId) override;
    void ParameterChangedCtl(const std::shared_ptr<clsDataElement>& element) override;
    void ParameterSetChangedCtl() override;

  private:
    std::unique_ptr<BlockTabStrip> tabs_;
};

}  // namespace QDV730DTM
