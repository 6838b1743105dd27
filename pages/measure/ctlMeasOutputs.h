#pragma once
// The outputs of the function blocks (function 32): an overview tab and one tab per block from
// the dictionary list of the ident-number selector. One block page per kind serves all blocks
// of that kind; a tab click re-targets it. The cycle reads what the selected tab shows.

#include <memory>
#include <string>
#include <vector>

#include "pages/common/NavigationPage.h"

namespace QDV730DTM {

class BlockTabStrip;

class ctlMeasOutputs : public NavigationPage {
  public:
    ctlMeasOutputs();
    ~ctlMeasOutputs() override;

    void TabStrip_Update(const std::string& strTabs);
    // The reads of a cycle after the diagnosis for the tab key, in order.
    std::vector<std::string> CycleList(const std::string& tabKey) const;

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
