/*
 * Hosts added controls beside a vertical scroll bar and shifts their tops as the bar's value
 * changes. The bar's range comes from the lowest bottom of the hosted controls measured against
 * the pane height, and the bar is hidden when everything fits. origin_ holds the offset the hosted
 * controls are currently shifted by. rememberedWidth_ and rememberedHeight_ hold the last size, so
 * onResize can apply only the difference. AddControl resets the offset, sizes the new control to
 * the width left of the bar and then restores the scroll position.
 */
#include "pages/common/ctlScrollPane.h"

#include <algorithm>
#include <cmath>

#include "platform/com/Dispatch.h"
#include "platform/com/Error.h"
#include "platform/ui/ControlFactory.h"

namespace QDV730DTM {

namespace {

// To the nearest integer, halves to the even neighbour.
int32_t roundEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// The bar's numbers are 16-bit: contents taller than that scroll as far as the bar reaches.
int16_t barNumber(double v) { return static_cast<int16_t>(std::clamp<int32_t>(roundEven(v), INT16_MIN, INT16_MAX)); }

const std::vector<ui::LayoutRow>& layout() {
    static const std::vector<ui::LayoutRow> rows = {
        {"ui.VScrollBar", "VScroll", -1, "", 6480, 0, 255, 4215, 0, "", true, {{"min", 0}, {"value", 0}}},
    };
    return rows;
}

}  // namespace

ctlScrollPane::ctlScrollPane() : UserControl("ctlScrollPane") {
    move(0, 0, 6750, 4215);
    buildLayout(layout());
    bar_ = get<ui::VScrollBar>("VScroll");
    // Remembered before any resize, so the first onResize sees only a real change.
    rememberedWidth_ = roundEven(width());
    rememberedHeight_ = roundEven(height());
    // The contents follow the thumb while it is dragged and after every change of the value.
    bar_->Change.connect([this] { Scroll_controls(bar_->value()); });
    bar_->Scroll.connect([this] { Scroll_controls(bar_->value()); });
}

std::vector<ui::ControlPtr> ctlScrollPane::hostedControls() const {
    std::vector<ui::ControlPtr> out;
    // The scroll bar is one of the children and must never be moved with the contents.
    for (const auto& c : controls())
        if (c != bar_) out.push_back(c);
    return out;
}

void ctlScrollPane::setOrigin(double v) {
    // Moves each hosted control by the new origin minus the old one; for example, going from
    // origin 100 to 0 lowers each top by 100.
    for (auto& c : hostedControls()) c->setTop(c->top() - origin_ + v);
    origin_ = v;
}

void ctlScrollPane::UpdateScrollRange() {
    const double h = height();
    // Example: a height of 4215 gives a large change of 3372 and a small change of 421.5, rounded
    // to 422.
    bar_->setLargeChange(barNumber(h * 0.8));
    bar_->setSmallChange(barNumber(h * 0.1));
    int32_t bottom = 0;
    for (const auto& c : hostedControls()) bottom = std::max(bottom, roundEven(c->top() + c->height()));
    // Example: controls ending at 6000 in a pane 4215 high set the maximum to 6000 - 4215 + 100 =
    // 1885. Controls ending at 4000 hide the bar and leave its range as it was.
    if (h >= bottom) {
        if (bar_->visible()) bar_->setVisible(false);
        return;
    }
    if (!bar_->visible()) bar_->setVisible(true);
    bar_->setMax(barNumber(bottom - h + 100));
}

void ctlScrollPane::Scroll_controls(int32_t newValue) {
    const int32_t d = roundEven(origin_ - newValue);
    // Ends at once when the value already equals the origin.
    if (d == 0) return;
    for (auto& c : hostedControls()) c->setTop(c->top() + d);
    setOrigin(newValue);
}

// Values outside the bar's range are pulled in to its min or max before they reach the bar.
void ctlScrollPane::ScrollValue(int16_t v) { bar_->setValue(std::clamp(v, bar_->min(), bar_->max())); }

ui::ControlPtr ctlScrollPane::AddControl(const std::string& progId, const std::string& name) {
    // Reset so that the new control's top of 0 is placed against the unscrolled contents.
    setOrigin(0);
    ui::ControlPtr c = addControl(progId, name);
    // The width is the remembered width less the bar and its inset, never negative; the control
    // keeps the height it was created with.
    c->move(0, 0, std::max(0.0, rememberedWidth_ - bar_->width() - kBarInset), c->height());
    UpdateScrollRange();
    Scroll_controls(bar_->value());
    return c;
}

void ctlScrollPane::RemoveControl(const std::string& name) { removeControl(name); }

void ctlScrollPane::onResize() {
    const int32_t dW = roundEven(width() - rememberedWidth_);
    // Example: growing from 6750 to 7000 widens each hosted control by 250, and no control goes
    // below zero.
    if (dW != 0)
        for (auto& c : hostedControls()) c->setWidth(std::max(0.0, c->width() + dW));
    rememberedWidth_ = roundEven(width());
    const int32_t dH = roundEven(height() - rememberedHeight_);
    if (dH != 0) UpdateScrollRange();
    rememberedHeight_ = roundEven(height());
    bar_->setLeft(rememberedWidth_ - bar_->width() - kBarInset);
    // The bar spans the height less the inset only while that stays positive.
    if (height() > kBarInset) bar_->setHeight(height() - kBarInset);
}

void ctlScrollPane::onReadProperties(const ui::PropertyBag& bag) {
    backColor_ = bag.ReadProperty("BackColor", com::Variant(kDefaultBackColor)).toLong();
}

void ctlScrollPane::onWriteProperties(ui::PropertyBag& bag) {
    bag.WriteProperty("BackColor", com::Variant(backColor_), com::Variant(kDefaultBackColor));
}

std::string ctlScrollPane::state() const {
    if (!bar_->visible()) return "no scroll bar";
    return "scrolled to " + std::to_string(bar_->value()) + " of " + std::to_string(bar_->max());
}

const com::MemberTable* ctlScrollPane::members() const {
    using M = com::Members<ctlScrollPane>;
    using V = com::Variant;
    auto arg = [](std::vector<V>& a, size_t i) -> V& {
        // A missing argument raises InvalidProcedureCall instead of indexing past the end.
        if (a.size() <= i)
            throw com::Error(com::err::InvalidProcedureCall, "ctlScrollPane", "Invalid procedure call or argument");
        return a[i];
    };
    static const com::MemberTable table([&] {
        std::vector<com::Member> m = {
            M::property(
                "BackColor", kDispBackColor, [](ctlScrollPane& p) { return p.BackColor(); },
                [](ctlScrollPane& p, const V& v) { p.BackColor(v.toLong()); }),
            M::writeOnly("ScrollValue", kDispScrollValue,
                         [](ctlScrollPane& p, const V& v) { p.ScrollValue(v.toInteger()); }),
            M::method("Scroll_controls", kDispScrollControls,
                      [arg](ctlScrollPane& p, std::vector<V>& a) { p.Scroll_controls(arg(a, 0).toLong()); }),
            M::method("AddControl", kDispAddControl,
                      [arg](ctlScrollPane& p, std::vector<V>& a) {
                          return V(com::ObjectPtr(p.AddControl(arg(a, 0).toString(), arg(a, 1).toString())));
                      }),
            M::method("RemoveControl", kDispRemoveControl,
                      [arg](ctlScrollPane& p, std::vector<V>& a) { p.RemoveControl(arg(a, 0).toString()); }),
        };
        // Here the extender members follow the control's own.
        const std::vector<com::Member> extender = Control::extenderMembers();
        m.insert(m.end(), extender.begin(), extender.end());
        return m;
    }());
    return &table;
}

}  // namespace QDV730DTM
