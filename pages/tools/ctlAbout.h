#pragma once
// The about page (function 110): vendor and descriptor of the device type, the library's
// version, the profile revision of the physical block and a picture of the device.

#include <string>

#include "pages/common/PageBase.h"

namespace QDV730DTM {

const PageLayout& ctlAboutLayout();

class ctlAbout : public PageBase {
  public:
    ctlAbout();

    // Vendor, CR LF, descriptor, CR LF, "Software:  " and the library's version.
    std::string AboutText() const;

  protected:
    void InitLanguageDependedControls(int32_t languageId) override;
};

}  // namespace QDV730DTM
