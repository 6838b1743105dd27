// The bus address page: Change and Cancel on the data set, the confirmed address reset against
// the simulated device, the rights its commands need, and the frame asked to close the page.

#include <gtest/gtest.h>

#include "pages/config/ctlAddress.h"
#include "platform/controls/ctlParameter.h"
#include "platform/fdt/IFdtActiveX.h"
#include "platform/runtime/ITransferGroup.h"
#include "tests/support/ConfigPageFixture.h"
#include "tests/support/RecordingFrame.h"

namespace pagetest {
namespace {

using QDV730DTM::ctlAddress;
namespace msgbox = PXKRT02::msgbox;

class AddressPage : public ConfigPageFixture {
  protected:
    std::shared_ptr<ctlAddress> openPage() { return open<ctlAddress>("QDV730DTM.ctlAddress"); }
    void setAddresses(int16_t address, int16_t newAddress) {
        element("~/Address")->TransientValue(com::Variant(address));
        element("~/NewAddress")->TransientValue(com::Variant(newAddress));
    }
    // The reset confirmed (or not) and its run carried to the end.
    void reset(int32_t answer) {
        prompt->answer(answer);
        ASSERT_TRUE(driver->click("cmdAddrReset"));
        loop.runUntilIdle();
    }
    int32_t address(const char* which = "transient") {
        auto e = element("~/Address");
        com::Variant v = std::string(which) == "device"       ? e->DeviceValue()
                         : std::string(which) == "persistent" ? e->PersistentValue()
                                                              : e->TransientValue();
        return v.isEmpty() ? -1 : v.toLong();
    }
};

TEST_F(AddressPage, ChangeTakesTheNewAddressAndCancelPutsBackWhatWasKept) {
    setAddresses(33, 44);
    auto page = openPage();
    ASSERT_NE(page, nullptr);
    // Kept at start by the validation rule: nothing saved yet, so the current values.
    EXPECT_EQ(page->keptAddress().toLong(), 33);

    ASSERT_TRUE(driver->click("cmdChange"));
    EXPECT_EQ(address(), 44);
    EXPECT_EQ(driver->get<PXKCTL01::ctlParameter>("ctlParameter1")->Value().toLong(), 44);
    EXPECT_EQ(address("device"), -1);  // nothing went to a device

    ASSERT_TRUE(driver->type("ctlParameter2", "50"));
    ASSERT_TRUE(driver->click("cmdCancel"));
    EXPECT_EQ(address(), 33);
    EXPECT_EQ(value("~/NewAddress").toLong(), 44);

    // A validation keeps the saved value where there is one.
    element("~/Address")->PersistentValue(com::Variant(int16_t(12)));
    ctx->GUIs()->ValidateParameters();
    EXPECT_EQ(page->keptAddress().toLong(), 12);
    ASSERT_TRUE(driver->click("cmdCancel"));
    EXPECT_EQ(address(), 12);
    EXPECT_TRUE(page->PrepareToRelease());
}

// The addresses are the project's: what is typed and changed stays when the page closes, though
// the page writes to the device by a button of its own.
TEST_F(AddressPage, TypedAddressesAreEditsOfTheProjectAndStay) {
    setAddresses(33, 44);
    auto page = openPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(driver->type("ctlParameter2", "50"));
    ASSERT_TRUE(driver->click("cmdChange"));
    ASSERT_TRUE(driver->type("ctlParameter2", "60"));
    EXPECT_TRUE(page->PrepareToRelease());
    EXPECT_EQ(address(), 50);
    EXPECT_EQ(value("~/NewAddress").toLong(), 60);
}

TEST_F(AddressPage, AProtectedInputChannelLocksBothFieldsButChangeStillCopies) {
    protect(5);
    setAddresses(10, 11);
    auto page = openPage();
    ASSERT_NE(page, nullptr);
    for (const char* name : {"~/Address", "~/NewAddress"}) EXPECT_EQ(element(name)->StatusFlags() & 1, 1) << name;
    EXPECT_TRUE(driver->get<PXKCTL01::ctlParameter>("ctlParameter2")->Locked());
    EXPECT_FALSE(driver->type("ctlParameter2", "9"));
    ASSERT_TRUE(driver->click("cmdChange"));
    EXPECT_EQ(address(), 11);
}

TEST_F(AddressPage, ConfirmedResetMakesTheAddress126EverywhereAndCancelKeepsIt) {
    device->setBusAddress(33);
    connect();
    setAddresses(33, 44);
    auto page = openPage();
    ASSERT_NE(page, nullptr);
    loop.runUntilIdle();
    reset(msgbox::Yes);
    ASSERT_FALSE(prompt->boxes.empty());
    EXPECT_EQ(prompt->boxes.back().style, msgbox::YesNo | msgbox::Question | msgbox::DefaultButton2);
    EXPECT_EQ(device->busAddress(), 126);
    for (const char* which : {"transient", "device", "persistent"}) EXPECT_EQ(address(which), 126) << which;
    EXPECT_EQ(value("~/NewAddress").toLong(), 44);
    ASSERT_TRUE(driver->click("cmdCancel"));
    EXPECT_EQ(address(), 126);
    // The run's connection is closed: a later run starts with only its own requests.
    EXPECT_EQ(page->transferGroup()->IsBusy(), 0);
}

TEST_F(AddressPage, NoAFailedWriteOrAnotherRunLeavesTheAddress) {
    connect();
    setAddresses(33, 44);
    auto page = openPage();
    ASSERT_NE(page, nullptr);
    loop.runUntilIdle();

    const long held = value("PHYS/FACTORY_RESET").toLong();
    reset(msgbox::No);
    EXPECT_EQ(address(), 33);
    EXPECT_EQ(value("PHYS/FACTORY_RESET").toLong(), held);  // the command value gives way

    // A finish of the page's own group that carried no reset of this page changes nothing.
    page->OnProcessFinished(page->transferGroup()->ProcessId(), 0);
    page->OnProcessFinished("another", 0);
    EXPECT_EQ(address(), 33);

    const size_t boxes = prompt->boxes.size();
    device->injectError(0xB6);  // the device refuses the write
    device->setBusAddress(33);
    reset(msgbox::Yes);
    EXPECT_EQ(device->busAddress(), 33);
    EXPECT_EQ(address(), 33);
    // The question, then the refused write's message: a refused command never ends in silence.
    ASSERT_EQ(prompt->boxes.size(), boxes + 2);
    EXPECT_EQ(prompt->boxes.back().style, PXKRT02::msgbox::Exclamation);
}

TEST_F(AddressPage, CommandsNeedLevelTwoAndAnUnlockedDataSetCancelAlwaysWorks) {
    struct Case {
        const char* level;
        bool locked;
        bool allowed;
    };
    for (const Case& c :
         {Case{"maintenance", false, true}, Case{"operator", false, false}, Case{"planningEngineer", true, false}}) {
        SCOPED_TRACE(std::string(c.level) + (c.locked ? " locked" : ""));
        setUserLevel(c.level);
        ctx->Parameters()->LockState(PXKRT02::lockstate::Unlocked);
        setAddresses(33, 44);
        auto page = openPage();
        ASSERT_NE(page, nullptr);
        if (c.locked) lockElsewhere();
        const size_t boxes = prompt->boxes.size();
        EXPECT_EQ(driver->click("cmdChange"), c.allowed);
        EXPECT_EQ(driver->click("cmdAddrReset"), c.allowed);
        page->cmdChange_Click();  // clicks that get through anyway
        page->cmdAddrReset_Click();
        EXPECT_EQ(address(), c.allowed ? 44 : 33);
        EXPECT_EQ(prompt->boxes.size() - boxes, c.allowed ? 2u : 0u);
        EXPECT_TRUE(driver->click("cmdCancel"));
        EXPECT_EQ(address(), 33);
        ASSERT_TRUE(page->PrepareToRelease());
    }
}

// A frame that can be asked to close a page.
class ClosingFrame : public testsupport::RecordingFrame, public FDT::IFdtActiveX {
  public:
    bool RequestCloseGUI(const std::string& invokeId) override {
        closeRequests.push_back(invokeId);
        return willClose;
    }
    std::vector<std::string> closeRequests;
    bool willClose = true;
};

TEST_F(AddressPage, CancelAsksTheFrameToCloseThePageAndTellsWhenItWillNot) {
    auto closing = std::make_shared<ClosingFrame>();
    ASSERT_TRUE(dtm->Environment("FT-101", closing));
    auto page = openPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(driver->click("cmdCancel"));
    EXPECT_EQ(closing->closeRequests, std::vector<std::string>{"F"});
    EXPECT_TRUE(closing->boxes.empty());
    closing->willClose = false;
    ASSERT_TRUE(driver->click("cmdCancel"));
    EXPECT_EQ(closing->boxes.size(), 1u);
}

}  // namespace
}  // namespace pagetest
