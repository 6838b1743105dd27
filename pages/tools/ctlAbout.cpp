#include "pages/tools/ctlAbout.h"

#include "pages/tools/Layouts.h"
#include "pages/tools/ToolTexts.h"
#include "platform/com/Error.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IDeviceIdentity.h"
#include "platform/ui/StandardControls.h"

namespace QDV730DTM {

namespace {
}  // namespace

ctlAbout::ctlAbout()
    : PageBase("ctlAbout", ctlAboutLayout(), PageTraits{.onlineLink = false, .helpPane = false, .lockCheckAtStart = true}) {
    move(0, 0, kCtlAboutDesign.width, kCtlAboutDesign.height);
}

std::string ctlAbout::AboutText() const {
    auto context = GetDTMContext();
    if (!context) return {};
    auto identity = context->DeviceIdentity();
    const std::string vendor = identity ? VariantText(identity->Vendor()) : "";
    const std::string descriptor = identity ? VariantText(identity->Descriptor()) : "";
    return vendor + "\r\n" + descriptor + "\r\nSoftware:  " + LibraryVersionText(context);
}

void ctlAbout::InitLanguageDependedControls(int32_t languageId) {
    PageBase::InitLanguageDependedControls(languageId);
    item("lbl_AboutInfo")->setCaption(AboutText());
    ShowTitleBar("ctlHeadline1");
    // The file beside the library decides what is shown; without it the picture stays empty.
    auto picture = get<ui::PictureBox>("PicDevice");
    try {
        picture->loadPictureFile("\\Resources\\Device.bmp");
    } catch (const com::Error& e) {
        picture->setPicture(nullptr);
        Trace("InitLanguageDependedControls", "Device picture not loaded: " + e.description());
    }
}

}  // namespace QDV730DTM
