#pragma once
// A tab strip: an ordered list of tabs (Key, Caption) and one selected tab.
//
// Selection rules: selecting a tab, by the user or from code (setSelectedItem, also the tab
// that is already selected), raises Click inside the call. The first tab added to an empty
// strip becomes the selected one without Click. When the selected tab is removed, the tab
// that takes its position is selected, or the new last tab when it was the last; no Click is
// raised (the page decides whether to show another tab). An empty strip has no selected tab.

#include <memory>
#include <string>
#include <vector>

#include "platform/com/Event.h"
#include "platform/ui/Control.h"

namespace ui {

class TabStrip;

class Tab {
  public:
    const std::string& key() const { return key_; }
    // A key that another tab of the strip holds raises error 35602; "" is always allowed.
    void setKey(std::string key);
    const std::string& caption() const { return caption_; }
    void setCaption(std::string c) { caption_ = std::move(c); }
    const std::string& toolTipText() const { return toolTip_; }
    void setToolTipText(std::string t) { toolTip_ = std::move(t); }
    // Position in the strip, from 1; 0 once removed.
    int16_t index() const;
    bool selected() const;

  private:
    friend class TabStrip;
    TabStrip* strip_ = nullptr;
    std::string key_;
    std::string caption_;
    std::string toolTip_;
};

using TabPtr = std::shared_ptr<Tab>;

class TabStrip : public Control {
  public:
    TabStrip() : Control(ControlKind::TabStrip) {}

    com::Event<> Click;

    // The Tabs collection.
    int16_t count() const { return static_cast<int16_t>(tabs_.size()); }
    // Appends a tab (or inserts it at position, from 1); a duplicate key raises 35602.
    TabPtr add(const std::string& key = {}, const std::string& caption = {}, int16_t position = 0);
    // By position from 1 (35600 when out of range) or by key (35601 when unknown).
    TabPtr item(int16_t position) const;
    TabPtr item(const std::string& key) const;
    TabPtr find(const std::string& key) const;  // nullptr when unknown
    void remove(int16_t position);
    void remove(const std::string& key);
    void clear();
    const std::vector<TabPtr>& tabs() const { return tabs_; }

    // nullptr for an empty strip.
    TabPtr selectedItem() const { return selected_; }
    // Selects a tab of this strip and raises Click; a tab of another strip raises 35601.
    void setSelectedItem(const TabPtr& tab);

    // The user clicks tab number position (from 1).
    bool userSelect(int16_t position);
    void loadDesign(const PropertyBag& bag) override;

  private:
    friend class Tab;
    void removeAt(size_t i);

    std::vector<TabPtr> tabs_;
    TabPtr selected_;
};

// Collection errors of the common controls.
inline constexpr int32_t kIndexOutOfBounds = 35600;
inline constexpr int32_t kElementNotFound = 35601;
inline constexpr int32_t kKeyNotUnique = 35602;

}  // namespace ui
