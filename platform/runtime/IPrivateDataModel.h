#pragma once
// The DTM's device-specific data model, called by the runtime: identity texts of the DTM, model
// creation, language, change handling and the DP-V1 codec of single elements.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/com/Object.h"
#include "platform/com/Variant.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/RuntimeFwd.h"

namespace PXKRT02 {

// A value a parameter document gives an element, in document order, as the runtime offers it.
struct DocumentValue {
    IPrivateDataElement* element = nullptr;
    VariableValue value{};
};

// What the model says of one value of a document (at, an index of its values) beside another
// (other) that the model's rules derive it from, or derive from it: StandsBy, it repeats what the
// instance holds while the other is the edit, so it is not offered; TwoValues, both are edits and
// they disagree, which refuses the document naming both.
struct DerivedVerdict {
    enum class Kind : uint8_t { StandsBy, TwoValues } kind = Kind::StandsBy;
    size_t at = 0;
    size_t other = 0;
};

// What is wrong with a parameter's value, said of a write it keeps from going out and of a read's
// answer that carried it: NoValue, there is none (the element holds none, so a write would send
// the device a value nobody set; or the answer gave none, and the element keeps the value it had);
// Unfit, it is one the element cannot hold (as a project file or the device gave it), which a
// write would send cut or rounded.
enum class ValueFault : uint8_t { NoValue, Unfit };

// A parameter (the element, or a member of a record) whose value is at fault, and why.
struct FaultyValue {
    std::string parameter;
    ValueFault fault = ValueFault::NoValue;
    bool operator==(const FaultyValue&) const = default;
};

// What BuildTransactionRequest made of a request: built (to be sent), or not; a write not built
// for what it would carry names each value that keeps it back.
struct RequestBuilt {
    bool built = false;
    std::vector<FaultyValue> withheld = {};
    explicit operator bool() const { return built; }
};

// What the data model made of an answer (ReadTransactionResponse), and what it asks for next.
struct AnswerTaken {
    bool taken = false;                      // the answer is the element's, and was taken in
    bool retry = false;                      // the device was busy: send the transaction again
    bool readBack = false;                   // the write went through: read the element back after it
    std::vector<FaultyValue> findings = {};  // the parameters it carried with no value, or one they cannot hold
    explicit operator bool() const { return taken; }
};

// Of the writes a download below a path makes for a user of every right, how many the current
// user's level keeps back: they stay in the project only.
struct KeptBack {
    int32_t kept = 0;
    int32_t of = 0;
};

// What a download does with an element below its path. It writes it among its other writes:
// InOrder, in the model's order; First, before all others, Last, after all others (a write that,
// sent earlier, would keep the device from taking the writes after it, or that must go before the
// device takes them). Or it does not: KeptBack, the current user's level may not write it (it stays
// in the project only); None, no download writes it.
enum class DownloadPlace : uint8_t { InOrder, First, Last, KeptBack, None };

// What a download does with each of elements where the data model says nothing more: an element a
// download selects (IsDownloadParam) is written in order, the others are not.
inline std::vector<DownloadPlace> DownloadPlacesBySelection(const IDTMContextPtr& context,
                                                            std::span<const IPrivateDataElementPtr> elements) {
    std::vector<DownloadPlace> places;
    places.reserve(elements.size());
    for (const auto& e : elements)
        places.push_back(e->IsDownloadParam(context) ? DownloadPlace::InOrder : DownloadPlace::None);
    return places;
}

struct IPrivateDataModel : virtual com::Object {
    virtual std::string DTMName() const = 0;
    virtual std::string DTMVendor() const = 0;
    virtual std::string DTMVersion() const = 0;
    virtual com::Date DTMDate() const = 0;
    virtual std::string DTMDescriptor() const = 0;

    // Builds every element into the context's parameter collection.
    virtual void CreateModel(const IDTMContextPtr& context) = 0;
    virtual void SetLanguage(const IDTMContextPtr& context, int32_t languageId) = 0;
    // One element changed; runs the rules (which may change further elements, reported as nested
    // DataChanged calls). Errors of the rules pass on to the caller.
    virtual void DataChanged(const IPrivateDataElementPtr& element, const IDTMContextPtr& context) = 0;
    // The whole data set changed (loaded, applied from a document).
    virtual void DataSetChanged(const IDTMContextPtr& context) = 0;

    // Fills slot, index and, for a write, the data of request; not built when the element has no
    // device address, or, naming why, when a write would carry a value that must not go out (a
    // download leaves such an element out and names those values).
    virtual RequestBuilt BuildTransactionRequest(const IDTMContextPtr& context,
                                                 const std::shared_ptr<ITransaction>& request, bool isWrite,
                                                 const IPrivateDataElementPtr& element) = 0;
    // Takes a response into the element; not taken when it is not the element's. answered: the
    // request of the process whose transaction this answers (a write's answer ends that write's
    // wait); nullptr for a read-back, or for an answer outside a process.
    virtual AnswerTaken ReadTransactionResponse(const IDTMContextPtr& context,
                                                const std::shared_ptr<ITransaction>& response, bool isWrite,
                                                const IPrivateDataElementPtr& element,
                                                const IDataExchangeRequest* answered) = 0;

    // What a download does with each of elements, the elements below its path in the model's order
    // (one place for each, in their order); elements of one place are written in that order.
    virtual std::vector<DownloadPlace> DownloadPlaces(const IDTMContextPtr& context,
                                                      std::span<const IPrivateDataElementPtr> elements) const {
        return DownloadPlacesBySelection(context, elements);
    }
    // The device's bus address as the DTM holds it, for the connect request; nullopt when it
    // holds none (the runtime then takes the default address).
    virtual std::optional<int> BusAddress(const IDTMContextPtr&) const { return std::nullopt; }
    // The element that holds it, which a parameter document's bus address goes to; nullptr when
    // the model holds none.
    virtual IPrivateDataElementPtr BusAddressElement(const IDTMContextPtr&) const { return nullptr; }
    // The element that element mirrors: an item of the DTM's own that its rules keep equal to a
    // device parameter. A parameter document's value for element is that parameter's, taken with
    // its rights and range, and the rules make element follow. nullptr when element mirrors none.
    virtual IPrivateDataElementPtr MirroredElement(const IPrivateDataElementPtr&, const IDTMContextPtr&) const {
        return nullptr;
    }
    // Where the model's rules derive bytes of an element's value: what they would change of the
    // value the element holds, just taken from a parameter document before the rules ran, with the
    // document's values (what the document leaves in force counts, not only what is held yet).
    // nullopt when they keep it as given. A value they would change is put back and refused by
    // name, never changed in silence.
    virtual std::optional<std::string> RulesWouldChange(const IPrivateDataElementPtr&, const IDTMContextPtr&,
                                                        std::span<const DocumentValue> /*document*/) const {
        return std::nullopt;
    }
    // Where the model's rules derive one element's value from another's and a document gives both:
    // which one is the edit, asked once before any value is offered. Without an answer, each value
    // is offered in document order.
    virtual std::vector<DerivedVerdict> WeighDerivedValues(std::span<const DocumentValue> /*document*/,
                                                           const IDTMContextPtr&) const {
        return {};
    }
};

}  // namespace PXKRT02
