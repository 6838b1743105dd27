#include "datamodel/clsDataModel.h"

#include <BuildInfo.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <typeinfo>
#include <utility>

#include "core/Conversions.h"
#include "core/LangTexts.h"
#include "datamodel/Codec.h"
#include "datamodel/ModelAssembly.h"
#include "datamodel/SlaveBusParamSet.h"
#include "datamodel/TextBinding.h"
#include "datamodel/clsDataElement.h"
#include "platform/com/Error.h"
#include "platform/com/TextLocale.h"
#include "platform/runtime/ICommunicationManager.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IGUIManager.h"
#include "platform/runtime/ILanguageDictionary.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IUserInformation.h"
#include "platform/xml/Node.h"

namespace QDV730DTM {

namespace {

constexpr const char* kDataStatus = "~/DataStatus";
constexpr const char* kDictionary = "DTMDictionary";
constexpr int32_t kRuntimeStateClean = 1;
constexpr int32_t kRuntimeStateInputError = 2;

// The unit texts of the current language replace the table's texts of the codes they name.
void applyUnitTexts(const PXKRT02::ILanguageDictionary& dictionary, clsPROFIBUSProfil3Units& units) {
    const auto section = dictionary.GetSection("units");
    if (!section) return;
    std::string key = "unit_";
    for (int32_t code = pp3MinConstUnitIdx; code <= pp3MaxUnitIdx; ++code) {
        key.resize(5);
        key += std::to_string(code);
        const xml::Node entry = section->Entry(key);
        if (!entry) continue;
        const auto text = PXKRT02::EntryAttribute(entry, "text");
        if (!text) throw com::Error(com::err::InvalidUseOfNull, "clsDataModel", key);
        units.PROFIBUSProfil3UnitString(code, std::string(*text));
    }
}

// What one element contributes to the data-set state.
enum StateBit : uint8_t {
    sbInputError = 0x1,  // an input error or the needed bit: runtime state 2
    sbChanged = 0x2,     // differs from its reference value
    sbNotOnline = 0x4,   // a transfer element that is not as last read from the device
    sbNotSaved = 0x8,    // counts for "saved" and differs from its saved value
    sbFailed = 0x10,     // a comparison raised: only the walk knows where that error surfaces
};
constexpr size_t kStateBitCount = 5;
using StateCounts = std::array<int32_t, kStateBitCount>;

void countBits(StateCounts& counts, uint8_t bits, int32_t sign) {
    for (size_t i = 0; i < kStateBitCount; ++i)
        if (bits & (1u << i)) counts[i] += sign;
}

bool anyHas(const StateCounts& counts, StateBit bit) {
    return counts[static_cast<size_t>(std::countr_zero(static_cast<unsigned>(bit)))] > 0;
}

// Items through which pages coordinate (the open transaction monitor, the running method
// analysis): opening a page changes them, which is no change of the data set.
bool coordinatesPages(const PXKRT02::IPrivateDataElement& p) {
    if (p.ValueType() == vt::Node) return false;
    const std::string& name = p.Name();
    return name == "InvokeId_ctl_TR_Monitor" || name == "IsMethodRunning";
}

// The element's part in the walk below, alone. e is the element when it is one of ours.
uint8_t stateBits(const PXKRT02::IPrivateDataElementPtr& p, const clsDataElement* e,
                  const PXKRT02::IPrivateDataElement* dataStatus, const PXKRT02::IDTMContextPtr& context) {
    uint8_t bits = 0;
    try {
        if (p->StatusFlags() & (sf::InputErrorMask | sf::Needed)) bits |= sbInputError;
        if (p->ValueType() != vt::Node && p.get() != dataStatus) {
            if (e && (e->CalcParamStatusFlags(context, e->TransientValue()) & sf::Changed)) {
                bits |= sbChanged;
            } else if (p->IsDownloadParam(context) || p->IsUploadParam(context)) {
                const com::Variant device = p->DeviceValue();
                if (!(p->PersistentValue().isEmpty() && !device.isEmpty() &&
                      IsVariantEqual(p->TransientValue(), device)))
                    bits |= sbNotOnline;
            }
        }
        if ((p->ElementMode() & em::CountsForSaved) && !IsVariantEqual(p->TransientValue(), p->PersistentValue()))
            bits |= sbNotSaved;
    } catch (const com::Error&) {
        return sbFailed;
    }
    return bits;
}

bool sameTextLocale(const com::TextLocale& a, const com::TextLocale& b) {
    return a.decimalSeparator == b.decimalSeparator && a.groupSeparator == b.groupSeparator &&
           a.shortDate == b.shortDate && a.longDate == b.longDate && a.longTime == b.longTime &&
           a.shortTime == b.shortTime && a.am == b.am && a.pm == b.pm;
}

}  // namespace

// Each element's contribution as of its last change, and how many elements have each bit.
struct clsDataModel::StateCache {
    struct Entry {
        std::shared_ptr<clsDataElement> element;
        uint8_t bits = 0;
    };

