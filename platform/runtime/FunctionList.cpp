#include "platform/runtime/FunctionList.h"

#include <set>

#include "platform/com/Error.h"
#include "platform/os/Files.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/ILanguageDictionary.h"
#include "platform/runtime/RuntimeXml.h"
#include "platform/xml/Node.h"

namespace PXKRT02 {

void FunctionList::DisableFunction(const std::string& name, int32_t flags, int32_t) {
    states_[name] = (flags & functionflag::Hidden) ? State::Hidden : State::Disabled;
}

std::string FunctionList::Build(const IDTMContextPtr& context, const std::string& listName) {
    const std::string path = rtxml::dataFile(context, listName);
    const char* source = "PXKRT02.FunctionList";
    if (!os::fileExists(path)) throw com::Error(com::err::FileNotFound, source, "Function list missing: " + path);
    xml::Document list;
    xml::Node root;
    if (xml::loadFile(list, path)) root = list.document_element();
    if (!root || root.name() != listName)
        throw com::Error(com::err::TypeMismatch, source, "Function list malformed: " + path);

    std::shared_ptr<ILanguageDictionary> dictionary = context ? context->Dictionary() : nullptr;
    xml::Document doc;
    xml::Node functions = xml::addElement(rtxml::newFdtDocument(doc), "Functions");
    std::set<std::string> seen;
    for (xml::Node entry : root.children("function")) {
        const std::string name = entry.attribute("name").value();
        auto id = rtxml::typedValue(entry.attribute("id").value(), com::VarType::Long);
        if (name.empty() || !id) throw com::Error(com::err::TypeMismatch, source, "Function list malformed: " + path);
        if (!seen.insert(name).second) continue;
        auto state = states_.find(name);
        const State s = state == states_.end() ? State::Enabled : state->second;
        if (s == State::Hidden) continue;

        std::string text = entry.attribute("text").value();
        if (dictionary && entry.attribute("textKey")) {
            com::Variant t = dictionary->GetValue("keys", entry.attribute("textKey").value(), "text");
            if (t.isString()) text = t.asString();
        }
        xml::Node f = xml::addElement(functions, "fdt:Function");
        xml::setAttribute(f, "functionId", std::to_string(id->asLong()));
        xml::setAttribute(f, "name", name);
        xml::setAttribute(f, "text", text);
        xml::setAttribute(f, "enabled", s == State::Enabled ? "true" : "false");
    }
    return rtxml::toText(doc);
}

}  // namespace PXKRT02
