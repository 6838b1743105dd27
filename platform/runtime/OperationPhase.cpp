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
    // The phase element is the schema's; frames also write it as the data types' one.
    xml::Node phase = xml::descendant(root, kSchema, "OperationPhase");
    if (!phase) phase = xml::descendant(root, xml::schema::kDataTypes, "OperationPhase");
    phase_ = std::string(xml::attribute(phase, xml::schemaOrNone(xml::schema::kDataTypes), "phase").value_or(""));
    return true;
}

}  // namespace PXKRT02
