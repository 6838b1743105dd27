#pragma once
// Our own writers' output read back by the names as they write them ("FDT/DtmInfo/fdt:DtmDeviceType",
// "fdt:name"): a test of what a writer put where. Readers of documents match names by namespace
// (platform/xml/Namespaces.h), never this way.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/Document.h"

namespace testsupport {

namespace detail {

inline void collectWritten(const xml::Node& at, const std::vector<std::string>& steps, size_t i,
                           std::vector<xml::Node>& out, bool first) {
    if (i == steps.size()) {
        out.push_back(at);
        return;
    }
    for (xml::Node c = at.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element || (steps[i] != "*" && steps[i] != c.name())) continue;
        collectWritten(c, steps, i + 1, out, first);
        if (first && !out.empty()) return;
    }
}

inline std::vector<xml::Node> selectWritten(const xml::Node& from, std::string_view path, bool first) {
    xml::Node start = from;
    if (path.starts_with('/')) {
        start = from.root();
        path.remove_prefix(1);
    }
    std::vector<std::string> steps;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        steps.emplace_back(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    std::vector<xml::Node> out;
    if (start) collectWritten(start, steps, 0, out, first);
    return out;
}

}  // namespace detail

// The first element on the path of names as written ("*" any), from a document its root first.
inline xml::Node selectFirst(const xml::Node& from, std::string_view path) {
    const auto found = detail::selectWritten(from, path, true);
    return found.empty() ? xml::Node() : found.front();
}
// Every element on the path, in document order.
inline std::vector<xml::Node> selectAll(const xml::Node& from, std::string_view path) {
    return detail::selectWritten(from, path, false);
}
// The attribute named as written, nullopt when the element does not carry it.
inline std::optional<std::string> attribute(const xml::Node& node, std::string_view name) {
    const pugi::xml_attribute a = node.attribute(std::string(name).c_str());
    if (!a) return std::nullopt;
    return std::string(a.value());
}

}  // namespace testsupport
