#pragma once
// The archive page (function 33): binds up to eight measured values of the transducer block as
// curves of the archive control and keeps their captions and units in step with the data set
// and the language. The archive object with its curve mask belongs to the DTM instance.

#include <memory>

#include "core/clsCtlResize.h"

#include "pages/common/PageBase.h"

namespace NKTDTMArchive {
class ctlDTMArchive;
}

namespace QDV730DTM {

const PageLayout& ctlArchiveLayout();

class ctlArchive : public PageBase {
  public:
    ctlArchive();

  protected:
    void InitControls() override;
    void InitLanguageDependedControls(int32_t languageId) override;
    bool ExitControls() override;
    void ParameterChangedCtl(const std::shared_ptr<clsDataElement>& element) override;
    void ParameterSetChangedCtl() override;
    void LockStateChangedCtl(bool enabled) override;
    // The archive control keeps its margins on all sides, the title bar stretches across.
    void onResize() override;

  private:
    std::shared_ptr<NKTDTMArchive::ctlDTMArchive> archiveControl() const;
    void InitArchive();
    // Caption and unit of every curve, or only of the curve of that element.
    void UpdateCurves(const std::shared_ptr<clsDataElement>& element = nullptr);

    std::unique_ptr<clsCtlResize> resizer_;
};

}  // namespace QDV730DTM
