#include "platform/runtime/FunctionCall.h"

#include "platform/runtime/RuntimeXml.h"
#include "platform/xml/Node.h"

namespace PXKRT02 {

bool FunctionCall::Parse(const std::string& functionCall, const IDTMContextPtr&) {
    xml::Document doc;
    if (!xml::loadText(doc, functionCall)) return false;
    xml::Node root = rtxml::fdtRoot(doc);
    xml::Node call = root ? rtxml::findElement(root, "FunctionCall") : xml::Node();
    if (!call) return false;
    auto id = rtxml::typedValue(call.attribute("functionId").value(), com::VarType::Long);
    if (!id) return false;
    functionId_ = id->asLong();
    auto selector = xml::attribute(call, "selector");
    selector_ = selector ? com::Variant(*selector) : com::Variant();
    return true;
}

std::string FunctionCall::ToXml(const IDTMContextPtr&) const {
    xml::Document doc;
    xml::Node call = xml::addElement(rtxml::newFdtDocument(doc), "FunctionCall");
    xml::setAttribute(call, "functionId", std::to_string(functionId_));
    if (!selector_.isEmpty()) xml::setAttribute(call, "selector", rtxml::valueText(selector_));
    return rtxml::toText(doc);
}

}  // namespace PXKRT02
