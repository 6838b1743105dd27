/*
 * Implements the base control. A table of kinds gives each kind its dump name and says whether
 * building the control creates a window. One pointer for the whole file records which control
 * holds the input focus. Container links form a chain that shown and reachable walk upward.
 * setContainer refuses containers that cannot contain and refuses cycles, and move checks sizes
 * and calls sizeChanged only when the width or height differs. The extender member table is built
 * on the first call to members and shared by all controls, and zOrder takes rising levels from one
 * counter that every control shares.
 */
#include "platform/ui/Control.h"

#include "platform/com/Error.h"
#include "platform/ui/UserControl.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// One row per kind: its name for dumps and whether a control of that kind gets a window handle.
struct KindRow {
    ControlKind kind;
    const char* name;
    bool windowed;
};

constexpr KindRow kKinds[] = {
    {ControlKind::Label, "Label", false},
    {ControlKind::Frame, "Frame", true},
    {ControlKind::CommandButton, "CommandButton", true},
    {ControlKind::CheckBox, "CheckBox", true},
    {ControlKind::OptionButton, "OptionButton", true},
    {ControlKind::TextBox, "TextBox", true},
    {ControlKind::PictureBox, "PictureBox", true},
    {ControlKind::Image, "Image", false},
    {ControlKind::Line, "Line", false},
    {ControlKind::VScrollBar, "VScrollBar", true},
    {ControlKind::Timer, "Timer", false},
    {ControlKind::Menu, "Menu", false},
    {ControlKind::TabStrip, "TabStrip", true},
    {ControlKind::StatusBar, "StatusBar", true},
    {ControlKind::ImageList, "ImageList", false},
    {ControlKind::ProgressBar, "ProgressBar", true},
    {ControlKind::UserControl, "UserControl", true},
};

// Linear search of kKinds; a kind missing from the table falls back to the first row, Label, which
// is windowless.
const KindRow& row(ControlKind k) {
    for (auto& r : kKinds)
        if (r.kind == k) return r;
    return kKinds[0];
}

// Shared by all controls; each zOrder call takes the next value, so the control brought forward
// last has the highest zLevel.
int zCounter = 0;

}  // namespace

const char* kindName(ControlKind kind) { return row(kind).name; }

Control::Control(ControlKind kind) : kind_(kind) {
    // Windowless kinds keep hwnd_ at 0, which setFocus then refuses.
    if (row(kind).windowed) hwnd_ = createWindow();
}

namespace {
// At most one focused control in the process; only setFocus sets it and only the destructor clears
// it.
Control* gFocused = nullptr;
}

bool Control::setFocus() {
    // Needs a window, and needs this control and every container up to the page to be both visible
    // and enabled; a refusal leaves the current focus unchanged.
    if (!hwnd_ || !shown() || !reachable()) return false;
    gFocused = this;
    return true;
}

Control* Control::focused() { return gFocused; }

Control::~Control() {
    // Clearing the pointer here keeps focused() from returning a destroyed control.
    if (gFocused == this) gFocused = nullptr;
    if (hwnd_) destroyWindow(hwnd_);
}

std::string Control::displayName() const { return index_ ? name_ + "(" + std::to_string(*index_) + ")" : name_; }

void Control::setContainer(Control* c) {
    // Only frames and picture boxes can contain, and a control cannot contain itself; nullptr
    // stands for the page and is always accepted.
    if (c && (!c->isContainer() || c == this)) throw com::Error(kInvalidPropertyValue, name_, "Invalid property value");
    // Walks up from the proposed container; meeting this control means it would sit inside its own
    // descendant, as when a frame is moved into a picture box that lies in that frame.
    for (Control* p = c; p; p = p->container())
        if (p == this) throw com::Error(kInvalidPropertyValue, name_, "Invalid property value");
    container_ = c;
}

void Control::setVisible(bool v) { visible_ = v; }

bool Control::shown() const {
    // Starts at the control itself, so its own Visible counts; a nullptr container ends the walk
    // at the page.
    for (const Control* c = this; c; c = c->container())
        if (!c->visible()) return false;
    return true;
}

