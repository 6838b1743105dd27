/*
 * Publishes the eight string fields of clsSearchItem to late-bound callers as read/write
 * properties, each under a fixed dispatch id. A read returns the field, and a write stores the
 * value's text.
 */
#include "pages/common/clsSearchItem.h"

#include <memory>

#include "dtm/ClassTable.h"
#include "platform/com/Dispatch.h"

namespace QDV730DTM {

namespace {

// The member pointer picks which string the getter and setter work on, so all eight properties
// share this one template.
template <std::string clsSearchItem::*F>
com::Member field(const char* name, int32_t dispid) {
    return com::Members<clsSearchItem>::property(
        name, dispid, [](clsSearchItem& s) { return s.*F; },
        [](clsSearchItem& s, const com::Variant& v) { s.*F = v.toString(); });
}
}  // namespace

const com::MemberTable* clsSearchItem::members() const {
    // Built once, on the first call, and shared by every item.
    static const com::MemberTable table{
        field<&clsSearchItem::Name>("Name", 0x40030000),       field<&clsSearchItem::Label>("Label", 0x40030001),
        field<&clsSearchItem::ToolTip>("ToolTip", 0x40030002), field<&clsSearchItem::Help>("Help", 0x40030003),
        field<&clsSearchItem::EnumLst>("EnumLst", 0x40030004), field<&clsSearchItem::ItemType>("ItemType", 0x40030005),
        field<&clsSearchItem::DictKey>("DictKey", 0x40030006), field<&clsSearchItem::Pfad>("Pfad", 0x40030007),
    };
    return &table;
}

}  // namespace QDV730DTM
