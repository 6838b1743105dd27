#include "platform/runtime/UserInformation.h"

#include <string_view>

#include "platform/fdt/UserLevels.h"
#include "platform/runtime/RuntimeXml.h"
#include "platform/xml/Namespaces.h"

namespace PXKRT02 {

namespace {

std::optional<int32_t> levelOf(std::string_view text) {
    if (text.starts_with("fdt:")) text.remove_prefix(4);
    const auto rank = FDT::userLevelRank(text);
    return rank ? std::optional<int32_t>(static_cast<int32_t>(*rank)) : std::nullopt;
}

constexpr std::string_view kUserSchema = "FDTUserInformationSchema";

// A boolean role flag that is set.
bool flagged(const xml::Node& user, std::string_view name) {
    const auto text = xml::attribute(user, "", name);
    return text && rtxml::booleanText(*text).value_or(false);
}

}  // namespace

bool UserInformation::SetUserInformation(const std::string& userInformation, const IDTMContextPtr&) {
    xml::Document doc;
    if (!xml::loadText(doc, userInformation)) return false;
    xml::Node root = rtxml::documentRoot(doc, kUserSchema);
    if (!root) return false;
    // Our earlier shape is UserInformation.
    xml::Node user = rtxml::schemaDescendant(root, kUserSchema, "FDTUserInformation");
    if (!user) user = rtxml::schemaDescendant(root, kUserSchema, "UserInformation");
    const auto text = user ? xml::attribute(user, "", "userLevel") : std::nullopt;
    auto level = text ? levelOf(*text) : std::nullopt;
    if (!level) return false;
    // The two higher roles are flags beside the enumeration.
    if (flagged(user, "oemService"))
        level = userlevel::OEMService;
    else if (flagged(user, "administrator"))
        level = userlevel::Administrator;
    level_ = *level;
    name_ = std::string(xml::attribute(user, "", "userName").value_or(""));
    return true;
}

}  // namespace PXKRT02
