#include "platform/runtime/ParameterXml.h"

#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/IPrivateDataModel.h"
#include "platform/runtime/RuntimeXml.h"
#include "platform/xml/Namespaces.h"
#include "platform/xml/Node.h"

namespace PXKRT02 {

std::string ParameterXml::GetParameters(const IDTMContextPtr& context, const std::string& parameterPath, int32_t) {
    xml::Document doc;
    xml::Node root = rtxml::newFdtDocument(doc, rtxml::kParameterSchema);
    auto parameters = context ? context->Parameters() : nullptr;
    xml::setAttribute(root, "fdt:dataSetState", "allDataLoaded");
    xml::Node device = xml::addElement(root, "DtmDevice");
    xml::setAttribute(device, "fdt:tag", context ? context->SystemTag() : std::string());
    xml::Node variables = xml::addElement(xml::addElement(device, "ExportedVariables"), "fdt:DtmVariables");
    if (auto model = parameters ? parameters->DataModel() : nullptr)
        if (auto address = model->BusAddress(context)) {
            xml::Node slave = xml::addElement(xml::addElement(device, "BusInformation"), "SlaveAddress");
            xml::setAttribute(slave, "slaveAddress", std::to_string(*address));
        }
    if (parameters) {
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

// The bus address a parameter document gives in BusInformation > SlaveAddress@slaveAddress: the
// data model's element of the address takes it, with its rights and range.
constexpr std::string_view kAddressName = "SlaveAddress";

}  // namespace

bool ParameterXml::SetParameters(const std::string& document, const IDTMContextPtr& context,
                                 const std::string& parameterPath, int32_t, std::vector<RefusedVariable>* refused) {
    std::vector<RefusedVariable> refusals;
    auto refuse = [&](std::string name, VariableAnswer reason, std::string detail = {}) {
        refusals.push_back({std::move(name), reason, std::move(detail)});
        return false;
    };
    auto answer = [&](bool result) {
        if (refused) *refused = std::move(refusals);
        return result;
    };
    xml::Document doc;
    if (auto loaded = xml::loadText(doc, document); !loaded)
        return answer(refuse("", VariableAnswer::NotConvertible, loaded.message));
    std::string why;
    xml::Node root = rtxml::documentRoot(doc, rtxml::kParameterSchema, &why);
    auto parameters = context ? context->Parameters() : nullptr;
    if (!root || !parameters) return answer(refuse("", VariableAnswer::NotConvertible, why));

    const std::vector<xml::Node> nodes = xml::descendants(root, rtxml::kFdtNamespace, "DtmVariable");
    // The bus address has its one place: FDT > DtmDevice > BusInformation > SlaveAddress.
    std::vector<xml::Node> addresses;
    for (const xml::Node& device : rtxml::schemaChildren(root, rtxml::kParameterSchema, "DtmDevice"))
        for (const xml::Node& bus : rtxml::schemaChildren(device, rtxml::kParameterSchema, "BusInformation"))
            for (const xml::Node& address : rtxml::schemaChildren(bus, rtxml::kParameterSchema, kAddressName))
                addresses.push_back(address);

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
    size_t taken = 0;
    std::vector<std::tuple<xml::Node, IPrivateDataElementPtr, std::string>> later;
    auto offer = [&](const xml::Node& node, const IPrivateDataElementPtr& element, const std::string& name,
                     bool unitsSettled) {
        const auto value = rtxml::variableValue(node);
        VariableAnswer a = value.form == rtxml::VariableValue::Form::Unreadable
                               ? VariableAnswer::NotConvertible
                               : element->TakeDtmVariable(node, context, unitsSettled);
        // A variable without a value has nothing an element could fail to convert.
        if (a == VariableAnswer::NotConvertible && value.form == rtxml::VariableValue::Form::None)
            a = VariableAnswer::NothingToTake;
        switch (a) {
            case VariableAnswer::Taken:
                ++taken;
                parameters->NotifyChanged(element, "");
                break;
            case VariableAnswer::Later:
                if (!unitsSettled) {
                    later.emplace_back(node, element, name);
                    break;
                }
                all = refuse(name, VariableAnswer::NotConvertible);
                break;
            case VariableAnswer::NothingToTake:
                // A variable written without a value (a secret, as we write it) is passed over, and
                // the frame is told.
                if (value.form == rtxml::VariableValue::Form::None) refusals.push_back({name, a, {}});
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
    // The bus address goes to its element as a variable of that element's own.
    // Each address is a document of its own: a later offer may still read it.
    std::vector<std::unique_ptr<xml::Document>> addressDocs;
    const auto model = addresses.empty() ? nullptr : parameters->DataModel();
    for (const xml::Node& address : addresses) {
        IPrivateDataElementPtr element = model ? model->BusAddressElement(context) : nullptr;
        const auto text = xml::attribute(address, "", "slaveAddress");
        if (!element || !text) {
            all = refuse(std::string(kAddressName), element ? VariableAnswer::NotConvertible : VariableAnswer::Unknown);
            continue;
        }
        anyKnown = true;
        // Our own documents carry the address whatever their path: the address the device has is
        // no edit, so a document sent back unchanged changes no project.
        const auto current = model->BusAddress(context);
        const auto given = rtxml::typedValue(*text, com::VarType::Long);
        if (current && given && given->asLong() == *current) continue;
        xml::Node variable =
            xml::addElement(*addressDocs.emplace_back(std::make_unique<xml::Document>()), "fdt:DtmVariable");
        xml::setAttribute(variable, "xmlns:fdt", rtxml::kFdtNamespace);
        xml::setAttribute(variable, "name", element->Name());
        xml::setAttribute(xml::addElement(xml::addElement(variable, "fdt:Value"), "fdt:Display"), "string", *text);
        offer(variable, element, std::string(kAddressName), false);
    }
    // Values in a unit go in once every other value (a block's unit among them) has had its effect.
    const auto inUnits = std::move(later);
    for (const auto& [node, element, name] : inUnits) offer(node, element, name, true);
    if (!anyKnown) {
        all = refuse("", VariableAnswer::Unknown);
    } else if (taken == 0 && all) {
        // Success is for what was taken: a document that changes nothing changes no project.
        all = refuse("", VariableAnswer::NothingToTake);
    }
    return answer(all);
}

}  // namespace PXKRT02
