#include "platform/runtime/UserInformation.h"

#include <optional>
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

struct User {
    int32_t level = userlevel::Observer;
    std::string_view name;
    bool operator==(const User&) const = default;
};

// The user one element names; nullopt when it names no known level or a role flag is no boolean
// (a flag read as unset would give a lower level in silence).
std::optional<User> userOf(const xml::Node& element) {
    const auto text = xml::attribute(element, "", "userLevel");
    auto level = text ? levelOf(element, *text) : std::nullopt;
    if (!level) return std::nullopt;
    bool flags[2] = {};
    constexpr std::string_view kFlags[2] = {"oemService", "administrator"};
    for (size_t k = 0; k < 2; ++k)
        if (const auto flag = xml::attribute(element, "", kFlags[k])) {
            const auto set = rtxml::booleanText(*flag);
            if (!set) return std::nullopt;
            flags[k] = *set;
        }
    // The two higher roles are flags beside the enumeration.
    if (flags[0])
        level = userlevel::OEMService;
    else if (flags[1])
        level = userlevel::Administrator;
    return User{*level, xml::attribute(element, "", "userName").value_or("")};
}

}  // namespace

bool UserInformation::SetUserInformation(const std::string& userInformation, const IDTMContextPtr&) {
    xml::Document doc;
    if (!xml::loadText(doc, userInformation)) return false;
    xml::Node root = xml::rootElement(doc, kUserSchema, "FDT");
    if (!root) return false;
    // Our earlier shape is UserInformation.
    auto elements = xml::descendants(root, kUserSchema, "FDTUserInformation");
    if (elements.empty()) elements = xml::descendants(root, kUserSchema, "UserInformation");
    const auto user = xml::sameInEvery(elements, userOf);
    if (!user) return false;
    level_ = user->level;
    name_ = std::string(user->name);
    return true;
}

}  // namespace PXKRT02
