#pragma once
// The parameter site: one per page, not shown at run time. It binds every parameter field of
// its host page (fields inside frames and picture boxes included; fields of nested pages
// belong to their own sites) through copies of the page's link template, and drives the links
// when the page starts, changes language, refreshes, validates, locks and ends.
//
// A field whose link cannot bind (its tag names no element) stays unbound: the page still
// starts, the field is locked and shows nothing, and the site leaves it alone afterwards.
// Errors of bound links in the other calls do not stop the remaining links; the first one is
// raised again once all links have run.

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/IPrivateParamLink.h"
#include "platform/controls/ctlParameter.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/UserControl.h"

namespace PXKCTL01 {

class ctlParamSite : public ui::UserControl {
  public:
    ctlParamSite();

    // Dispatch ids of the members, as the pages call them.
    static constexpr int32_t kDispInit = 0x60030006;
    static constexpr int32_t kDispSetLanguage = 0x60030007;
    static constexpr int32_t kDispExit = 0x60030008;
    static constexpr int32_t kDispParameterChanged = 0x60030009;
    static constexpr int32_t kDispParameterSetChanged = 0x6003000A;
    static constexpr int32_t kDispValidateParameters = 0x6003000B;
    static constexpr int32_t kDispEnable = 0x6003000C;

    // Binds every field of the host page; an earlier binding is ended first.
    void Init(const PXKRT02::IDTMContextPtr& context, std::string& invokeId, const IPrivateParamLinkPtr& linkTemplate);
    void SetLanguage(int32_t& languageId);
    // Ends every link; the site holds nothing of the page afterwards.
    void Exit();
    // Refreshes the fields bound to that element.
    void ParameterChanged(const PXKRT02::IPrivateDataElementPtr& element);
    void ParameterSetChanged();
    void ValidateParameters();
    // Enables or disables every parameter field of the host for the user.
    void Enable(bool& enabled);

    // What the site holds: the bound links, the fields left unbound, the status images.
    const std::vector<IPrivateParamLinkPtr>& links() const { return links_; }
    const std::vector<std::shared_ptr<ctlParameter>>& unboundFields() const { return unbound_; }
    const std::shared_ptr<ui::ImageList>& statusImages() const { return images_; }
    // The parameter fields of the host page, in the order of its collection.
    std::vector<std::shared_ptr<ctlParameter>> hostFields() const;

    std::string state() const override;
    // Late binding: the members above by their dispatch ids (and names).
    const com::MemberTable* members() const override;
    // The site is never shown at run time, whatever its layout says.
    void setVisible(bool) override { Control::setVisible(false); }

    // Keys of the status images.
    static const char* const kStatusImageKeys[14];

  private:
    template <class F>
    void forEachLink(F f) {
        forEachLink(f, [](IPrivateParamLink&) { return true; });
    }
    // Only the links keep() chooses; the others are not even copied (a cycle announces many
    // values to a site of many links).
    template <class F, class Keep>
    void forEachLink(F f, Keep keep);

    PXKRT02::IDTMContextPtr context_;
    std::vector<IPrivateParamLinkPtr> links_;
    std::vector<std::shared_ptr<ctlParameter>> unbound_;
    // Unbound fields the site locked itself; unlocked again when the site ends.
    std::vector<std::shared_ptr<ctlParameter>> lockedBySite_;
    std::shared_ptr<ui::ImageList> images_;
};

}  // namespace PXKCTL01
