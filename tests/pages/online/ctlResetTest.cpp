// The reset page against the simulated device: the three physical-block commands with the
// address-reset follow-up, the three converter commands, the two read buttons, the level-2 gate
// and the captions of the tabs by position.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/StandardControls.h"
#include "platform/ui/TabStrip.h"
#include "tests/support/OnlineFixture.h"

namespace onlinetest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
namespace q = host::qdv730;

class ResetTest : public OnlineFixture {
  protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        page = open("QDV730DTM.ctlReset", "F.3$");
        driver = std::make_unique<ui::Driver>(page);
        // An address other than the one a reset gives, everywhere the item keeps one.
        auto address = element("~/Address");
        address->TransientValue(com::Variant(int16_t{5}));
        address->DeviceValue(com::Variant(int16_t{5}));
        address->PersistentValue(com::Variant(int16_t{5}));
    }
    void clickAnswering(const std::string& button, int32_t answer) {
        OnlineFixture::clickAnswering(*driver, button, answer);
    }
    long address() const { return element("~/Address")->TransientValue().toLong(); }

    std::shared_ptr<PageBase> page;
    std::unique_ptr<ui::Driver> driver;
};

TEST_F(ResetTest, PhysicalCommandsAskWithTheirValueTextAndReadTheDiagnosisBack) {
    struct Case {
        const char* button;
        const char* valueText;
        const char* data;
    } cases[] = {{"cmdFactoryReset", "Reset to factory defaults", "0001"},
                 {"cmdWarmStart", "Warm start", "1BB9"},
                 {"cmdAddrReset", "Reset bus address to 126", "1B77"}};
    for (const auto& c : cases) {
        busLines.clear();
        clickAnswering(c.button, kYes);
        auto boxes = takeBoxes();
        ASSERT_EQ(boxes.size(), 1u) << c.button;
        EXPECT_EQ(boxes[0].style, kQuestion);
        EXPECT_THAT(boxes[0].text, HasSubstr(c.valueText));
        EXPECT_THAT(ops(), ElementsAre("write 0/35", "read 0/35", "read 0/29", "read 0/30")) << c.button;
        EXPECT_THAT(busLines[0], HasSubstr(std::string("data=") + c.data)) << c.button;
    }
}

TEST_F(ResetTest, AddressResetSetsTheAddressOnlyForItsOwnSuccessfulWrite) {
    device->setBusAddress(5);
    // No: nothing written, the address stays, and a later warm start leaves it alone.
    clickAnswering("cmdAddrReset", kNo);
    EXPECT_EQ(writes(), 0);
    clickAnswering("cmdWarmStart", kYes);
    EXPECT_EQ(address(), 5);

    // A write the device refuses: the address stays and nothing is pending any more.
    device->injectErrorAt(q::kFactoryReset.slot, q::kFactoryReset.index, 0xB6);
    clickAnswering("cmdAddrReset", kYes);
    EXPECT_EQ(address(), 5);
    clickAnswering("cmdWarmStart", kYes);
    EXPECT_EQ(address(), 5);

    // Taken by the device: 126 in the device and as transient, device and saved value.
    clickAnswering("cmdAddrReset", kYes);
    EXPECT_EQ(device->busAddress(), 126);
    auto a = element("~/Address");
    EXPECT_EQ(a->TransientValue().toLong(), 126);
    EXPECT_EQ(a->DeviceValue().toLong(), 126);
    EXPECT_EQ(a->PersistentValue().toLong(), 126);

    // An upload of the read button finishing later touches nothing.
    element("~/Address")->TransientValue(com::Variant(int16_t{7}));
    ASSERT_TRUE(driver->click("cmdRead(1)"));
    settle();
    EXPECT_EQ(address(), 7);
}

TEST_F(ResetTest, ConverterCommandsWriteTheResetAndReadTheStatus) {
    struct Case {
        const char* button;
        const char* valueText;
        const char* data;
    } cases[] = {{"cmdInstrReset", "Instrument reset", "00"},
                 {"cmdTotReset", "Reset totalizers", "01"},
                 {"cmdQuitErr", "Acknowledge errors", "02"}};
    ASSERT_TRUE(driver->selectTab("TabStrip", int16_t{2}));
    for (const auto& c : cases) {
        busLines.clear();
        clickAnswering(c.button, kYes);
        auto boxes = takeBoxes();
        ASSERT_EQ(boxes.size(), 1u) << c.button;
        EXPECT_THAT(boxes[0].text, HasSubstr(c.valueText));
        EXPECT_THAT(ops(), ElementsAre("write 9/224", "read 9/224", "read 9/143")) << c.button;
        EXPECT_THAT(busLines[0], HasSubstr(std::string("data=") + c.data)) << c.button;
    }
    // The totalizer reset put the device's totals to zero.
    const auto total = onDevice(q::kTotal4);
    EXPECT_TRUE(std::all_of(total.begin(), total.begin() + 4, [](uint8_t b) { return b == 0; }));
}

