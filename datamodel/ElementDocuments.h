#pragma once
// How an element reads itself from and writes itself to the documents outside it: the project's
// property bag, and the variables of the frame's parameter and documentation documents. A secret
// never leaves the element in clear in any of them.

#include <optional>
#include <string>
#include <string_view>

#include "platform/com/Variant.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

class clsDataElement;

class ElementDocuments {
  public:
    static bool ReadFromPropBag(clsDataElement& e, com::PropertyBag& bag, const PXKRT02::IDTMContextPtr& context);
    static bool WriteToPropBag(clsDataElement& e, com::PropertyBag& bag, const PXKRT02::IDTMContextPtr& context);
    static bool ReadFromDtmVariable(clsDataElement& e, xml::Node node, const PXKRT02::IDTMContextPtr& context);
    static PXKRT02::VariableAnswer TakeDtmVariable(clsDataElement& e, xml::Node node,
                                                   const PXKRT02::VariableValue& value,
                                                   const PXKRT02::IDTMContextPtr& context, bool unitsSettled);
    static bool SameDtmValue(const clsDataElement& e, const PXKRT02::VariableValue& a, const PXKRT02::VariableValue& b,
                             const PXKRT02::IDTMContextPtr& context);
    static bool WriteToDtmVariable(const clsDataElement& e, xml::Node node, const PXKRT02::IDTMContextPtr& context);
    static bool WriteToDocVariable(const clsDataElement& e, xml::Node node, const PXKRT02::IDTMContextPtr& context);

  private:
    static std::string dtmDisplayText(const clsDataElement& e, const PXKRT02::IDTMContextPtr& context);
    // What a parameter document shows as the element's value, and that as text where it has one.
    static com::Variant displayValue(const clsDataElement& e, const PXKRT02::IDTMContextPtr& context);
    static std::optional<std::string> ownDisplayText(const clsDataElement& e, const PXKRT02::IDTMContextPtr& context);
    static bool namedBy(const clsDataElement& e, const std::string& variableName);
    // The value of a variable's text for a frame's document, or why there is none.
    static PXKRT02::VariableAnswer documentValue(const clsDataElement& e, std::string_view text,
                                                 const std::optional<std::string>& unit,
                                                 const PXKRT02::IDTMContextPtr& context, com::Variant& value);
    static com::Variant docDisplayValue(const clsDataElement& e, const PXKRT02::IDTMContextPtr& context);
};

}  // namespace QDV730DTM
