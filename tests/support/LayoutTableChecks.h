#pragma once
// Checks of stored page layouts as tables, without building a control, that catch typos in the
// tables: names, containers, places, ProgIDs, tab keys, the order of nested pages and the
// parameter tags against a data model.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pages/common/PageLayout.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/Layout.h"

namespace testsupport {

inline constexpr std::string_view kParameterProgId = "PXKCTL01.ctlParameter";
inline constexpr std::string_view kOwnPrefix = "QDV730DTM.";

inline std::string rowRef(const ui::LayoutRow& r) {
    return r.index < 0 ? std::string(r.name) : std::string(r.name) + "(" + std::to_string(r.index) + ")";
}

// A design property of a row; keys compare without case.
inline const ui::DesignProp* findProp(const ui::LayoutRow& r, std::string_view key) {
    for (const auto& p : r.props) {
        const std::string_view k = p.key;
        if (std::equal(k.begin(), k.end(), key.begin(), key.end(),
                       [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
            return &p;
    }
    return nullptr;
}

inline bool hasDesign(const ui::LayoutRow& r, std::string_view key) { return findProp(r, key) != nullptr; }

// A text property ("" when the row has none or it is no text).
inline std::string textProp(const ui::LayoutRow& r, std::string_view key) {
    const auto* p = findProp(r, key);
    return p && p->value.type == ui::DesignValue::Type::Text ? std::string(p->value.s) : std::string();
}

// A design property of any type as text ("" when the row has none).
inline std::string designText(const ui::LayoutRow& r, std::string_view key) {
    const auto* p = findProp(r, key);
    return p ? p->value.toVariant().toString() : std::string();
}

inline bool isParameterField(const ui::LayoutRow& r) { return r.progId == kParameterProgId; }

inline size_t countParameterFields(const std::vector<ui::LayoutRow>& rows) {
    return static_cast<size_t>(std::count_if(rows.begin(), rows.end(), isParameterField));
}

// The system's own controls that are not pages: they take no number among a host's nested pages.
inline bool isOwnAuxiliary(std::string_view cls) {
    return cls == "ctlHeadline" || cls == "ctlCycle" || cls == "ctlScrollPane" || cls == "ctlBar";
}

inline bool isOwnClass(std::string_view cls) {
    static const std::set<std::string, std::less<>> known = {"ctlOffline",
                                                             "ctlIdent",
                                                             "ctlInput",
                                                             "ctlInpCtrlParam",
                                                             "ctlInpMeasLimits",
                                                             "ctlInpMeasConLimits",
                                                             "ctlIOp",
                                                             "ctlIOpFuncAI",
                                                             "ctlIOpFuncTOT",
                                                             "ctlAddress",
                                                             "ctlChannelAssign",
                                                             "ctlProfilViewDyn",
                                                             "ctlProfilPhysicalBlock",
                                                             "ctlProfilTBFlowCoriolis",
                                                             "ctlProfilFunctionBlockAI",
                                                             "ctlProfilFunctionBlockTOT",
                                                             "ctlStatus",
                                                             "ctlNoMoreWindows",
                                                             "ctlOnline",
                                                             "ctlProtect",
                                                             "ctlCalib",
                                                             "ctlReset",
                                                             "ctlSimulation",
                                                             "ctlSimuCh",
                                                             "ctlMeasure",
                                                             "ctlMeasOView",
                                                             "ctlMeasFlow",
                                                             "ctlMeasConc",
                                                             "ctlMeasOutputs",
                                                             "ctlMeasOutOView",
                                                             "ctlMeasOutAI",
                                                             "ctlMeasOutTOT",
                                                             "ctlDiagnosis",
                                                             "ctlDiagBlock",
                                                             "ctlAlarm",
                                                             "ctlAlarmAI",
                                                             "ctlAbout",
                                                             "ctl_TR_Monitor",
                                                             "ctlMethodAnalysis",
                                                             "ctlArchive",
                                                             "ctlHeadline",
                                                             "ctlCycle",
                                                             "ctlScrollPane",
                                                             "ctlBar"};
    return known.count(cls) > 0;
}

// The names of the system's own nested pages in stored order (they number their invoke ids by
// it); title bar, cycle, scroll pane and bar are controls, not pages.
inline std::vector<std::string> nestedPages(const std::vector<ui::LayoutRow>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) {
        const std::string_view id = r.progId;
        if (id.starts_with(kOwnPrefix) && !isOwnAuxiliary(id.substr(kOwnPrefix.size()))) out.push_back(r.name);
    }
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

// The stored tags of the parameter fields, with the control each belongs to.
inline std::vector<std::pair<std::string, std::string>> parameterTags(const std::vector<ui::LayoutRow>& rows) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& r : rows)
        if (isParameterField(r)) out.emplace_back(rowRef(r), textProp(r, "parametertag"));
    return out;
}

// What a table may differ in from the strictest check.
struct LayoutRules {
    std::optional<QDV730DTM::PageDesign> size = {};  // none: the page's own rows are not checked for their place
    bool labelIsTag = true;                          // false: a field may store a label of its own
    std::set<std::string> nestedControls = {};       // tab keys naming a control of a nested page
};

// Every fault found in one table, one line each; empty when the table is sound.
inline std::vector<std::string> structuralFaults(const std::vector<ui::LayoutRow>& rows,
                                                 const LayoutRules& rules = {}) {
    const auto& size = rules.size;
    std::vector<std::string> faults;
    std::map<std::string, const ui::LayoutRow*> seen;
    std::map<std::string, bool> isArray;
    for (const auto& r : rows) {
        const std::string ref = rowRef(r);
        const std::string_view id = r.progId ? r.progId : "";
        if (!r.name || !*r.name) faults.push_back("a row without a name");
        if (seen.count(ref)) faults.push_back(ref + " stored twice");
        if (auto [it, added] = isArray.emplace(r.name, r.index >= 0); !added && it->second != (r.index >= 0))
            faults.push_back(std::string(r.name) + " both a single control and an array member");
        const bool known = id.starts_with(kOwnPrefix)
                               ? isOwnClass(id.substr(kOwnPrefix.size()))
                               : id.starts_with("Plovex20Lib.") || id.starts_with("NKTDTMArchive.") ||
                                     ui::ControlFactory::isRegistered(std::string(id));
        if (!known) faults.push_back(ref + ": unknown ProgID \"" + std::string(id) + "\"");

        std::optional<std::pair<int32_t, int32_t>> within;
        if (size) within = {size->width, size->height};
        if (r.container && *r.container) {
            auto c = seen.find(r.container);
            if (c == seen.end()) {
                faults.push_back(ref + ": container " + r.container + " not stored before it");
                within.reset();
            } else {
                const std::string_view cid = c->second->progId;
                if (cid != "ui.Frame" && cid != "ui.PictureBox")
                    faults.push_back(ref + ": container " + r.container + " is no frame or picture box");
                within = {c->second->width, c->second->height};
            }
        }
        if (within && (r.left < 0 || r.top < 0 || r.width < 0 || r.height < 0 || r.left + r.width > within->first ||
                       r.top + r.height > within->second))
            faults.push_back(ref + " does not lie inside its container");

        if (isParameterField(r)) {
            const std::string tag = textProp(r, "parametertag");
            if (tag.empty()) faults.push_back(ref + " has no parametertag");
            if (rules.labelIsTag && textProp(r, "labeltext") != tag)
                faults.push_back(ref + ": labeltext differs from its tag");
        }
        seen.emplace(ref, &r);
    }
    // Design-time tab keys name a control of the page: a key is a control's name, optionally
    // followed by a block class, optionally followed by one block digit.
    for (const auto& r : rows) {
        if (std::string_view(r.progId) != "ui.TabStrip") continue;
        std::string tabs = textProp(r, "tabs");
        if (tabs.empty()) continue;  // tabs made at run time
        size_t start = 0;
        while (start <= tabs.size()) {
            size_t end = tabs.find('|', start);
            if (end == std::string::npos) end = tabs.size();
            std::string key = tabs.substr(start, end - start);
            if (!key.empty() && std::isdigit(static_cast<unsigned char>(key.back()))) key.pop_back();
            bool names = rules.nestedControls.contains(key);
            for (const auto& c : rows) {
                const std::string n = c.name;
                if (key.rfind(n, 0) == 0 &&
                    (key == n || key.substr(n.size()) == "AI" || key.substr(n.size()) == "TOT" ||
                     key.substr(n.size()) == "PB" || key.substr(n.size()) == "TB"))
                    names = true;
            }
            if (!names) faults.push_back(std::string(r.name) + ": tab key \"" + key + "\" names no control");
            start = end + 1;
        }
    }
    return faults;
}

inline std::vector<std::string> structuralFaults(const std::vector<ui::LayoutRow>& rows, QDV730DTM::PageDesign size) {
    return structuralFaults(rows, LayoutRules{.size = size});
}

inline void expectWellFormed(const std::vector<ui::LayoutRow>& rows, const std::string& page,
                             const LayoutRules& rules = {}) {
    EXPECT_EQ(structuralFaults(rows, rules), std::vector<std::string>{}) << page;
}

// One page of a folder's table of layouts: the blocks its fields are bound for, its nested pages
// in the order of their invoke ids and its number of parameter fields.
struct PageLayoutCase {
    const char* page;
    const std::vector<ui::LayoutRow>* rows;
    std::vector<int> blocks;
    std::vector<std::string> nestedPages;
    size_t fields;
};

inline void expectLayoutCase(const PageLayoutCase& c, const LayoutRules& rules = {}) {
    expectWellFormed(*c.rows, c.page, rules);
    EXPECT_EQ(nestedPages(*c.rows), c.nestedPages) << c.page;
    EXPECT_EQ(countParameterFields(*c.rows), c.fields) << c.page;
}

// One page of a folder's table of layouts drawn to its design size: the blocks its fields are
// bound for, its nested pages in the order of their invoke ids, and the bound paths the model
// does not hold (yet).
struct DesignedPageCase {
    const char* name;
    const std::vector<ui::LayoutRow>& (*rows)();
    QDV730DTM::PageDesign size;
    std::vector<int> blocks;
    std::vector<std::string> nested;
    std::set<std::string> unbound = {};
};

inline void replaceAll(std::string& s, std::string_view what, std::string_view with) {
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + with.size()))
        s.replace(p, what.size(), with);
}

