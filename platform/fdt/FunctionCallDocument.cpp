#include "platform/fdt/FunctionCallDocument.h"

#include "platform/xml/Namespaces.h"
#include "platform/xml/Node.h"

namespace FDT {

std::string functionCallDocument(int32_t functionId, std::optional<std::string_view> selector) {
    xml::Document doc;
    xml::Node root = xml::newFdtDocument(doc, xml::schema::kFunctionCall);
    xml::setAttribute(root, "xmlns:func", xml::schema::kFunctions);
    xml::Node call = xml::addElement(root, "FDTFunctionCall");
    xml::setAttribute(call, "func:functionId", std::to_string(functionId));
    if (selector) xml::setAttribute(call, "selector", *selector);
    return xml::toString(doc, {.declaration = false});
}

}  // namespace FDT
