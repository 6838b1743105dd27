#include "platform/runtime/FunctionCall.h"

#include <optional>
#include <string_view>

#include "platform/fdt/FunctionCallDocument.h"
#include "platform/runtime/RuntimeXml.h"
#include "platform/xml/Characters.h"
#include "platform/xml/Namespaces.h"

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
    // A number: its type collapses the blanks around it.
    const auto id = text ? rtxml::typedValue(xml::collapsed(*text), com::VarType::Long) : std::nullopt;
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
    const auto call = xml::sameInEvery(calls, [&idSpace](const xml::Node& c) { return callOf(c, idSpace); });
    if (!call) return false;
    functionId_ = call->functionId;
    selector_ = call->selector ? com::Variant(std::string(*call->selector)) : com::Variant();
    return true;
}

std::string FunctionCall::ToXml(const IDTMContextPtr&) const {
    if (selector_.isEmpty()) return FDT::functionCallDocument(functionId_);
    return FDT::functionCallDocument(functionId_, rtxml::valueText(selector_));
}

}  // namespace PXKRT02
