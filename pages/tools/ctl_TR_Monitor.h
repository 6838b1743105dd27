#pragma once
// The transaction monitor (function 80): one log line for each communication response the
// frame hands the DTM, of the kinds the user ticked. The DTM object finds the open monitor
// through "InvokeId_ctl_TR_Monitor" and calls DisplayTransactionResponse.

#include <set>
#include <string>
#include <utility>

#include "pages/common/PageBase.h"

namespace QDV730DTM {

const PageLayout& ctl_TR_MonitorLayout();

class ctl_TR_Monitor : public PageBase {
  public:
    // The log keeps the newest lines only.
    static constexpr size_t kMaxLogLines = 2000;

    ctl_TR_Monitor();

    bool Init(const std::string& invokeId, const std::string& functionCall, const com::ObjectPtr& dtm) override;
    bool PrepareToRelease() override;

    void DisplayTransactionResponse(const std::string& response);

    const com::MemberTable* members() const override;

  protected:
    void InitLanguageDependedControls(int32_t languageId) override;
    void onTerminate() override;

  private:
    void chkDisplayAll_Click();
    void cmdClearAll_Click();
    bool ticked(const char* box) const;
    // Clears the monitor's item while it still names this page.
    static void releaseMonitorItem(const PXKRT02::IDTMContextPtr& context, const std::string& ownId);

    std::set<std::pair<int, int>> secretAddresses_;
};

}  // namespace QDV730DTM
