/*
 * Keeps a status bar's panels in one vector, in order. add gives each panel its 1-based index when
 * it is appended, and find and item look panels up by key or by position. loadDesign rebuilds the
 * whole list from the stored "panels" property, and panelLeft adds up the widths of the visible
 * panels before a given one.
 */
#include "platform/ui/StatusBar.h"

#include "platform/com/Error.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/TabStrip.h"

namespace ui {

namespace {
const Registration kReg{"ui.StatusBar", [] { return std::make_shared<StatusBar>(); }};
}

PanelPtr StatusBar::add(const std::string& key, const std::string& text) {
    // An empty key skips the uniqueness test, so any number of keyless panels may exist. A
    // repeated non-empty key throws before any panel is created.
    if (!key.empty() && find(key)) throw com::Error(kKeyNotUnique, "StatusBar", "Key is not unique in collection");
    auto p = std::make_shared<Panel>();
    p->key = key;
    p->text = text;
    // The index is set once, at append: the third panel gets 2 + 1 = 3.
    p->index = static_cast<int16_t>(panels_.size() + 1);
    panels_.push_back(p);
    return p;
}

PanelPtr StatusBar::find(const std::string& key) const {
    if (key.empty()) return nullptr;
    for (auto& p : panels_)
        if (p->key == key) return p;
    return nullptr;
}

PanelPtr StatusBar::item(const std::string& key) const {
    auto p = find(key);
    if (!p) throw com::Error(kElementNotFound, "StatusBar", "Element not found");
    return p;
}

PanelPtr StatusBar::item(int16_t position) const {
    if (position < 1 || position > count()) throw com::Error(kIndexOutOfBounds, "StatusBar", "Index out of bounds");
    return panels_[position - 1];
}

double StatusBar::panelLeft(const Panel& panel) const {
    double x = 0;
    for (auto& p : panels_) {
        // Stops at the panel itself, for example widths 1440 (visible), 900 (hidden), then the
        // panel gives 1440. A panel not in this bar gets the total visible width.
        if (p.get() == &panel) break;
        if (p->visible) x += p->width;
    }
    return x;
}

void StatusBar::loadDesign(const PropertyBag& bag) {
    Control::loadDesign(bag);
    // Clearing first makes a reload replace the panels instead of appending to them.
    panels_.clear();
    std::string list = bag.ReadProperty("panels", "").toString();
    size_t start = 0;
    // "a=Ready|b|c=Done" gives (a, "Ready"), (b, ""), (c, "Done"). An entry without '=' uses the
    // whole entry as key, and a trailing '|' ends the loop. A repeated key throws from add and
    // keeps the panels added before it.
    while (start < list.size()) {
        size_t end = list.find('|', start);
        std::string entry = list.substr(start, end - start);
        size_t eq = entry.find('=');
        add(entry.substr(0, eq), eq == std::string::npos ? "" : entry.substr(eq + 1));
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

}  // namespace ui
