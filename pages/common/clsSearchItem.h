#pragma once
// A record that page navigation returns: a control's path and, for captioned controls, its
// dictionary key and kind. The other fields stay "" here; callers outside may fill them.

#include <string>

#include "platform/com/Object.h"

namespace QDV730DTM {

class clsSearchItem : public com::Object {
  public:
    std::string Name, Label, ToolTip, Help, EnumLst, ItemType, DictKey, Pfad;

    std::string typeName() const override { return "clsSearchItem"; }
    const com::MemberTable* members() const override;
};

}  // namespace QDV730DTM
