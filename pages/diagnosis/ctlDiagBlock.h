#pragma once
// The identification of one block: block object, static revision, actual mode and channel. The
// diagnosis page re-targets it by BlockIndex and BlockPrefix (the block's path without its
// final "/"), releasing it and starting it again; UpdateControl then gives it the tab's caption
// and the block's class.

#include <string>

#include "datamodel/clsDataElement.h"
#include "pages/common/NavigationPage.h"

namespace QDV730DTM {

const PageLayout& ctlDiagBlockLayout();

class ctlDiagBlock : public NavigationPage {
  public:
    ctlDiagBlock();

    const std::string& BlockPrefix() const { return blockPrefix_; }
    void BlockPrefix(std::string value) { blockPrefix_ = std::move(value); }

    // The frame's caption; for the physical and transducer block the block's channel is marked
    // invalid, for a function block valid. Any other class changes only the caption.
    void UpdateControl(const std::string& newCaption, ProfibusBlockFlags newBlockClass);

    const com::MemberTable* members() const override;

  protected:
    std::shared_ptr<clsParamLink> NewLinkTemplate() override;
    void onInitProperties() override;
    void onReadProperties(const com::PropertyBag& bag) override;
    void onWriteProperties(com::PropertyBag& bag) override;

  private:
    std::string blockPrefix_ = "PHYS";
};

}  // namespace QDV730DTM
