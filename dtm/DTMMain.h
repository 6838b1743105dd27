#pragma once
// The DTM object the frame creates for every device instance. It owns the instance's data
// model, communication object, function manager and runtime context, checks the frame's
// start-up calls, the connected device and the release sequence itself, and hands every other
// call, traced, to the runtime, the data model or the function manager.
//
// Persistence: the frame reaches the property-bag steps late-bound, by the names
// "InitProperties", "ReadProperties"(bag) and "WriteProperties"(bag).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/com/PropertyBag.h"
#include "platform/com/Variant.h"
#include "platform/fdt/IDtm.h"
#include "platform/fdt/IDtmActiveXInformation.h"
#include "platform/fdt/IDtmChannel.h"
#include "platform/fdt/IDtmDocumentation.h"
#include "platform/fdt/IDtmInformation.h"
#include "platform/fdt/IDtmOnlineParameter.h"
#include "platform/fdt/IDtmParameter.h"
#include "platform/fdt/IFdtCommunicationEvents.h"
#include "platform/fdt/IFdtEvents.h"
#include "platform/runtime/IPrivateProcess.h"
#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

// Read from the device information file at every creation; shared by all DTM objects of the
// thread (the device name lives with the trace writer).
uint8_t DtmManufacturerId();
uint8_t DtmDeviceTypeId();

class DTMMain : public FDT::IDtm,
                public FDT::IDtmInformation,
                public FDT::IDtmParameter,
                public FDT::IDtmOnlineParameter,
                public FDT::IFdtCommunicationEvents,
                public FDT::IFdtEvents,
                public FDT::IDtmChannel,
                public FDT::IDtmActiveXInformation,
                public FDT::IDtmDocumentation,
                public PXKRT02::IPrivateProcess {
    struct Key {
        explicit Key() = default;
    };

  public:
    // The class initialiser: the instance is wired once it is owned.
    static std::shared_ptr<DTMMain> Create();
    explicit DTMMain(Key) {}

    std::string typeName() const override { return "DTMMain"; }
    const com::MemberTable* members() const override;

    // The runtime context, as every page, channel and service reaches it.
    com::Variant DTMContext() const;
    const PXKRT02::IDTMContextPtr& Context() const { return context_; }

    // Persistence of the frame's project.
    void InitProperties() {}
    void ReadProperties(com::PropertyBag& bag);
    void WriteProperties(com::PropertyBag& bag);

    // IDtm
    bool Environment(const std::string& systemTag, const com::ObjectPtr& frame) override;
    bool InitNew(const std::string& deviceType) override;
    bool Config(const std::string& userInformation) override;
    bool SetCommunication(const com::ObjectPtr& communication) override;
    bool PrepareToRelease() override;
    bool PrepareToReleaseCommunication() override;
    bool ReleaseCommunication() override;
    bool PrepareToDelete() override;
    bool SetLanguage(int32_t languageId) override;
    std::string GetFunctions(const std::string& operationPhase) override;
    bool InvokeFunctionRequest(const std::string& invokeId, const std::string& functionCall) override;
    bool PrivateDialogEnabled(bool enabled) override;

    // IDtmInformation
    std::string GetInformation() override;
    // IDtmParameter
    std::string GetParameters(const std::string& parameterPath) override;
    bool SetParameters(const std::string& parameterPath, const std::string& document) override;
    // IDtmOnlineParameter
    bool CancelAction(const std::string& invokeId) override;
    bool DownloadRequest(const std::string& invokeId, const std::string& parameterPath) override;
    bool UploadRequest(const std::string& invokeId, const std::string& parameterPath) override;
    // IFdtCommunicationEvents
    void OnAbort(const std::string& communicationReference) override;
    void OnConnectResponse(const std::string& invokeId, const std::string& response) override;
    void OnDisconnectResponse(const std::string& invokeId, const std::string& response) override;
    void OnTransactionResponse(const std::string& invokeId, const std::string& response) override;
    // IFdtEvents
    void OnChildParameterChanged(const std::string& systemTag) override;
    void OnLockDataSet(const std::string& systemTag, const std::string& invokeId) override;
    void OnParameterChanged(const std::string& systemTag, const std::string& parameterPath) override;
    bool OnUnlockDataSet(const std::string& systemTag, const std::string& invokeId) override;
    // IDtmChannel
    com::ObjectPtr GetChannels() override;
    // IDtmActiveXInformation
    std::string GetActiveXGuid(const std::string& functionCall) override;
    std::string GetActiveXProgId(const std::string& functionCall) override;
    // IDtmDocumentation
    std::string GetDocumentation(const std::string& functionCall) override;
    // IPrivateProcess
    void OnProcessProgress(const std::string& processId, int32_t done, int32_t total) override {}
    void OnProcessFinished(const std::string& processId, int32_t result) override;

    // Handler of the communication object's ConnectionIsValidated: the device check.
    void m_CommObj_ConnectionIsValidated(bool& cancel);

    const std::string& DisconnectProcessId() const { return disconnectProcessId_; }
    bool ReleaseOnRelease() const { return releaseOnRelease_; }

  private:
    void initialize();
    void trace(std::string_view tag, std::string_view message) const;
    void channelTrace(std::string_view tag, std::string_view message) const;
    std::string slotConfiguration() const;
    std::shared_ptr<PXKRT02::ICommunicationManager> communication() const;
    void reannounceDataStatus();
    void markSaved();
    void copyToMonitor(const std::string& response);
    void copyIdentityDetails(const PXKRT02::IDeviceIdentity& from, PXKRT02::IDeviceIdentity& to) const;

    std::shared_ptr<PXKRT02::IPrivateDataModel> dataModel_;
    std::shared_ptr<PXKRT02::ICommObject> commObj_;
    std::shared_ptr<PXKRT02::IPrivateFunctions> functionMan_;
    PXKRT02::IDTMContextPtr context_;
    std::string disconnectProcessId_;
    bool releaseOnRelease_ = false;
};

}  // namespace QDV730DTM
