#pragma once
// The DTM's holder object in the runtime's context (IDTMContext.State): it keeps the archive
// object of the instance, which the runtime saves and loads with the instance data.

#include "platform/com/Object.h"
#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

class DTMState : public com::Object {
  public:
    std::string typeName() const override { return "DTMState"; }
    const com::MemberTable* members() const override;

    // The archive object (an NKTDTMArchive::IArchive); set by Init.
    com::ObjectPtr Archive() const { return archive_; }
    void Archive(com::ObjectPtr value) { archive_ = std::move(value); }

    // Creates the archive object and registers it with the runtime as a persisted component.
    void Init(const PXKRT02::IDTMContextPtr& context);

  private:
    com::ObjectPtr archive_;
};

}  // namespace QDV730DTM
