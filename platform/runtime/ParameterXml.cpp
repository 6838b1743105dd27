#include "platform/runtime/ParameterXml.h"

#include <utility>
#include <vector>

#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/RuntimeXml.h"
#include "platform/xml/Node.h"

namespace PXKRT02 {

std::string ParameterXml::GetParameters(const IDTMContextPtr& context, const std::string& parameterPath, int32_t) {
    xml::Document doc;
    xml::Node parameter = xml::addElement(rtxml::newFdtDocument(doc), "DtmParameter");
    xml::setAttribute(parameter, "parameterPath", parameterPath);
    xml::Node variables = xml::addElement(parameter, "fdt:DtmVariables");
    if (auto parameters = context ? context->Parameters() : nullptr) {
        for (const auto& element : parameters->Elements()) {
            const std::string name = element->Name();
            if (!name.starts_with(parameterPath)) continue;
            // The element writes the rest; a secret one leaves its value out.
            xml::Node node = xml::addElement(variables, "fdt:DtmVariable");
            xml::setAttribute(node, "name", name);
            element->WriteToDtmVariable(node, context);
        }
    }
    return rtxml::toText(doc);
}

namespace {

bool carriesValue(const xml::Node& variable) {
    const auto text = xml::attribute(xml::selectFirst(variable, "fdt:Value/fdt:Display"), "string");
    return text && !text->empty();
}

}  // namespace

bool ParameterXml::SetParameters(const std::string& document, const IDTMContextPtr& context,
                                 const std::string& parameterPath, int32_t, std::vector<RefusedVariable>* refused) {
    std::vector<RefusedVariable> refusals;
    auto refuse = [&](std::string name, VariableAnswer reason) {
        refusals.push_back({std::move(name), reason});
        return false;
    };
    auto answer = [&](bool result) {
        if (refused) *refused = std::move(refusals);
        return result;
    };
    xml::Document doc;
    if (!xml::loadText(doc, document)) return answer(refuse("", VariableAnswer::NotConvertible));
    xml::Node root = rtxml::fdtRoot(doc);
    auto parameters = context ? context->Parameters() : nullptr;
    if (!root || !parameters) return answer(refuse("", VariableAnswer::NotConvertible));

    std::vector<xml::Node> nodes;
    auto collect = [&](auto&& self, const xml::Node& from) -> void {
        for (xml::Node child : from.children()) {
            if (child.type() != pugi::node_element) continue;
            if (rtxml::isNamed(child, "DtmVariable"))
                nodes.push_back(child);
            else
                self(self, child);
        }
    };
    collect(collect, root);

    std::vector<IPrivateDataElementPtr> inPath;
    bool inPathListed = false;
    auto elementOf = [&](const std::string& name) -> IPrivateDataElementPtr {
        if (name.empty()) return nullptr;
        IPrivateDataElementPtr element = parameters->Find(name);
        if (element && element->Name().starts_with(parameterPath)) return element;
        // A short name stands for the element whose path ends in it.
        if (!inPathListed) {
            for (auto& e : parameters->Elements())
                if (e->Name().starts_with(parameterPath)) inPath.push_back(e);
            inPathListed = true;
        }
        const std::string tail = "/" + name;
        for (auto& e : inPath)
            if (e->Name().ends_with(tail)) return e;
        return nullptr;
    };

    bool all = true;
    bool anyKnown = false;
    std::vector<std::pair<xml::Node, IPrivateDataElementPtr>> later;
    auto offer = [&](const xml::Node& node, const IPrivateDataElementPtr& element, const std::string& name,
                     bool unitsSettled) {
        VariableAnswer a = element->TakeDtmVariable(node, context, unitsSettled);
        // A variable written without a value (a secret's, in the set's own document) refuses nothing.
        if (a == VariableAnswer::NotConvertible && !carriesValue(node)) a = VariableAnswer::NothingToTake;
        switch (a) {
            case VariableAnswer::Taken:
                parameters->NotifyChanged(element, "");
                break;
            case VariableAnswer::Later:
                if (!unitsSettled) {
                    later.emplace_back(node, element);
                    break;
                }
                all = refuse(name, VariableAnswer::NotConvertible);
                break;
            case VariableAnswer::NothingToTake:
                break;
            default:
                all = refuse(name, a == VariableAnswer::NotMine ? VariableAnswer::Unknown : a);
                break;
        }
    };
    for (const xml::Node& node : nodes) {
        const std::string name = node.attribute("name").value();
        IPrivateDataElementPtr element = elementOf(name);
        if (!element) {
            all = refuse(name, VariableAnswer::Unknown);
            continue;
        }
        anyKnown = true;
        offer(node, element, name, false);
    }
    // Values in a unit go in once every other value (a block's unit among them) has had its effect.
    const auto inUnits = std::move(later);
    for (const auto& [node, element] : inUnits) offer(node, element, node.attribute("name").value(), true);
    if (!anyKnown) all = refuse("", VariableAnswer::Unknown);
    return answer(all);
}

}  // namespace PXKRT02
