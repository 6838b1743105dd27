#include "platform/runtime/OperationPhase.h"

#include "platform/runtime/RuntimeXml.h"

namespace PXKRT02 {

bool OperationPhase::Parse(const std::string& operationPhase, const IDTMContextPtr&) {
    xml::Document doc;
    if (!xml::loadText(doc, operationPhase)) return false;
    xml::Node root = rtxml::fdtRoot(doc);
    if (!root) return false;
    xml::Node phase = rtxml::findElement(root, "OperationPhase");
    phase_ = phase.attribute("phase").value();
    return true;
}

}  // namespace PXKRT02
