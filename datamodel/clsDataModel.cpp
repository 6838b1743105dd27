#include "datamodel/clsDataModel.h"

#include <BuildInfo.h>

#include <cstdio>

#include "datamodel/Codec.h"
#include "datamodel/ModelAssembly.h"
#include "datamodel/TextBinding.h"
#include "datamodel/clsDataElement.h"
#include "dtm/Conversions.h"
#include "dtm/LangTexts.h"
#include "platform/com/Error.h"
#include "platform/runtime/ICommunicationManager.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IGUIManager.h"
#include "platform/runtime/ILanguageDictionary.h"
#include "platform/runtime/IParameters.h"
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
    for (int32_t code = pp3MinConstUnitIdx; code <= pp3MaxUnitIdx; ++code) {
        const xml::Node entry = section->Entry("unit_" + std::to_string(code));
        if (!entry) continue;
        const auto text = xml::attribute(entry, "text");
        if (!text)
            throw com::Error(com::err::InvalidUseOfNull, "clsDataModel", "unit_" + std::to_string(code));
        units.PROFIBUSProfil3UnitString(code, *text);
    }
}

}  // namespace

std::string clsDataModel::DTMName() const {
    return "QDV730DTM";
}

std::string clsDataModel::DTMVendor() const {
    return "QDV730 DTM";
}

std::string clsDataModel::DTMVersion() const {
    return QDV_VERSION;
}

com::Date clsDataModel::DTMDate() const {
    // The build writes the date; a malformed one still gives a date rather than an error.
    int y = 0, m = 0, d = 0;
    if (std::sscanf(QDV_BUILD_DATE, "%4d-%2d-%2d", &y, &m, &d) == 3 && m >= 1 && m <= 12 && d >= 1 && d <= 31)
        return com::dateSerial(y, m, d);
    return {};
}

std::string clsDataModel::DTMDescriptor() const {
    return "DTM for the QDV730 on PROFIBUS PA";
}

void clsDataModel::CreateModel(const PXKRT02::IDTMContextPtr& context) {
    if (auto dictionary = context->Dictionary(); dictionary && !dictionary->LoadedRoot())
        dictionary->Load(context, kDictionary);
    units_ = std::make_shared<clsPROFIBUSProfil3Units>();
    CreateDataModel(context);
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
        if (auto e = std::dynamic_pointer_cast<clsDataElement>(p))
            RefreshDependentValues(e, parameters, true);
    }
}

void clsDataModel::DataChanged(const PXKRT02::IPrivateDataElementPtr& element,
                               const PXKRT02::IDTMContextPtr& context) {
    ++nestLevel_;
    try {
        if (auto e = std::dynamic_pointer_cast<clsDataElement>(element))
            OnDataChanged(e, context, nestLevel_);
    } catch (...) {
        --nestLevel_;
        throw;
    }
    --nestLevel_;
    // Once per outermost change, not for every change the rules make on the way.
    if (nestLevel_ == 0) EvaluateDataSetState(context);
}

void clsDataModel::DataSetChanged(const PXKRT02::IDTMContextPtr& context) {
    processingCompleteValidation_ = true;
    try {
        for (const auto& p : context->Parameters()->Elements()) {
            if (p->ElementMode() & em::DeviceCommand) continue;
            if (auto e = std::dynamic_pointer_cast<clsDataElement>(p)) OnDataChanged(e, context, 1);
        }
    } catch (...) {
        processingCompleteValidation_ = false;
        throw;
    }
    processingCompleteValidation_ = false;
    EvaluateDataSetState(context);
}

void clsDataModel::EvaluateDataSetState(const PXKRT02::IDTMContextPtr& context) {
    auto parameters = context->Parameters();
    bool changed = false;
    bool online = true;
    bool saved = true;
    int32_t runtimeState = kRuntimeStateClean;

    for (const auto& p : parameters->Elements()) {
        if (runtimeState == kRuntimeStateClean && (p->StatusFlags() & (sf::InputErrorMask | sf::Needed)))
            runtimeState = kRuntimeStateInputError;

        if ((!changed || online) && p->ValueType() != vt::Node && p->Name() != kDataStatus) {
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

    const uint8_t state = changed ? dssChanged : online ? dssOnline : saved ? dssSaved : dssMixed;
    if (auto status = parameters->Find(kDataStatus)) {
        if (!com::equals(com::Variant(state), status->TransientValue())) {
            status->TransientValue(com::Variant(state));
            if (auto guis = context->GUIs()) guis->ParameterChanged(status, "");
        }
    }
    parameters->DataSetState(runtimeState);
}

bool clsDataModel::BuildTransactionRequest(const PXKRT02::IDTMContextPtr& context,
                                           const std::shared_ptr<PXKRT02::ITransaction>& request,
                                           bool isWrite, const PXKRT02::IPrivateDataElementPtr& element) {
    auto e = std::dynamic_pointer_cast<clsDataElement>(element);
    return e && QDV730DTM::BuildTransactionRequest(context, request, isWrite, e);
}

bool clsDataModel::ReadTransactionResponse(const PXKRT02::IDTMContextPtr& context,
                                           const std::shared_ptr<PXKRT02::ITransaction>& response,
                                           bool isWrite, const PXKRT02::IPrivateDataElementPtr& element) {
    auto e = std::dynamic_pointer_cast<clsDataElement>(element);
    return e && QDV730DTM::ReadTransactionResponse(context, response, isWrite, e, busyRetryCount_);
}

}  // namespace QDV730DTM
