#pragma once
// Small builders for the rows of stored page layouts, so that the tables read as data.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/Layout.h"

namespace QDV730DTM::layout {

using Props = std::vector<ui::DesignProp>;

struct Box {
    int32_t left, top, width, height;
};

inline ui::LayoutRow row(const char* progId, const char* name, int16_t index, const char* container, Box b,
                         const char* caption = "", bool visible = true, Props props = {}) {
    return {progId,  name,     index, container, b.left,  b.top,
            b.width, b.height, 0,     caption,   visible, std::move(props)};
}

// A control that is not a member of a control array; its stored caption is its name.
inline ui::LayoutRow named(const char* progId, const char* name, const char* container, Box b,
                           Props props = {}, bool visible = true) {
    return row(progId, name, -1, container, b, name, visible, std::move(props));
}

// The font of the fields whose tables store one.
inline constexpr const char* kFont = "MS Sans Serif,8.25";

// Texts made from a rule (tags, ProgIDs) live as long as the tables that point at them.
inline const char* keep(std::string text) {
    static std::deque<std::string> pool;
    return pool.emplace_back(std::move(text)).c_str();
}

// A frame; its stored caption is its name unless one is given.
inline ui::LayoutRow frame(const char* name, const char* container, Box b, const char* caption = nullptr) {
    return row("ui.Frame", name, -1, container, b, caption ? caption : name);
}

// A parameter field with its tab index, control type and font. Its label is stored as its tag;
// the site gives it the parameter's own. A property in more replaces one of the same key.
inline ui::LayoutRow param(const char* name, int16_t index, const char* container, const char* tag, Box b,
                           int16_t tab, int16_t controlType, std::initializer_list<ui::DesignProp> more = {}) {
    ui::LayoutRow r = row("PXKCTL01.ctlParameter", name, index, container, b, "", true,
                          {{"parametertag", tag}, {"labeltext", tag}, {"controltype", controlType}, {"font", kFont}});
    r.tabIndex = tab;
    for (const ui::DesignProp& p : more) {
        auto same = std::find_if(r.props.begin(), r.props.end(),
                                 [&](const ui::DesignProp& q) { return std::string_view(q.key) == p.key; });
        if (same != r.props.end())
            same->value = p.value;
        else
            r.props.push_back(p);
    }
    return r;
}

// A parameter field. The label is stored as the tag: the field shows the element's own label at
// run time.
inline ui::LayoutRow namedField(const char* name, int16_t index, const char* container, Box b, const char* tag,
                                Props more = {}) {
    Props p{{"parametertag", tag}, {"labeltext", tag}};
    for (auto& m : more) p.push_back(m);
    return row("PXKCTL01.ctlParameter", name, index, container, b, "", true, std::move(p));
}

// A parameter field of the array "ctlParameter".
inline ui::LayoutRow field(int16_t index, const char* container, Box b, const char* tag, Props more = {}) {
    return namedField("ctlParameter", index, container, b, tag, std::move(more));
}

inline ui::LayoutRow helpPane(Box b, bool visible = true) {
    return row("PXKCTL01.ctlParamHelp", "ctlParamHelp1", -1, "", b, "", visible, {{"autoposition", 15}});
}

// The page-level parameter site never shows.
inline ui::LayoutRow paramSite(Box b = {}) {
    return row("PXKCTL01.ctlParamSite", "ctlParamSite1", -1, "", b, "", false);
}

// The frame of every top page: title bar on top, tab strip below it, the pages of the tabs on
// one rectangle inside the strip, help button at the lower right, status bar at the bottom.
inline constexpr Box kHeadline{0, 0, 9225, 975};
inline constexpr Box kTabStrip{0, 1020, 9225, 5400};
inline constexpr Box kTabPage{120, 1440, 8985, 4890};
inline constexpr Box kTopHelpPane{120, 6480, 855, 375};
inline constexpr Box kTopParamSite{1080, 6480, 480, 375};
inline constexpr Box kHelpButton{7890, 6480, 1215, 375};
inline constexpr Box kStatusBar{0, 6960, 9225, 510};

// System colour of window text.
inline constexpr int32_t kWindowText = static_cast<int32_t>(0x80000008u);

// --- Rows of the measured-value, diagnosis and tool pages

// The kind of value part a field stores, one of PXKCTL01::ControlType (kept as a Long, as these
// tables have always stored it).
inline ui::DesignProp fieldKind(int kind) {
    return {"controltype", kind};
}

// A design property known at compile time, so that tables built while statics are set up can
// use it.
template <class T>
struct FixedProp {
    const char* key;
    T value;
    operator ui::DesignProp() const { return {key, value}; }
};

// Label and unit of a field that recur: "labelwidth" and "unitwidth" (0 leaves the part out;
// negative values are a share of the field that the control library works out) and
// "labelstyle" 2, as that library defines it.
inline constexpr FixedProp<int> kNoLabel{"labelwidth", 0};
inline constexpr FixedProp<int> kNoUnit{"unitwidth", 0};
inline constexpr FixedProp<int> kLabelTwoFifths{"labelwidth", -40};
inline constexpr FixedProp<int> kUnitQuarter{"unitwidth", -25};
inline constexpr FixedProp<int> kLabelStyle2{"labelstyle", 2};
inline constexpr FixedProp<const char*> kUnitText{"unittext", "Unit"};
inline constexpr FixedProp<bool> kLocked{"locked", true};

// The row with the tab index it stores.
inline ui::LayoutRow tabbed(ui::LayoutRow r, int16_t tab) {
    r.tabIndex = tab;
    return r;
}

// A control of this DTM's own classes ("QDV730DTM.<class>": a nested page, the title bar, the
// status bar) on the page; it stores no caption.
inline ui::LayoutRow ownControl(const char* cls, const char* name, Box b, Props props = {}) {
    return row(keep(std::string("QDV730DTM.") + cls), name, -1, "", b, "", true, std::move(props));
}

// A command button; its stored caption is its name.
inline ui::LayoutRow commandButton(const char* name, const char* container, Box b) {
    return named("ui.CommandButton", name, container, b);
}

// A label; its stored caption is its name unless one is given.
inline ui::LayoutRow textLabel(const char* name, const char* container, Box b, const char* caption = nullptr) {
    return row("ui.Label", name, -1, container, b, caption ? caption : name);
}

// A line from the top left of its box across it; the stored end points repeat the box.
inline ui::LayoutRow separator(const char* name, const char* container, Box b, const char* caption = "") {
    return row("ui.Line", name, -1, container, b, caption, true,
               {{"x1", b.left}, {"y1", b.top}, {"x2", b.left + b.width}, {"y2", b.top + b.height}});
}

// A picture box that stores no caption and no picture.
inline ui::LayoutRow pictureBox(const char* name, const char* container, Box b) {
    return row("ui.PictureBox", name, -1, container, b);
}

// A multi-line text box with a vertical scroll bar, empty at start.
inline ui::LayoutRow logBox(const char* name, const char* container, Box b, bool locked) {
    Props props{{"text", ""}};
    if (locked) props.push_back(kLocked);
    props.push_back({"multiline", true});
    props.push_back({"scrollbars", 2});
    return row("ui.TextBox", name, -1, container, b, "", true, std::move(props));
}

// A timer of the page; interval 0 keeps it from ticking.
inline ui::LayoutRow pageTimer(const char* name, int interval) {
    return row("ui.Timer", name, -1, "", {}, "", true, {{"interval", interval}});
}

// The page's tab strip with the tabs it stores; it stores no caption.
inline ui::LayoutRow storedTabStrip(Box b, const char* tabs) {
    return row("ui.TabStrip", "TabStrip", -1, "", b, "", true, {{"tabs", tabs}});
}

}  // namespace QDV730DTM::layout
