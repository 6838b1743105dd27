#pragma once
// A block page of the profile view: one long column of parameter rows of one block, labelled
// with each parameter's relative index. The view creates it in its scroll pane, sets BlockIndex
// and starts it under a nested id; the same object serves every block of its kind.
//
// The page's width follows its host (every control but the block-number row widens with it) and
// its height always follows its content, so the pane takes its scroll range from the rows.

#include <cstdint>
#include <string>

#include "pages/common/NavigationPage.h"
#include "pages/common/PageLayout.h"

namespace QDV730DTM {

class ProfileBlockPage : public NavigationPage {
  public:
    // Focuses the row the path names and scrolls the hosting pane to it; no pending path of the
    // function manager is taken up here.
    bool ShowControl(const std::string& controlPfad, const std::string& ctlName) override;

  protected:
    // narrowTag: the tag of the row that keeps its width ("" when every control widens).
    ProfileBlockPage(std::string className, std::span<const ui::LayoutRow> layout, PageDesign design,
                     std::string narrowTag, bool hideOnRelease);

    void onResize() override;

  private:
    std::string narrowTag_;
    int32_t lastWidth_;
    int32_t lastHeight_;
};

}  // namespace QDV730DTM
