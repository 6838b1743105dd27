#pragma once
// The DTM's data model as the runtime sees it: the DTM's identity texts, the creation of the
// parameter model, the language, change handling with the data-set state "~/DataStatus", and
// the DP-V1 codec of single elements. The DTM's own code reaches it as IParameters.DataModel
// for the unit table, ProcessingCompleteValidation and EvaluateDataSetState.

#include <cstdint>
#include <memory>
#include <string>

#include "datamodel/SlaveBusParamSet.h"
#include "datamodel/clsPROFIBUSProfil3Units.h"
#include "dictionary/DataModelHelpers.h"
#include "platform/runtime/IPrivateDataModel.h"

namespace QDV730DTM {

// Values of "~/DataStatus".
enum DataSetStatus : uint8_t {
    dssSaved = 0,    // equals what was saved with the project
    dssOnline = 1,   // equals what was last read from the device
    dssChanged = 2,  // at least one element differs from its reference value
    dssMixed = 3,
};

class clsDataModel : public PXKRT02::IPrivateDataModel, public IUnitTableOwner, public IModelValidationState {
  public:
    std::string typeName() const override { return "clsDataModel"; }

    std::string DTMName() const override;
    std::string DTMVendor() const override;
    std::string DTMVersion() const override;
    com::Date DTMDate() const override;
    std::string DTMDescriptor() const override;

    void CreateModel(const PXKRT02::IDTMContextPtr& context) override;
    // Never fails towards the caller: a failure is shown and the language stays as it was.
    void SetLanguage(const PXKRT02::IDTMContextPtr& context, int32_t languageId) override;
    void DataChanged(const PXKRT02::IPrivateDataElementPtr& element,
                     const PXKRT02::IDTMContextPtr& context) override;
    void DataSetChanged(const PXKRT02::IDTMContextPtr& context) override;
    bool BuildTransactionRequest(const PXKRT02::IDTMContextPtr& context,
                                 const std::shared_ptr<PXKRT02::ITransaction>& request, bool isWrite,
                                 const PXKRT02::IPrivateDataElementPtr& element) override;
    bool ReadTransactionResponse(const PXKRT02::IDTMContextPtr& context,
                                 const std::shared_ptr<PXKRT02::ITransaction>& response, bool isWrite,
                                 const PXKRT02::IPrivateDataElementPtr& element) override;

    // The unit table; nullptr before CreateModel.
    std::shared_ptr<clsPROFIBUSProfil3Units> PROFIBUSProfil3Units() const override { return units_; }
    // True while DataSetChanged re-validates every element.
    bool ProcessingCompleteValidation() const override { return processingCompleteValidation_; }
    // Recomputes "~/DataStatus" (pages told only when it changed) and the runtime's data-set
    // state (2 while an element has an input error or still has to be written).
    void EvaluateDataSetState(const PXKRT02::IDTMContextPtr& context);

    // The primary language id last applied; 0 before the first.
    int32_t LanguageId() const { return languageId_; }
    // Depth of DataChanged calls in progress.
    int32_t NestLevel() const { return nestLevel_; }

  private:
    std::shared_ptr<clsPROFIBUSProfil3Units> units_;
    int32_t nestLevel_ = 0;
    int32_t languageId_ = 0;
    int32_t busyRetryCount_ = 0;
    bool processingCompleteValidation_ = false;
};

}  // namespace QDV730DTM
