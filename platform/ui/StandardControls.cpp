/*
 * Implements the standard controls' user actions and design loading. Most user actions first check
 * that the control is shown and reachable and return false otherwise. The setters validate the
 * value and raise Click or Change only when it actually changes. loadDesign writes values into the
 * fields rather than through those raising setters.
 */
#include "platform/ui/StandardControls.h"

#include <algorithm>

#include "platform/com/Error.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/UserControl.h"

namespace ui {

namespace {

bool userCanReach(const Control& c) { return c.shown() && c.reachable(); }

[[noreturn]] void invalidValue(const Control& c) {
    throw com::Error(kInvalidPropertyValue, c.name(), "Invalid property value");
}

// A missing or empty "picture" leaves the current picture as it is; a named file that cannot be
// loaded raises loadPicture's error.
void readPicture(const PropertyBag& bag, PicturePtr& picture) {
    if (!bag.contains("picture")) return;
    std::string file = bag.ReadProperty("picture").toString();
    if (!file.empty()) picture = loadPicture(file);
}

const Registration kRegs[] = {
    {"ui.Label", [] { return std::make_shared<Label>(); }},
    {"ui.Frame", [] { return std::make_shared<Frame>(); }},
    {"ui.CommandButton", [] { return std::make_shared<CommandButton>(); }},
    {"ui.CheckBox", [] { return std::make_shared<CheckBox>(); }},
    {"ui.OptionButton", [] { return std::make_shared<OptionButton>(); }},
    {"ui.TextBox", [] { return std::make_shared<TextBox>(); }},
    {"ui.PictureBox", [] { return std::make_shared<PictureBox>(); }},
    {"ui.Image", [] { return std::make_shared<Image>(); }},
    {"ui.Line", [] { return std::make_shared<Line>(); }},
    {"ui.VScrollBar", [] { return std::make_shared<VScrollBar>(); }},
    {"ui.Menu", [] { return std::make_shared<Menu>(); }},
};

}  // namespace

bool Label::userClick() {
    if (!userCanReach(*this)) return false;
    Click.raise();
    return true;
}

bool CommandButton::userClick() {
    if (!userCanReach(*this)) return false;
    Click.raise();
    return true;
}

void CheckBox::setValue(int16_t v) {
    if (v < 0 || v > 2) invalidValue(*this);
    if (v == value_) return;
    value_ = v;
    Click.raise();
}

bool CheckBox::userClick() {
    if (!userCanReach(*this)) return false;
    // A value of 1 turns to 0, while 0 and 2 both turn to 1, raising Click through setValue.
    setValue(value_ == 1 ? 0 : 1);
    return true;
}

void CheckBox::loadDesign(const PropertyBag& bag) {
    Control::loadDesign(bag);
    int16_t v = bag.ReadProperty("value", int16_t(0)).toInteger();
    if (v < 0 || v > 2) invalidValue(*this);
    value_ = v;  // design values raise nothing
}

void OptionButton::setValue(bool v) {
    // Clearing raises nothing and leaves the other buttons alone.
    if (!v) {
        value_ = false;
        return;
    }
    // Every other OptionButton of the page sharing this container is cleared directly, raising
    // none of their events; this happens even when this button was already set.
    if (page())
        for (auto& c : page()->controls())
            if (c.get() != this && c->kind() == ControlKind::OptionButton && c->container() == container())
                static_cast<OptionButton&>(*c).value_ = false;
    if (value_) return;
    value_ = true;
    Click.raise();
}

bool OptionButton::userClick() {
    if (!userCanReach(*this)) return false;
    setValue(true);
    return true;
}

void OptionButton::loadDesign(const PropertyBag& bag) {
    Control::loadDesign(bag);
    value_ = bag.ReadProperty("value", false).toBool();
}

void TextBox::setText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    Change.raise();
}

std::string TextBox::displayText() const {
    if (passwordChar_.empty()) return text_;
    std::string s;
    // Writes one passwordChar per character as com::len counts them: "abc" with "*" shows "***".
    for (int32_t i = 0; i < com::len(text_); ++i) s += passwordChar_;
    return s;
}

