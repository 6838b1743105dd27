#pragma once
// A vertical scrolling container: its host creates controls inside it at run time by ProgID.
// The pane shows its scroll bar when the contents are taller than itself, scrolls them by moving
// them, and keeps the width of the controls it created in step with its own.
//
// Coordinates: a hosted control's Top is in the pane's own coordinates, whose origin is the
// vertical position shown at the pane's top edge; the control is shown Top - origin below that
// edge (screenTop). Changing the origin alone moves nothing on the screen: it re-expresses every
// hosted control's Top.
//
// Navigation passes through the pane to the pages it hosts, under the name its host knows it by.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/IPrivateNavigation.h"
#include "platform/ui/StandardControls.h"
#include "platform/ui/UserControl.h"

namespace QDV730DTM {

class ctlScrollPane : public ui::UserControl, public IPrivateNavigation {
  public:
    ctlScrollPane();

    static constexpr int32_t kDispBackColor = 0x68030000;
    static constexpr int32_t kDispScrollValue = 0x68030001;
    static constexpr int32_t kDispScrollControls = 0x6003000B;
    static constexpr int32_t kDispAddControl = 0x6003000C;
    static constexpr int32_t kDispRemoveControl = 0x6003000D;

    static constexpr int32_t kDefaultBackColor = static_cast<int32_t>(0x8000000F);
    // The bar stands this far in from the right edge and ends this far above the bottom edge.
    static constexpr int32_t kBarInset = 40;

    int32_t BackColor() const { return backColor_; }
    void BackColor(int32_t color) { backColor_ = color; }
    // Scrolls to v, kept within the bar's range.
    void ScrollValue(int16_t v);
    void Scroll_controls(int32_t newValue);
    // Creates a control of that ProgID named name inside the pane, at the bar's current position.
    ui::ControlPtr AddControl(const std::string& progId, const std::string& name);
    void RemoveControl(const std::string& name);
    void UpdateScrollRange();

    void InitControl(const com::Variant& data) override;
    std::shared_ptr<com::Collection> FindParameters(const std::string& parTag, const std::string& ctlName) override;
    std::shared_ptr<com::Collection> GetDictKeys(const std::string& ctlName) override;
    // The pane has no DTM context: an empty path never takes up a pending one.
    bool ShowControl(const std::string& controlPfad, const std::string& ctlName) override;
    std::shared_ptr<com::Collection> GetParameters(const std::string& ctlName) override;

    // The hosted controls: the pane's own controls but its scroll bar.
    std::vector<ui::ControlPtr> hostedControls() const;
    double origin() const { return origin_; }
    double screenTop(const ui::Control& c) const { return c.top() - origin_; }
    const std::shared_ptr<ui::VScrollBar>& scrollBar() const { return bar_; }

    std::string state() const override;
    const com::MemberTable* members() const override;

  protected:
    void onReadProperties(const ui::PropertyBag& bag) override;
    void onWriteProperties(ui::PropertyBag& bag) override;
    void onResize() override;
    void onShow() override { UpdateScrollRange(); }

  private:
    void setOrigin(double v);

    std::shared_ptr<ui::VScrollBar> bar_;
    int32_t rememberedWidth_ = 0;
    int32_t rememberedHeight_ = 0;
    double origin_ = 0;
    int32_t backColor_ = kDefaultBackColor;
};

}  // namespace QDV730DTM
