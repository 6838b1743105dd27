/*
 * Answers the navigation calls for a page by passing the page's controls and the name it answers
 * under to the shared Nav helpers. ShowControl also keeps the control its search found in found_,
 * which is cleared before each search.
 */
#include "pages/common/NavigationPage.h"

#include "pages/common/Navigation.h"

namespace QDV730DTM {

std::string NavigationPage::NavName(const std::string& ctlName) const {
    // Example: a top-level page of class ctlIdent answers as "ctlIdent" whatever ctlName holds,
    // while a nested page answers as the ctlName its host passed.
    return form_ == NavForm::TopLevel ? className() : ctlName;
}

void NavigationPage::InitControl(const com::Variant&) { NavInitControl(controls()); }

std::shared_ptr<com::Collection> NavigationPage::FindParameters(const std::string& parTag, const std::string& ctlName) {
    return NavFindParameters(NavName(ctlName), parTag, controls());
}

std::shared_ptr<com::Collection> NavigationPage::GetDictKeys(const std::string& ctlName) {
    return NavGetDictKeys(NavName(ctlName), className() + "_", controls());
}

bool NavigationPage::ShowControl(const std::string& controlPfad, const std::string& ctlName) {
    std::string path = controlPfad;
    if (!NavIsOwnPfad(GetDTMContext(), NavName(ctlName), path)) return false;
    // Cleared only after the path is accepted as the page's own, so a path meant for another page
    // leaves the last found control in place.
    found_.reset();
    return NavShowControl(path, controls(), found_);
}

std::shared_ptr<com::Collection> NavigationPage::GetParameters(const std::string&) {
    return NavGetParameters(controls());
}

void NavigationPage::ShowStep() {
    if (!traits().showOnFocus) return;
    // Searches with an empty path and name. Only when a control was shown does the page refresh
    // and run the same search once more.
    if (ShowControl("", "")) {
        refresh();
        ShowControl("", "");
    }
}

}  // namespace QDV730DTM
