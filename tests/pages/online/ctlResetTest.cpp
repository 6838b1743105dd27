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
    const long held = element("TRANS/1/FlowCori/MANU/_resets")->TransientValue().toLong();
    ASSERT_NE(held, 1);
    clickAnswering("cmdTotReset", kNo);
    EXPECT_EQ(writes(), 0);
    EXPECT_EQ(element("TRANS/1/FlowCori/MANU/_resets")->TransientValue().toLong(), held);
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

// Two pages' commands on one element, each confirmed while the other's write waits on a slow
// device: the reset page's factory reset (0001) and the protection page's service-code enable
// (E929), at every order of their answers. Each write carries its own page's value; the element
// keeps its mark while the other write still waits; at the end no value that never went out or
// was refused stays: the element holds the device's value, or the value before both commands.
TEST_F(ResetTest, TwoPagesCommandsOnOneElementEachSendTheirOwnValue) {
    enum class Fault { None, Refused, Lost };
    struct Case {
        const char* name;
        bool resetFirst;
        Fault first, second;
        std::vector<std::string> data;  // the writes of slot 0 index 35, in order
        bool deviceValue;               // the element ends with the device's value, else the one before
    } cases[] = {
        {"reset, enable: both taken", true, Fault::None, Fault::None, {"0001", "E929"}, true},
        {"reset refused, enable taken", true, Fault::Refused, Fault::None, {"0001", "E929"}, true},
        {"reset taken, enable refused", true, Fault::None, Fault::Refused, {"0001", "E929"}, true},
        {"both refused", true, Fault::Refused, Fault::Refused, {"0001", "E929"}, false},
        {"reset lost", true, Fault::Lost, Fault::None, {"0001"}, false},
        {"reset taken, enable lost", true, Fault::None, Fault::Lost, {"0001", "E929"}, true},
        {"enable, reset: both taken", false, Fault::None, Fault::None, {"E929", "0001"}, true},
        {"enable taken, reset refused", false, Fault::None, Fault::Refused, {"E929", "0001"}, true},
        {"enable refused, reset taken", false, Fault::Refused, Fault::None, {"E929", "0001"}, true},
        {"enable lost", false, Fault::Lost, Fault::None, {"E929"}, false},
    };
    auto protect = open("QDV730DTM.ctlProtect", "F.2$");
    ui::Driver other(protect);
    loop.runUntilIdle();
    auto reset = element("PHYS/FACTORY_RESET");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!ctx->Communication()->IsConnected()) {
            device->repair();
            connect();
        }
        const com::Variant before(int32_t{4});  // neither the device's value nor a command's
        reset->TransientValue(before);
        device->setAnswerDelay(500);
        // The first run's transactions: its write, the read-back of a write taken, its reads.
        const int firstRun = 1 + (c.first == Fault::None ? 1 : 0) + (c.resetFirst ? 2 : 1);
        if (c.first == Fault::Refused) device->injectError(0xB6);
        if (c.first == Fault::Lost) device->loseAfter(0);
        int lines = 0;
        std::vector<std::string> data;
        bool markedAtSecond = false;
        long valueAtSecond = 0;
        bus->setBusLog(std::make_shared<host::BusLog>([&](const std::string& l) {
            if (l.find(" write slot=0 index=35 ") != std::string::npos) {
                data.push_back(l.substr(l.find("data=") + 5, 4));
                if (data.size() == 2) {
                    markedAtSecond = (reset->StatusFlags() & 0x20) != 0;
                    valueAtSecond = reset->TransientValue().toLong();
                }
            }
            // The device has taken this line's transaction: a fault now meets the second write.
            if (++lines == firstRun && c.second == Fault::Refused) device->injectError(0xB6);
            if (lines == firstRun && c.second == Fault::Lost) device->loseAfter(0);
        }));
        const char* firstClick = c.resetFirst ? "cmdFactoryReset" : "cmdEnableServiceCode";
        const char* secondClick = c.resetFirst ? "cmdEnableServiceCode" : "cmdFactoryReset";
        prompt->answer(kYes);
        ASSERT_TRUE((c.resetFirst ? *driver : other).click(firstClick));
        prompt->answer(kYes);
        ASSERT_TRUE((c.resetFirst ? other : *driver).click(secondClick));
        loop.advance(200000);
        loop.runUntilIdle();

        EXPECT_EQ(data, c.data);
        if (data.size() == 2) {
            EXPECT_TRUE(markedAtSecond) << "the first write's answer left the second write its mark";
            EXPECT_EQ(valueAtSecond, c.resetFirst ? 59689 : 1) << "a read-back replaced the waiting value";
        }
        EXPECT_EQ(reset->StatusFlags() & 0x20, 0);
        if (c.deviceValue) {
            EXPECT_TRUE(reset->TransientValue().same(reset->DeviceValue()));
        } else {
            EXPECT_TRUE(reset->TransientValue().same(before)) << reset->TransientValue().toString();
        }
        device->loseAfter(-1);
        takeBoxes();
    }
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
