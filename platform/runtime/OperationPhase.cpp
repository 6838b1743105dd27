#include "platform/runtime/OperationPhase.h"

#include "platform/runtime/RuntimeXml.h"
#include "platform/xml/Namespaces.h"

namespace PXKRT02 {

bool OperationPhase::Parse(const std::string& operationPhase, const IDTMContextPtr&) {
    xml::Document doc;
    if (!xml::loadText(doc, operationPhase)) return false;
    constexpr std::string_view kSchema = "FDTOperationPhaseSchema";
    xml::Node root = rtxml::documentRoot(doc, kSchema);
    if (!root) return false;
    xml::Node phase = rtxml::schemaDescendant(root, kSchema, "OperationPhase");
    phase_ = std::string(xml::attribute(phase, "", "phase").value_or(""));
    return true;
}

}  // namespace PXKRT02
