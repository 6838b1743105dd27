#pragma once
// The method analysis (function 90): a method of a few OK presses that dumps the DTM's whole
// data set into "Analysis.txt" and then lists the elements whose status flags report an error.
// One method runs at a time among the pages of one DTM ("IsMethodRunning").

#include <string>

#include "pages/common/PageBase.h"

namespace QDV730DTM {

const PageLayout& ctlMethodAnalysisLayout();

class ctlMethodAnalysis : public PageBase {
  public:
    // States: 0 idle, 1 started, 2 file announced, 3 file written, 4 errors listed, 5 no errors.
    ctlMethodAnalysis();

    int16_t MethodState() const { return methodState_; }
    void MethodState(int16_t value) { methodState_ = value < 0 ? 0 : value; }
    bool IsMethodRunning() const { return methodState_ >= 1; }
    void ChangeState(int16_t newState);
    bool SetRunningFlag();
    // Whether another open page of this DTM is in the middle of its method.
    bool AnotherMethodRuns() const;
    void ResetRunningFlag();

    // Where the file is written: the library folder, or the configured output folder when that
    // one is not writable.
    std::string AnalysisFilePath() const;
    // The text colour of the step text (0 black, 255 red).
    int32_t StepTextColor() const { return textColor_; }

    const com::MemberTable* members() const override;

  protected:
    void InitControls() override;
    void InitLanguageDependedControls(int32_t languageId) override;
    bool ExitControls() override;
    void onTerminate() override;

  private:
    void cmdOk_Click();
    void cmdCancel_Click();
    void IconTimer_Timer();
    void showIcon(int number);
    void setStep(const std::string& text, bool cancel, int progress);
    // Writes the file; returns its header text. Raises when the file cannot be written.
    std::string WriteAnalysisFile();
    void setLock(bool running) const;

    int16_t methodState_ = 0;
    bool errorFlag_ = false;
    std::string errorReport_;
    int iconCounter_ = 0;
    int32_t textColor_ = 0;
};

}  // namespace QDV730DTM
