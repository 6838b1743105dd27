#pragma once
// The frame's documents as tests write them: a device type, a user, a function call and
// parameter documents of display values.

#include <string>

namespace testsupport {

// The device type an instance is created for.
inline constexpr const char* kDeviceType =
    R"(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><fdt:DtmDeviceType manufacturerId="69" deviceTypeId="7"/></FDT>)";
// Writes need a user above observer.
inline constexpr const char* kWritingUser = R"(<FDT><UserInformation userLevel="planningEngineer"/></FDT>)";

inline std::string fdtDocument(const std::string& body) {
    return R"(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml">)" + body + "</FDT>";
}

inline std::string functionCall(int id, const std::string& selector = "") {
    return "<FDT><FunctionCall functionId=\"" + std::to_string(id) + "\"" +
           (selector.empty() ? "" : " selector=\"" + selector + "\"") + "/></FDT>";
}

// One variable with its display text.
inline std::string parameterVariable(const std::string& name, const std::string& display) {
    return R"(<fdt:DtmVariable name=")" + name + R"("><fdt:Value><fdt:Display string=")" + display +
           R"("/></fdt:Value></fdt:DtmVariable>)";
}

// The device element around variables, where the parameter schema places them.
inline std::string parameterBody(const std::string& variables) {
    return "<DtmDevice><ExportedVariables><fdt:DtmVariables>" + variables +
           "</fdt:DtmVariables></ExportedVariables></DtmDevice>";
}

inline std::string parameterDocument(const std::string& variables) { return fdtDocument(parameterBody(variables)); }

}  // namespace testsupport