bool TextBox::userType(const std::string& t) {
    if (!userCanReach(*this)) return false;
    // A locked box refuses the text but records why, so lastTyped reads ReadOnly while the action
    // returns false.
    if (locked_) {
        setLastTyped(Typed::ReadOnly);
        return false;
    }
    // With maxLength 5, typing "abcdefg" stores "abcde", records TooLong and still returns true; a
    // maxLength of 0 means no limit. Typing the current text raises no Change.
    const bool cut = maxLength_ > 0 && com::len(t) > maxLength_;
    setLastTyped(cut ? Typed::TooLong : Typed::Taken);
    setText(cut ? com::left(t, maxLength_) : t);
    return true;
}

bool TextBox::userKey(int16_t keyCode, int16_t shift) {
    if (!userCanReach(*this)) return false;
    KeyDown.raise(keyCode, shift);
    return true;
}

bool TextBox::userLeave() {
    if (!userCanReach(*this)) return false;
    LostFocus.raise();
    return true;
}

void TextBox::loadDesign(const PropertyBag& bag) {
    Control::loadDesign(bag);
    // Design text bypasses setText, so loading raises no Change.
    text_ = bag.ReadProperty("text", "").toString();
    locked_ = bag.ReadProperty("locked", false).toBool();
    setMaxLength(bag.ReadProperty("maxlength", int32_t(0)).toLong());
    passwordChar_ = bag.ReadProperty("passwordchar", "").toString();
}

bool PictureBox::userClick() {
    if (!userCanReach(*this)) return false;
    Click.raise();
    return true;
}

void PictureBox::loadDesign(const PropertyBag& bag) {
    Control::loadDesign(bag);
    readPicture(bag, picture_);
}

bool Image::userClick() {
    if (!userCanReach(*this)) return false;
    Click.raise();
    return true;
}

void Image::loadDesign(const PropertyBag& bag) {
    Control::loadDesign(bag);
    stretch_ = bag.ReadProperty("stretch", false).toBool();
    readPicture(bag, picture_);
}

// Reads only the four coordinates; it does not pass through Control::loadDesign.
void Line::loadDesign(const PropertyBag& bag) {
    x1 = bag.ReadProperty("x1", 0.0).toDouble();
    y1 = bag.ReadProperty("y1", 0.0).toDouble();
    x2 = bag.ReadProperty("x2", 0.0).toDouble();
    y2 = bag.ReadProperty("y2", 0.0).toDouble();
}

void VScrollBar::clampValue() {
    // Min may exceed max, and the range is whatever lies between them. With 0..10 and value 8,
    // setMax(5) moves value to 5 and raises Change.
    int16_t lo = std::min(min_, max_), hi = std::max(min_, max_);
    int16_t v = std::clamp(value_, lo, hi);
    if (v != value_) {
        value_ = v;
        Change.raise();
    }
}

void VScrollBar::setMin(int16_t v) {
    min_ = v;
    clampValue();
}

void VScrollBar::setMax(int16_t v) {
    max_ = v;
    clampValue();
}

void VScrollBar::setValue(int16_t v) {
    // Code gets an error for a value out of range, where userScroll clamps it instead.
    if (v < std::min(min_, max_) || v > std::max(min_, max_)) invalidValue(*this);
    if (v == value_) return;
    value_ = v;
    Change.raise();
}

bool VScrollBar::userScroll(int16_t v) {
    if (!userCanReach(*this)) return false;
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    if (v == value_) return true;
    value_ = v;
    // A user scroll raises Scroll before Change; a value that does not move raises neither and
    // still counts as taken.
    Scroll.raise();
    Change.raise();
    return true;
}

void VScrollBar::loadDesign(const PropertyBag& bag) {
    Control::loadDesign(bag);
    min_ = bag.ReadProperty("min", int16_t(0)).toInteger();
    max_ = bag.ReadProperty("max", int16_t(32767)).toInteger();
    small_ = bag.ReadProperty("smallchange", int16_t(1)).toInteger();
    large_ = bag.ReadProperty("largechange", int16_t(1)).toInteger();
    // Value defaults to min and is read after min and max, so the range check uses the design
    // bounds.
    value_ = bag.ReadProperty("value", min_).toInteger();
    if (value_ < std::min(min_, max_) || value_ > std::max(min_, max_)) invalidValue(*this);
}

bool Menu::userClick() {
    // Menus check only their own visible and enabled flags, not the shown and reachable state the
    // other controls require.
    if (!visible() || !enabled()) return false;
    Click.raise();
    return true;
}

void Menu::loadDesign(const PropertyBag& bag) {
    Control::loadDesign(bag);
    checked_ = bag.ReadProperty("checked", false).toBool();
}

}  // namespace ui
