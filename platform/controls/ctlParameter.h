#pragma once
// The parameter field: a label, a value part of one of five kinds, a unit text and a status
// icon with its tool tip, plus a context menu. The field shows what its link puts into it; it
// holds no data element itself. Every user action reaches the link as one ObjectEvent (an
// event name and its parameters, index 0 first; parameters are passed by reference so that a
// handler can consume a key):
//   "StartEdit" ()                 typing begins (edit fields)
//   "Change" ()                    the typed text changed (edit fields)
//   "EndEdit" (commit As Boolean)  typing ends; commit is True for Enter
//   "Click" ()                     a value was chosen (kinds 2, 3, 4) or the command pressed (5)
//   "MenuClick" (item As Integer)  a context-menu item, from 1
//   "KeyDown" (keyCode As Integer, shift As Integer)
// Code that sets properties raises none of them. A disabled or hidden field raises nothing; a
// locked one raises only "KeyDown" and "MenuClick". A masked field (a secret value) shows a
// fixed mask and never its value or the length of it.

#include <string>
#include <vector>

#include "platform/com/Event.h"
#include "platform/com/Variant.h"
#include "platform/ui/Picture.h"
#include "platform/ui/UserControl.h"

namespace PXKCTL01 {

// Kinds of value part.
enum ControlType : int16_t {
    ctNotSet = 0,
    ctEdit = 1,
    ctBoolean = 2,
    ctChoice = 3,   // an entry of the value list
    ctBitEnum = 4,  // one entry per bit, "1" or "0" separated by "|"
    ctCommand = 5,  // a device command button
};

struct FieldFont {
    std::string name = "MS Sans Serif";
    double size = 8.25;
};

class ctlParameter : public ui::UserControl, public ui::UserInput {
  public:
    ctlParameter();

    com::Event<const std::string&, std::vector<com::Variant>&> ObjectEvent;

    // Design properties (stored in the host's layout).
    const std::string& parameterTag() const { return tag_; }
    void setParameterTag(std::string t) { tag_ = std::move(t); }
    const std::string& LabelText() const { return label_; }
    void setLabelText(std::string t) { label_ = std::move(t); }
    int32_t LabelWidth() const { return labelWidth_; }
    void setLabelWidth(int32_t w) { labelWidth_ = w; }
    int32_t UnitWidth() const { return unitWidth_; }
    void setUnitWidth(int32_t w) { unitWidth_ = w; }
    const std::string& UnitText() const { return unit_; }
    void setUnitText(std::string t) { unit_ = std::move(t); }
    int16_t ControlType() const { return controlType_; }
    void setControlType(int16_t t);  // 0..5, else Invalid property value (380)
    bool Locked() const { return locked_; }
    void setLocked(bool v) { locked_ = v; }
    const std::string& ValueFormat() const { return valueFormat_; }
    void setValueFormat(std::string f) { valueFormat_ = std::move(f); }
    bool ValueUpperCase() const { return upperCase_; }
    void setValueUpperCase(bool v) { upperCase_ = v; }
    int32_t ValueForeColor() const { return valueForeColor_; }
    void setValueForeColor(int32_t c) { valueForeColor_ = c; }
    int32_t ForeColor() const { return foreColor_; }
    void setForeColor(int32_t c) { foreColor_ = c; }
    // Whether the status icon part is laid out at all.
    bool StatusIconVisible() const { return statusIconVisible_; }
    void setStatusIconVisible(bool v) { statusIconVisible_ = v; }
    const FieldFont& Font() const { return font_; }
    void setFont(FieldFont f) { font_ = std::move(f); }

    // Run-time properties.
    const com::Variant& Value() const { return value_; }
    void setValue(const com::Variant& v) { value_ = v; }
    const std::string& ValueList() const { return valueList_; }
    void setValueList(std::string l) { valueList_ = std::move(l); }
    int32_t ValueMaxLength() const { return maxLength_; }
    void setValueMaxLength(int32_t n) { maxLength_ = n < 0 ? 0 : n; }
    const std::string& ValueToolTip() const { return valueToolTip_; }
    void setValueToolTip(std::string t) { valueToolTip_ = std::move(t); }
    const ui::PicturePtr& StatusIcon() const { return statusIcon_; }
    void setStatusIcon(ui::PicturePtr p) { statusIcon_ = std::move(p); }
    const std::string& IconToolTip() const { return iconToolTip_; }
    void setIconToolTip(std::string t) { iconToolTip_ = std::move(t); }
    bool Masked() const { return masked_; }
    void setMasked(bool m) { masked_ = m; }

    // The context menu.
    void AddMenuItem(const std::string& caption) { menu_.push_back(caption); }
    void RemoveMenuItems() { menu_.clear(); }
    int16_t MenuItemCount() const { return static_cast<int16_t>(menu_.size()); }
    // Item n from 1; out of range raises Subscript out of range (9).
    const std::string& MenuItemCaption(int16_t n) const;
    void setMenuItemCaption(int16_t n, std::string caption);

    // What the value part shows: the value in its format, the value-list text of a choice,
    // the bit text, a fixed mask for a masked field.
    std::string displayText() const;

    bool masksText() const override { return masked_; }

    // The user's actions (ui::UserInput). A text the field cannot take for its kind (no entry
    // of its list, no truth value, a bit list with other characters, a command field) is refused
    // here; an edit field hands its text on, and the link says in lastTyped when it refuses it.
    bool userClick() override;
    bool userType(const std::string& text, bool commit) override;
    bool userKey(int16_t keyCode, int16_t shift) override;
    bool userMenu(int16_t item) override;
    // The last text the user typed into the field was not taken (out of range, a form it cannot
    // read, none of its choices ...), and none was typed since nor the field bound anew: what the
    // field holds is not what the user meant. A text typed into a field that takes no input at all
    // is no such refusal.
    bool HoldsTextNotTaken() const {
        return lastTyped() != ui::Typed::Taken && lastTyped() != ui::Typed::ReadOnly &&
               lastTyped() != ui::Typed::NoText;
    }

    std::string state() const override;
    // Late binding: the extender's members and the field's own, by name and dispatch id.
    const com::MemberTable* members() const override;

    static constexpr const char* kMask = "********";

  protected:
    void onInitProperties() override {}
    void onReadProperties(const com::PropertyBag& bag) override;
    void onWriteProperties(com::PropertyBag& bag) override;

  private:
    bool usable() const { return shown() && reachable(); }
    void raise(const char* name, std::vector<com::Variant> params = {});

    std::string tag_, label_, unit_ = "Unit", valueFormat_;
    int32_t labelWidth_ = 0, unitWidth_ = 0;
    int16_t controlType_ = ctNotSet;
    bool locked_ = false, upperCase_ = false, masked_ = false, statusIconVisible_ = true;
    int32_t valueForeColor_ = static_cast<int32_t>(0x80000008);  // window text
    int32_t foreColor_ = static_cast<int32_t>(0x80000012);       // button text
    FieldFont font_;
    com::Variant value_;
    std::string valueList_, valueToolTip_, iconToolTip_;
    int32_t maxLength_ = 0;
    ui::PicturePtr statusIcon_;
    std::vector<std::string> menu_;
};

// The number and text of each entry of a value list ("1:On|2:Off"); entries without a number
// before ":" are left out.
std::vector<std::pair<int32_t, std::string>> valueListEntries(const std::string& list);

}  // namespace PXKCTL01