// A tag as a parameter link binds it: "%d" first, then "%ch", then "%blk".
inline std::string expandTag(std::string tag, int index, std::string_view channel, std::string_view prefix = "") {
    replaceAll(tag, "%d", std::to_string(index));
    replaceAll(tag, "%ch", channel);
    replaceAll(tag, "%blk", prefix);
    return tag;
}

// The same for one block of a new data model: "%ch" is the block class its item "~/BLOCK/" holds.
inline std::string expandTag(const std::string& tag, int block, const PXKRT02::IParameters& parameters) {
    std::string channel = "?";
    if (tag.find("%ch") != std::string::npos)
        if (auto item = parameters.Find("~/BLOCK/" + std::to_string(block)))
            channel = item->TransientValue().toString();
    return expandTag(tag, block, channel);
}

// The bound paths of a table's parameter fields, for each block the page serves, that name no
// element of the model.
inline std::set<std::string> unboundTags(const std::vector<ui::LayoutRow>& rows, const std::vector<int>& blocks,
                                         const PXKRT02::IParameters& parameters) {
    std::set<std::string> out;
    for (const auto& r : rows) {
        if (!isParameterField(r)) continue;
        for (int block : blocks) {
            const std::string path = expandTag(textProp(r, "parametertag"), block, parameters);
            if (!parameters.Find(path)) out.insert(path);
        }
    }
    return out;
}

}  // namespace testsupport
