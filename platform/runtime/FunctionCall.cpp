#include "platform/runtime/FunctionCall.h"

#include "platform/runtime/RuntimeXml.h"
#include "platform/xml/Namespaces.h"
#include "platform/xml/Node.h"

namespace PXKRT02 {

bool FunctionCall::Parse(const std::string& functionCall, const IDTMContextPtr&) {
    xml::Document doc;
    if (!xml::loadText(doc, functionCall)) return false;
    xml::Node root = rtxml::documentRoot(doc, rtxml::kFunctionCallSchema);
    if (!root) return false;
    // Our earlier shape is FunctionCall with an unprefixed functionId.
    std::optional<std::string_view> text;
    xml::Node call = rtxml::schemaDescendant(root, rtxml::kFunctionCallSchema, "FDTFunctionCall");
    if (call) {
        text = xml::attribute(call, rtxml::schemaNamespace(rtxml::kFunctionsSchema), "functionId");
    } else if ((call = rtxml::schemaDescendant(root, rtxml::kFunctionCallSchema, "FunctionCall")) ||
               (call = xml::descendant(root, rtxml::kFdtNamespace, "FunctionCall"))) {
        text = xml::attribute(call, "", "functionId");
    }
    auto id = text ? rtxml::typedValue(*text, com::VarType::Long) : std::nullopt;
    if (!id) return false;
    functionId_ = id->asLong();
    auto selector = xml::attribute(call, "", "selector");
    selector_ = selector ? com::Variant(std::string(*selector)) : com::Variant();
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
