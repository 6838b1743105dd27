#include "platform/runtime/ParameterXml.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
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
    xml::Node root = xml::newFdtDocument(doc, xml::schema::kParameter);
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

// The parameter schema's own names.
constexpr xml::Space kSchema = xml::schemaOrNone(xml::schema::kParameter);

// The bus address a parameter document gives in BusInformation > SlaveAddress@slaveAddress: the
// data model's element of the address takes it, with its rights and range.
constexpr std::string_view kAddressName = "SlaveAddress";

// Where an element stands in a parameter document: where the schema places it, inside an element
// of another namespace (a tool's extension), or elsewhere.
enum class Place { Schema, ForeignElement, Elsewhere };

std::string placeText(Place place) {
    return place == Place::ForeignElement ? "inside an element of another namespace"
                                          : "not where the parameter schema places it";
}

// The places of one document: below FDT > DtmDevice for variables, FDT > DtmDevice >
// BusInformation for the bus address, every element on the way in the document's own namespaces
// (the schema's, none or the data types').
class Places {
  public:
    explicit Places(const xml::Node& root) : root_(root) {}

    // Variables are siblings in their hundreds: their parent's place is worked out once.
    Place ofVariable(const xml::Node& variable) {
        const xml::Node parent = variable.parent();
        if (parent != lastParent_) {
            lastParent_ = parent;
            lastPlace_ = of(parent, {"DtmDevice"}, false);
        }
        return lastPlace_;
    }
    Place ofAddress(const xml::Node& address) { return of(address.parent(), {"DtmDevice", "BusInformation"}, true); }

  private:
    // path: the schema's elements from the root down; exact: whether parent must be the last of them.
    Place of(const xml::Node& parent, std::initializer_list<std::string_view> path, bool exact) const {
        std::vector<xml::Node> way;  // from parent up to the root's child
        for (xml::Node n = parent; n && n != root_; n = n.parent()) way.push_back(n);
        for (const xml::Node& n : way) {
            const std::string_view uri = xml::namespaceUri(n);
            if (!kSchema.holds(uri) && uri != xml::schema::kDataTypes) return Place::ForeignElement;
        }
        if (way.size() < path.size() || (exact && way.size() != path.size())) return Place::Elsewhere;
        auto step = way.rbegin();
        for (const std::string_view local : path) {
            if (!xml::isElement(*step, kSchema, local)) return Place::Elsewhere;
            ++step;
        }
        return Place::Schema;
    }

    xml::Node root_;
    xml::Node lastParent_;
    Place lastPlace_ = Place::Elsewhere;
};

// One set of a parameter document: what it offers to which element, and what became of it.
class DocumentSet {
  public:
    DocumentSet(const IDTMContextPtr& context, std::shared_ptr<IParameters> parameters, const std::string& path)
        : context_(context), parameters_(std::move(parameters)), path_(path) {}

    // A variable in its place goes to the element of its name; one elsewhere is refused by name.
    void offerVariables(const std::vector<xml::Node>& variables, Places& places) {
        for (const xml::Node& node : variables) {
            const std::string name(xml::attribute(node, "", "name").value_or(""));
            if (const Place place = places.ofVariable(node); place != Place::Schema) {
                // Named, and refused by that name.
                anyKnown_ = true;
                refuse(name, VariableAnswer::Misplaced, placeText(place));
                continue;
            }
            IPrivateDataElementPtr element = elementOf(name);
            if (!element) {
                refuse(name, VariableAnswer::Unknown);
                continue;
            }
            anyKnown_ = true;
            offer(node, rtxml::variableValue(node), element, name, false);
        }
    }

    // The bus address the document gives; addresses that differ refuse the whole document before
    // anything is offered (false).
    bool readAddress(const std::vector<xml::Node>& addresses, Places& places) {
        const std::string name(kAddressName);
        for (const xml::Node& address : addresses) {
            if (const Place place = places.ofAddress(address); place != Place::Schema) {
                anyKnown_ = true;
                refuse(name, VariableAnswer::Misplaced, placeText(place));
                continue;
            }
            const auto text = xml::attribute(address, "", "slaveAddress");
            if (!text) {
                refuse(name, VariableAnswer::NotConvertible);
            } else if (address_ && *address_ != *text) {
                refuse(name, VariableAnswer::NotConvertible, "given twice with different values");
                return false;
            } else {
                address_ = text;
            }
        }
        return true;
    }

    // The bus address goes to its element like a variable of that element's own.
    void offerAddress() {
        if (!address_) return;
        const auto model = parameters_->DataModel();
        IPrivateDataElementPtr element = model ? model->BusAddressElement(context_) : nullptr;
        if (!element) {
            refuse(std::string(kAddressName), VariableAnswer::Unknown);
            return;
        }
        anyKnown_ = true;
        offer(xml::Node(), {VariableValue::Form::Display, *address_}, element, std::string(kAddressName), false);
    }

