#pragma once
// A page of one function block: the analog input and the totalizer page. Its host sets
// BlockIndex and starts the page again for each block; the fields' "%d" is the block number.
// Three panels share the body, switched by the design-time strip; the first one is stored
// visible, and no tab click runs at start.

#include <string>

#include "pages/common/NavigationPage.h"
#include "pages/common/PageLayout.h"

namespace QDV730DTM {

class FunctionBlockPage : public NavigationPage {
  public:
    // The path of block idx's CHANNEL parameter, of this page's block kind; idx is not checked.
    std::string ChannelParameterName(int16_t idx) const;

    const com::MemberTable* members() const override;

  protected:
    // kind: "AI" or "TOT", the block kind in the paths.
    FunctionBlockPage(std::string className, const PageLayout& layout, std::string kind);
    void InitLanguageDependedControls(int32_t languageId) override;

  private:
    std::string kind_;
};

}  // namespace QDV730DTM
