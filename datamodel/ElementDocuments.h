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
struct VariableText;

class ElementDocuments {
  public:
    static bool ReadFromPropBag(clsDataElement& e, com::PropertyBag& bag, const PXKRT02::IDTMContextPtr& context);
    static bool WriteToPropBag(clsDataElement& e, com::PropertyBag& bag, const PXKRT02::IDTMContextPtr& context);
    static bool ReadFromDtmVariable(clsDataElement& e, xml::Node node, const PXKRT02::IDTMContextPtr& context);
    static PXKRT02::VariableAnswer TakeDtmVariable(clsDataElement& e, xml::Node node,
                                                   const PXKRT02::VariableValue& value,
                                                   const PXKRT02::IDTMContextPtr& context, bool unitsSettled,
                                                   PXKRT02::ReplacedByTake* replaced);
    static void PutBack(clsDataElement& e, PXKRT02::ReplacedByTake&& replaced);
    static bool SameDtmValue(const clsDataElement& e, const PXKRT02::VariableValue& a, const PXKRT02::VariableValue& b,
                             const PXKRT02::IDTMContextPtr& context);
    static bool ReadsDtmValue(const clsDataElement& e, const PXKRT02::VariableValue& value,
                              const PXKRT02::IDTMContextPtr& context);
    static bool HoldsDtmValue(const clsDataElement& e, const PXKRT02::VariableValue& value,
                              const PXKRT02::IDTMContextPtr& context);
    // The value the element reads the variable's value as, in range or not; nullopt for none.
    static std::optional<com::Variant> ReadValue(const clsDataElement& e, const PXKRT02::VariableValue& given,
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
    static PXKRT02::VariableAnswer documentValue(const clsDataElement& e, const VariableText& text,
                                                 const PXKRT02::IDTMContextPtr& context, com::Variant& value);
    // Whether a value read with that answer is the one the element holds: no edit.
    static bool holds(const clsDataElement& e, const VariableText& text, const PXKRT02::VariableValue& given,
                      PXKRT02::VariableAnswer checked, const com::Variant& value,
                      const PXKRT02::IDTMContextPtr& context);
    static com::Variant docDisplayValue(const clsDataElement& e, const PXKRT02::IDTMContextPtr& context);
};

}  // namespace QDV730DTM
