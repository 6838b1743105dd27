/*
 * Builds the frame's Functions document from this instance's function list, an XML data file named
 * by listName. States set beforehand by name through EnableFunction and DisableFunction decide
 * whether each entry is marked enabled, marked disabled or left out. A missing file or a malformed
 * list raises com::Error.
 */
#include "platform/runtime/FunctionList.h"

#include <set>

#include "platform/com/Error.h"
#include "platform/os/Files.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/ILanguageDictionary.h"
#include "platform/runtime/RuntimeXml.h"
#include "platform/xml/Namespaces.h"
#include "platform/xml/Node.h"

namespace PXKRT02 {

void FunctionList::DisableFunction(const std::string& name, int32_t flags, int32_t) {
    // Hidden outranks Disabled; the last call for a name replaces any earlier state, so
    // EnableFunction undoes both.
    states_[name] = (flags & functionflag::Hidden) ? State::Hidden : State::Disabled;
}

std::string FunctionList::Build(const IDTMContextPtr& context, const std::string& listName) {
    const std::string path = rtxml::dataFile(context, listName);
    const char* source = "PXKRT02.FunctionList";
    if (!os::fileExists(path)) throw com::Error(com::err::FileNotFound, source, "Function list missing: " + path);
    xml::Document list;
    // Our own list, in no namespace.
    xml::Node root;
    if (xml::loadFile(list, path)) root = xml::rootElement(list, "", listName);
    if (!root) throw com::Error(com::err::TypeMismatch, source, "Function list malformed: " + path);

    std::shared_ptr<ILanguageDictionary> dictionary = context ? context->Dictionary() : nullptr;
    xml::Document doc;
    xml::Node functions = xml::addElement(xml::newFdtDocument(doc, xml::schema::kFunctions), "Functions");
    std::set<std::string> seen;
    for (const xml::Node& entry : xml::children(root, "", "function")) {
        const auto attribute = [&entry](std::string_view local) { return xml::attribute(entry, "", local); };
        const std::string name(attribute("name").value_or(""));
        auto id = rtxml::typedValue(attribute("id").value_or(""), com::VarType::Long);
        if (name.empty() || !id) throw com::Error(com::err::TypeMismatch, source, "Function list malformed: " + path);
        // Only the first entry of a name counts; a later entry with the same name is skipped even
        // if its id differs.
        if (!seen.insert(name).second) continue;
        auto state = states_.find(name);
        // A name never passed to EnableFunction or DisableFunction counts as Enabled.
        const State s = state == states_.end() ? State::Enabled : state->second;
        if (s == State::Hidden) continue;

        std::string text(attribute("text").value_or(""));
        // The dictionary text of textKey replaces the text attribute only when the context has a
        // dictionary and the lookup yields a string; otherwise the text attribute, or "", stays.
        if (const auto key = dictionary ? attribute("textKey") : std::nullopt) {
            com::Variant t = dictionary->GetValue("keys", std::string(*key), "text");
            if (t.isString()) text = t.asString();
        }
        xml::Node f = xml::addElement(functions, "Function");
        xml::setAttribute(f, "functionId", std::to_string(id->asLong()));
        xml::setAttribute(f, "label", text);
        xml::setAttribute(f, "fdt:name", name);
        xml::Node status = xml::addElement(f, "Status");
        xml::setAttribute(status, "enabled", rtxml::booleanText(s == State::Enabled));
        // Hidden entries were skipped above, so every written function is reported as not hidden.
        xml::setAttribute(status, "hidden", rtxml::booleanText(false));
    }
    return rtxml::toText(doc);
}

}  // namespace PXKRT02
