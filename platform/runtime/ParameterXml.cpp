#include "platform/runtime/ParameterXml.h"

#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/RuntimeXml.h"
#include "platform/xml/Node.h"

namespace PXKRT02 {

std::string ParameterXml::GetParameters(const IDTMContextPtr& context, const std::string& parameterPath,
                                        int32_t) {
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
                                 const std::string& parameterPath, int32_t) {
    xml::Document doc;
    if (!xml::loadText(doc, document)) return false;
    xml::Node root = rtxml::fdtRoot(doc);
    auto parameters = context ? context->Parameters() : nullptr;
    if (!root || !parameters) return false;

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

    bool all = true;
    std::vector<IPrivateDataElementPtr> inPath;
    bool inPathListed = false;
    for (const xml::Node& node : nodes) {
        const std::string name = node.attribute("name").value();
        IPrivateDataElementPtr element;
        if (!name.empty()) {
            element = parameters->Find(name);
            if (element && !element->Name().starts_with(parameterPath)) element = nullptr;
            if (!element) {
                // A short name stands for the element whose path ends in it.
                if (!inPathListed) {
                    for (auto& e : parameters->Elements())
                        if (e->Name().starts_with(parameterPath)) inPath.push_back(e);
                    inPathListed = true;
                }
                const std::string tail = "/" + name;
                for (auto& e : inPath)
                    if (e->Name().ends_with(tail)) {
                        element = e;
                        break;
                    }
            }
        }
        if (!element) {
            all = false;
            continue;
        }
        if (element->ReadFromDtmVariable(node, context))
            parameters->NotifyChanged(element, "");
        else if (carriesValue(node))
            all = false;  // a variable without a value (one the set had none for) refuses nothing
    }
    return all;
}

}  // namespace PXKRT02
