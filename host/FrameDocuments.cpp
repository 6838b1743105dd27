#include "host/FrameDocuments.h"

#include "platform/xml/Node.h"

namespace host {

namespace {

constexpr const char* kFdtNamespace = "x-schema:FDTDataTypesSchema.xml";

// <FDT xmlns="x-schema:<schema>.xml" xmlns:fdt=...> with one element carrying one attribute.
std::string oneElement(const char* schema, const char* element, const char* attribute, std::string_view value) {
    xml::Document doc;
    xml::Node root = xml::addElement(doc, "FDT");
    xml::setAttribute(root, "xmlns", std::string("x-schema:") + schema + ".xml");
    xml::setAttribute(root, "xmlns:fdt", kFdtNamespace);
    xml::setAttribute(xml::addElement(root, element), attribute, value);
    return xml::toString(doc, {.declaration = false});
}

}  // namespace

std::string operationPhase(std::string_view phase) {
    return oneElement("FDTOperationPhaseSchema", "OperationPhase", "phase", phase);
}

std::string userInformation(std::string_view level) {
    return oneElement("FDTUserInformationSchema", "UserInformation", "userLevel", level);
}

bool offersFunction(const std::string& functions, int32_t functionId) {
    xml::Document doc;
    if (!xml::loadText(doc, functions)) return false;
    const std::string wanted = std::to_string(functionId);
    auto walk = [&](auto&& self, const xml::Node& node) -> bool {
        for (xml::Node child : node.children())
            if (wanted == child.attribute("functionId").value() || self(self, child)) return true;
        return false;
    };
    return walk(walk, doc);
}

std::string functionCall(int32_t functionId) {
    return std::string("<FDT xmlns=\"x-schema:DTMFunctionCallSchema.xml\" xmlns:fdt=\"") + kFdtNamespace +
           "\" xmlns:func=\"x-schema:DTMFunctionsSchema.xml\"><FDTFunctionCall func:functionId=\"" +
           std::to_string(functionId) + "\"/></FDT>";
}

xml::Node findElement(const xml::Node& from, std::string_view localName) {
    for (xml::Node child : from.children()) {
        if (child.type() != pugi::node_element) continue;
        std::string_view name = child.name();
        if (const size_t colon = name.find(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
        if (name == localName) return child;
        if (xml::Node found = findElement(child, localName)) return found;
    }
    return {};
}

std::optional<std::string> deviceTypeDocument(const std::string& information) {
    xml::Document doc;
    xml::Node type;
    if (xml::loadText(doc, information)) type = findElement(doc, "DtmDeviceType");
    if (!type) return std::nullopt;
    xml::Document call;
    xml::Node root = xml::addElement(call, "FDT");
    xml::setAttribute(root, "xmlns:fdt", kFdtNamespace);
    root.append_copy(type);
    return xml::toString(call, {.declaration = false});
}

}  // namespace host
