#pragma once
// The output of one function block (analog input or totalizer). The output page sets BlockIndex
// and starts the page again for every block of this kind; the fields' "%d" is the block number,
// and the frame captions name the block too.

#include <string>

#include "pages/common/NavigationPage.h"
#include "pages/common/PageLayout.h"

namespace QDV730DTM {

class OutputBlockPage : public NavigationPage {
  public:
    // The path of the block's CHANNEL parameter with "%d" for the block number.
    std::string ChannelParameterName() const;

    const com::MemberTable* members() const override;

  protected:
    // kind: "AI" or "TOT", the block kind in the paths.
    OutputBlockPage(std::string className, const PageLayout& layout, std::string kind, const PageTraits& traits);
    void InitLanguageDependedControls(int32_t languageId) override;

  private:
    std::string kind_;
};

}  // namespace QDV730DTM
