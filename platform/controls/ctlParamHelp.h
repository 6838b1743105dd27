#pragma once
// The help pane of a page: shows the help text of one parameter next to the field it belongs
// to. AutoPosition says which edges it may be placed against (a design property).

#include <string>

#include "platform/ui/UserControl.h"

namespace PXKCTL01 {

class ctlParamHelp : public ui::UserControl {
  public:
    ctlParamHelp();

    static constexpr int32_t kDispHelpText = 0x68030002;
    static constexpr int32_t kDispShow = 0x60030007;

    const std::string& HelpText() const { return text_; }
    void setHelpText(std::string t) { text_ = std::move(t); }
    int32_t AutoPosition() const { return autoPosition_; }
    void setAutoPosition(int32_t v) { autoPosition_ = v; }
    // Shows the pane for the field whose window is hWnd; the pane remembers it.
    void Show(intptr_t hWnd);
    // Hides the pane.
    void Hide();
    intptr_t shownFor() const { return shownFor_; }

    std::string state() const override;
    const com::MemberTable* members() const override;

  protected:
    void onReadProperties(const com::PropertyBag& bag) override;
    void onWriteProperties(com::PropertyBag& bag) override;

  private:
    std::string text_;
    int32_t autoPosition_ = 0;
    intptr_t shownFor_ = 0;
};

}  // namespace PXKCTL01
