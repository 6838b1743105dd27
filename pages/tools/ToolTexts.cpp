/*
 * Turns values into text for the tool pages, reads the library version from the data set, and
 * decides whether an element's value must be kept secret.
 */
#include "pages/tools/ToolTexts.h"

#include <algorithm>
#include <cctype>

#include "core/Trace.h"
#include "datamodel/clsDataElement.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"

namespace QDV730DTM {

std::string VariantText(const com::Variant& value) {
    if (value.isEmpty() || value.isNull()) return {};
    try {
        // A value that cannot be converted to text gives "" instead of an exception.
        return value.toString();
    } catch (...) {
        return {};
    }
}

std::string LibraryVersionText(const PXKRT02::IDTMContextPtr& context) {
    if (!context) return {};
    const auto element = std::dynamic_pointer_cast<clsDataElement>(context->Parameters()->Find("VersionNr"));
    if (!element) return {};
    const std::string text = VariantText(element->TransientValue());
    // An element with no transient value falls back to its initial value.
    return text.empty() ? VariantText(element->InitialValue()) : text;
}

bool IsSecretElement(const clsDataElement& element) {
    if (element.Secret()) return true;
    std::string name = element.Name();
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    // The name is trimmed at both ends and then compared without letter case. The four-iterator
    // std::equal also requires equal lengths, so a mere prefix does not match.
    name.erase(name.begin(), std::find_if_not(name.begin(), name.end(), blank));
    name.erase(std::find_if_not(name.rbegin(), name.rend(), blank).base(), name.end());
    for (std::string_view secret : kSecretElements)
        if (std::equal(name.begin(), name.end(), secret.begin(), secret.end(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return true;
    return false;
}

}  // namespace QDV730DTM
