#include "host/FrameDocuments.h"

#include <algorithm>

#include "platform/fdt/FunctionCallDocument.h"
#include "platform/fdt/UserLevels.h"
#include "platform/xml/Namespaces.h"
#include "platform/xml/Node.h"

namespace host {

namespace {

// The schema's root with one element carrying one attribute.
std::string oneElement(std::string_view schema, const char* element, const char* attribute, std::string_view value) {
    xml::Document doc;
    xml::setAttribute(xml::addElement(xml::newFdtDocument(doc, schema), element), attribute, value);
    return xml::toString(doc, {.declaration = false});
}

}  // namespace

std::string operationPhase(std::string_view phase) {
    return oneElement(xml::schema::kOperationPhase, "OperationPhase", "phase", phase);
}

std::string userInformation(std::string_view level, std::string_view projectName, std::string_view userName) {
    const auto rank = FDT::userLevelRank(level);
    xml::Document doc;
    xml::Node user = xml::addElement(xml::newFdtDocument(doc, xml::schema::kUserInformation), "FDTUserInformation");
    xml::setAttribute(user, "projectName", projectName);
    xml::setAttribute(user, "userName", userName);
    // The two higher roles are an engineer's with the role's flag; a level we do not know goes as
    // written, for the DTM to refuse.
    xml::setAttribute(user, "userLevel",
                      rank ? FDT::kUserLevelNames[std::min(*rank, FDT::kHighestEnumeratedLevel)] : level);
    xml::setAttribute(user, "administrator", rank && *rank >= FDT::kAdministratorLevel ? "1" : "0");
    xml::setAttribute(user, "oemService", rank == FDT::kOEMServiceLevel ? "1" : "0");
    return xml::toString(doc, {.declaration = false});
}

bool offersFunction(const std::string& functions, int32_t functionId) {
    xml::Document doc;
    if (!xml::loadText(doc, functions)) return false;
    const std::string wanted = std::to_string(functionId);
    // Function is the function list schema's own element (in no namespace in older lists).
    constexpr xml::Space kFunctions = xml::schemaOrNone(xml::schema::kFunctions);
    return xml::firstBelow(doc, [&](const xml::Node& n) {
        return xml::isElement(n, kFunctions, "Function") && xml::attribute(n, "", "functionId") == wanted;
    });
}

std::string functionCall(int32_t functionId) { return FDT::functionCallDocument(functionId); }

xml::Node findElement(const xml::Node& from, std::string_view localName) {
    return xml::descendant(from, xml::schema::kDataTypes, localName);
}

std::optional<std::string> deviceTypeDocument(const std::string& information) {
    xml::Document doc;
    xml::Node type;
    if (xml::loadText(doc, information)) type = findElement(doc, "DtmDeviceType");
    if (!type) return std::nullopt;
    xml::Document call;
    xml::newFdtDocument(call, "").append_copy(type);
    return xml::toString(call, {.declaration = false});
}

}  // namespace host
