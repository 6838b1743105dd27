#pragma once
// A status bar with panels: each panel has a key, a text, a picture, a width and a visibility.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/Picture.h"

namespace ui {

struct Panel {
    std::string key;
    std::string text;
    PicturePtr picture;
    bool visible = true;
    double width = 1440;  // twips
    double minWidth = 0;
    int16_t index = 0;  // position from 1
};

using PanelPtr = std::shared_ptr<Panel>;

class StatusBar : public Control {
  public:
    StatusBar() : Control(ControlKind::StatusBar) {}

    int16_t count() const { return static_cast<int16_t>(panels_.size()); }
    // Appends a panel; a duplicate key raises 35602.
    PanelPtr add(const std::string& key = {}, const std::string& text = {});
    // By key (35601 when unknown) or position from 1 (35600 when out of range).
    PanelPtr item(const std::string& key) const;
    PanelPtr item(int16_t position) const;
    PanelPtr find(const std::string& key) const;
    const std::vector<PanelPtr>& panels() const { return panels_; }
    // Left edge of a panel in the bar (the widths of the visible panels before it), in twips.
    double panelLeft(const Panel& p) const;
    void loadDesign(const PropertyBag& bag) override;

  private:
    std::vector<PanelPtr> panels_;
};

}  // namespace ui
