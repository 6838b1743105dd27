// The frame's user document: role flags read as booleans in every spelling the boolean type has,
// and one user however often it is written.

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/UserInformation.h"

using namespace PXKRT02;
using namespace PXKRT02::userlevel;

namespace {

// Wraps user elements in the same FDT root and schema namespace as kBefore.
std::string document(const std::string& users) {
    return R"(<FDT xmlns="x-schema:FDTUserInformationSchema.xml">)" + users + "</FDT>";
}

// Who the user is before each case.
const std::string kBefore =
    R"(<FDT xmlns="x-schema:FDTUserInformationSchema.xml"><FDTUserInformation userName="Before" userLevel="maintenance"/></FDT>)";

// Every user built here has project P, name U and level planningEngineer; the given attributes
// follow after a space, and user("") leaves just that space.
std::string user(const std::string& attributes) {
    return R"(<FDTUserInformation projectName="P" userName="U" userLevel="planningEngineer" )" + attributes + "/>";
}

}  // namespace

TEST(UserInformation, ReadsTheRoleFlagsAsBooleansOrRefusesTheDocument) {
    struct Case {
        const char* flags;
        int32_t level;  // -1: refused
    };
    // Accepted are "1", "0", "true" and "false", with surrounding whitespace (including a tab and
    // newline written as character references). Other case forms, "yes", empty and "-1" are
    // refused. administrator="false" with oemService="true" gives OEMService; both false leave
    // planningEngineer.
    const Case cases[] = {
        {R"(administrator="1")", Administrator},
        {R"(administrator="true")", Administrator},
        {R"(administrator=" true ")", Administrator},
        {"administrator=\"&#9;1&#10;\"", Administrator},
        {R"(administrator="0" oemService="false")", PlanningEngineer},
        {R"(administrator="false" oemService="true")", OEMService},
        {R"(administrator="TRUE")", -1},
        {R"(administrator="True")", -1},
        {R"(administrator="yes")", -1},
        {R"(administrator="")", -1},
        {R"(administrator="-1")", -1},
        {R"(administrator="1" oemService="on")", -1},
        // a flag that would not raise the level is read all the same
        {R"(oemService="1" administrator="no")", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        UserInformation info;
        // Each case starts from a known user, Before at maintenance, so a refused document shows
        // as nothing having changed.
        ASSERT_TRUE(info.SetUserInformation(kBefore, nullptr));
        EXPECT_EQ(info.SetUserInformation(document(user(c.flags)), nullptr), c.level >= 0);
        // A refused document changes neither level nor name: it is taken whole or not at all.
        EXPECT_EQ(info.UserLevel(), c.level >= 0 ? c.level : Maintenance);
        EXPECT_EQ(info.UserName(), c.level >= 0 ? "U" : "Before");
    }
}

TEST(UserInformation, OneUserHoweverOftenItIsWritten) {
    struct Case {
        const char* name;
        std::string users;
        int32_t level;  // -1: refused
    };
    // Repeated users are compared by what they read as, so other spellings and attribute orders of
    // the same user pass. With both flags set the level is OEMService. A differing level or name,
    // an unreadable flag in a later element, or two differing elements of the UserInformation
    // shape refuse the document.
    const Case cases[] = {
        {"the same twice", user(R"(administrator="1")") + user(R"(administrator="1")"), Administrator},
        {"the same in other spellings",
         user(R"(administrator="1" oemService="0")") +
             R"(<FDTUserInformation oemService="false" administrator="true" userLevel="PLANNINGENGINEER" )"
             R"(userName="U"/>)",
         Administrator},
        {"the flags give the same level", user(R"(administrator="1" oemService="1")") + user(R"(oemService="1")"),
         OEMService},
        {"another level", user("") + user(R"(administrator="1")"), -1},
        {"another name", user("") + R"(<FDTUserInformation userName="V" userLevel="planningEngineer"/>)", -1},
        {"the second unreadable", user("") + user(R"(administrator="yes")"), -1},
        {"the earlier shape twice, differing",
         R"(<UserInformation userLevel="observer"/><UserInformation userLevel="operator"/>)", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserInformation info;
        ASSERT_TRUE(info.SetUserInformation(kBefore, nullptr));
        EXPECT_EQ(info.SetUserInformation(document(c.users), nullptr), c.level >= 0);
        EXPECT_EQ(info.UserLevel(), c.level >= 0 ? c.level : Maintenance);
        EXPECT_EQ(info.UserName(), c.level >= 0 ? "U" : "Before");
    }
}
