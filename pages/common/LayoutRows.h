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

#include "platform/controls/ctlParameter.h"
#include "platform/ui/Layout.h"

namespace QDV730DTM::layout {

using Props = std::vector<ui::DesignProp>;

struct Box {
    int32_t left, top, width, height;
};

inline ui::LayoutRow row(const char* progId, const char* name, int16_t index, const char* container, Box b,
                         const char* caption = "", bool visible = true, Props props = {}) {
    return {progId, name, index, container, b.left, b.top, b.width, b.height, 0, caption, visible, std::move(props)};
}

// A control that is not a member of a control array; its stored caption is its name.
inline ui::LayoutRow named(const char* progId, const char* name, const char* container, Box b, Props props = {},
                           bool visible = true) {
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
inline ui::LayoutRow param(const char* name, int16_t index, const char* container, const char* tag, Box b, int16_t tab,
                           int16_t controlType, std::initializer_list<ui::DesignProp> more = {}) {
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

// --- Rows of the kinds the pages store

// A design property known at compile time, so that tables built while statics are set up can
// use it.
template <class T>
struct FixedProp {
    const char* key;
    T value;
    operator ui::DesignProp() const { return {key, value}; }
};

// Label and unit of a field that recur: "labelwidth" and "unitwidth" (0 leaves the part out;
// negative values are a share of the field that the control library works out).
inline constexpr FixedProp<int> kNoLabel{"labelwidth", 0};
inline constexpr FixedProp<int> kNoUnit{"unitwidth", 0};
inline constexpr FixedProp<int> kLabelTwoFifths{"labelwidth", -40};
inline constexpr FixedProp<int> kUnitQuarter{"unitwidth", -25};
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

// A label; its stored caption is its name unless one is given.
inline ui::LayoutRow textLabel(const char* name, const char* container, Box b, const char* caption = nullptr) {
    return row("ui.Label", name, -1, container, b, caption ? caption : name);
}

// A line from the top left of its box across it; the stored end points repeat the box.
inline ui::LayoutRow separator(const char* name, const char* container, Box b, const char* caption = "") {
    return row("ui.Line", name, -1, container, b, caption, true,
               {{"x1", b.left}, {"y1", b.top}, {"x2", b.left + b.width}, {"y2", b.top + b.height}});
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

// Each helper takes the row's name, container and rectangle and stores what its kind always
// stores; Extra gives what a row stores beyond that.

using PXKCTL01::ctBitEnum;
using PXKCTL01::ctBoolean;
using PXKCTL01::ctChoice;
using PXKCTL01::ctCommand;
using PXKCTL01::ctEdit;

struct Extra {
    int16_t index = -1;             // a member of a control array
    int16_t tab = 0;                // the tab index
    const char* caption = nullptr;  // nullptr: the kind's own (its name, or none)
    bool visible = true;
    Props props = {};
};

// Any control; its stored caption is empty unless one is given.
inline ui::LayoutRow control(const char* progId, const char* name, const char* container, Box b, Extra e = {}) {
    ui::LayoutRow r =
        row(progId, name, e.index, container, b, e.caption ? e.caption : "", e.visible, std::move(e.props));
    r.tabIndex = e.tab;
    return r;
}

// A page or control of this library in another page, by its class name.
inline ui::LayoutRow nestedPage(const char* className, Box b, Extra e = {}) {
    return control(keep(std::string("QDV730DTM.") + className), className, "", b, std::move(e));
}

inline ui::LayoutRow headline(const char* name, Box b, Extra e = {}) {
    return control("QDV730DTM.ctlHeadline", name, "", b, std::move(e));
}

// A command button; its stored caption is its name unless one is given.
inline ui::LayoutRow button(const char* name, const char* container, Box b, Extra e = {}) {
    if (!e.caption) e.caption = name;
    return control("ui.CommandButton", name, container, b, std::move(e));
}

inline ui::LayoutRow picture(const char* name, const char* container, Box b, Extra e = {}) {
    return control("ui.PictureBox", name, container, b, std::move(e));
}

// The page's strip "TabStrip" with its tab keys separated by "|" (nullptr: none stored).
inline ui::LayoutRow tabStrip(Box b, const char* tabs, Extra e = {}) {
    if (tabs) e.props.insert(e.props.begin(), {"tabs", tabs});
    return control("ui.TabStrip", "TabStrip", "", b, std::move(e));
}

inline ui::LayoutRow label(const char* name, Box b, const char* caption) {
    return control("ui.Label", name, "", b, {.caption = caption});
}

// The design properties of parameter fields. A negative width is a share of the field's width in
// percent.
inline ui::DesignProp controlType(PXKCTL01::ControlType kind) { return {"controltype", static_cast<int16_t>(kind)}; }
inline ui::DesignProp labelWidth(int percent) { return {"labelwidth", percent}; }
inline ui::DesignProp unitWidth(int percent) { return {"unitwidth", percent}; }
inline ui::DesignProp labelText(const char* text) { return {"labeltext", text}; }
// The label stands above the value instead of before it.
inline constexpr FixedProp<int> kLabelAbove{"labelstyle", 2};

// A field of the array "ctlParameter" with its tab index, control kind and font.
inline ui::LayoutRow paramField(int16_t index, const char* container, const char* tag, Box b, int16_t tab,
                                PXKCTL01::ControlType kind, std::initializer_list<ui::DesignProp> more = {}) {
    return param("ctlParameter", index, container, tag, b, tab, kind, more);
}

// A one-line edit field of a block panel, no tab stop of its own.
struct Line {
    int32_t left, top, width;
};
inline constexpr int32_t kLineHeight = 315;
inline ui::LayoutRow panelField(int16_t index, const char* container, const char* tag, Line at,
                                std::initializer_list<ui::DesignProp> more) {
    return paramField(index, container, tag, {at.left, at.top, at.width, kLineHeight}, 0, ctEdit, more);
}

// The strip over the panels of a function block page, one tab a panel.
inline ui::LayoutRow panelTabs(const char* tabs) { return tabStrip({0, 960, 9015, 4095}, tabs); }

// One quantity of a measuring limit page: a frame with its unit (line 0), low and high limit
// (lines 1 and 2).
inline ui::LayoutRow limitFrame(const char* name, int32_t left, int32_t top) {
    return frame(name, "", {left, top, 4455, 1935});
}
inline ui::LayoutRow limitField(int16_t index, const char* frame, const char* tag, int32_t line, int16_t tab) {
    ui::LayoutRow r = paramField(index, frame, tag, {120, 360 + 480 * line, 4215, kLineHeight}, tab, ctEdit,
                                 {labelWidth(-35), unitWidth(-25)});
    if (line > 0) r.props.push_back(kUnitText);
    return r;
}

// A field that lists the bits of a diagnosis value, its label above it.
inline ui::LayoutRow bitListField(int16_t index, const char* container, Box b, const char* tag) {
    return field(index, container, b, tag, {controlType(ctBitEnum), kLabelAbove, labelWidth(-38), kNoUnit, kUnitText});
}

// The help pane and the page-level site of a page on a tab of a top page.
inline constexpr Box kTabPageHelpPane{120, 4440, 855, 405};
inline constexpr Box kTabPageParamSite{1080, 4440, 480, 375};

}  // namespace QDV730DTM::layout
