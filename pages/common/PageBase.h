#pragma once
// The base of every page. A page is a UserControl built from its stored layout; this class
// gives it the frame's and the runtime's interfaces and the shared life cycle:
//
//   Init          keeps the DTM and the invoke id, registers with the GUI manager (top-level
//                 unless the id ends in "$"), runs InitControls and, on a host, starts every
//                 nested page with the id  <own id>.<n>$  (n counts only controls that are pages)
//   PrepareToRelease  releases the nested pages (a host stops at the first refusal), runs
//                 ExitControls, hides the window, unregisters
//   IPrivateGUI   forwarded to the ...Ctl workers, which hand the work to ctlParamSite1
//
// Writing a page:
//
//   class ctlIdent : public NavigationPage {     // or PageBase for a page without navigation
//     public:
//       ctlIdent() : NavigationPage("ctlIdent", Layout(), PageTraits{}, NavForm::Nested) {}
//       static const PageLayout& Layout();       // design size and stored layout (PageLayout.h),
//                                                // in the page's own source
//     protected:                                 // override only what differs, call the base
//       void InitControls() override { NavigationPage::InitControls(); ...; }
//   };
//
// PageTraits holds the variants that many pages share (host form, nested pages first, no
// hiding on release, the template link's settings, the help pane, the lock check at start).
// Helpers for every page: GetDTMContext, LangText, Message (GetLangText + MsgBox), UserLevel,
// the user-level gate of command buttons (GateButtons / Allowed, applied by the page in
// InitControls and LockStateChangedCtl; CommandAllowed at the click), and in DeviceWrite.h the
// confirmed device write (Write(), the page's own transfer group) and the read button.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/LangTexts.h"
#include "pages/common/PageLayout.h"
#include "platform/fdt/IDtmActiveXControl.h"
#include "platform/runtime/IPrivateGUI.h"
#include "platform/runtime/RuntimeFwd.h"
#include "platform/ui/Layout.h"
#include "platform/ui/UserControl.h"

namespace QDV730DTM {

class DTMMain;
class DeviceWrite;
class clsDataElement;
class clsParamLink;

struct PageTraits {
    bool host = false;              // starts and releases the pages of its layout
    bool nestedFirst = false;       // nested pages start before the page's own InitControls
    bool hideOnRelease = true;      // hides its window when released
    bool showOnFocus = true;        // a navigation page shows a pending control path on focus
    bool onlineLink = true;         // the template link edits in online mode
    bool blockIndexLink = false;    // a block page: BlockIndex (saved, default below) is the link's index
    int16_t blockIndexDefault = 1;  // the block a new block page shows
    bool blockIndexField = false;   // BlockIndex is a plain public field (starts 0, not saved) and the link's index
    bool dpv1IndexLink = false;     // labels start with the relative index
    bool helpPane = true;           // ctlParamHelp1 is told at the end of InitControls
    bool lockCheckAtStart = false;  // a locked data set disables the fields at start
    bool alwaysNested = false;      // registers as nested whatever its id
    bool ownTransferGroup = false;  // a transfer group of its own for commands, from InitControls to ExitControls
};

// The traits many pages share.
// A host that starts its nested pages after its own controls.
inline constexpr PageTraits kHostPage{.host = true};
// A host whose nested pages start first, so that its first tab click can re-target one.
inline constexpr PageTraits kHostNestedFirst{.host = true, .nestedFirst = true};
// The same on a nested host of block pages, whose window stays as it is on release.
inline constexpr PageTraits kBlockHostPage{.host = true, .nestedFirst = true, .hideOnRelease = false};
// A page of one block that its host re-targets by BlockIndex (saved, the link's index); its
// window stays as it is on release.
inline constexpr PageTraits kBlockPage{.hideOnRelease = false, .blockIndexLink = true};
// A page without a help pane.
inline constexpr PageTraits kNoHelpPage{.helpPane = false};

class PageBase : public ui::UserControl, public FDT::IDtmActiveXControl, public PXKRT02::IPrivateGUI {
  public:
    ~PageBase() override;

    // IDtmActiveXControl
    bool Init(const std::string& invokeId, const std::string& functionCall, const com::ObjectPtr& dtm) override;
    bool PrepareToRelease() override;

    // IPrivateGUI
    bool CloseGUI() override;
    void LockStateChanged(bool locked) override { LockStateChangedCtl(!locked); }
    void ParameterChanged(const PXKRT02::IPrivateDataElementPtr& element) override;
    void ParameterSetChanged() override { ParameterSetChangedCtl(); }
    void ValidateParameters() override { ValidateParametersCtl(); }
    void SetLanguage(int32_t languageId) override;

