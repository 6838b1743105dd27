#include "platform/runtime/UserInformation.h"

#include <string_view>

#include "platform/fdt/UserLevels.h"
#include "platform/runtime/RuntimeXml.h"
#include "platform/xml/Namespaces.h"

namespace PXKRT02 {

namespace {

// The level an enumeration value names. A qualified value ("fdt:maintenance") is the data types'
// enumeration: its prefix bound to another namespace names none (our earlier shape declares none).
std::optional<int32_t> levelOf(const xml::Node& user, std::string_view text) {
    if (const std::string_view prefix = xml::prefixOf(text); !prefix.empty()) {
        const auto bound = xml::namespaceOf(user, prefix);
        if (bound && *bound != xml::schema::kDataTypes) return std::nullopt;
        text = xml::localName(text);
    }
    const auto rank = FDT::userLevelRank(text);
    return rank ? std::optional<int32_t>(static_cast<int32_t>(*rank)) : std::nullopt;
}

constexpr xml::Space kUserSchema = xml::schemaOrNone(xml::schema::kUserInformation);

// A boolean role flag that is set.
bool flagged(const xml::Node& user, std::string_view name) {
    const auto text = xml::attribute(user, "", name);
    return text && rtxml::booleanText(*text).value_or(false);
}

}  // namespace

bool UserInformation::SetUserInformation(const std::string& userInformation, const IDTMContextPtr&) {
    xml::Document doc;
    if (!xml::loadText(doc, userInformation)) return false;
    xml::Node root = xml::rootElement(doc, kUserSchema, "FDT");
    if (!root) return false;
    // Our earlier shape is UserInformation.
    xml::Node user = xml::descendant(root, kUserSchema, "FDTUserInformation");
    if (!user) user = xml::descendant(root, kUserSchema, "UserInformation");
    const auto text = user ? xml::attribute(user, "", "userLevel") : std::nullopt;
    auto level = text ? levelOf(user, *text) : std::nullopt;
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
