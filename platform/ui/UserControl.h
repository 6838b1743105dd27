#pragma once
// A user control: the base of every page and of every control built from other controls.
// It holds its child controls in one ordered collection (the order of the stored layout, or of
// creation at run time, which code relies on), gives them their ambient properties and raises
// the user-control events through the virtual on...() hooks below.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/com/PropertyBag.h"
#include "platform/ui/Control.h"
#include "platform/ui/Layout.h"

namespace ui {

class UserControl : public Control {
  public:
    UserControl();
    ~UserControl() override;

    // The class name (the page name of a page: "ctlIdent").
    std::string typeName() const override { return className_; }
    const std::string& className() const { return className_; }

    // --- The control collection -------------------------------------------------------------
    const std::vector<ControlPtr>& controls() const { return controls_; }
    size_t count() const { return controls_.size(); }
    // The first control of that name (any index), or nullptr.
    ControlPtr find(std::string_view name) const;
    // The member of a control array (or the single control when index is empty), or nullptr.
    ControlPtr find(std::string_view name, std::optional<int16_t> index) const;
    // As find, but a missing control raises Control not found (730).
    ControlPtr item(std::string_view name, std::optional<int16_t> index = std::nullopt) const;
    template <class T>
    std::shared_ptr<T> get(std::string_view name, std::optional<int16_t> index = std::nullopt) const {
        return std::dynamic_pointer_cast<T>(item(name, index));
    }
    // Every control of the collection whose containers lead up to c (frames in frames too).
    bool isInside(const Control& control, const Control* c) const;

    // Places a control at the end of the collection. A second control with the same name and
    // index raises error 360 (already loaded).
    void add(const ControlPtr& control, Control* container = nullptr);

    // Creates a control by ProgID at run time among this control's own controls, as a new
    // instance (Initialize, InitProperties), and returns its extender.
    ControlPtr addControl(const std::string& progId, const std::string& name, Control* container = nullptr);
    // Removes a control added at run time, by name; error 730 when there is none.
    void removeControl(std::string_view name);

    // --- Life and events --------------------------------------------------------------------
    // Run by the factory and the layout builder, once each, in this order.
    void raiseInitialize();  // once; later calls do nothing
    void raiseInitProperties();
    void raiseReadProperties(const PropertyBag& bag);
    void raiseWriteProperties(PropertyBag& bag);
    // Shows the control (Show), and every visible nested user control with it.
    void raiseShow();
    void raiseEnterFocus() { onEnterFocus(); }
    void raiseExitFocus() { onExitFocus(); }
    void raisePaint() { onPaint(); }
    // Repaints the control now (Paint).
    void refresh() { onPaint(); }
    // Ends the control: Terminate of the nested user controls (in collection order), then of
    // this one. Runs once; later calls do nothing.
    void terminate();
    bool terminated() const { return terminated_; }
    bool isShowing() const { return showing_; }

    // --- Ambient properties -----------------------------------------------------------------
    // The locale id of the container: a nested control takes its host's.
    int32_t ambientLocaleID() const;
    // The container's locale changed (set on a top-level control by its frame): raises
    // AmbientChanged("LocaleID") here and in every nested user control.
    void setAmbientLocaleID(int32_t lcid);
    // Ambient UserMode: False while the control is only created for its design data.
    bool ambientUserMode() const { return true; }

    // The extender of this control in its host (itself in this toolkit).
    Control& extender() { return *this; }

    // The width of a text in the control's font, in twips (a fixed advance per character).
    static double textWidth(std::string_view text);
    // Pixels to twips.
    static double pixelsToTwips(double px) { return px * kTwipsPerPixel; }

    // The window of this control was hidden (ShowWindow with 0) or shown again.
    bool windowShown() const;

    // Stored design properties: Initialize (when not yet raised), then ReadProperties.
    void loadDesign(const PropertyBag& bag) override;
    // A nested control shown again while its host is showing raises its Show.
    void setVisible(bool v) override;

    // Nested layout: a page builds its controls from its stored layout in its constructor.
    void buildLayout(std::span<const LayoutRow> rows);

  protected:
    explicit UserControl(std::string className);

    virtual void onInitialize() {}
    virtual void onInitProperties() {}
    virtual void onReadProperties(const PropertyBag& bag) {}
    virtual void onWriteProperties(PropertyBag& bag) {}
    virtual void onShow() {}
    virtual void onEnterFocus() {}
    virtual void onExitFocus() {}
    virtual void onResize() {}
    virtual void onPaint() {}
    virtual void onTerminate() {}
    virtual void onAmbientChanged(const std::string& propertyName) {}

    void sizeChanged() override;

  private:
    void ambientChanged(const std::string& name);

    std::string className_;
    std::vector<ControlPtr> controls_;
    std::vector<std::string> runtimeNames_;
    std::optional<int32_t> localeId_;
    bool initialized_ = false;
    bool live_ = false;
    bool showing_ = false;
    bool terminated_ = false;
};

using UserControlPtr = std::shared_ptr<UserControl>;

// Control not found in a collection (as scripts see it).
inline constexpr int32_t kControlNotFound = 730;
// A control of that name and index is already loaded.
inline constexpr int32_t kAlreadyLoaded = 360;

}  // namespace ui
