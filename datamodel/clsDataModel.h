#pragma once
// The DTM's data model as the runtime sees it: the DTM's identity texts, the creation of the
// parameter model, the language, change handling with the data-set state "~/DataStatus", and
// the DP-V1 codec of single elements. The DTM's own code reaches it as IParameters.DataModel
// for the unit table, ProcessingCompleteValidation and EvaluateDataSetState.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "datamodel/ModelAssembly.h"
#include "datamodel/PendingWrites.h"
#include "datamodel/SlaveBusParamSet.h"
#include "datamodel/clsPROFIBUSProfil3Units.h"
#include "platform/runtime/ElementIndex.h"
#include "platform/runtime/IPrivateDataModel.h"

namespace QDV730DTM {

// The device tag lives in two places: the DTM's item and the physical block's parameter, each
// kept a copy of the other. A document's tag is the parameter's (MirroredElement).
inline constexpr const char* kTagItem = "~/Tag";
inline constexpr const char* kTagParameter = "PHYS/TAG_DESC";

// Values of "~/DataStatus".
enum DataSetStatus : uint8_t {
    dssSaved = 0,    // equals what was saved with the project
    dssOnline = 1,   // equals what was last read from the device
    dssChanged = 2,  // at least one element differs from its reference value
    dssMixed = 3,
};

// "~/DataStatus" and the runtime's data-set state as one evaluation gives them.
struct DataSetStateResult {
    uint8_t status = dssSaved;
    int32_t runtimeState = 1;
    bool operator==(const DataSetStateResult&) const = default;
};

class clsDataModel : public PXKRT02::IPrivateDataModel,
                     public IUnitTableOwner,
                     public IModelValidationState,
                     public IDeviceAnswers,
                     public IPendingWritesOwner {
  public:
    // assembly: the parameter dictionary that builds the model and holds its rules.
    explicit clsDataModel(const ModelAssembly& assembly);
    ~clsDataModel() override;
    clsDataModel(const clsDataModel&) = delete;
    clsDataModel& operator=(const clsDataModel&) = delete;

    std::string typeName() const override { return "clsDataModel"; }

    std::string DTMName() const override;
    std::string DTMVendor() const override;
    std::string DTMVersion() const override;
    com::Date DTMDate() const override;
    std::string DTMDescriptor() const override;
    std::optional<int> BusAddress(const PXKRT02::IDTMContextPtr& context) const override;
    PXKRT02::IPrivateDataElementPtr BusAddressElement(const PXKRT02::IDTMContextPtr& context) const override;
    // The tag item mirrors the physical block's tag: a document's tag is that parameter's.
    PXKRT02::IPrivateDataElementPtr MirroredElement(const PXKRT02::IPrivateDataElementPtr& element,
                                                    const PXKRT02::IDTMContextPtr& context) const override;
    // The slave parameter set's lengths, configuration and ident number follow its rules.
    std::optional<std::string> RulesWouldChange(const PXKRT02::IPrivateDataElementPtr& element,
                                                const PXKRT02::IDTMContextPtr& context,
                                                std::span<const PXKRT02::DocumentValue> document) const override;
    // The slave parameter set, its positions' selectors and the ident number selector.
    std::vector<PXKRT02::DerivedVerdict> WeighDerivedValues(std::span<const PXKRT02::DocumentValue> document,
                                                            const PXKRT02::IDTMContextPtr& context) const override;

    void CreateModel(const PXKRT02::IDTMContextPtr& context) override;
    // Never fails towards the caller: a failure is shown and the language stays as it was.
    void SetLanguage(const PXKRT02::IDTMContextPtr& context, int32_t languageId) override;
    void DataChanged(const PXKRT02::IPrivateDataElementPtr& element, const PXKRT02::IDTMContextPtr& context) override;
    void DataSetChanged(const PXKRT02::IDTMContextPtr& context) override;
    // The elements the current user may write go where the dictionary's rules place them; the user's
    // level keeps back those only a higher level writes (a record whose member it may not change, whole).
    std::vector<PXKRT02::DownloadPlace> DownloadPlaces(
        const PXKRT02::IDTMContextPtr& context,
        std::span<const PXKRT02::IPrivateDataElementPtr> elements) const override;
    PXKRT02::RequestBuilt BuildTransactionRequest(const PXKRT02::IDTMContextPtr& context,
                                                  const std::shared_ptr<PXKRT02::ITransaction>& request, bool isWrite,
                                                  const PXKRT02::IPrivateDataElementPtr& element) override;
    PXKRT02::AnswerTaken ReadTransactionResponse(const PXKRT02::IDTMContextPtr& context,
                                                 const std::shared_ptr<PXKRT02::ITransaction>& response, bool isWrite,
                                                 const PXKRT02::IPrivateDataElementPtr& element,
                                                 const PXKRT02::IDataExchangeRequest* answered) override;

    // The unit table; nullptr before CreateModel.
    std::shared_ptr<clsPROFIBUSProfil3Units> PROFIBUSProfil3Units() const override { return units_; }
    // True while DataSetChanged re-validates every element.
    bool ProcessingCompleteValidation() const override { return processingCompleteValidation_; }
    bool TakingReadAnswer() const override { return takingReadAnswer_; }
    com::Object* DeviceRecord() const override { return deviceRecord_.get(); }
    // Recomputes "~/DataStatus" (pages told only when it changed) and the runtime's data-set
    // state (2 while an element has an input error or still has to be written).
    void EvaluateDataSetState(const PXKRT02::IDTMContextPtr& context);
    // The state EvaluateDataSetState sets, from what each element contributed when it last
    // changed: the cost follows the number of elements changed since the last evaluation.
    DataSetStateResult ComputeDataSetState(const PXKRT02::IDTMContextPtr& context);
    // The same by a walk over every element: the reference that ComputeDataSetState keeps to.
    DataSetStateResult ComputeDataSetStateByWalk(const PXKRT02::IDTMContextPtr& context) const;

    // The primary language id last applied; 0 before the first.
    int32_t LanguageId() const { return languageId_; }
    // Depth of DataChanged calls in progress.
    int32_t NestLevel() const { return nestLevel_; }
    // The values pages set for their writes and the writes not answered yet.
    PendingWrites& Pending() override { return pending_; }

  private:
    struct StateCache;
    // True when a change now may evaluate the state; otherwise the evaluation is left to the end
    // of the bulk change, validation or response that is under way.
    bool mayEvaluateNow(const PXKRT02::IDTMContextPtr& context) const;
    // True when the complete validation under way runs the element's rules later (orNow: or
    // is running them now).
    bool walkReaches(const PXKRT02::IPrivateDataElement* element, bool orNow = false) const;
    // Lets equal elements of all instances hold one description.
    static void shareDescriptions(const PXKRT02::IParameters& parameters);

    ModelAssembly assembly_;
    std::unique_ptr<StateCache> stateCache_;
    std::shared_ptr<clsPROFIBUSProfil3Units> units_;
    int32_t nestLevel_ = 0;
    int32_t languageId_ = 0;
    int32_t busyRetryCount_ = 0;
    PendingWrites pending_;
    int32_t responsesInProgress_ = 0;
    bool processingCompleteValidation_ = false;
    bool takingReadAnswer_ = false;
    std::shared_ptr<com::Object> deviceRecord_;
    // The elements whose rules the complete validation under way runs, by address, with their
    // place in its walk; walkAt_ is the place it has reached.
    PXKRT02::ElementIndex walk_;
    size_t walkAt_ = 0;
    bool evaluationPending_ = false;
};

}  // namespace QDV730DTM
