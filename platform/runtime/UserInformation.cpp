#include "platform/runtime/UserInformation.h"

#include <array>
#include <string_view>

#include "platform/com/Variant.h"
#include "platform/runtime/RuntimeXml.h"
#include "platform/xml/Node.h"

namespace PXKRT02 {

namespace {

constexpr std::array<std::string_view, 6> kLevelNames{"observer",         "operator",      "maintenance",
                                                      "planningEngineer", "administrator", "OEMService"};

std::optional<int32_t> levelOf(std::string_view text) {
    if (text.starts_with("fdt:")) text.remove_prefix(4);
    for (size_t i = 0; i < kLevelNames.size(); ++i)
        if (com::lcase(kLevelNames[i]) == com::lcase(text)) return static_cast<int32_t>(i);
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '5') return text[0] - '0';
    return std::nullopt;
}

xml::Node withLevel(const xml::Node& from) {
    for (xml::Node child : from.children()) {
        if (child.type() != pugi::node_element) continue;
        if (child.attribute("userLevel")) return child;
        if (auto n = withLevel(child)) return n;
    }
    return {};
}

}  // namespace

bool UserInformation::SetUserInformation(const std::string& userInformation, const IDTMContextPtr&) {
    xml::Document doc;
    if (!xml::loadText(doc, userInformation)) return false;
    xml::Node root = rtxml::fdtRoot(doc);
    if (!root) return false;
    xml::Node user = withLevel(root);
    if (!user) return false;
    auto level = levelOf(user.attribute("userLevel").value());
    if (!level) return false;
    level_ = *level;
    name_ = user.attribute("userName").value();
    return true;
}

}  // namespace PXKRT02
