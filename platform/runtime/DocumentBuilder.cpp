#include "platform/runtime/DocumentBuilder.h"

#include "platform/com/Error.h"
#include "platform/os/Files.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/ILanguageDictionary.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/RuntimeXml.h"
#include "platform/xml/Namespaces.h"
#include "platform/xml/Node.h"

namespace PXKRT02 {

std::string DocumentBuilder::Build(const IDTMContextPtr& context, const std::string& templateName, int32_t flags,
                                   const std::string& parameterPath) {
    const std::string path = rtxml::dataFile(context, templateName);
    const char* source = "PXKRT02.DocumentBuilder";
    if (!os::fileExists(path)) throw com::Error(com::err::FileNotFound, source, "Template missing: " + path);
    xml::Document doc;
    xml::Node root;
    if (xml::loadFile(doc, path)) root = xml::rootElement(doc, xml::schemaOrNone(xml::schema::kDocumentation), "FDT");
    xml::Node variables = root ? xml::descendant(root, xml::schema::kDataTypes, "DocumentVariables") : xml::Node();
    if (!variables) throw com::Error(com::err::TypeMismatch, source, "Template malformed: " + path);
    // Each variable in the namespace of the list, by the prefix the template gave it.
    const std::string_view prefix = xml::prefixOf(variables.name());
    const std::string variableName = prefix.empty() ? "DocumentVariable" : std::string(prefix) + ":DocumentVariable";

    auto parameters = context ? context->Parameters() : nullptr;
    if (flags != 0 && parameters) {
        for (const auto& element : parameters->Elements()) {
            if (!(element->ElementMode() & flags)) continue;
            const std::string name = element->Name();
            if (!name.starts_with(parameterPath)) continue;
            // The element writes its own entry; a secret one leaves its value out.
            xml::Node node = xml::addElement(variables, variableName);
            xml::setAttribute(node, "name", name);
            element->WriteToDocVariable(node, context);
        }
    }

    // Translated where it stands and written once: the whole device is a large document.
    if (auto dictionary = context ? context->Dictionary() : nullptr)
        rtxml::translateReferences(doc.document_element(), *dictionary, "keys", "text");
    return rtxml::toText(doc);
}

}  // namespace PXKRT02
