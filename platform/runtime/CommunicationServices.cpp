// Installs the communication side of the runtime into every new context, and the creators of
// transfer groups and communication objects.

#include "platform/runtime/CommObject.h"
#include "platform/runtime/CommunicationManager.h"
#include "platform/runtime/OnlineProcess.h"
#include "platform/runtime/RuntimeFactory.h"
#include "platform/runtime/TransferGroup.h"

namespace PXKRT02 {

namespace {

const bool installed = [] {
    auto& f = RuntimeFactory::instance();
    f.communication = [](const IDTMContextPtr& context, const std::shared_ptr<ICommObject>& commObject) {
        return std::make_shared<CommunicationManager>(context, commObject);
    };
    f.onlineProcess = [](const IDTMContextPtr& context) { return std::make_shared<OnlineProcess>(context); };
    f.transferGroup = [] { return std::make_shared<TransferGroup>(); };
    f.commObject = [] { return std::make_shared<CommObject>(); };
    return true;
}();

}  // namespace

}  // namespace PXKRT02
