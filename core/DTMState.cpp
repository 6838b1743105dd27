#include "core/DTMState.h"

#include "platform/archive/clsArchive.h"
#include "platform/com/Dispatch.h"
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
    // The archive library is linked with the DTM: every instance has its archive, saved and
    // loaded with the instance data.
    auto archive = std::make_shared<NKTDTMArchive::clsArchive>();
    archive_ = archive;
    context->RegisterComponent(archive, archive->typeName());
}

}  // namespace QDV730DTM
