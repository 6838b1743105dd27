#include "platform/runtime/FunctionCall.h"

#include <optional>
#include <string_view>

#include "platform/runtime/RuntimeXml.h"
#include "platform/xml/Namespaces.h"
#include "platform/xml/Node.h"

namespace PXKRT02 {

namespace {

struct Call {
    int32_t functionId = 0;
    std::optional<std::string_view> selector;
    bool operator==(const Call&) const = default;
};

// The call one element makes; nullopt without a whole-number functionId in idSpace.
std::optional<Call> callOf(const xml::Node& element, const xml::Space& idSpace) {
    const auto text = xml::attribute(element, idSpace, "functionId");
    const auto id = text ? rtxml::typedValue(*text, com::VarType::Long) : std::nullopt;
    if (!id) return std::nullopt;
    return Call{id->asLong(), xml::attribute(element, "", "selector")};
}

}  // namespace

bool FunctionCall::Parse(const std::string& functionCall, const IDTMContextPtr&) {
    xml::Document doc;
    if (!xml::loadText(doc, functionCall)) return false;
    constexpr xml::Space kCallSchema = xml::schemaOrNone(xml::schema::kFunctionCall);
    xml::Node root = xml::rootElement(doc, kCallSchema, "FDT");
    if (!root) return false;
    // Our earlier shape is FunctionCall with an unprefixed functionId.
    auto calls = xml::descendants(root, kCallSchema, "FDTFunctionCall");
    xml::Space idSpace = xml::schema::kFunctions;
    if (calls.empty()) {
        idSpace = "";
        calls = xml::descendants(root, kCallSchema, "FunctionCall");
        for (const xml::Node& c : xml::descendants(root, xml::schema::kDataTypes, "FunctionCall")) calls.push_back(c);
    }
    if (calls.empty()) return false;
    const auto call = callOf(calls.front(), idSpace);
    if (!call) return false;
    // One call: the same one written again counts once.
    for (size_t k = 1; k < calls.size(); ++k)
        if (callOf(calls[k], idSpace) != call) return false;
    functionId_ = call->functionId;
    selector_ = call->selector ? com::Variant(std::string(*call->selector)) : com::Variant();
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
