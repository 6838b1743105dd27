#include "platform/runtime/ParameterXml.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/com/Error.h"
#include "platform/runtime/ElementIndex.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/IPrivateDataModel.h"
#include "platform/runtime/RuntimeXml.h"
#include "platform/xml/Characters.h"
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

// What the names of a document's variables mean: a name is an element's full path, or a name
// relative to the path an enclosing fdt:DtmVariables@name gives (when that name is a path of the
// device: a group name that is none is a label) or else to the call's path; failing these, the
// name stands for the element whose path ends in "/" and the name, where only one does. Every
// element named lies under the call's path. Lives while the document is read, before any element
// changes.
class Names {
  public:
    Names(const IParameters& parameters, const std::string& path)
        : parameters_(parameters), path_(path), callBase_(path.empty() || path.ends_with('/') ? path : path + "/") {}

    // The element the name means, and how many elements it matches: several mean none of them.
    struct Meaning {
        IPrivateDataElementPtr element;
        size_t matches = 0;
    };
    Meaning of(const std::string& name, const xml::Node& variable) {
        if (auto e = inScope(parameters_.Find(name))) return {std::move(e), 1};
        const std::string& base = baseOf(variable);
        if (!base.empty())
            if (auto e = inScope(parameters_.Find(base + name))) return {std::move(e), 1};
        return endingIn(name, base == callBase_ ? std::string_view() : std::string_view(base));
    }

  private:
    IPrivateDataElementPtr inScope(IPrivateDataElementPtr e) const {
        return e && e->Name().starts_with(path_) ? std::move(e) : nullptr;
    }

    // The path of the nearest enclosing group that names one, else the call's; variables are
    // siblings in their hundreds, so their parent's is worked out once.
    const std::string& baseOf(const xml::Node& variable) {
        const xml::Node parent = variable.parent();
        if (parent == lastParent_ && lastParent_) return lastBase_;
        lastParent_ = parent;
        lastBase_ = callBase_;
        for (xml::Node n = parent; n && n.type() == pugi::node_element; n = n.parent()) {
            if (!xml::isElement(n, xml::schema::kDataTypes, "DtmVariables")) continue;
            const auto group = xml::attribute(n, "", "name");
            if (!group || group->empty()) continue;
            if (auto path = devicePath(*group)) {
                lastBase_ = std::move(*path);
                break;
            }
        }
        return lastBase_;
    }

    // The group name as a path of the device, written as the start of its elements' paths
    // ("FUNC/7/AI/"): as it stands, or below the call's path; nullopt for a label.
    std::optional<std::string> devicePath(std::string_view group) const {
        for (std::string path : {std::string(group), callBase_ + std::string(group)}) {
            if (!path.ends_with('/')) path += '/';
            if (!parameters_.GetChildren(path).empty()) return path;
        }
        return std::nullopt;
    }

    // The last step of a path: "PV_FTIME" of "FUNC/1/AI/PV_FTIME", "MASS_FLOW" of ".../MASS_FLOW/".
    static std::string_view lastStep(std::string_view path) {
        if (path.ends_with('/')) path.remove_suffix(1);
        const size_t slash = path.rfind('/');
        return slash == std::string_view::npos ? path : path.substr(slash + 1);
    }