    // The DTM context of the page's DTM; nullptr while the page holds none.
    PXKRT02::IDTMContextPtr GetDTMContext() const;
    // The help pane ctlParamHelp1 (nullptr on a page without one).
    ui::ControlPtr GetParamHelpCtl() const;
    const std::string& invokeId() const { return m_InvokeId; }
    // The function call text the page received in its Init (re-targeted block pages get it too).
    const std::string& functionCall() const { return m_FunctionCall; }
    const std::shared_ptr<DTMMain>& dtm() const { return m_DTM; }
    const PageTraits& traits() const { return traits_; }
    // The page's own transfer group (ownTransferGroup), nullptr while the page is not started.
    const std::shared_ptr<PXKRT02::ITransferGroup>& TransferGroup() const;

    int16_t BlockIndex() const { return blockIndex_; }
    void BlockIndex(int16_t value) { blockIndex_ = value; }

    const com::MemberTable* members() const override;

    // --- Helpers for pages ------------------------------------------------------------------
    std::string LangText(const std::string& key, const LangArg& p1 = {}, const LangArg& p2 = {},
                         const LangArg& p3 = {}) const;
    // GetLangText of key shown with a PXKRT02::msgbox style.
    int32_t Message(const std::string& key, int32_t style, const LangArg& p1 = {}) const;
    int32_t UserLevel() const;
    bool IsLocked() const;
    // A command button of this page may act: the data set is not locked and the user's level
    // is at least minLevel.
    bool Allowed(int32_t minLevel) const;
    // Allowed at a command's click; a command it stops is reported refused for the user's level.
    bool CommandAllowed(int32_t minLevel) const;
    // Enables the named buttons by Allowed(minLevel); pages call it at start and on lock change.
    void GateButtons(std::initializer_list<const char*> names, int32_t minLevel);
    // The same by the lock state a lock change reports rather than the one the GUI manager holds.
    void GateButtons(std::initializer_list<const char*> names, int32_t minLevel, bool unlocked);
    // The title bar of that name shows the device name and the device tag.
    void ShowTitleBar(const std::string& headlineName) const;

  protected:
    // Built from bare rows (test pages, pages whose layout is not yet a PageLayout).
    PageBase(std::string className, std::span<const ui::LayoutRow> layout, PageTraits traits);
    // Built from the page's layout and sized to its design size.
    PageBase(std::string className, const PageLayout& layout, PageTraits traits);

    // The steps of the life cycle; a page overrides what differs and calls the base form.
    virtual void InitControls();
    virtual void InitLanguageDependedControls(int32_t languageId);
    virtual bool ExitControls();
    virtual void ParameterChangedCtl(const std::shared_ptr<clsDataElement>& element);
    virtual void ParameterSetChangedCtl();
    virtual void ValidateParametersCtl();
    virtual void LockStateChangedCtl(bool enabled);
    // The template link the site copies for every field (traits set it up).
    virtual std::shared_ptr<clsParamLink> NewLinkTemplate();
    // Runs on focus and on Show for navigation pages.
    virtual void ShowStep() {}
    // Opens the help file (the help button of top-level pages).
    virtual void HelpButton_Click();

    void Trace(const std::string& procedure, const std::string& message) const;
    void TraceNoContext(const std::string& procedure, const std::string& message) const;

    // Toolkit callbacks.
    void onEnterFocus() override;
    void onExitFocus() override;
    void onShow() override;
    void onAmbientChanged(const std::string& propertyName) override;
    void onTerminate() override;
    void onReadProperties(const com::PropertyBag& bag) override;
    void onWriteProperties(com::PropertyBag& bag) override;

    std::shared_ptr<DTMMain> m_DTM;
    std::string m_InvokeId;
    std::string m_FunctionCall;

    // A member of ctlParamSite1 by its dispatch id.
    void callSite(int32_t dispid, std::vector<com::Variant> args = {}) const;

    // The commands on the page's own transfer group (ownTransferGroup only).
    DeviceWrite& Write() const { return *write_; }

  private:
    bool hasBlockIndex() const { return traits_.blockIndexLink || traits_.blockIndexField; }
    void initNested(const std::string& functionCall, const com::ObjectPtr& dtm);

    PageTraits traits_;
    int16_t blockIndex_ = 1;
    std::shared_ptr<DeviceWrite> write_;  // the links reach it while it lives, for the values typed
};

}  // namespace QDV730DTM
