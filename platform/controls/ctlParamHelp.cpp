/*
 * Registers the help pane with the control factory and exposes HelpText, Show and AutoPosition to
 * late binding. Show records the window of the field being helped, makes the pane visible and
 * calls zOrder(); Hide clears that window and hides the pane. Only AutoPosition goes through the
 * property bag, so the help text and the shown field exist only at run time.
 */
#include "platform/controls/ctlParamHelp.h"

#include "platform/ui/ControlFactory.h"
#include "platform/ui/Driver.h"

namespace PXKCTL01 {

namespace {
const ui::Registration kReg{"PXKCTL01.ctlParamHelp", [] { return std::make_shared<ctlParamHelp>(); }};
}

ctlParamHelp::ctlParamHelp() : UserControl("ctlParamHelp") {}

void ctlParamHelp::Show(intptr_t hWnd) {
    shownFor_ = hWnd;
    setVisible(true);
    zOrder();
}

void ctlParamHelp::Hide() {
    shownFor_ = 0;
    setVisible(false);
}

const com::MemberTable* ctlParamHelp::members() const {
    using M = com::Members<ctlParamHelp>;
    static const com::MemberTable table([] {
        std::vector<com::Member> m = Control::extenderMembers();
        m.push_back(M::property("HelpText", kDispHelpText, &ctlParamHelp::HelpText,
                                [](ctlParamHelp& h, const com::Variant& v) { h.setHelpText(v.toString()); }));
        m.push_back(M::method("Show", kDispShow, [](ctlParamHelp& h, std::vector<com::Variant>& a) {
            // A Show call with no argument records 0, the same value Hide leaves, so shownFor()
            // cannot tell the two apart.
            h.Show(a.empty() ? 0 : a[0].toLong());
        }));
        m.push_back(M::property("AutoPosition", 0x68030003, &ctlParamHelp::AutoPosition,
                                [](ctlParamHelp& h, const com::Variant& v) { h.setAutoPosition(v.toLong()); }));
        return m;
    }());
    return &table;
}

// An empty help text adds nothing to the state; any other text is quoted.
std::string ctlParamHelp::state() const { return text_.empty() ? std::string() : "text=" + ui::quoted(text_); }

void ctlParamHelp::onReadProperties(const com::PropertyBag& bag) {
    // A page without this entry reads 0, and 0 is also the default given on write, so read and
    // write stay symmetric.
    autoPosition_ = bag.ReadProperty("autoposition", int32_t(0)).toLong();
}

void ctlParamHelp::onWriteProperties(com::PropertyBag& bag) {
    bag.WriteProperty("autoposition", autoPosition_, int32_t(0));
}

}  // namespace PXKCTL01
