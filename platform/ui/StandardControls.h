#pragma once
// The toolkit's simple controls. Setters raise the events that the same change by the user
// would raise (a check box's Click, a text box's Change, a scroll bar's Change), inside the
// setting call. The user...() members are the user's actions, used by the test driver: they do
// nothing and return False while the control (or a container of it) is disabled or hidden.

#include <string>

#include "platform/com/Event.h"
#include "platform/ui/Control.h"
#include "platform/ui/Picture.h"

namespace ui {

class Label : public Control {
  public:
    Label() : Control(ControlKind::Label) {}
    com::Event<> Click;
    bool userClick();
};

class Frame : public Control {
  public:
    Frame() : Control(ControlKind::Frame) {}
};

class CommandButton : public Control {
  public:
    CommandButton() : Control(ControlKind::CommandButton) {}
    com::Event<> Click;
    // Value = True presses the button from code.
    void setValue(bool v) {
        if (v) Click.raise();
    }
    bool userClick();
};

class CheckBox : public Control {
  public:
    CheckBox() : Control(ControlKind::CheckBox) {}
    com::Event<> Click;
    // 0 unchecked, 1 checked, 2 grayed.
    int16_t value() const { return value_; }
    // A changed value raises Click before the call returns; other values than 0..2 raise 380.
    void setValue(int16_t v);
    // Toggles between checked and unchecked (grayed becomes checked).
    bool userClick();
    void loadDesign(const PropertyBag& bag) override;

  private:
    int16_t value_ = 0;
};

class OptionButton : public Control {
  public:
    OptionButton() : Control(ControlKind::OptionButton) {}
    com::Event<> Click;
    bool value() const { return value_; }
    // True clears the other option buttons of the same container and raises Click.
    void setValue(bool v);
    bool userClick();
    void loadDesign(const PropertyBag& bag) override;

  private:
    bool value_ = false;
};

class TextBox : public Control {
  public:
    TextBox() : Control(ControlKind::TextBox) {}
    com::Event<> Change;
    com::Event<int16_t&, int16_t> KeyDown;  // key code (set 0 to consume), shift state
    com::Event<> LostFocus;

    const std::string& text() const { return text_; }
    // A changed text raises Change.
    void setText(std::string t);
    bool locked() const { return locked_; }
    void setLocked(bool v) { locked_ = v; }
    int32_t maxLength() const { return maxLength_; }
    void setMaxLength(int32_t n) { maxLength_ = n < 0 ? 0 : n; }
    // A password character masks the shown text; the text itself stays readable to code.
    const std::string& passwordChar() const { return passwordChar_; }
    void setPasswordChar(std::string c) { passwordChar_ = std::move(c); }
    // What the user sees.
    std::string displayText() const;
    bool masksText() const override { return !passwordChar_.empty(); }

    // Typing replaces the text (cut to MaxLength characters, said as too long); refused while
    // locked.
    bool userType(const std::string& t);
    bool userKey(int16_t keyCode, int16_t shift);
    // Leaving the field (commits the typed text in the page's handlers).
    bool userLeave();
    void loadDesign(const PropertyBag& bag) override;

  private:
    std::string text_;
    bool locked_ = false;
    int32_t maxLength_ = 0;
    std::string passwordChar_;
};

class PictureBox : public Control {
  public:
    PictureBox() : Control(ControlKind::PictureBox) {}
    const PicturePtr& picture() const { return picture_; }
    void setPicture(PicturePtr p) { picture_ = std::move(p); }
    // Loads the picture from a file below the library folder (see loadPicture).
    void loadPictureFile(const std::string& relativePath) { picture_ = loadPicture(relativePath); }
    com::Event<> Click;
    bool userClick();
    void loadDesign(const PropertyBag& bag) override;

  private:
    PicturePtr picture_;
};

class Image : public Control {
  public:
    Image() : Control(ControlKind::Image) {}
    const PicturePtr& picture() const { return picture_; }
    void setPicture(PicturePtr p) { picture_ = std::move(p); }
    bool stretch() const { return stretch_; }
    void setStretch(bool s) { stretch_ = s; }
    com::Event<> Click;
    bool userClick();
    void loadDesign(const PropertyBag& bag) override;

  private:
    PicturePtr picture_;
    bool stretch_ = false;
};

class Line : public Control {
  public:
    Line() : Control(ControlKind::Line) {}
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t borderColor = 0x80000008;
    void loadDesign(const PropertyBag& bag) override;
};

class VScrollBar : public Control {
  public:
    VScrollBar() : Control(ControlKind::VScrollBar) {}
    com::Event<> Change;
    com::Event<> Scroll;

    int16_t min() const { return min_; }
    int16_t max() const { return max_; }
    int16_t value() const { return value_; }
    int16_t smallChange() const { return small_; }
    int16_t largeChange() const { return large_; }
    void setMin(int16_t v);
    void setMax(int16_t v);
    // Outside Min..Max raises Invalid property value (380); a changed value raises Change.
    void setValue(int16_t v);
    void setSmallChange(int16_t v) { small_ = v; }
    void setLargeChange(int16_t v) { large_ = v; }

    // Dragging the thumb to v (kept within the range): Scroll, then Change.
    bool userScroll(int16_t v);
    void loadDesign(const PropertyBag& bag) override;

  private:
    void clampValue();
    int16_t min_ = 0, max_ = 32767, value_ = 0, small_ = 1, large_ = 1;
};

class Menu : public Control {
  public:
    Menu() : Control(ControlKind::Menu) {}
    com::Event<> Click;
    bool checked() const { return checked_; }
    void setChecked(bool c) { checked_ = c; }
    bool userClick();
    void loadDesign(const PropertyBag& bag) override;

  private:
    bool checked_ = false;
};

}  // namespace ui
