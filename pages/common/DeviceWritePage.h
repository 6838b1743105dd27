#pragma once
// A nested service page that sends commands to the device: its own transfer group (DeviceWrite)
// lives from InitControls to ExitControls, and the runs report to the page.

#include <cstdint>
#include <string>

#include "pages/common/DeviceWrite.h"
#include "pages/common/NavigationPage.h"
#include "platform/runtime/IPrivateProcess.h"

namespace QDV730DTM {

class DeviceWritePage : public NavigationPage, public PXKRT02::IPrivateProcess {
  public:
    void OnProcessProgress(const std::string&, int32_t, int32_t) override {}

  protected:
    DeviceWritePage(std::string className, const PageLayout& layout)
        : NavigationPage(std::move(className), layout, PageTraits{.ownTransferGroup = true}, NavForm::Nested) {}

    DeviceWrite& write_ = Write();
};

}  // namespace QDV730DTM
