#include "platform/runtime/FunctionCall.h"

#include "platform/runtime/RuntimeXml.h"
#include "platform/xml/Namespaces.h"
#include "platform/xml/Node.h"

namespace PXKRT02 {

bool FunctionCall::Parse(const std::string& functionCall, const IDTMContextPtr&) {
    xml::Document doc;
    if (!xml::loadText(doc, functionCall)) return false;
    constexpr xml::Space kCallSchema = xml::schemaOrNone(xml::schema::kFunctionCall);
    xml::Node root = xml::rootElement(doc, kCallSchema, "FDT");
    if (!root) return false;
    // Our earlier shape is FunctionCall with an unprefixed functionId.
    std::optional<std::string_view> text;
    xml::Node call = xml::descendant(root, kCallSchema, "FDTFunctionCall");
    if (call) {
        text = xml::attribute(call, xml::schema::kFunctions, "functionId");
    } else if ((call = xml::descendant(root, kCallSchema, "FunctionCall")) ||
               (call = xml::descendant(root, xml::schema::kDataTypes, "FunctionCall"))) {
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
    xml::Node root = xml::newFdtDocument(doc, xml::schema::kFunctionCall);
    xml::setAttribute(root, "xmlns:func", xml::schema::kFunctions);
    xml::Node call = xml::addElement(root, "FDTFunctionCall");
    xml::setAttribute(call, "func:functionId", std::to_string(functionId_));
    if (!selector_.isEmpty()) xml::setAttribute(call, "selector", rtxml::valueText(selector_));
    return rtxml::toText(doc);
}

}  // namespace PXKRT02