    // The elements under the call's path (and under base, when given) whose path ends in "/" and
    // the name.
    Meaning endingIn(const std::string& name, std::string_view base) {
        if (byLastStep_.empty()) {
            elements_ = parameters_.Elements();
            for (const auto& e : elements_)
                if (e->Name().starts_with(path_)) byLastStep_.emplace_back(lastStep(e->Name()), &e);
            std::sort(byLastStep_.begin(), byLastStep_.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
        }
        Meaning meaning;
        const std::string tail = "/" + name;
        const auto [from, to] = std::equal_range(byLastStep_.begin(), byLastStep_.end(), Step{lastStep(name), nullptr},
                                                 [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto it = from; it != to; ++it) {
            const std::string& path = (*it->second)->Name();
            if (!path.ends_with(tail) || !path.starts_with(base)) continue;
            if (++meaning.matches == 1) meaning.element = *it->second;
        }
        if (meaning.matches > 1) meaning.element.reset();
        return meaning;
    }

    using Step = std::pair<std::string_view, const IPrivateDataElementPtr*>;  // views of elements_

    const IParameters& parameters_;
    const std::string& path_;
    const std::string callBase_;
    xml::Node lastParent_;
    std::string lastBase_;
    std::vector<IPrivateDataElementPtr> elements_;
    std::vector<Step> byLastStep_;
};

// One set of a parameter document: what it gives which element, and what became of it. Every
// value is gathered first, so a document that gives one thing two different values is refused
// before any is offered; repeats of one value are offered once.
class DocumentSet {
  public:
    DocumentSet(const IDTMContextPtr& context, std::shared_ptr<IParameters> parameters)
        : context_(context),
          parameters_(std::move(parameters)),
          model_(parameters_ ? parameters_->DataModel() : nullptr) {}

    // A variable in its place gives the element of its name its value; one elsewhere, or one
    // whose name means no element or several, is refused by name. A variable of an item that
    // mirrors a device parameter gives that parameter its value.
    void gatherVariables(const std::vector<xml::Node>& variables, Places& places, Names& names) {
        given_.reserve(given_.size() + variables.size());
        std::string name;
        for (const xml::Node& node : variables) {
            const std::string_view named = xml::attribute(node, "", "name").value_or("");
            if (named.empty()) {
                refuse("", VariableAnswer::Unknown, "has a variable without a name, which is not taken");
                continue;
            }
            if (const Place place = places.ofVariable(node); place != Place::Schema) {
                // Named, and refused by that name.
                anyKnown_ = true;
                refuse(named, VariableAnswer::Misplaced, placeText(place, kVariablesPlace));
                continue;
            }
            name.assign(named);
            Names::Meaning meant = names.of(name, node);
            if (meant.matches > 1) {
                anyKnown_ = true;
                refuse(named, VariableAnswer::Ambiguous, std::to_string(meant.matches));
                continue;
            }
            if (!meant.element) {
                refuse(named, VariableAnswer::Unknown);
                continue;
            }
            anyKnown_ = true;
            IPrivateDataElementPtr mirror;
            if (model_)
                if (auto mirrored = model_->MirroredElement(meant.element, context_)) {
                    mirror = std::move(meant.element);
                    meant.element = std::move(mirrored);
                }
            rtxml::variableValues(node, parts_);
            bool twoValues = false;
            const VariableValue value = oneValue(meant.element, twoValues);
            // The mirror's descriptor and status are its own, not the parameter's.
            given_.push_back({.node = mirror ? xml::Node() : node,
                              .value = value,
                              .element = std::move(meant.element),
                              .mirror = std::move(mirror),
                              .name = named,
                              .twoValues = twoValues});
        }
    }

    // The bus address gives the data model's element of the address its value: a mirror of the
    // element's own variable.
    void gatherAddresses(const std::vector<xml::Node>& addresses, Places& places) {
        IPrivateDataElementPtr element;
        for (const xml::Node& address : addresses) {
            if (const Place place = places.ofAddress(address); place != Place::Schema) {
                anyKnown_ = true;
                refuse(kAddressName, VariableAnswer::Misplaced, placeText(place, kAddressPlace));
                continue;
            }
            const auto text = xml::attribute(address, "", "slaveAddress");
            if (!text) {
                refuse(kAddressName, VariableAnswer::NotConvertible);
                continue;
            }
            if (!element) {
                element = model_ ? model_->BusAddressElement(context_) : nullptr;
                if (!element) {
                    refuse(kAddressName, VariableAnswer::Unknown);
                    return;
                }
            }
            anyKnown_ = true;
            // A number: its type collapses the blanks around it.
            given_.push_back({.value = {VariableValue::Form::Display, xml::collapsed(*text)},
                              .element = element,
                              .mirror = element,
                              .name = kAddressName});
        }
    }

    // True when every element is given one value, however often; each element given two is
    // refused by name, in document order.
    bool agree() {
        for (const auto& [first, more] : repeatedElements()) {
            std::vector<size_t> group{first};
            group.insert(group.end(), more.begin(), more.end());
            settle(group);
        }
        weighDerived();
        bool agreed = true;
        for (const Given& g : given_)
            if (g.twoValues) {
                refuse(g.name, VariableAnswer::Conflicting, std::string(g.secondName));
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

    void refuse(std::string_view name, VariableAnswer reason, std::string detail = {}) {
        say(name, reason, std::move(detail));
        allTaken_ = false;
    }
    std::vector<RefusedVariable>& refusals() { return refusals_; }

  private:
    // A value the document gives an element. mirror: the item or place the value was given to,
    // which mirrors element (nullptr: given to element itself). twoValues: the document gives the
    // element another value too (secondName: the other's name, when another); repeat: another
    // stands for it. name views the document, or a constant.
    struct Given {
        xml::Node node{};
        VariableValue value{};
        IPrivateDataElementPtr element{};
        IPrivateDataElementPtr mirror{};
        std::string_view name{};
        bool twoValues = false;
        bool repeat = false;
        std::string_view secondName{};
    };

    // The value of the variable whose parts were just read: a part that cannot be read makes the
    // variable unreadable; parts that differ as values are two values, unless one of them is no
    // value of the element at all: then the variable is unreadable.
    VariableValue oneValue(const IPrivateDataElementPtr& element, bool& twoValues) {
        if (parts_.empty()) return {};
        for (const VariableValue& part : parts_)
            if (part.form == VariableValue::Form::Unreadable) return part;
        for (size_t i = 1; i < parts_.size(); ++i) {
            if (parts_[i] == parts_[0] || element->SameDtmValue(parts_[0], parts_[i], context_)) continue;
            for (const VariableValue& part : parts_)
                if (!element->ReadsDtmValue(part, context_)) return {VariableValue::Form::Unreadable, {}};
            twoValues = true;
            break;
        }
        return parts_[0];
    }

    bool sameValue(const Given& first, const Given& other) const {
        const VariableValue& value = first.value;
        if (value == other.value) return true;
        if (value.form == VariableValue::Form::Unreadable || other.value.form == VariableValue::Form::Unreadable)
            return false;
        return first.element->SameDtmValue(value, other.value, context_);
    }

    // The values given to an element given more than once: the first, then the others in
    // document order; groups ordered by their first.
    std::vector<std::pair<size_t, std::vector<size_t>>> repeatedElements() const {
        std::vector<std::pair<size_t, std::vector<size_t>>> groups;
        ElementIndex firsts;
        firsts.reset(given_.size());
        std::vector<size_t> groupOf;  // of a first value that is repeated: its group
        for (size_t i = 0; i < given_.size(); ++i) {
            const auto [first, isNew] = firsts.insert(given_[i].element.get(), i);
            if (isNew) continue;
            if (groupOf.empty()) groupOf.assign(given_.size(), SIZE_MAX);
            if (groupOf[first] == SIZE_MAX) {
                groupOf[first] = groups.size();
                groups.push_back({first, {}});
            }
            groups[groupOf[first]].second.push_back(i);
        }
        std::sort(groups.begin(), groups.end());
        return groups;
    }

    // The values one element is given (indices in document order, at least two): one of them is
    // offered, and the others stand by it, or the document gives the element two values.
    void settle(std::span<const size_t> group) {
        using Form = VariableValue::Form;
        std::vector<size_t> values;  // that say something
        for (const size_t k : group)
            if (given_[k].value.form != Form::None && given_[k].value.form != Form::Unreadable) values.push_back(k);
        const auto standBy = [&](size_t chosen) {
            for (const size_t k : group)
                if (k != chosen && given_[k].value.form != Form::Unreadable) given_[k].repeat = true;
        };
        const auto allSame = [&] {
            return std::all_of(values.begin() + 1, values.end(),
                               [&](size_t k) { return sameValue(given_[values.front()], given_[k]); });
        };
        // A variable without a value says nothing; one that cannot be read is refused on its own.
        if (values.empty() || allSame()) return standBy(values.empty() ? group.front() : values.front());
        // A value the element cannot read at all is no second value beside another.
        std::erase_if(values, [&](size_t k) {
            if (given_[k].element->ReadsDtmValue(given_[k].value, context_)) return false;
            given_[k].value = {Form::Unreadable, {}};
            return true;
        });
        if (values.empty() || allSame()) return standBy(values.empty() ? group.front() : values.front());
        // In one place two values that differ are two values.
        const auto firstOf = [&](bool mirrored) {
            const auto it = std::find_if(values.begin(), values.end(),
                                         [&](size_t k) { return (given_[k].mirror != nullptr) == mirrored; });
            return it == values.end() ? given_.size() : *it;
        };
        const size_t direct = firstOf(false), mirrored = firstOf(true);
        for (const size_t k : values) {
            const size_t first = given_[k].mirror ? mirrored : direct;
            if (!sameValue(given_[first], given_[k])) return markTwoValues(first, k);
        }
        // Two places, one value each: an edit in one is taken where the other repeats what the
        // instance holds.
        const bool directHeld = given_[direct].element->HoldsDtmValue(given_[direct].value, context_);
        const bool mirrorHeld = given_[mirrored].mirror->HoldsDtmValue(given_[mirrored].value, context_);
        if (directHeld) return standBy(mirrorHeld ? direct : mirrored);
        if (mirrorHeld) return standBy(direct);
        markTwoValues(std::min(direct, mirrored), std::max(direct, mirrored));
    }

    // Values the model's rules derive from one another: the one that repeats what the instance
    // holds stands by the other's edit; two edits that disagree are two values.
    void weighDerived() {
        if (!model_) return;
        std::vector<size_t> at;  // the given value of each document value
        document_.reserve(given_.size());
        for (size_t k = 0; k < given_.size(); ++k)
            if (!given_[k].repeat) {
                document_.push_back({given_[k].element.get(), given_[k].value});
                at.push_back(k);
            }
        for (const DerivedVerdict& v : model_->WeighDerivedValues(document_, context_)) {
            if (v.at >= at.size() || v.other >= at.size()) continue;
            if (v.kind == DerivedVerdict::Kind::StandsBy)
                given_[at[v.at]].repeat = true;
            else
                markTwoValues(at[v.at], at[v.other]);
        }
    }

    void markTwoValues(size_t first, size_t second) {
        given_[first].twoValues = true;
        if (given_[second].name != given_[first].name) given_[first].secondName = given_[second].name;
    }

    // Each thing is said once, however often the document gives cause.
    void say(std::string_view name, VariableAnswer reason, std::string detail = {}) {
        std::string key(name);
        key.append(1, '\0').append(1, static_cast<char>(reason)).append(detail);
        if (said_.insert(std::move(key)).second) refusals_.push_back({std::string(name), reason, std::move(detail)});
    }

    struct Deferred {
        xml::Node node;
        VariableValue value;
        IPrivateDataElementPtr element;
        std::string_view name;
    };

    void offer(const xml::Node& node, const VariableValue& value, const IPrivateDataElementPtr& element,
               std::string_view name, bool unitsSettled) {
        if (value.form == VariableValue::Form::Unreadable) {
            // A value made of parts no element holds is named as such.
            refuse(name, VariableAnswer::NotConvertible,
                   value.text.empty() ? std::string()
                                      : "its value is a " + std::string(value.text) + ", which no parameter takes");
            return;
        }
        ReplacedByTake replaced;
        VariableAnswer a;
        try {
            a = element->TakeDtmVariable(node, value, context_, unitsSettled, &replaced);
        } catch (const com::Error& e) {
            refuse(name, VariableAnswer::Failed, e.description());
            return;
        }
        if (a == VariableAnswer::Later && unitsSettled) a = VariableAnswer::NotConvertible;
        switch (a) {
            case VariableAnswer::Taken:
                // A value the rules would change is not changed in silence: it is put back before
                // they run, and refused saying what they would change.
                if (auto change = model_ ? model_->RulesWouldChange(element, context_, document_) : std::nullopt) {
                    element->PutBack(std::move(replaced), context_);
                    refuse(name, VariableAnswer::OutOfRange, *change + "; it keeps the value it had");
                    break;
                }
                // A value the rules fail on is no value the instance keeps: it is put back, and
                // the rules follow the value put back.
                if (auto error = parameters_->NotifyChangedChecked(element, "")) {
                    element->PutBack(std::move(replaced), context_);
                    parameters_->NotifyChanged(element, "");
                    refuse(name, VariableAnswer::Failed, std::move(*error));
                } else {
                    ++taken_;
                }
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

    const IDTMContextPtr& context_;
    std::shared_ptr<IParameters> parameters_;
    std::shared_ptr<IPrivateDataModel> model_;
    std::vector<Given> given_;
    std::vector<DocumentValue> document_;  // what the document gives, for the model's rules
    std::vector<VariableValue> parts_;     // of the variable being read
    std::vector<RefusedVariable> refusals_;
    std::unordered_set<std::string> said_;
    std::vector<Deferred> later_;
    bool anyKnown_ = false;
    bool allTaken_ = true;
    size_t taken_ = 0;
    size_t unchanged_ = 0;
};

}  // namespace

bool ParameterXml::SetParameters(const std::string& document, const IDTMContextPtr& context,
                                 const std::string& parameterPath, int32_t, std::vector<RefusedVariable>* refused) {
    auto parameters = context ? context->Parameters() : nullptr;
    DocumentSet set(context, parameters);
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
    {
        Names names(*parameters, parameterPath);
        set.gatherVariables(xml::descendants(root, xml::schema::kDataTypes, "DtmVariable"), places, names);
    }
    set.gatherAddresses(xml::descendants(root, kSchema, kAddressName), places);
    // A document that gives one element two values changes nothing.
    if (!set.agree()) return answer(false);
    set.offerGiven();
    set.offerLater();
    return answer(set.conclude());
}

}  // namespace PXKRT02
