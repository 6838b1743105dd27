#include "host/FrameDocuments.h"

#include "platform/xml/Node.h"

namespace host {

namespace {

constexpr const char* kFdtNamespace = "x-schema:FDTDataTypesSchema.xml";

}  // namespace

std::string functionCall(int32_t functionId) {
    return std::string("<FDT xmlns:fdt=\"") + kFdtNamespace + "\"><FunctionCall functionId=\"" +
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
