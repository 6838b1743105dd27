/*
 * Builds the about page from its layout and fills it each time the language texts are applied. The
 * info label gets the vendor, the descriptor and the library version, and the picture is loaded
 * from a file.
 */
#include "pages/tools/ctlAbout.h"

#include "pages/common/LayoutRows.h"
#include "pages/tools/ToolTexts.h"
#include "platform/com/Error.h"
#include "platform/controls/ctlParameter.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IDeviceIdentity.h"
#include "platform/ui/StandardControls.h"

namespace QDV730DTM {

const PageLayout& ctlAboutLayout() {
    using namespace layout;
    // The device picture comes from the resources folder when the texts are applied; nothing is
    // stored for it here.
    static const PageLayout layout{
        {6870, 6660},
        {
            ownControl("ctlHeadline", "ctlHeadline1", {0, 0, 6855, 975}, {{"title", ""}}),
            namedField("ctlParameter", -1, "", {120, 1080, 2775, 555}, "PHYS/BLK_OBJ/Profile_Revision",
                       {controlType(PXKCTL01::ctChoice), kLabelAbove, {"labelwidth", -70}, kNoUnit}),
            textLabel("lbl_AboutInfo", "", {480, 1920, 2415, 735}, "About Info"),
            helpPane({120, 2280, 1215, 615}),
            picture("PicDevice", "", {120, 2880, 6585, 3675}),
            paramSite(),
        }};
    return layout;
}

ctlAbout::ctlAbout()
    : PageBase("ctlAbout", ctlAboutLayout(),
               PageTraits{.onlineLink = false, .helpPane = false, .lockCheckAtStart = true}) {}

std::string ctlAbout::AboutText() const {
    auto context = GetDTMContext();
    if (!context) return {};
    auto identity = context->DeviceIdentity();
    // Without an identity, the vendor and descriptor are empty but their line breaks remain. The
    // label then shows two blank lines followed by "Software:  " and the version.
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
        // A failed load clears the picture instead of keeping an earlier one. The failure is only
        // traced, so the page still opens.
        picture->setPicture(nullptr);
        Trace("InitLanguageDependedControls", "Device picture not loaded: " + e.description());
    }
}

}  // namespace QDV730DTM
