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

}  // namespace QDV730DTM::layout
