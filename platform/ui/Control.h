#pragma once
// The base of every control of the headless toolkit: the properties that the page code reads
// and sets on any control (name, index in a control array, container, visibility, caption,
// position in twips) and the extender members that a container offers for a hosted control.
// A control knows its page and its container only as plain observers: the page owns it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/Dispatch.h"
#include "platform/com/Event.h"
#include "platform/com/Object.h"
#include "platform/com/PropertyBag.h"

namespace ui {

using PropertyBag = com::PropertyBag;
class UserControl;

enum class ControlKind {
    Label,
    Frame,
    CommandButton,
    CheckBox,
    OptionButton,
    TextBox,
    PictureBox,
    Image,
    Line,
    VScrollBar,
    Timer,
    Menu,
    TabStrip,
    StatusBar,
    ImageList,
    ProgressBar,
    UserControl,  // a page, a parameter field, a site or another control built on UserControl
};

// The kind's name as the dump and error texts show it ("Label", "TabStrip" ...).
const char* kindName(ControlKind kind);

// Why a page keeps a control from the user while it is disabled (or a field locked), where the
// page says: for the user's level (or a locked data set), or while a command of the page runs.
// None where the page gives no reason.
enum class Hold { None, UserLevel, Running };

// What became of the last text the user typed into a control: taken, or why not.
enum class Typed {
    Taken,
    OutOfRange,  // a value beyond what the field allows
    Unreadable,  // a form the field cannot read
    NotWhole,    // a fraction where the field holds whole numbers
    TooLong,
    Character,   // a character the field refuses
    NotAChoice,  // none of the field's choices
    ReadOnly,    // the field takes no input at all
    NoText,      // the control is no text field
};

// Twips per pixel at the toolkit's fixed 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;

class Control : public virtual com::Object {
  public:
    explicit Control(ControlKind kind);
    ~Control() override;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    ControlKind kind() const { return kind_; }
    // Late binding: the extender's members (Name, Index, Visible, Enabled, Caption, Left, Top,
    // Width, Height, TabIndex, hWnd, and by dispatch id the host visibility 0x8001000E, the
    // object 0x8001301C, the containing page 0x80013008, ZOrder 0x80011001).
    const com::MemberTable* members() const override;
    static std::vector<com::Member> extenderMembers();
    std::string typeName() const override { return kindName(kind_); }

    // Name and position in a control array (no index: a single control).
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    std::optional<int16_t> index() const { return index_; }
    void setIndex(std::optional<int16_t> i) { index_ = i; }
    // "name" or "name(index)".
    std::string displayName() const;

    // The page that holds the control (nullptr while it is not placed) and its container:
    // nullptr stands for the page itself, otherwise a frame or a picture box of that page.
    UserControl* page() const { return page_; }
    Control* container() const { return container_; }
    // Moves the control into a frame or picture box of its page (nullptr: the page).
    // Raises Invalid property value (380) for any other kind of container.
    void setContainer(Control* c);
    bool isContainer() const { return kind_ == ControlKind::Frame || kind_ == ControlKind::PictureBox; }

    bool visible() const { return visible_; }
    virtual void setVisible(bool v);
    // Visible and every container up to the page visible (what the user would see).
    bool shown() const;
    bool enabled() const { return enabled_; }
    virtual void setEnabled(bool e) { enabled_ = e; }
    // Enabled and every container up to the page enabled (whether the user can reach it).
    bool reachable() const;

    // Why the page keeps the control from the user; pages set it beside Enabled (fields: Locked).
    Hold heldFor() const { return heldFor_; }
    void setHeldFor(Hold why) { heldFor_ = why; }
    // What became of the last text the user typed into the control: the control, or what checks
    // its input, says why it did not take it.
    Typed lastTyped() const { return lastTyped_; }
    void setLastTyped(Typed t) { lastTyped_ = t; }
    // The control hides what is typed into it (a password, a secret value).
    virtual bool masksText() const { return false; }

