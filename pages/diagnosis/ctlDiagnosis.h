#pragma once
// Diagnosis (function 50): overview, details (with the error acknowledgement), the block table,
// and one tab per block that re-targets the block diagnosis view. The status bar's cycle reads
// what the selected tab shows; the acknowledgement writes through the page's own group.

#include "pages/common/BlockStripPage.h"
#include "platform/runtime/IPrivateProcess.h"

namespace QDV730DTM {

const PageLayout& ctlDiagnosisLayout();

class ctlDiagnosis : public BlockStripPage, public PXKRT02::IPrivateProcess {
  public:
    ctlDiagnosis();

    // IPrivateProcess
    void OnProcessProgress(const std::string&, int32_t, int32_t) override {}
    void OnProcessFinished(const std::string& processId, int32_t result) override;

  protected:
    void InitControls() override;
    void InitLanguageDependedControls(int32_t languageId) override;
    void ParameterChangedCtl(const std::shared_ptr<clsDataElement>& element) override;
    void ParameterSetChangedCtl() override;
    void LockStateChangedCtl(bool enabled) override;

    void AddCycleRequests(const ctlStatus::GroupPtr& group) override;
    void RemoveRequests(const ctlStatus::GroupPtr& group) override;

  private:
    void cmdQuitErr_Click();
    void BlockInfo_SetLanguage();
    void SetFrameParamControlsMode(const std::string& frame);
};

}  // namespace QDV730DTM
