#pragma once
// Creation hooks for the services a DTM context holds beside its own parameter collection and
// page registry. The part of the runtime that implements a service installs its creator here
// (once, at library load); a context created before a creator is installed holds nullptr for
// that service. Each creator gets the new context, to be kept weakly.

#include <functional>
#include <memory>

#include "platform/runtime/RuntimeFwd.h"

namespace PXKRT02 {

struct RuntimeFactory {
    template <class T>
    using Creator = std::function<std::shared_ptr<T>(const IDTMContextPtr&)>;

    Creator<ILanguageDictionary> dictionary;
    Creator<IDeviceIdentity> deviceIdentity;
    Creator<IUserInformation> user;
    Creator<IXmlHelper> xmlHelper;
    Creator<IParameterXml> parameterXml;
    Creator<IChannels> channels;
    Creator<IOnlineProcess> onlineProcess;
    std::function<std::shared_ptr<ICommunicationManager>(const IDTMContextPtr&, const std::shared_ptr<ICommObject>&)>
        communication;
    // The runtime's objects that callers create themselves ("new" transfer group, comm object).
    std::function<std::shared_ptr<ITransferGroup>()> transferGroup;
    std::function<std::shared_ptr<ICommObject>()> commObject;

    // The process-wide hooks.
    static RuntimeFactory& instance();
};

}  // namespace PXKRT02
