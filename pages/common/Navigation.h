#pragma once
// Page navigation: the shared work behind IPrivateNavigation. A control path ("ControlPfad")
// names a page and then controls inside it, separated by "."; the last item may be the index of
// a control-array member or the number of a tab. Nested pages answer for their own controls.

#include <memory>
#include <string>
#include <vector>

#include "platform/com/Collection.h"
#include "platform/runtime/RuntimeFwd.h"
#include "platform/ui/Control.h"

namespace ui {
class TabStrip;
}  // namespace ui

namespace QDV730DTM {

using ControlList = std::vector<ui::ControlPtr>;

void NavInitControl(const ControlList& controls);
// Items of the nested pages first (prefixed with ctlName), then the page's own fields whose
// tag equals parTag exactly; keyed by path, a path already present is not added again.
std::shared_ptr<com::Collection> NavFindParameters(const std::string& ctlName, const std::string& parTag,
                                                   const ControlList& controls);
std::shared_ptr<com::Collection> NavGetDictKeys(const std::string& ctlName, const std::string& keyPrefix,
                                                const ControlList& controls);
// The parameter fields of the nested pages (depth first), then the page's own.
std::shared_ptr<com::Collection> NavGetParameters(const ControlList& controls);
// Whether path (or, when it is "", the function manager's pending path, which is then taken
// up) starts with pageName; path then holds the rest after the first ".".
bool NavIsOwnPfad(const PXKRT02::IDTMContextPtr& context, const std::string& pageName, std::string& path);
std::string NavPfadHead(const std::string& path);
std::string NavPfadSecond(const std::string& path);
// A top page's path "TabStrip.<n>..." selects the n-th tab of strip before the control is shown;
// a tab number the strip does not have leaves the selection as it is.
void NavSelectTab(ui::TabStrip& strip, const std::string& path);
// Focuses the control that path names here, or passes the path to the nested page it names.
bool NavShowControl(const std::string& path, const ControlList& controls, ui::ControlPtr& found);

}  // namespace QDV730DTM
