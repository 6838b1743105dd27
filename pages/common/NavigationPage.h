#pragma once
// A page that takes part in navigation. The top-level form answers under its page name (its
// class name); the nested form under the control name its host passes. A page that selects a
// tab for a path overrides ShowControl and calls the base after selecting it.

#include "core/IPrivateNavigation.h"
#include "pages/common/PageBase.h"

namespace QDV730DTM {

enum class NavForm { Nested, TopLevel };

class NavigationPage : public PageBase, public IPrivateNavigation {
  public:
    void InitControl(const com::Variant& data) override;
    std::shared_ptr<com::Collection> FindParameters(const std::string& parTag, const std::string& ctlName) override;
    std::shared_ptr<com::Collection> GetDictKeys(const std::string& ctlName) override;
    bool ShowControl(const std::string& controlPfad, const std::string& ctlName) override;
    std::shared_ptr<com::Collection> GetParameters(const std::string& ctlName) override;

    NavForm form() const { return form_; }
    // The control ShowControl found last (nullptr when none).
    const ui::ControlPtr& foundControl() const { return found_; }

  protected:
    NavigationPage(std::string className, std::span<const ui::LayoutRow> layout, PageTraits traits, NavForm form)
        : PageBase(std::move(className), layout, traits), form_(form) {}
    NavigationPage(std::string className, const PageLayout& layout, PageTraits traits, NavForm form)
        : PageBase(std::move(className), layout, traits), form_(form) {}

    // The name under which the page answers: its page name, or the name its host knows it by.
    std::string NavName(const std::string& ctlName) const;
    void ShowStep() override;

  private:
    NavForm form_;
    ui::ControlPtr found_;
};

}  // namespace QDV730DTM
