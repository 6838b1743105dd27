#include "platform/runtime/XmlHelper.h"

#include "platform/com/Error.h"
#include "platform/runtime/RuntimeXml.h"
#include "platform/xml/Namespaces.h"
#include "platform/xml/Node.h"

namespace PXKRT02 {

namespace {
void requireNode(const xml::Node& node) {
    if (!node) throw com::Error(com::err::ObjectVariableNotSet, "PXKRT02.XmlHelper", "No XML node");
}
}  // namespace

void XmlHelper::DataPath(const std::string& path) {
    // Windows-style paths of callers become ours; the folder always ends in "/".
    dataPath_ = path;
    for (auto& c : dataPath_)
        if (c == '\\') c = '/';
    if (!dataPath_.empty() && dataPath_.back() != '/') dataPath_ += '/';
}

void XmlHelper::GetAttribute(const std::string& name, const xml::Node& node, com::Variant& value) const {
    auto a = node ? xml::attribute(node, "", name) : std::nullopt;
    value = a ? com::Variant(std::string(*a)) : com::Variant();
}

void XmlHelper::AddElement(const std::string& name, const xml::Node& parent, xml::Node& newElement) const {
    requireNode(parent);
    newElement = xml::addElement(parent, name);
}

void XmlHelper::SetAttribute(const std::string& name, const com::Variant& value, const xml::Node& node) const {
    requireNode(node);
    xml::setAttribute(node, name, rtxml::valueText(value));
}

void XmlHelper::AddTextElement(const std::string& name, const std::string& text, const xml::Node& parent) const {
    requireNode(parent);
    xml::addTextElement(parent, name, text);
}

std::string XmlHelper::ValueText(const com::Variant& value) const { return rtxml::valueText(value); }

}  // namespace PXKRT02