TEST_F(ResetTest, NoBusyAndFailedConnectionOfAConverterCommand) {
    ASSERT_TRUE(driver->selectTab("TabStrip", int16_t{2}));
    clickAnswering("cmdTotReset", kNo);
    EXPECT_EQ(writes(), 0);
    EXPECT_EQ(element("TRANS/1/FlowCori/MANU/_resets")->TransientValue().toLong(), 1);
    takeBoxes();

    // The second command while the first is under way is not sent, and says so; the first one
    // still sends its own value.
    device->setAnswerDelay(500);
    prompt->answer(kYes);
    ASSERT_TRUE(driver->click("cmdQuitErr"));
    prompt->answer(kYes);
    ASSERT_TRUE(driver->click("cmdInstrReset"));
    loop.advance(5000);
    EXPECT_EQ(writes(), 1);
    EXPECT_THAT(busLines[0], HasSubstr("data=02"));
    auto busy = takeBoxes();
    ASSERT_EQ(busy.size(), 3u);
    EXPECT_EQ(busy[2].text, langText("error_at_write_status"));

    device->setAnswerDelay(0);
    ctx->Communication()->Terminate();
    ctx->Communication()->FrameCommunication(nullptr);
    busLines.clear();
    clickAnswering("cmdQuitErr", kYes);
    auto boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, langText("error_at_connect"));
    EXPECT_EQ(writes(), 0);
}

// A command declined on another page while a write of the same element waits leaves that write
// what it was confirmed with: neither the declined value nor a read in its place goes out.
TEST_F(ResetTest, ACommandDeclinedBesideAWaitingWriteLeavesThatWriteItsValue) {
    auto protect = open("QDV730DTM.ctlProtect", "F.2$");
    ui::Driver other(protect);
    loop.runUntilIdle();
    busLines.clear();
    device->setAnswerDelay(500);
    prompt->answer(kYes);
    ASSERT_TRUE(driver->click("cmdFactoryReset"));
    prompt->answer(kNo);
    ASSERT_TRUE(other.click("cmdEnableServiceCode"));
    loop.advance(5000);
    loop.runUntilIdle();
    const auto write = std::find_if(busLines.begin(), busLines.end(),
                                    [](const std::string& l) { return l.find("write") != std::string::npos; });
    ASSERT_NE(write, busLines.end());
    EXPECT_THAT(*write, HasSubstr("slot=0 index=35 data=0001"));
    EXPECT_EQ(writes(), 1);
    EXPECT_EQ(element("PHYS/FACTORY_RESET")->StatusFlags() & 0x20, 0) << "the mark is gone with the write";
}

// A page let go of after its run was cancelled, before that run's end reached it, leaves no mark
// behind: the next read shows the device's value.
TEST_F(ResetTest, APageReleasedBeforeItsCancelledRunEndedLeavesNoMark) {
    device->setAnswerDelay(500);
    prompt->answer(kYes);
    ASSERT_TRUE(driver->click("cmdFactoryReset"));
    ASSERT_NE(element("PHYS/FACTORY_RESET")->StatusFlags() & 0x20, 0);
    ctx->Communication()->Terminate();
    EXPECT_TRUE(page->PrepareToRelease());
    loop.advance(5000);
    loop.runUntilIdle();
    EXPECT_EQ(element("PHYS/FACTORY_RESET")->StatusFlags() & 0x20, 0);
}

TEST_F(ResetTest, CommandsNeedLevelTwoAndAnUnlockedDataSetReadsStayUsable) {
    const char* commands[] = {"cmdFactoryReset", "cmdWarmStart", "cmdAddrReset",
                              "cmdInstrReset",   "cmdTotReset",  "cmdQuitErr"};
    struct Case {
        const char* user;
        bool locked;
        bool enabled;
    } cases[] = {{"operator", false, false}, {"maintenance", false, true}, {"administrator", true, false}};
    for (const auto& c : cases) {
        setUser(c.user);
        lock(c.locked);
        for (const char* b : commands) EXPECT_EQ(page->item(b)->enabled(), c.enabled) << c.user << " " << b;
        EXPECT_TRUE(page->item("cmdRead", 1)->enabled());
        EXPECT_TRUE(page->item("cmdRead", 2)->enabled());
    }
    setUser("operator");
    lock(false);
    page->get<ui::CommandButton>("cmdFactoryReset")->setValue(true);
    page->get<ui::CommandButton>("cmdTotReset")->setValue(true);
    EXPECT_THAT(takeBoxes(), IsEmpty());
}

TEST_F(ResetTest, ReadButtonsUploadTheirTabsParametersTabsAreCaptionedByPosition) {
    EXPECT_TRUE(page->item("frmCMReset")->visible());
    EXPECT_FALSE(page->item("frmQDVReset")->visible());
    ASSERT_TRUE(driver->click("cmdRead(1)"));
    settle();
    EXPECT_THAT(ops(), ElementsAre("read 0/29", "read 0/30", "read 0/35"));
    busLines.clear();
    ASSERT_TRUE(driver->selectTab("TabStrip", int16_t{2}));
    ASSERT_TRUE(driver->click("cmdRead(2)"));
    settle();
    EXPECT_THAT(ops(), ElementsAre("read 9/143", "read 9/224"));

    auto strip = page->get<ui::TabStrip>("TabStrip");
    EXPECT_EQ(strip->item(int16_t{1})->caption(), langText("ctlReset_TabStrip.1"));
    EXPECT_EQ(strip->item(int16_t{2})->caption(), langText("ctlReset_TabStrip.2"));
    EXPECT_FALSE(page->item("frmCMReset")->visible());
    EXPECT_TRUE(page->item("frmQDVReset")->visible());
}

}  // namespace
}  // namespace onlinetest
