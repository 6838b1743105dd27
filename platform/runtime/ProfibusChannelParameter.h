#pragma once
// The parameter record of one PROFIBUS channel.

#include <array>

#include "platform/runtime/IProfibusChannelParameter.h"

namespace PXKRT02 {

class ProfibusChannelParameter : public IProfibusChannelParameter {
  public:
    using IProfibusChannelParameter::Item;
    com::Variant Item(int32_t n) const override;
    void Item(int32_t n, const com::Variant& value) override;
    void ReadXml(const std::string& xml, const IDTMContextPtr& context, bool& ok) override;
    // ReadXml saying why: "" when the document was taken, else why it was not (nothing changed).
    std::string Read(const std::string& text);
    void ToXml(const IDTMContextPtr& context, std::string& xml) const override;
    std::string typeName() const override { return "ProfibusChannelParameter"; }

  private:
    std::array<com::Variant, kChannelItemCount> items_;
};

// Why a channel document cannot be read ("" when it can).
std::string channelDocumentFault(const std::string& text);

}  // namespace PXKRT02
