#pragma once
// The user working with the instance, as the frame announces it.
//
// User document, by namespace (the user information schema's, or none as in our earlier shape),
// whatever the prefixes:
//   <FDT><FDTUserInformation projectName userName userLevel="planningEngineer" administrator="1"
//        oemService="0"/></FDT>
// or the earlier <FDT><UserInformation userLevel userName/></FDT>. Levels, by name (letter case
// ignored) or by number: observer 0, operator 1, maintenance 2, planningEngineer 3, administrator
// 4, OEMService 5; oemService="1" gives 5, else administrator="1" gives 4, whatever the name.
// The same user written twice counts once.

#include <cstdint>
#include <string>

#include "platform/com/Object.h"
#include "platform/runtime/RuntimeFwd.h"

namespace PXKRT02 {

namespace userlevel {
inline constexpr int32_t Observer = 0;
inline constexpr int32_t Operator = 1;
inline constexpr int32_t Maintenance = 2;
inline constexpr int32_t PlanningEngineer = 3;
inline constexpr int32_t Administrator = 4;
inline constexpr int32_t OEMService = 5;
}  // namespace userlevel

struct IUserInformation : virtual com::Object {
    // Observer until the frame says otherwise.
    virtual int32_t UserLevel() const = 0;
    virtual const std::string& UserName() const = 0;
    // False, user unchanged, for a document that does not parse, names no known level, has a role
    // flag that is no boolean (1, 0, true, false) or names two users that differ.
    virtual bool SetUserInformation(const std::string& userInformation, const IDTMContextPtr& context) = 0;
};

}  // namespace PXKRT02
