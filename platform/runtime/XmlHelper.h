#pragma once
// The runtime's XML helper of one instance.

#include "platform/runtime/IXmlHelper.h"

namespace PXKRT02 {

class XmlHelper : public IXmlHelper {
  public:
    const std::string& DataPath() const override { return dataPath_; }
    void DataPath(const std::string& path) override;
    com::ObjectPtr SchemaCache() const override { return nullptr; }
    void GetAttribute(const std::string& name, const xml::Node& node, com::Variant& value) const override;
    void AddElement(const std::string& name, const xml::Node& parent, xml::Node& newElement) const override;
    void SetAttribute(const std::string& name, const com::Variant& value, const xml::Node& node) const override;
    void AddTextElement(const std::string& name, const std::string& text, const xml::Node& parent) const override;
    std::string ValueText(const com::Variant& value) const override;
    std::string typeName() const override { return "XmlHelper"; }

  private:
    std::string dataPath_;
};

}  // namespace PXKRT02
