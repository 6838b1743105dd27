#pragma once
// The title bar of the top-level pages: the device picture, the title (the device's name), the
// device's tag and the maker's logo at the right edge. No page of its own: no invoke id, no
// registration, no events. Pages reach Title and DTMTag late-bound by dispatch id.

#include <string>

#include "platform/ui/UserControl.h"

namespace QDV730DTM {

class ctlHeadline : public ui::UserControl {
  public:
    ctlHeadline();

    static constexpr int32_t kDispDeviceIcon = 0x68030002;
    static constexpr int32_t kDispDTMTag = 0x68030003;
    static constexpr int32_t kDispTitle = 0x68030004;

    std::string Title() const;
    void Title(const std::string& value);
    std::string DTMTag() const;
    void DTMTag(const std::string& value);
    // Loads the device picture again; the value is not used.
    void DeviceIcon(const std::string& value);

    const com::MemberTable* members() const override;

  protected:
    void onInitialize() override;
    void onInitProperties() override { Title(""); }
    void onReadProperties(const com::PropertyBag& bag) override;
    void onWriteProperties(com::PropertyBag& bag) override;
    void onResize() override;

  private:
    void loadInto(const char* control, const char* file);
    void setLabel(const char* name, const std::string& text);
};

}  // namespace QDV730DTM
