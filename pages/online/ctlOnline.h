#pragma once
// The online parameter page (function 20): a tab strip over the zero-point, reset and
// write-protection pages, the status bar with its cyclic reads of every service parameter the
// three pages show, the title bar and the help button. It writes nothing itself.

#include <memory>
#include <string>

#include "pages/common/NavigationPage.h"
#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

class ctlOnline : public NavigationPage {
  public:
    ctlOnline();
    static const PageLayout& Layout();

    bool ShowControl(const std::string& controlPfad, const std::string& ctlName) override;

  protected:
    void InitControls() override;

  private:
    void ctlStatus_OnAddCycleRequests(const std::shared_ptr<PXKRT02::ITransferGroup>& group);
    void ctlStatus_OnRemoveRequests(const std::shared_ptr<PXKRT02::ITransferGroup>& group);
};

}  // namespace QDV730DTM
