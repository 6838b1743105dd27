/*
 * Builds the headline from a fixed layout of two images and two labels, loads both bitmaps on
 * initialize, and keeps the logo against the right edge on every resize. Title and DTMTag live in
 * the label captions, so reading either returns what the label shows. Setting either also resizes
 * its label to the text. Only Title is written to and read from the property bag.
 */
#include "pages/common/ctlHeadline.h"

#include "platform/com/Dispatch.h"
#include "platform/com/Error.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/StandardControls.h"

namespace QDV730DTM {

namespace {

constexpr const char* kDevicePicture = "\\Resources\\Device_small.bmp";
constexpr const char* kLogo = "\\Resources\\manufacturer_logo.bmp";

}  // namespace

ctlHeadline::ctlHeadline() : UserControl("ctlHeadline") {
    static const ui::LayoutRow kLayout[] = {
        {"ui.Image", "Image1", -1, "", 0, 0, 1185, 930},
        {"ui.Label", "lblTitle", -1, "", 2040, 75, 1155, 195, 0, "lblTitle"},
        {"ui.Label", "lblTag", -1, "", 2040, 390, 375, 195, 0, "lblTag"},
        {"ui.Image", "imgLogo", -1, "", 4800, 120, 1890, 750},
    };
    // The control's own size matches the layout's width; onResize later moves only the logo.
    move(0, 0, 6720, 960);
    buildLayout(kLayout);
}

void ctlHeadline::loadInto(const char* control, const char* file) {
    try {
        get<ui::Image>(control)->setPicture(ui::loadPicture(file));
    } catch (const com::Error&) {
        // a missing bitmap leaves the picture as it was
    }
}

void ctlHeadline::onInitialize() {
    loadInto("imgLogo", kLogo);
    loadInto("Image1", kDevicePicture);
}

void ctlHeadline::setLabel(const char* name, const std::string& text) {
    auto label = item(name);
    label->setCaption(text);
    // The width follows the measured text, so a longer title widens the label rather than being
    // cut off.
    label->setWidth(textWidth(text));  // labels size themselves to their text
}

std::string ctlHeadline::Title() const { return item("lblTitle")->caption(); }

void ctlHeadline::Title(const std::string& value) { setLabel("lblTitle", value); }

std::string ctlHeadline::DTMTag() const { return item("lblTag")->caption(); }

void ctlHeadline::DTMTag(const std::string& value) { setLabel("lblTag", value); }

void ctlHeadline::DeviceIcon(const std::string&) { loadInto("Image1", kDevicePicture); }

void ctlHeadline::onReadProperties(const com::PropertyBag& bag) {
    Title(bag.ReadProperty("Title", com::Variant("")).toString());
}

void ctlHeadline::onWriteProperties(com::PropertyBag& bag) { bag.WriteProperty("Title", com::Variant(Title())); }

void ctlHeadline::onResize() {
    auto logo = item("imgLogo");
    // Example: at width 6720 with a logo 1890 wide, the logo's left becomes 4820, 10 units in from
    // the edge.
    logo->setLeft(width() - logo->width() - 10);
}

const com::MemberTable* ctlHeadline::members() const {
    using M = com::Members<ctlHeadline>;
    static const com::MemberTable table([] {
        std::vector<com::Member> m = Control::extenderMembers();
        m.push_back(M::property(
            "Title", kDispTitle, [](ctlHeadline& h) { return h.Title(); },
            [](ctlHeadline& h, const com::Variant& v) { h.Title(v.toString()); }));
        m.push_back(M::property(
            "DTMTag", kDispDTMTag, [](ctlHeadline& h) { return h.DTMTag(); },
            [](ctlHeadline& h, const com::Variant& v) { h.DTMTag(v.toString()); }));
        // DeviceIcon is write-only: there is no getter to read a path back.
        m.push_back(M::writeOnly("DeviceIcon", kDispDeviceIcon,
                                 [](ctlHeadline& h, const com::Variant& v) { h.DeviceIcon(v.toString()); }));
        return m;
    }());
    return &table;
}

}  // namespace QDV730DTM
