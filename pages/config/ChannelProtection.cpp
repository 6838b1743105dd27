/*
 * Looks up the channel's item in the context's parameter collection and returns the Protected flag
 * of its ProfibusChannelParameter as a bool; an item that is null or not a clsChannel raises
 * NotSupported.
 */
#include "pages/config/ChannelProtection.h"

#include "core/clsChannel.h"
#include "platform/com/Error.h"
#include "platform/runtime/IChannels.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"

namespace QDV730DTM {

bool IsChannelProtected(const PXKRT02::IDTMContextPtr& context, int32_t channel) {
    auto item = std::dynamic_pointer_cast<clsChannel>(context->Parameters()->Channels()->Item(channel));
    if (!item)
        throw com::Error(com::err::NotSupported, "ChannelProtection", "Object doesn't support this property or method");
    return item->ProfibusChannelParameter()->Protected().toBool();
}

}  // namespace QDV730DTM
