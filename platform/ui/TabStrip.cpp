/*
 * Holds the tabs of a strip and its one selected tab. The strip owns its tabs as shared pointers
 * in display order. Each Tab keeps a raw pointer back to its strip, which setKey, index and
 * selected read. A null back-pointer marks a tab that has been removed. Positions are 1-based in
 * the public calls and turned into vector offsets inside.
 */
#include "platform/ui/TabStrip.h"

#include <algorithm>

#include "platform/com/Error.h"
#include "platform/ui/ControlFactory.h"

namespace ui {

namespace {

const Registration kReg{"ui.TabStrip", [] { return std::make_shared<TabStrip>(); }};

[[noreturn]] void fail(int32_t number, const char* text) { throw com::Error(number, "TabStrip", text); }

// Gives an empty vector for "", otherwise one piece more than there are separators: "a||b" gives
// "a", "", "b".
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    if (s.empty()) return out;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(sep, start);
        out.push_back(s.substr(start, p - start));
        if (p == std::string::npos) return out;
        start = p + 1;
    }
}

}  // namespace

void Tab::setKey(std::string key) {
    // A detached tab takes any key, since it has no strip to clash with. The tab skips itself, so
    // setting its own key again passes.
    if (strip_ && !key.empty())
        for (auto& t : strip_->tabs_)
            if (t.get() != this && t->key_ == key) fail(kKeyNotUnique, "Key is not unique in collection");
    key_ = std::move(key);
}

// Finds the position by a linear search for this pointer, so the call costs O(n).
int16_t Tab::index() const {
    if (!strip_) return 0;
    for (size_t i = 0; i < strip_->tabs_.size(); ++i)
        if (strip_->tabs_[i].get() == this) return static_cast<int16_t>(i + 1);
    return 0;
}

bool Tab::selected() const { return strip_ && strip_->selected_.get() == this; }

TabPtr TabStrip::add(const std::string& key, const std::string& caption, int16_t position) {
    if (!key.empty() && find(key)) fail(kKeyNotUnique, "Key is not unique in collection");
    // 0 appends, and count()+1 also inserts at the end. With 3 tabs, positions 0..4 are accepted,
    // and 2 inserts before the current second tab.
    if (position < 0 || position > count() + 1) fail(kIndexOutOfBounds, "Index out of bounds");
    auto tab = std::make_shared<Tab>();
    tab->strip_ = this;
    tab->key_ = key;
    tab->caption_ = caption;
    if (position == 0)
        tabs_.push_back(tab);
    else
        tabs_.insert(tabs_.begin() + (position - 1), tab);
    if (!selected_) selected_ = tab;
    return tab;
}

TabPtr TabStrip::item(int16_t position) const {
    if (position < 1 || position > count()) fail(kIndexOutOfBounds, "Index out of bounds");
    return tabs_[position - 1];
}

TabPtr TabStrip::find(const std::string& key) const {
    if (key.empty()) return nullptr;
    for (auto& t : tabs_)
        if (t->key_ == key) return t;
    return nullptr;
}

TabPtr TabStrip::item(const std::string& key) const {
    auto t = find(key);
    if (!t) fail(kElementNotFound, "Element not found");
    return t;
}

void TabStrip::removeAt(size_t i) {
    TabPtr gone = tabs_[i];
    tabs_.erase(tabs_.begin() + i);
    // Nulling the back-pointer makes a TabPtr still held outside report index 0 and not selected,
    // and makes setSelectedItem reject it.
    gone->strip_ = nullptr;
    // With A, B, C and C selected, removing C (i = 2) leaves size 2, and min(2, 1) = 1 selects B.
    // Removing a selected B (i = 1) selects C, now at offset 1.
    if (selected_ == gone) selected_ = tabs_.empty() ? nullptr : tabs_[std::min(i, tabs_.size() - 1)];
}

void TabStrip::remove(int16_t position) {
    if (position < 1 || position > count()) fail(kIndexOutOfBounds, "Index out of bounds");
    removeAt(position - 1);
}

// item throws 35601 for an unknown key before anything is removed.
void TabStrip::remove(const std::string& key) { removeAt(item(key)->index() - 1); }

void TabStrip::clear() {
    // Every tab is detached so holders outside see it as removed.
    for (auto& t : tabs_) t->strip_ = nullptr;
    tabs_.clear();
    selected_ = nullptr;
}

void TabStrip::setSelectedItem(const TabPtr& tab) {
    // Membership is tested through the back-pointer. Choosing the tab that is already selected
    // still raises Click.
    if (!tab || tab->strip_ != this) fail(kElementNotFound, "Element not found");
    selected_ = tab;
    Click.raise();
}

bool TabStrip::userSelect(int16_t position) {
    // The user path returns False instead of throwing when the strip is hidden or unreachable, or
    // the position is out of range.
    if (!shown() || !reachable() || position < 1 || position > count()) return false;
    setSelectedItem(tabs_[position - 1]);
    return true;
}

void TabStrip::loadDesign(const PropertyBag& bag) {
    Control::loadDesign(bag);
    clear();
    // Each stored entry becomes both key and caption. Because of the clear above, the first entry
    // becomes the selected tab. A repeated entry throws and keeps the tabs added before it.
    for (auto& key : split(bag.ReadProperty("tabs", "").toString(), '|')) add(key, key);
}

}  // namespace ui
