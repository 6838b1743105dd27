#include "platform/runtime/DtmInfoBuilder.h"

#include "platform/com/Error.h"
#include "platform/os/Files.h"
#include "platform/runtime/RuntimeXml.h"
#include "platform/xml/Namespaces.h"

namespace PXKRT02 {

std::string DtmInfoBuilder::Build(const IDTMContextPtr& context) {
    const std::string path = rtxml::dataFile(context, "DTMInformation");
    const char* source = "PXKRT02.DtmInfoBuilder";
    if (!os::fileExists(path)) throw com::Error(com::err::FileNotFound, source, "Device information missing: " + path);
    xml::Document doc;
    if (!xml::loadFile(doc, path) || !xml::rootElement(doc, xml::schemaOrNone(xml::schema::kInformation), "FDT"))
        throw com::Error(com::err::TypeMismatch, source, "Device information malformed: " + path);
    return rtxml::toText(doc);
}

}  // namespace PXKRT02
