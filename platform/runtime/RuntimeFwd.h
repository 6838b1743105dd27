#pragma once
// Forward declarations of the runtime's interfaces, so headers that only pass them on stay light.
// Every interface has its own header named after it in this folder.

#include <memory>

namespace com {
class PropertyBag;
}

namespace FDT {
struct IDtmEvents;
struct IFrameContainer;
struct IFdtCommunication;
}  // namespace FDT

namespace PXKRT02 {

struct IDTMContext;
struct IParameters;
struct IGUIManager;
struct ICommunicationManager;
struct IOnlineProcess;
struct ITransferGroup;
struct ICommObject;
struct IDataExchangeRequest;
struct IPrompt;
struct CommandReport;
struct UserText;
struct IPrivateDataModel;
struct IPrivateDataElement;
struct IPrivateChannel;
struct IPrivateFunctions;
struct IPrivateGUI;
struct IPrivateProcess;
// Served by neighbouring parts of the runtime.
struct ILanguageDictionary;
struct IDeviceIdentity;
struct IPersistComponent;
struct IUserInformation;
struct IXmlHelper;
struct IParameterXml;
struct IChannels;
struct IChannelList;
struct IFunctionCall;
struct IOperationPhase;
struct IFunctionList;
struct ITransaction;
struct IByteBuffer;

using IDTMContextPtr = std::shared_ptr<IDTMContext>;
using IPrivateDataElementPtr = std::shared_ptr<IPrivateDataElement>;

}  // namespace PXKRT02