    ~StateCache() { reset(); }

    void reset() {
        for (auto& entry : entries) entry.element->WatchChanges(nullptr, 0);
        entries.clear();
        foreign.clear();
        log.changed.clear();
        counts = {};
        parameters = nullptr;
        dataStatus = nullptr;
        count = -1;
    }

    void update(Entry& entry, const PXKRT02::IDTMContextPtr& context) {
        entry.element->UnmarkChanged();
        const uint8_t bits = stateBits(entry.element, entry.element.get(), dataStatus.get(), context);
        countBits(counts, entry.bits, -1);
        countBits(counts, bits, +1);
        entry.bits = bits;
    }

    // The collection these entries were taken from: identity and size only, never used.
    const PXKRT02::IParameters* parameters = nullptr;
    int32_t count = -1;
    PXKRT02::IPrivateDataElementPtr dataStatus;
    // What the contributions also depend on beyond the elements themselves.
    TransferSelection selection;
    com::TextLocale locale;

    ElementChangeLog log;
    std::vector<Entry> entries;
    // Elements that are not ours report no changes: they are looked at on every evaluation.
    std::vector<PXKRT02::IPrivateDataElementPtr> foreign;
    StateCounts counts{};
};

clsDataModel::clsDataModel(const ModelAssembly& assembly)
    : assembly_(assembly),
      stateCache_(std::make_unique<StateCache>()),
      deviceRecord_(assembly.createDeviceRecord ? assembly.createDeviceRecord() : nullptr) {}

clsDataModel::~clsDataModel() = default;

namespace {

// The unit table's owner: the DTM's own data model is told by its type, which costs next to nothing
// however often its elements ask; any other model (a stand-in) by the owner's interface.
const IUnitTableOwner* unitTableOwner(const PXKRT02::IPrivateDataModel* model) {
    if (!model) return nullptr;
    if (typeid(*model) == typeid(clsDataModel)) return static_cast<const clsDataModel*>(model);
    return dynamic_cast<const IUnitTableOwner*>(model);
}

}  // namespace

std::shared_ptr<clsPROFIBUSProfil3Units> ModelUnitTable(const PXKRT02::IParameters& parameters) {
    const auto model = parameters.DataModel();
    const IUnitTableOwner* owner = unitTableOwner(model.get());
    return owner ? owner->PROFIBUSProfil3Units() : nullptr;
}

std::shared_ptr<const clsPROFIBUSProfil3Units> UnitTableOf(const PXKRT02::IDTMContextPtr& context) {
    if (auto parameters = context ? context->Parameters() : nullptr)
        if (auto table = ModelUnitTable(*parameters)) return table;
    static const auto builtin = std::make_shared<const clsPROFIBUSProfil3Units>();
    return builtin;
}

std::string clsDataModel::DTMName() const { return "QDV730DTM"; }

// The DTM's version information, as the build writes it (the device information says the same).
std::string clsDataModel::DTMVendor() const { return QDV_DTM_VENDOR; }

std::string clsDataModel::DTMVersion() const { return QDV_VERSION; }

com::Date clsDataModel::DTMDate() const {
    // A malformed date still gives a date rather than an error.
    int y = 0, m = 0, d = 0;
    if (std::sscanf(QDV_DTM_DATE, "%4d-%2d-%2d", &y, &m, &d) == 3 && m >= 1 && m <= 12 && d >= 1 && d <= 31)
        return com::dateSerial(y, m, d);
    return {};
}

std::string clsDataModel::DTMDescriptor() const { return QDV_DTM_DESCRIPTOR; }

PXKRT02::IPrivateDataElementPtr clsDataModel::BusAddressElement(const PXKRT02::IDTMContextPtr& context) const {
    auto parameters = context ? context->Parameters() : nullptr;
    return parameters ? parameters->Find("~/Address") : nullptr;
}

PXKRT02::IPrivateDataElementPtr clsDataModel::MirroredElement(const PXKRT02::IPrivateDataElementPtr& element,
                                                              const PXKRT02::IDTMContextPtr& context) const {
    if (!element || element->Name() != kTagItem) return nullptr;
    auto parameters = context ? context->Parameters() : nullptr;
    return parameters ? parameters->Find(kTagParameter) : nullptr;
}

std::optional<std::string> clsDataModel::RulesWouldChange(const PXKRT02::IPrivateDataElementPtr& element,
                                                          const PXKRT02::IDTMContextPtr& context,
                                                          std::span<const PXKRT02::DocumentValue> document) const {
    auto parameters = context ? context->Parameters() : nullptr;
    if (!element || !parameters) return std::nullopt;
    return SlaveBusParamSetNotKept(*element, *parameters, document, context);
}

std::vector<PXKRT02::DerivedVerdict> clsDataModel::WeighDerivedValues(std::span<const PXKRT02::DocumentValue> document,
                                                                      const PXKRT02::IDTMContextPtr& context) const {
    return WeighSlaveBusParamSetValues(document, context);
}

std::optional<int> clsDataModel::BusAddress(const PXKRT02::IDTMContextPtr& context) const {
    auto address = BusAddressElement(context);
    if (!address) return std::nullopt;
    try {
        const com::Variant value = address->TransientValue();
        if (value.isEmpty() || value.isNull()) return std::nullopt;
        return value.toLong();
    } catch (const com::Error&) {
        return std::nullopt;
    }
}

void clsDataModel::CreateModel(const PXKRT02::IDTMContextPtr& context) {
    if (auto dictionary = context->Dictionary(); dictionary && !dictionary->LoadedRoot())
        dictionary->Load(context, kDictionary);
    units_ = std::make_shared<clsPROFIBUSProfil3Units>();
    stateCache_->reset();
    assembly_.createDataModel(context);
    shareDescriptions(*context->Parameters());
    context->Parameters()->DataSetState(0);
    if (auto communication = context->Communication()) {
        communication->FirstOption(1);
        communication->SecondOption(2);
    }
}

void clsDataModel::SetLanguage(const PXKRT02::IDTMContextPtr& context, int32_t languageId) {
    const int32_t id = MakeLCID(PrimaryLangId(languageId), 0, 0);
    if (languageId_ != 0 && languageId_ == id) return;
    try {
        auto dictionary = context->Dictionary();
        if (!dictionary) throw com::Error(com::err::ObjectVariableNotSet, "clsDataModel");
        bool ok = false;
        dictionary->SetLanguage(id, 0, ok);
        if (!ok && dictionary->Load(context, kDictionary)) dictionary->SetLanguage(id, 0, ok);
        if (units_) applyUnitTexts(*dictionary, *units_);
        SetLanguageTexts(context);
    } catch (const std::exception&) {
        // LanguageId stays, so the next call tries again.
        try {
            context->ShowError("Error setting LanguageId " + std::to_string(id));
        } catch (const std::exception&) {
        }
        return;
    }
    languageId_ = id;
    auto parameters = context->Parameters();
    for (const auto& p : parameters->Elements()) {
        if (p->ElementMode() & em::DeviceCommand) continue;
        if (auto* e = AsDataElement(p.get()))
            assembly_.refreshDependentValues(std::shared_ptr<clsDataElement>(p, e), parameters, true);
    }
    shareDescriptions(*parameters);
}

void clsDataModel::shareDescriptions(const PXKRT02::IParameters& parameters) {
    clsDataElement::ShareDescriptions(parameters.Elements());
}

void clsDataModel::DataChanged(const PXKRT02::IPrivateDataElementPtr& element, const PXKRT02::IDTMContextPtr& context) {
    ++nestLevel_;
    try {
        // While the whole set is validated, an element the walk has still to reach gets its rules
        // run there, after this change: running them now as well would only do that twice.
        const bool walkRunsIt = processingCompleteValidation_ && walkReaches(element.get());
        if (auto e = walkRunsIt ? nullptr : AsDataElement(element)) assembly_.onDataChanged(e, context, nestLevel_);
    } catch (...) {
        --nestLevel_;
        throw;
    }
    --nestLevel_;
    // Once per outermost change, not for every change the rules make on the way; within a bulk
    // change, a complete validation or a response, once at its end.
    if (nestLevel_ == 0) {
        if (mayEvaluateNow(context))
            EvaluateDataSetState(context);
        else
            evaluationPending_ = true;
    }
}

bool clsDataModel::mayEvaluateNow(const PXKRT02::IDTMContextPtr& context) const {
    if (nestLevel_ != 0 || responsesInProgress_ != 0 || processingCompleteValidation_) return false;
    auto parameters = context->Parameters();
    return !(parameters && parameters->IsUpdating());
}

void clsDataModel::DataSetChanged(const PXKRT02::IDTMContextPtr& context) {
    processingCompleteValidation_ = true;
    const auto elements = context->Parameters()->Elements();
    walk_.reset(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) {
        const auto& p = elements[i];
        if (!(p->ElementMode() & em::DeviceCommand) && AsDataElement(p.get())) walk_.insert(p.get(), i);
    }
    walkAt_ = 0;
    try {
        for (size_t i = 0; i < elements.size(); ++i) {
            walkAt_ = i;
            const auto& p = elements[i];
            if (!walkReaches(p.get(), true)) continue;
            assembly_.onDataChanged(std::static_pointer_cast<clsDataElement>(p), context, 1);
        }
    } catch (...) {
        walk_.clear();
        processingCompleteValidation_ = false;
        throw;
    }
    walk_.clear();
    processingCompleteValidation_ = false;
    EvaluateDataSetState(context);
}

bool clsDataModel::walkReaches(const PXKRT02::IPrivateDataElement* element, bool orNow) const {
    const auto at = walk_.find(element);
    if (!at) return false;
    return orNow ? *at >= walkAt_ : *at > walkAt_;
}

void clsDataModel::EvaluateDataSetState(const PXKRT02::IDTMContextPtr& context) {
    evaluationPending_ = false;
    const DataSetStateResult result = ComputeDataSetState(context);
    auto parameters = context->Parameters();
    if (auto status = parameters->Find(kDataStatus)) {
        if (!com::equals(com::Variant(result.status), status->TransientValue())) {
            status->TransientValue(com::Variant(result.status));
            if (auto guis = context->GUIs()) guis->ParameterChanged(status, "");
        }
    }
    parameters->DataSetState(result.runtimeState);
}

DataSetStateResult clsDataModel::ComputeDataSetState(const PXKRT02::IDTMContextPtr& context) {
    auto parameters = context->Parameters();
    StateCache& cache = *stateCache_;
    auto dataStatus = parameters->Find(kDataStatus);

    const bool sameSet =
        cache.parameters == parameters.get() && cache.count == parameters->Count() && cache.dataStatus == dataStatus;
    if (!sameSet) {
        cache.reset();
        cache.dataStatus = dataStatus;
        const auto elements = parameters->Elements();
        // At most as many entries as elements: the cache lives as long as the instance.
        cache.entries = {};
        cache.entries.reserve(elements.size());
        for (const auto& p : elements) {
            if (coordinatesPages(*p)) continue;  // no part in the state, whatever it holds
            if (auto e = AsDataElement(p)) {
                cache.entries.push_back({e, 0});
                e->WatchChanges(&cache.log, static_cast<uint32_t>(cache.entries.size() - 1));
            } else {
                cache.foreign.push_back(p);
            }
        }
        // Only a complete set of entries counts as taken.
        cache.parameters = parameters.get();
        cache.count = parameters->Count();
    }

    const TransferSelection selection = CurrentTransferSelection(context);
    const com::TextLocale& locale = com::textLocale();
    if (!sameSet || selection != cache.selection || !sameTextLocale(locale, cache.locale)) {
        // Which elements transfer, or how values print, changed: every contribution anew.
        cache.selection = selection;
        cache.locale = locale;
        cache.log.changed.clear();
        for (auto& entry : cache.entries) cache.update(entry, context);
    } else {
        for (size_t i = 0; i < cache.log.changed.size(); ++i)
            cache.update(cache.entries[cache.log.changed[i]], context);
        cache.log.changed.clear();
    }

    StateCounts counts = cache.counts;
    for (const auto& p : cache.foreign) countBits(counts, stateBits(p, nullptr, dataStatus.get(), context), +1);
    if (anyHas(counts, sbFailed)) return ComputeDataSetStateByWalk(context);

    // The walk stops looking for "changed" and "online" at the first change, so an element
    // changed anywhere means not online, whatever the others.
    const bool changed = anyHas(counts, sbChanged);
    const bool online = !changed && !anyHas(counts, sbNotOnline);
    const bool saved = !anyHas(counts, sbNotSaved);
    return {changed  ? dssChanged
            : online ? dssOnline
            : saved  ? dssSaved
                     : dssMixed,
            anyHas(counts, sbInputError) ? kRuntimeStateInputError : kRuntimeStateClean};
}

DataSetStateResult clsDataModel::ComputeDataSetStateByWalk(const PXKRT02::IDTMContextPtr& context) const {
    auto parameters = context->Parameters();
    const auto dataStatus = parameters->Find(kDataStatus);
    bool changed = false;
    bool online = true;
    bool saved = true;
    int32_t runtimeState = kRuntimeStateClean;

    for (const auto& p : parameters->Elements()) {
        if (runtimeState == kRuntimeStateClean && (p->StatusFlags() & (sf::InputErrorMask | sf::Needed)))
            runtimeState = kRuntimeStateInputError;

        if ((!changed || online) && p->ValueType() != vt::Node && p != dataStatus && !coordinatesPages(*p)) {
            auto e = std::dynamic_pointer_cast<clsDataElement>(p);
            if (e && (e->CalcParamStatusFlags(context, e->TransientValue()) & sf::Changed)) {
                changed = true;
                online = false;
            } else if (p->IsDownloadParam(context) || p->IsUploadParam(context)) {
                // Online means: read from the device and nothing saved or edited since.
                const com::Variant device = p->DeviceValue();
                online = online && p->PersistentValue().isEmpty() && !device.isEmpty() &&
                         IsVariantEqual(p->TransientValue(), device);
            }
        }

        if (saved && (p->ElementMode() & em::CountsForSaved) &&
            !IsVariantEqual(p->TransientValue(), p->PersistentValue()))
            saved = false;
    }

    return {changed ? dssChanged : online ? dssOnline : saved ? dssSaved : dssMixed, runtimeState};
}

PXKRT02::RequestBuilt clsDataModel::BuildTransactionRequest(const PXKRT02::IDTMContextPtr& context,
                                                            const std::shared_ptr<PXKRT02::ITransaction>& request,
                                                            bool isWrite,
                                                            const PXKRT02::IPrivateDataElementPtr& element) {
    auto e = std::dynamic_pointer_cast<clsDataElement>(element);
    if (!e) return {};
    return QDV730DTM::BuildTransactionRequest(context, request, isWrite, e);
}

std::vector<PXKRT02::DownloadPlace> clsDataModel::DownloadPlaces(
    const PXKRT02::IDTMContextPtr& context, std::span<const PXKRT02::IPrivateDataElementPtr> elements) const {
    // The rule IsDownloadParam applies, for this user and for one of every right, read once.
    const TransferSelection user = CurrentTransferSelection(context);
    TransferSelection everyRight = user;
    everyRight.userLevel = PXKRT02::userlevel::OEMService;
    std::vector<PXKRT02::DownloadPlace> places;
    places.reserve(elements.size());
    for (const auto& element : elements) {
        const clsDataElement* e = AsDataElement(element.get());
        if (!e)
            places.push_back(element->IsDownloadParam(context) ? PXKRT02::DownloadPlace::InOrder
                                                               : PXKRT02::DownloadPlace::None);
        else if (e->IsDownloadParamFor(user))
            places.push_back(assembly_.downloadPlace ? assembly_.downloadPlace(*e) : PXKRT02::DownloadPlace::InOrder);
        else
            places.push_back(e->IsDownloadParamFor(everyRight) ? PXKRT02::DownloadPlace::KeptBack
                                                               : PXKRT02::DownloadPlace::None);
    }
    return places;
}

PXKRT02::AnswerTaken clsDataModel::ReadTransactionResponse(const PXKRT02::IDTMContextPtr& context,
                                                           const std::shared_ptr<PXKRT02::ITransaction>& response,
                                                           bool isWrite, const PXKRT02::IPrivateDataElementPtr& element,
                                                           const PXKRT02::IDataExchangeRequest* answered) {
    auto e = std::dynamic_pointer_cast<clsDataElement>(element);
    if (!e) return {};
    // The elements of one answer are announced one by one; the state is evaluated once after all.
    ++responsesInProgress_;
    // A read's answer, not a write's: its elements' changes are what the device reported.
    const bool outer = std::exchange(takingReadAnswer_, !isWrite);
    PXKRT02::AnswerTaken taken = [&] {
        try {
            return QDV730DTM::ReadTransactionResponse(context, response, isWrite, e, answered, busyRetryCount_,
                                                      pending_);
        } catch (...) {
            takingReadAnswer_ = outer;
            --responsesInProgress_;
            if (evaluationPending_ && mayEvaluateNow(context)) {
                try {
                    EvaluateDataSetState(context);
                } catch (const com::Error&) {
                    // The decoding error is the one to report.
                }
            }
            throw;
        }
    }();
    takingReadAnswer_ = outer;
    --responsesInProgress_;
    if (evaluationPending_ && mayEvaluateNow(context)) EvaluateDataSetState(context);
    return taken;
}

}  // namespace QDV730DTM
