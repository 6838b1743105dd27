#pragma once
// Checks of stored page layouts that catch typos in the tables: names, containers, places,
// ProgIDs, tab keys, the order of nested pages and the parameter tags against a data model.

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pages/common/PageDesign.h"
#include "platform/runtime/IParameters.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/Layout.h"

namespace testsupport {

inline std::string rowRef(const ui::LayoutRow& r) {
    return r.index < 0 ? std::string(r.name) : std::string(r.name) + "(" + std::to_string(r.index) + ")";
}

inline const ui::DesignProp* findProp(const ui::LayoutRow& r, const std::string& key) {
    for (const auto& p : r.props)
        if (key == p.key) return &p;
    return nullptr;
}

inline std::string textProp(const ui::LayoutRow& r, const std::string& key) {
    const auto* p = findProp(r, key);
    return p && p->value.type == ui::DesignValue::Type::Text ? std::string(p->value.s) : std::string();
}

inline bool isParameterField(const ui::LayoutRow& r) {
    return std::string(r.progId) == "PXKCTL01.ctlParameter";
}

// Pages of the system that take part in the numbering of nested pages (title bar and bar do not).
inline bool isNestedPage(const ui::LayoutRow& r) {
    const std::string id = r.progId;
    return id.rfind("QDV730DTM.", 0) == 0 && id != "QDV730DTM.ctlHeadline" && id != "QDV730DTM.ctlBar";
}

inline std::vector<std::string> nestedPages(const std::vector<ui::LayoutRow>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows)
        if (isNestedPage(r)) out.push_back(r.name);
    return out;
}

// Every fault found in one table, one line each; empty when the table is sound.
inline std::vector<std::string> structuralFaults(const std::vector<ui::LayoutRow>& rows,
                                                 QDV730DTM::PageDesign size) {
    std::vector<std::string> faults;
    std::map<std::string, const ui::LayoutRow*> seen;
    std::map<std::string, bool> isArray;
    for (const auto& r : rows) {
        const std::string ref = rowRef(r);
        const std::string id = r.progId ? r.progId : "";
        if (!r.name || !*r.name) faults.push_back("a row without a name");
        if (seen.count(ref)) faults.push_back(ref + " stored twice");
        if (auto [it, added] = isArray.emplace(r.name, r.index >= 0); !added && it->second != (r.index >= 0))
            faults.push_back(std::string(r.name) + " both a single control and an array member");
        const bool known = id.rfind("QDV730DTM.", 0) == 0 || id.rfind("Plovex20Lib.", 0) == 0 ||
                           id.rfind("NKTDTMArchive.", 0) == 0 || ui::ControlFactory::isRegistered(id);
        if (!known) faults.push_back(ref + ": unknown ProgID \"" + id + "\"");

        int32_t width = size.width, height = size.height;
        bool placed = true;
        if (r.container && *r.container) {
            auto c = seen.find(r.container);
            if (c == seen.end()) {
                faults.push_back(ref + ": container " + r.container + " not stored before it");
                placed = false;
            } else {
                const std::string cid = c->second->progId;
                if (cid != "ui.Frame" && cid != "ui.PictureBox")
                    faults.push_back(ref + ": container " + r.container + " is no frame or picture box");
                width = c->second->width;
                height = c->second->height;
            }
        }
        if (placed && (r.left < 0 || r.top < 0 || r.width < 0 || r.height < 0 || r.left + r.width > width ||
                       r.top + r.height > height))
            faults.push_back(ref + " does not lie inside its container");

        if (isParameterField(r)) {
            const std::string tag = textProp(r, "parametertag");
            if (tag.empty()) faults.push_back(ref + " has no parametertag");
            if (findProp(r, "labeltext") && textProp(r, "labeltext") != tag)
                faults.push_back(ref + ": labeltext differs from its tag");
        }
        seen.emplace(ref, &r);
    }
    // Design-time tab keys name a control of the page: a key is a control's name, optionally
    // followed by a block class, optionally followed by one block digit.
    for (const auto& r : rows) {
        if (std::string(r.progId) != "ui.TabStrip") continue;
        std::string tabs = textProp(r, "tabs");
        size_t start = 0;
        while (start <= tabs.size()) {
            size_t end = tabs.find('|', start);
            if (end == std::string::npos) end = tabs.size();
            std::string key = tabs.substr(start, end - start);
            if (!key.empty() && std::isdigit(static_cast<unsigned char>(key.back()))) key.pop_back();
            bool names = false;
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

// A parameter tag as the parameter link binds it for one block: "%d" the block number, "%ch"
// the block class that the item "~/BLOCK/" and the number holds in a new instance.
inline std::string expandTag(std::string tag, int block, const PXKRT02::IParameters& parameters) {
    auto replace = [&tag](const std::string& what, const std::string& with) {
        for (size_t p = tag.find(what); p != std::string::npos; p = tag.find(what, p + with.size()))
            tag.replace(p, what.size(), with);
    };
    replace("%d", std::to_string(block));
    if (tag.find("%ch") != std::string::npos) {
        auto item = parameters.Find("~/BLOCK/" + std::to_string(block));
        replace("%ch", item ? item->TransientValue().toString() : "?");
    }
    return tag;
}

// The bound paths of a table's parameter fields, for each block the page serves, that name no
// element of the model.
inline std::set<std::string> unboundTags(const std::vector<ui::LayoutRow>& rows,
                                         const std::vector<int>& blocks,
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
