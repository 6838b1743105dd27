#pragma once
// A configuration page opened on a DTM instance as the frame opens it (by ProgID, then Init),
// driven as a user drives it, with the channel records and the data-set lock at hand.

#include <cstdlib>
#include <memory>
#include <string>

#include "core/clsChannel.h"
#include "platform/os/Files.h"
#include "platform/runtime/IChannels.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/Driver.h"
#include "tests/support/PageFixture.h"

namespace pagetest {

class ConfigPageFixture : public PageFixture {
  protected:
    // The shipped dictionary: value lists, labels and the page texts as a user sees them.
    void SetUp() override {
        ASSERT_TRUE(folder.copyFromBuild("XMLData/DTMDictionary.xml"));
        PageFixture::SetUp();
        ASSERT_TRUE(dtm->SetLanguage(1033));
    }

    template <class Page>
    std::shared_ptr<Page> open(const std::string& progId, const std::string& invokeId = "F") {
        auto page = std::dynamic_pointer_cast<Page>(ui::ControlFactory::create(progId));
        if (!page || !page->Init(invokeId, "", dtm)) return nullptr;
        driver = std::make_unique<ui::Driver>(page);
        return page;
    }
    PXKRT02::IPrivateDataElementPtr element(const std::string& name) const { return ctx->Parameters()->Item(name); }
    com::Variant value(const std::string& name) const { return element(name)->TransientValue(); }
    std::shared_ptr<QDV730DTM::clsChannel> channel(int32_t n) const {
        return std::dynamic_pointer_cast<QDV730DTM::clsChannel>(ctx->Parameters()->Channels()->Item(n));
    }
    void protect(int32_t n) { channel(n)->ProfibusChannelParameter()->Protected(com::Variant(true)); }
    // Another client holds the data set: the runtime tells the open pages.
    void lockElsewhere() {
        ctx->Parameters()->LockState(PXKRT02::lockstate::LockedElsewhere);
        ctx->GUIs()->LockStateChanged(true);
    }
    void setUserLevel(const std::string& level) {
        ASSERT_TRUE(dtm->Config("<FDT><UserInformation userLevel=\"" + level + "\"/></FDT>"));
    }

    std::unique_ptr<ui::Driver> driver;
};

}  // namespace pagetest