    const std::string& caption() const { return caption_; }
    virtual void setCaption(std::string c) { caption_ = std::move(c); }
    const std::string& toolTipText() const { return toolTip_; }
    void setToolTipText(std::string t) { toolTip_ = std::move(t); }

    double left() const { return left_; }
    double top() const { return top_; }
    double width() const { return width_; }
    double height() const { return height_; }
    void setLeft(double v) { move(v, top_, width_, height_); }
    void setTop(double v) { move(left_, v, width_, height_); }
    void setWidth(double v) { move(left_, top_, v, height_); }
    void setHeight(double v) { move(left_, top_, width_, v); }
    // Negative sizes raise Invalid property value (380).
    virtual void move(double left, double top, double width, double height);

    int16_t tabIndex() const { return tabIndex_; }
    void setTabIndex(int16_t t) { tabIndex_ = t; }

    // Extender members. The visibility the page laid out for the control (stored layout, or
    // set by the page since): a field bound to data is shown only where the page wants it.
    bool hostVisible() const { return hostVisible_; }
    void setHostVisible(bool v) { hostVisible_ = v; }
    // The control brought to the front; the order of the page's collection does not change.
    void zOrder();
    // Gives the control the one input focus of the toolkit; False (and no change) when it
    // cannot take it: windowless, hidden or disabled.
    bool setFocus();
    // The control that has the focus, nullptr when none has it.
    static Control* focused();
    int zLevel() const { return zLevel_; }
    // The object behind the extender (the control itself in this toolkit).
    com::ObjectPtr object() { return shared_from_this(); }

    // A window handle, unique in the process; 0 for windowless controls (label, line, image,
    // timer, menu, image list).
    intptr_t hWnd() const { return hwnd_; }

    // Design properties of a stored layout (the toolkit's keys, Layout.h). The base reads
    // "enabled"; user controls hand the bag to ReadProperties.
    virtual void loadDesign(const PropertyBag& bag);

    // The control's own state in one line for the page dump ("" when it has none beyond the
    // common properties), its texts escaped as dump fields (ui::quoted, or ui::printable for a
    // bare word). Never a secret: masked values stay masked here.
    virtual std::string state() const { return {}; }

    // Called by the page when the control is placed on it.
    void attach(UserControl* page) { page_ = page; }

  protected:
    // The control's size changed (the user-control Resize event hangs here).
    virtual void sizeChanged() {}

  private:
    ControlKind kind_;
    std::string name_;
    std::optional<int16_t> index_;
    UserControl* page_ = nullptr;
    Control* container_ = nullptr;
    bool visible_ = true;
    bool hostVisible_ = true;
    bool enabled_ = true;
    Hold heldFor_ = Hold::None;
    Typed lastTyped_ = Typed::Taken;
    std::string caption_;
    std::string toolTip_;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    int16_t tabIndex_ = 0;
    int zLevel_ = 0;
    intptr_t hwnd_ = 0;
};

using ControlPtr = std::shared_ptr<Control>;

// The user's actions on a control built on UserControl (a parameter field, for one). Each
// returns False when the control did not take the action (disabled, hidden, locked).
struct UserInput {
    virtual ~UserInput() = default;
    virtual bool userClick() = 0;
    // Types text; commit ends the edit as Enter does, otherwise as leaving without it.
    virtual bool userType(const std::string& text, bool commit) = 0;
    virtual bool userKey(int16_t keyCode, int16_t shift) = 0;
    virtual bool userMenu(int16_t item) = 0;
};

// Dispatch ids of the extender members that code reaches by id.
inline constexpr int32_t kDispVisible = static_cast<int32_t>(0x80010007);
inline constexpr int32_t kDispHostVisible = static_cast<int32_t>(0x8001000E);
inline constexpr int32_t kDispObject = static_cast<int32_t>(0x8001301C);
inline constexpr int32_t kDispParent = static_cast<int32_t>(0x80013008);
inline constexpr int32_t kDispZOrder = static_cast<int32_t>(0x80011001);

// Invalid property value: raised by a setter that refuses its value.
inline constexpr int32_t kInvalidPropertyValue = 380;

}  // namespace ui
