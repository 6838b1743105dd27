#include "platform/runtime/ParameterXml.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>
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

// Where the schema places what a document gives, for a refusal of what stands elsewhere.
constexpr std::string_view kVariablesPlace = "below FDT > DtmDevice > ExportedVariables";
constexpr std::string_view kAddressPlace = "in FDT > DtmDevice > BusInformation";

// Where an element stands in a parameter document: where the schema places it, inside an element
// of another namespace (a tool's extension), or elsewhere.
enum class Place { Schema, ForeignElement, Elsewhere };

std::string placeText(Place place, std::string_view schemaPlace) {
    std::string text = place == Place::ForeignElement ? "inside an element of another namespace, not " : "not ";
    return text.append("where the parameter schema places it (").append(schemaPlace).append(")");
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

// One set of a parameter document: what it gives which element, and what became of it. Every
// value is gathered first, so a document that gives one element two different values is refused
// before any is offered; repeats of one value are offered once.
class DocumentSet {
  public:
    DocumentSet(const IDTMContextPtr& context, std::shared_ptr<IParameters> parameters, const std::string& path)
        : context_(context), parameters_(std::move(parameters)), path_(path) {}

    // A variable in its place gives its element its value; one elsewhere is refused by name.
    void gatherVariables(const std::vector<xml::Node>& variables, Places& places) {
        given_.reserve(given_.size() + variables.size());
        for (const xml::Node& node : variables) {
            std::string name(xml::attribute(node, "", "name").value_or(""));
            if (name.empty()) {
                refuse("", VariableAnswer::Unknown, "has a variable without a name, which is not taken");
                continue;
            }
            if (const Place place = places.ofVariable(node); place != Place::Schema) {
                // Named, and refused by that name.
                anyKnown_ = true;
                refuse(name, VariableAnswer::Misplaced, placeText(place, kVariablesPlace));
                continue;
            }
            IPrivateDataElementPtr element = elementOf(name);
            if (!element) {
                refuse(name, VariableAnswer::Unknown);
                continue;
            }
            anyKnown_ = true;
            rtxml::variableValues(node, parts_);
            bool twoValues = false;
            const VariableValue value = oneValue(element, twoValues);
            given_.push_back({node, value, std::move(element), std::move(name), twoValues});
        }
    }

    // The bus address gives the data model's element of the address its value, like a variable of
    // that element's own.
    void gatherAddresses(const std::vector<xml::Node>& addresses, Places& places) {
        const std::string name(kAddressName);
        IPrivateDataElementPtr element;
        for (const xml::Node& address : addresses) {
            if (const Place place = places.ofAddress(address); place != Place::Schema) {
                anyKnown_ = true;
                refuse(name, VariableAnswer::Misplaced, placeText(place, kAddressPlace));
                continue;
            }
            const auto text = xml::attribute(address, "", "slaveAddress");
            if (!text) {
                refuse(name, VariableAnswer::NotConvertible);
                continue;
            }
            if (!element) {
                const auto model = parameters_->DataModel();
                element = model ? model->BusAddressElement(context_) : nullptr;
                if (!element) {
                    refuse(name, VariableAnswer::Unknown);
                    return;
                }
            }
            anyKnown_ = true;
            given_.push_back({xml::Node(), {VariableValue::Form::Display, *text}, element, name});
        }
    }

    // True when every element is given one value, however often; each element given two is
    // refused by name, in document order. Of the values given one element, the first is offered.
    bool agree() {
        std::vector<size_t> byElement(given_.size());
        for (size_t i = 0; i < byElement.size(); ++i) byElement[i] = i;
        std::stable_sort(byElement.begin(), byElement.end(),
                         [&](size_t a, size_t b) { return given_[a].element < given_[b].element; });
        for (size_t at = 0; at < byElement.size();) {
            size_t end = at + 1;
            while (end < byElement.size() && given_[byElement[end]].element == given_[byElement[at]].element) ++end;
            // The first that carries a value stands for them all; a variable without one says nothing.
            size_t first = byElement[at];
            for (size_t k = at; k < end; ++k)
                if (given_[byElement[k]].value.form != VariableValue::Form::None) {
                    first = byElement[k];
                    break;
                }
            for (size_t k = at; k < end; ++k) {
                Given& other = given_[byElement[k]];
                if (byElement[k] == first) continue;
                other.repeat = true;
                if (other.value.form == VariableValue::Form::None || sameValue(given_[first], other.value)) continue;
                given_[first].twoValues = true;
                if (other.name != given_[first].name) given_[first].secondName = &other.name;
                break;
            }
            at = end;
        }
        bool agreed = true;
        for (const Given& g : given_)
            if (g.twoValues) {
                refuse(g.name, VariableAnswer::Conflicting, g.secondName ? *g.secondName : std::string());
                agreed = false;
            }
        return agreed;
    }

    // Each element's value goes to it once, in document order.
    void offerGiven() {
        for (const Given& g : given_)
            if (!g.repeat) offer(g.node, g.value, g.element, g.name, false);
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
                say("", VariableAnswer::Unchanged);
        }
        return allTaken_;
    }

    void refuse(std::string name, VariableAnswer reason, std::string detail = {}) {
        say(std::move(name), reason, std::move(detail));
        allTaken_ = false;
    }
    std::vector<RefusedVariable>& refusals() { return refusals_; }

  private:
    // A value the document gives an element. twoValues: the document gives the element another
    // value too (secondName: the other's name, when another); repeat: another stands for it.
    struct Given {
        xml::Node node;
        VariableValue value;
        IPrivateDataElementPtr element;
        std::string name;
        bool twoValues = false;
        bool repeat = false;
        const std::string* secondName = nullptr;
    };

    // The value of the variable whose parts were just read: a part that cannot be read makes the
    // variable unreadable; parts that differ as values are two values.
    VariableValue oneValue(const IPrivateDataElementPtr& element, bool& twoValues) {
        if (parts_.empty()) return {};
        for (const VariableValue& part : parts_)
            if (part.form == VariableValue::Form::Unreadable) return part;
        for (size_t i = 1; i < parts_.size() && !twoValues; ++i)
            twoValues = !(parts_[i].form == parts_[0].form && parts_[i].text == parts_[0].text) &&
                        !element->SameDtmValue(parts_[0], parts_[i], context_);
        return parts_[0];
    }

    bool sameValue(const Given& first, const VariableValue& other) const {
        const VariableValue& value = first.value;
        if (value.form == other.form && value.text == other.text) return true;
        if (value.form == VariableValue::Form::Unreadable || other.form == VariableValue::Form::Unreadable)
            return false;
        return first.element->SameDtmValue(value, other, context_);
    }

    // Each thing is said once, however often the document gives cause.
    void say(std::string name, VariableAnswer reason, std::string detail = {}) {
        std::string key = name;
        key.append(1, '\0').append(1, static_cast<char>(reason)).append(detail);
        if (said_.insert(std::move(key)).second) refusals_.push_back({std::move(name), reason, std::move(detail)});
    }

    struct Deferred {
        xml::Node node;
        VariableValue value;
        IPrivateDataElementPtr element;
        std::string name;
    };

    void offer(const xml::Node& node, const VariableValue& value, const IPrivateDataElementPtr& element,
               const std::string& name, bool unitsSettled) {
        if (value.form == VariableValue::Form::Unreadable) {
            // A value made of parts no element holds is named as such.
            refuse(name, VariableAnswer::NotConvertible,
                   value.text.empty() ? std::string()
                                      : "its value is a " + std::string(value.text) + ", which no parameter takes");
            return;
        }
        VariableAnswer a = element->TakeDtmVariable(node, value, context_, unitsSettled);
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
                say(name, a);
                break;
            default:
                refuse(name, a == VariableAnswer::NotMine ? VariableAnswer::Unknown : a);
                break;
        }
    }

    // The element of a variable's name; within a path a short name stands for the element whose
    // path ends in it.
    IPrivateDataElementPtr elementOf(const std::string& name) {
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
    std::vector<Given> given_;
    std::vector<VariableValue> parts_;  // of the variable being read
    std::vector<RefusedVariable> refusals_;
    std::unordered_set<std::string> said_;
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
    set.gatherVariables(xml::descendants(root, xml::schema::kDataTypes, "DtmVariable"), places);
    set.gatherAddresses(xml::descendants(root, kSchema, kAddressName), places);
    // A document that gives one element two values changes nothing.
    if (!set.agree()) return answer(false);
    set.offerGiven();
    set.offerLater();
    return answer(set.conclude());
}

}  // namespace PXKRT02
