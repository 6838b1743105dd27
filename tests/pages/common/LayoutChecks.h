#pragma once
// Checks shared by the tests of the stored page layouts: typos in names, containers and ProgIDs,
// the order of nested pages, and the parameter paths the fields name.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/com/Error.h"
#include "platform/runtime/IParameters.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/Layout.h"

namespace layoutcheck {

struct NamedLayout {
    const char* page;
    const std::vector<ui::LayoutRow>* rows;
};

inline std::string refOf(const ui::LayoutRow& row) {
    return row.index < 0 ? std::string(row.name) : std::string(row.name) + "(" + std::to_string(row.index) + ")";
}

inline const ui::DesignValue* prop(const ui::LayoutRow& row, std::string_view key) {
    for (const auto& p : row.props) {
        std::string_view k = p.key;
        if (k.size() == key.size() &&
            std::equal(k.begin(), k.end(), key.begin(), [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
            return &p.value;
    }
    return nullptr;
}

inline std::optional<std::string> textProp(const ui::LayoutRow& row, std::string_view key) {
    const ui::DesignValue* v = prop(row, key);
    if (!v || v->type != ui::DesignValue::Type::Text) return std::nullopt;
    return std::string(v->s);
}

// The system's own controls that are not pages: they take no number among a host's nested pages.
inline bool isOwnAuxiliary(std::string_view cls) {
    return cls == "ctlHeadline" || cls == "ctlCycle" || cls == "ctlScrollPane" || cls == "ctlBar";
}

inline bool isOwnClass(std::string_view cls) {
    static const std::set<std::string, std::less<>> known = {
        "ctlOffline", "ctlIdent", "ctlInput", "ctlInpCtrlParam", "ctlInpMeasLimits", "ctlInpMeasConLimits",
        "ctlIOp", "ctlIOpFuncAI", "ctlIOpFuncTOT", "ctlAddress", "ctlChannelAssign", "ctlProfilViewDyn",
        "ctlProfilPhysicalBlock", "ctlProfilTBFlowCoriolis", "ctlProfilFunctionBlockAI",
        "ctlProfilFunctionBlockTOT", "ctlStatus", "ctlNoMoreWindows", "ctlOnline", "ctlProtect", "ctlCalib",
        "ctlReset", "ctlSimulation", "ctlSimuCh", "ctlMeasure", "ctlMeasOView", "ctlMeasFlow", "ctlMeasConc",
        "ctlMeasOutputs", "ctlMeasOutOView", "ctlMeasOutAI", "ctlMeasOutTOT", "ctlDiagnosis", "ctlDiagBlock",
        "ctlAlarm", "ctlAlarmAI", "ctlAbout", "ctl_TR_Monitor", "ctlMethodAnalysis", "ctlArchive",
        "ctlHeadline", "ctlCycle", "ctlScrollPane", "ctlBar"};
    return known.count(cls) > 0;
}

constexpr std::string_view kOwnPrefix = "QDV730DTM.";

// The names of the nested pages in the order they are numbered for their invoke ids.
inline std::vector<std::string> nestedPages(const std::vector<ui::LayoutRow>& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows) {
        std::string_view id = row.progId;
        if (id.starts_with(kOwnPrefix) && !isOwnAuxiliary(id.substr(kOwnPrefix.size()))) out.push_back(row.name);
    }
    return out;
}

// Names unique per (name, index); every container named before what it holds, and able to
// hold controls; every ProgID one that can be created (the system's own by their class name).
inline void expectWellFormed(const NamedLayout& layout) {
    SCOPED_TRACE(layout.page);
    std::set<std::string> seen;
    std::set<std::string> containers;
    for (const auto& row : *layout.rows) {
        const std::string ref = refOf(row);
        EXPECT_TRUE(seen.insert(ref).second) << "twice: " << ref;
        if (row.container && *row.container) {
            EXPECT_TRUE(containers.count(row.container)) << ref << " in " << row.container;
        }
        std::string_view id = row.progId;
        if (id == "ui.Frame" || id == "ui.PictureBox") containers.insert(ref);
        if (id.starts_with(kOwnPrefix)) {
            EXPECT_TRUE(isOwnClass(id.substr(kOwnPrefix.size()))) << ref << ": " << id;
        } else {
            EXPECT_TRUE(ui::ControlFactory::isRegistered(row.progId)) << ref << ": " << id;
        }
        if (id == "PXKCTL01.ctlParameter") {
            EXPECT_TRUE(textProp(row, "parametertag")) << ref;
        }
    }
}

// The tag as the parameter link expands it for one field.
inline std::string expandTag(std::string tag, int index, const std::string& channel = "",
                             const std::string& prefix = "") {
    auto replaceAll = [&tag](std::string_view from, const std::string& to) {
        for (size_t at = tag.find(from); at != std::string::npos; at = tag.find(from, at + to.size()))
            tag.replace(at, from.size(), to);
    };
    replaceAll("%d", std::to_string(index));
    replaceAll("%ch", channel);
    replaceAll("%blk", prefix);
    return tag;
}

// Whether the collection holds an element of that path; an unknown path may raise.
inline bool hasElement(const PXKRT02::IParameters& parameters, const std::string& path) {
    try {
        return parameters.Item(path) != nullptr;
    } catch (const com::Error&) {
        return false;
    }
}

// Every parameter field's tag, expanded for each block the page serves, as "page: path".
inline std::set<std::string> tagsWithoutElement(const NamedLayout& layout, const std::vector<int>& blocks,
                                                const PXKRT02::IParameters& parameters) {
    std::set<std::string> missing;
    for (const auto& row : *layout.rows) {
        if (std::string_view(row.progId) != "PXKCTL01.ctlParameter") continue;
        const auto tag = textProp(row, "parametertag");
        if (!tag) continue;
        for (int block : blocks) {
            const std::string path = expandTag(*tag, block);
            if (!hasElement(parameters, path)) missing.insert(std::string(layout.page) + ": " + path);
        }
    }
    return missing;
}

}  // namespace layoutcheck
