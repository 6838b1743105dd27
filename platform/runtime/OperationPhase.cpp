#include "platform/runtime/OperationPhase.h"

#include "platform/runtime/RuntimeXml.h"
#include "platform/xml/Namespaces.h"

namespace PXKRT02 {

bool OperationPhase::Parse(const std::string& operationPhase, const IDTMContextPtr&) {
    xml::Document doc;
    if (!xml::loadText(doc, operationPhase)) return false;
    constexpr xml::Space kSchema = xml::schemaOrNone(xml::schema::kOperationPhase);
    xml::Node root = xml::rootElement(doc, kSchema, "FDT");
    if (!root) return false;
    xml::Node phase = xml::descendant(root, kSchema, "OperationPhase");
    phase_ = std::string(xml::attribute(phase, "", "phase").value_or(""));
    return true;
}

}  // namespace PXKRT02
