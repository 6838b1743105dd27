/*
 * Provides the DTM's state object: Init creates the archive object when its class is registered
 * and hands it to the runtime context as a persisted component, and the member table exposes that
 * object to late-bound callers as the Archive property.
 */
#include "dtm/DTMState.h"

#include "platform/com/Dispatch.h"
#include "platform/com/Registry.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IPersistComponent.h"

namespace QDV730DTM {

const com::MemberTable* DTMState::members() const {
    using M = com::Members<DTMState>;
    static const com::MemberTable table{
        M::property(
            "Archive", 1, [](DTMState& s) { return s.archive_; },
            [](DTMState& s, const com::Variant& v) { s.archive_ = com::fromVariant<com::ObjectPtr>(v); }),
    };
    return &table;
}

void DTMState::Init(const PXKRT02::IDTMContextPtr& context) {
    // The archive library registers its class in the process when it is present.
    archive_ = com::isClassRegistered(kArchiveProgId) ? com::createInstance(kArchiveProgId) : nullptr;
    if (auto component = com::query<PXKRT02::IPersistComponent>(archive_))
        context->RegisterComponent(component, archive_->typeName());
}

}  // namespace QDV730DTM
