#pragma once
// Checks of stored page layouts as tables, without building a control: parameter tags, names,
// containers, and the order of the nested pages.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/Layout.h"

namespace testsupport {

inline constexpr std::string_view kParameterProgId = "PXKCTL01.ctlParameter";

inline std::string rowRef(const ui::LayoutRow& r) {
    return r.index < 0 ? std::string(r.name) : std::string(r.name) + "(" + std::to_string(r.index) + ")";
}

// A design property of a row as text ("" when the row has none).
inline std::string designText(const ui::LayoutRow& r, std::string_view key) {
    for (const auto& p : r.props)
        if (key == p.key) return p.value.toVariant().toString();
    return "";
}

inline bool hasDesign(const ui::LayoutRow& r, std::string_view key) {
    for (const auto& p : r.props)
        if (key == p.key) return true;
    return false;
}

// The stored tags of the parameter fields, with the control each belongs to.
inline std::vector<std::pair<std::string, std::string>> parameterTags(const std::vector<ui::LayoutRow>& rows) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& r : rows)
        if (r.progId == kParameterProgId) out.emplace_back(rowRef(r), designText(r, "parametertag"));
    return out;
}

inline void replaceAll(std::string& s, std::string_view what, std::string_view with) {
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + with.size()))
        s.replace(p, what.size(), with);
}

// A tag as a parameter link binds it: "%d" first, then "%ch", then "%blk".
inline std::string expandTag(std::string tag, int index, std::string_view channel, std::string_view prefix) {
    replaceAll(tag, "%d", std::to_string(index));
    replaceAll(tag, "%ch", channel);
    replaceAll(tag, "%blk", prefix);
    return tag;
}

// Names are unique per (name, index); a container is a frame or picture box stored earlier;
// every parameter field stores its tag as its label.
inline void expectWellFormed(const std::vector<ui::LayoutRow>& rows, const std::string& page) {
    SCOPED_TRACE(page);
    std::set<std::string> seen;
    std::map<std::string, std::string> containers;  // reference -> ProgID
    for (const auto& r : rows) {
        const std::string ref = rowRef(r);
        EXPECT_TRUE(seen.insert(ref).second) << "twice: " << ref;
        EXPECT_FALSE(std::string_view(r.progId).empty()) << ref;
        if (r.container && *r.container) {
            auto c = containers.find(r.container);
            if (c == containers.end())
                ADD_FAILURE() << ref << " sits in " << r.container << ", which is not stored before it";
            else
                EXPECT_TRUE(c->second == "ui.Frame" || c->second == "ui.PictureBox")
                    << ref << " sits in " << r.container << " (" << c->second << ")";
        }
        containers.emplace(ref, r.progId);
        if (r.progId == kParameterProgId) {
            EXPECT_FALSE(designText(r, "parametertag").empty()) << ref;
            EXPECT_EQ(designText(r, "labeltext"), designText(r, "parametertag")) << ref;
        }
    }
}

// The rows of the system's own nested pages in stored order (they number their invoke ids by
// it); title bar, cycle, scroll pane and bar are controls, not pages.
inline std::vector<std::string> nestedPages(const std::vector<ui::LayoutRow>& rows) {
    static const std::set<std::string> controls = {"QDV730DTM.ctlHeadline", "QDV730DTM.ctlCycle",
                                                   "QDV730DTM.ctlScrollPane", "QDV730DTM.ctlBar"};
    std::vector<std::string> out;
    for (const auto& r : rows)
        if (std::string_view(r.progId).starts_with("QDV730DTM.") && !controls.count(r.progId))
            out.push_back(r.name);
    return out;
}

// The indexes of a control array, in stored order.
inline std::vector<int> arrayIndexes(const std::vector<ui::LayoutRow>& rows, std::string_view name) {
    std::vector<int> out;
    for (const auto& r : rows)
        if (name == r.name) out.push_back(r.index);
    return out;
}

inline const ui::LayoutRow* findRow(const std::vector<ui::LayoutRow>& rows, std::string_view name, int index = -1) {
    for (const auto& r : rows)
        if (name == r.name && r.index == index) return &r;
    return nullptr;
}

}  // namespace testsupport