bool Control::reachable() const {
    for (const Control* c = this; c; c = c->container())
        if (!c->enabled()) return false;
    return true;
}

void Control::move(double left, double top, double width, double height) {
    // Throws before any field is written, so a refused size leaves the old geometry in place.
    if (width < 0 || height < 0) throw com::Error(kInvalidPropertyValue, name_, "Invalid property value");
    // Compared before the fields are overwritten; a move that changes only left or top raises no
    // sizeChanged.
    bool resized = width != width_ || height != height_;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (resized) sizeChanged();
}

void Control::loadDesign(const PropertyBag& bag) {
    // Only the "enabled" key is read here, and a missing key leaves Enabled as it was.
    if (bag.contains("enabled")) setEnabled(bag.ReadProperty("enabled").toBool());
}

std::vector<com::Member> Control::extenderMembers() {
    using M = com::Members<Control>;
    // The Left, Top, Width and Height setters go through move, so a negative width raises 380.
    // Index reads Empty for a single control, hWnd is cast to 32 bits, and Parent gives Nothing
    // while the control is not placed.
    return {
        M::property("Name", static_cast<int32_t>(0x80010000), &Control::name),
        M::property("Index", static_cast<int32_t>(0x80010001),
                    [](Control& c) { return c.index() ? com::Variant(*c.index()) : com::Variant(); }),
        M::property("Visible", kDispVisible, &Control::visible,
                    [](Control& c, const com::Variant& v) { c.setVisible(v.toBool()); }),
        M::property("Enabled", static_cast<int32_t>(0x80010008), &Control::enabled,
                    [](Control& c, const com::Variant& v) { c.setEnabled(v.toBool()); }),
        M::property("Caption", static_cast<int32_t>(0x80010009), &Control::caption,
                    [](Control& c, const com::Variant& v) { c.setCaption(v.toString()); }),
        M::property(
            "Left", static_cast<int32_t>(0x80010100), [](Control& c) { return com::Variant(c.left()); },
            [](Control& c, const com::Variant& v) { c.setLeft(v.toDouble()); }),
        M::property(
            "Top", static_cast<int32_t>(0x80010101), [](Control& c) { return com::Variant(c.top()); },
            [](Control& c, const com::Variant& v) { c.setTop(v.toDouble()); }),
        M::property(
            "Width", static_cast<int32_t>(0x80010102), [](Control& c) { return com::Variant(c.width()); },
            [](Control& c, const com::Variant& v) { c.setWidth(v.toDouble()); }),
        M::property(
            "Height", static_cast<int32_t>(0x80010103), [](Control& c) { return com::Variant(c.height()); },
            [](Control& c, const com::Variant& v) { c.setHeight(v.toDouble()); }),
        M::property("TabIndex", static_cast<int32_t>(0x80010104), &Control::tabIndex,
                    [](Control& c, const com::Variant& v) { c.setTabIndex(v.toInteger()); }),
        M::property("hWnd", static_cast<int32_t>(0x80010105),
                    [](Control& c) { return com::Variant(static_cast<int32_t>(c.hWnd())); }),
        M::property("HostVisible", kDispHostVisible, &Control::hostVisible,
                    [](Control& c, const com::Variant& v) { c.setHostVisible(v.toBool()); }),
        M::property("object", kDispObject, [](Control& c) { return com::Variant(c.object()); }),
        M::property("Parent", kDispParent,
                    [](Control& c) { return c.page() ? com::Variant(c.page()->object()) : com::Variant::nothing(); }),
        M::method("ZOrder", kDispZOrder, [](Control& c) { c.zOrder(); }),
    };
}

const com::MemberTable* Control::members() const {
    // A function-local static, built on the first call and then shared by every Control that does
    // not override members.
    static const com::MemberTable table(extenderMembers());
    return &table;
}

void Control::zOrder() { zLevel_ = ++zCounter; }

}  // namespace ui
