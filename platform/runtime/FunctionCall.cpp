#include "platform/runtime/FunctionCall.h"

#include "platform/runtime/RuntimeXml.h"
#include "platform/xml/Node.h"

namespace PXKRT02 {

bool FunctionCall::Parse(const std::string& functionCall, const IDTMContextPtr&) {
    xml::Document doc;
    if (!xml::loadText(doc, functionCall)) return false;
    xml::Node root = rtxml::fdtRoot(doc);
    // Our own earlier shape, <FunctionCall functionId>, is read as well.
    xml::Node call = root ? rtxml::findElement(root, "FDTFunctionCall") : xml::Node();
    if (!call && root) call = rtxml::findElement(root, "FunctionCall");
    if (!call) return false;
    std::optional<std::string> text = xml::attribute(call, "func:functionId");
    if (!text) text = xml::attribute(call, "functionId");
    auto id = text ? rtxml::typedValue(*text, com::VarType::Long) : std::nullopt;
    if (!id) return false;
    functionId_ = id->asLong();
    auto selector = xml::attribute(call, "selector");
    selector_ = selector ? com::Variant(*selector) : com::Variant();
    return true;
}

std::string FunctionCall::ToXml(const IDTMContextPtr&) const {
    xml::Document doc;
    xml::Node root = rtxml::newFdtDocument(doc, rtxml::kFunctionCallSchema);
    xml::setAttribute(root, "xmlns:func", rtxml::schemaNamespace(rtxml::kFunctionsSchema));
    xml::Node call = xml::addElement(root, "FDTFunctionCall");
    xml::setAttribute(call, "func:functionId", std::to_string(functionId_));
    if (!selector_.isEmpty()) xml::setAttribute(call, "selector", rtxml::valueText(selector_));
    return rtxml::toText(doc);
}

}  // namespace PXKRT02
