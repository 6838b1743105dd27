#pragma once
// The link between one data element and one parameter field. A page hands its parameter site
// one unbound link as a template (with the settings below); the site binds a copy per field.
// The link shows the element's value, unit, texts and status icon, locks the field by user
// level, write protection and a running command, checks typed input while it is typed,
// commits edits to the element and announces them, and starts device commands.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/controls/IPrivateParamLink.h"
#include "platform/controls/ctlParameter.h"
#include "platform/runtime/CommandRun.h"
#include "platform/runtime/IPrivateProcess.h"
#include "platform/ui/ImageList.h"

namespace QDV730DTM {

class clsDataElement;

class clsParamLink : public PXKCTL01::IPrivateParamLink, public PXKRT02::IPrivateProcess {
  public:
    // Settings a page writes on the template; GetNewParamLink copies them.
    int32_t index = 0;    // put in for "%d"
    std::string channel;  // put in for "%ch"
    std::string Prefix;   // put in for "%blk"
    bool bDisplayDPV1Index = false;
    bool bOnlineMode = false;
    // On a page that writes to the device by its own buttons: holds a value typed in online mode
    // as the command value of the button that writes it (False: the value is an edit to keep).
    std::function<bool(const std::shared_ptr<clsDataElement>&, const com::Variant&)> holdTyped;

    ~clsParamLink() override;

    // IPrivateParamLink
    PXKCTL01::IPrivateParamLinkPtr GetNewParamLink() override;
    PXKRT02::IPrivateDataElementPtr DataElement() override;
    std::shared_ptr<PXKCTL01::ctlParameter> ParameterCtl() override { return field_; }
    void InitLink(const PXKRT02::IDTMContextPtr& context, const std::shared_ptr<PXKCTL01::ctlParameter>& field,
                  const std::shared_ptr<ui::ImageList>& statusImages, const std::string& text) override;
    void TerminateLink() override;
    void InitLanguageDependent(int32_t languageId) override;
    void UpdateParameter() override;
    void ValidateParameter() override;

    // IPrivateProcess: the end of this link's device command unlocks the field.
    void OnProcessProgress(const std::string& processId, int32_t done, int32_t total) override {}
    void OnProcessFinished(const std::string& processId, int32_t result) override;

    // Commits the field's value (or starts the field's command).
    void HandleParameterChange();

    // The tag with its placeholders put in.
    std::string ResolveTag(const std::string& tag) const;

    // The process id of the field's command under way, "" for none.
    std::string commandProcessId() const { return command_ ? command_->id() : std::string(); }
    bool editing() const { return editing_; }

  private:
    std::shared_ptr<clsParamLink> self() { return std::dynamic_pointer_cast<clsParamLink>(shared_from_this()); }
    void chooseKind();
    void UpdateStatusIcon();
    void UpdateLockedState();
    // The element's status with the flags of value typed into the field.
    int32_t CheckControlValue(const com::Variant& value) const;
    // The same for the value the element holds, which may be any value its type holds.
    int32_t CheckHeldValue() const;
    void UpdateInputFlags(int32_t mask);
    com::Variant typedFieldValue() const;
    // Why the field's text was not taken, from the element's check of the value read from it.
    ui::Typed inputFault(const com::Variant& typed) const;
    bool isBitList() const;
    void startCommand();
    void ShowParamHelp();
    std::string text(const std::string& key) const;  // the dictionary text, else the key
    void onEvent(const std::string& name, std::vector<com::Variant>& params);
    void evaluateDataSetState();
    int32_t userLevel() const;

    PXKRT02::IDTMContextPtr context_;
    std::shared_ptr<clsDataElement> element_;
    std::shared_ptr<PXKCTL01::ctlParameter> field_;
    std::shared_ptr<ui::ImageList> images_;
    unsigned eventToken_ = 0;
    // The field's command under way; held apart, as few fields ever give one and every field has this.
    std::unique_ptr<PXKRT02::CommandRun> command_;
    bool editing_ = false;
    bool refreshDeferred_ = false;
    int32_t notifyDepth_ = 0;
    bool flagsFromInput_ = false;
    bool designerLocked_ = false;
};

}  // namespace QDV730DTM
