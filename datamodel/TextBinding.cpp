#include "datamodel/TextBinding.h"

#include <optional>

#include "core/Conversions.h"
#include "core/LangTexts.h"
#include "datamodel/ConversionsElement.h"
#include "datamodel/clsDataElement.h"
#include "platform/com/Error.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/ILanguageDictionary.h"
#include "platform/runtime/IParameters.h"
#include "platform/xml/Node.h"

namespace QDV730DTM {

namespace {

constexpr const char* kDiagnosis = "PHYS/DIAGNOSIS";
constexpr const char* kDiagnosisMask = "PHYS/DIAGNOSIS_MASK";

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
}

// Runs one binding step; a failing step is skipped, the next ones still run.
template <class F>
void step(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

// The diagnosis list keeps only the texts of the bits the mask selects.
void reduceDiagnosisList(const PXKRT02::IParameters& parameters) {
    auto diagnosis = std::dynamic_pointer_cast<clsDataElement>(parameters.Find(kDiagnosis));
    auto mask = std::dynamic_pointer_cast<clsDataElement>(parameters.Find(kDiagnosisMask));
    if (!diagnosis || !mask || diagnosis->ValueList().empty() || mask->ValueList().empty()) return;
    diagnosis->ValueList(BitValueToValueList(mask->TransientValue(), *diagnosis));
}

}  // namespace

std::string LookupKey(const clsDataElement& element) {
    std::string key = element.Name();
    if (element.BlockType() != pbfPhysicalBlock)
        replaceAll(key, "/" + std::to_string(element.BlockNumber()) + "/", "/i/");
    return key;
}

void SetLanguageTexts(const PXKRT02::IDTMContextPtr& context) {
    auto dictionary = context->Dictionary();
    if (!dictionary) throw com::Error(com::err::ObjectVariableNotSet, "SetLanguageTexts");
    auto parameters = context->Parameters();
    const auto profile = dictionary->GetSection("parameters");
    const auto manufacturer = dictionary->GetSection("parameters_manu_spec");
    const auto keys = dictionary->GetSection("keys");
    const com::Variant errorCodes = dictionary->GetValue(com::Variant("keys"), "errorCodes", "text");
    const std::string errCodes = errorCodes.isEmpty() ? std::string() : errorCodes.toString();

    const TextSource texts{{profile, manufacturer, keys}};

    // The texts of one element from its entry; the diagnosis list also follows its mask's value.
    auto translate = [&](const std::shared_ptr<clsDataElement>& e) {
        const std::string key = LookupKey(*e);
        xml::Node entry = manufacturer ? manufacturer->Entry(key) : xml::Node();
        if (!entry && profile) entry = profile->Entry(key);
        if (!entry) return;

        auto expanded = [&](const char* name) -> std::optional<std::string> {
            auto text = xml::attribute(entry, name);
            if (!text) return std::nullopt;
            return ReplaceTextVariables(*text, context, keys);
        };
        auto required = [&](const char* name) {
            auto text = expanded(name);
            if (!text)
                throw com::Error(com::err::InvalidUseOfNull, "SetLanguageTexts", "Entry " + key + " has no " + name);
            return *text;
        };
        e->Label(required("label"));
        e->Description(required("description"));
        e->Help(required("help"));

        step([&] {
            if (auto v = expanded("valueLists")) e->ValueLists(com::Variant(*v));
        });
        step([&] {
            if (auto v = expanded("valueList")) e->ValueList(*v);
        });
        step([&] {
            if (e->ValueList().empty()) return;
            e->ReplaceValueListEntries();
            if (e->Name() == kDiagnosis || e->Name() == kDiagnosisMask) reduceDiagnosisList(*parameters);
        });
        step([&] {
            if (auto v = expanded("iconList")) e->IconList(*v);
        });
        step([&] {
            if (auto v = expanded("cmdErrList")) e->CmdErrList(*v);
            if (e->CmdErrList().empty()) e->CmdErrList(errCodes);
        });
    };

    size_t place = 0;  // among the model's elements, as the shared descriptions count them
    for (const auto& p : parameters->Elements()) {
        auto e = std::dynamic_pointer_cast<clsDataElement>(p);
        if (!e) continue;
        const size_t at = place++;
        if (e->Name() == kDiagnosis || e->Name() == kDiagnosisMask) {
            translate(e);
            continue;
        }
        if (e->TakeTranslation(texts, at)) continue;
        auto before = e->SharedDescription();
        translate(e);
        e->RememberTranslation(std::move(before), texts, at);
    }
}

}  // namespace QDV730DTM