    // Values in a unit go in once every other value (a block's unit among them) has had its effect.
    void offerLater() {
        const auto inUnits = std::move(later_);
        for (const auto& l : inUnits) offer(l.node, l.value, l.element, l.name, true);
    }

    // True when the document named an element, refused nothing and either took a value or holds
    // only the ones the elements have.
    bool conclude() {
        if (!anyKnown_) {
            refuse("", VariableAnswer::Unknown);
        } else if (taken_ == 0 && allTaken_) {
            // Success is for what was taken: a document that changes nothing changes no project.
            if (unchanged_ == 0)
                refuse("", VariableAnswer::NothingToTake);
            else
                refusals_.push_back({"", VariableAnswer::Unchanged, {}});
        }
        return allTaken_;
    }

    void refuse(std::string name, VariableAnswer reason, std::string detail = {}) {
        refusals_.push_back({std::move(name), reason, std::move(detail)});
        allTaken_ = false;
    }
    std::vector<RefusedVariable>& refusals() { return refusals_; }

  private:
    struct Deferred {
        xml::Node node;
        VariableValue value;
        IPrivateDataElementPtr element;
        std::string name;
    };

    void offer(const xml::Node& node, const VariableValue& value, const IPrivateDataElementPtr& element,
               const std::string& name, bool unitsSettled) {
        VariableAnswer a = value.form == VariableValue::Form::Unreadable
                               ? VariableAnswer::NotConvertible
                               : element->TakeDtmVariable(node, value, context_, unitsSettled);
        if (a == VariableAnswer::Later && unitsSettled) a = VariableAnswer::NotConvertible;
        switch (a) {
            case VariableAnswer::Taken:
                ++taken_;
                parameters_->NotifyChanged(element, "");
                break;
            case VariableAnswer::Unchanged:
                ++unchanged_;
                break;
            case VariableAnswer::Later:
                later_.push_back({node, value, element, name});
                break;
            case VariableAnswer::NothingToTake:
                // A variable written without a value is passed over, and the frame is told.
                refusals_.push_back({name, a, {}});
                break;
            default:
                refuse(name, a == VariableAnswer::NotMine ? VariableAnswer::Unknown : a);
                break;
        }
    }

    // The element of a variable's name; within a path a short name stands for the element whose
    // path ends in it.
    IPrivateDataElementPtr elementOf(const std::string& name) {
        if (name.empty()) return nullptr;
        IPrivateDataElementPtr element = parameters_->Find(name);
        if (element && element->Name().starts_with(path_)) return element;
        if (!inPathListed_) {
            for (auto& e : parameters_->Elements())
                if (e->Name().starts_with(path_)) inPath_.push_back(e);
            inPathListed_ = true;
        }
        const std::string tail = "/" + name;
        for (auto& e : inPath_)
            if (e->Name().ends_with(tail)) return e;
        return nullptr;
    }

    const IDTMContextPtr& context_;
    std::shared_ptr<IParameters> parameters_;
    const std::string& path_;
    std::optional<std::string_view> address_;
    std::vector<RefusedVariable> refusals_;
    std::vector<Deferred> later_;
    std::vector<IPrivateDataElementPtr> inPath_;
    bool inPathListed_ = false;
    bool anyKnown_ = false;
    bool allTaken_ = true;
    size_t taken_ = 0;
    size_t unchanged_ = 0;
};

}  // namespace

bool ParameterXml::SetParameters(const std::string& document, const IDTMContextPtr& context,
                                 const std::string& parameterPath, int32_t, std::vector<RefusedVariable>* refused) {
    auto parameters = context ? context->Parameters() : nullptr;
    DocumentSet set(context, parameters, parameterPath);
    const auto answer = [&](bool result) {
        if (refused) *refused = std::move(set.refusals());
        return result;
    };
    xml::Document doc;
    if (auto loaded = xml::loadText(doc, document); !loaded) {
        set.refuse("", VariableAnswer::NotConvertible, loaded.message);
        return answer(false);
    }
    std::string why;
    const xml::Node root = xml::rootElement(doc, kSchema, "FDT", &why);
    if (!root || !parameters) {
        set.refuse("", VariableAnswer::NotConvertible, why);
        return answer(false);
    }
    Places places(root);
    if (!set.readAddress(xml::descendants(root, kSchema, kAddressName), places)) return answer(false);
    set.offerVariables(xml::descendants(root, xml::schema::kDataTypes, "DtmVariable"), places);
    set.offerAddress();
    set.offerLater();
    return answer(set.conclude());
}

}  // namespace PXKRT02
