// The write-protection page against the simulated device: the write lock on and off, the
// service code and its enabling command, the read button, and the gates on every writing button.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pages/common/DeviceWrite.h"
#include "platform/ui/StandardControls.h"
#include "tests/support/CommandReports.h"
#include "tests/support/OnlineFixture.h"

namespace onlinetest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
namespace q = host::qdv730;

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

class ProtectTest : public OnlineFixture {
  protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        page = open("QDV730DTM.ctlProtect", "F.2$");
        driver = std::make_unique<ui::Driver>(page);
    }
    void clickAnswering(const std::string& button, int32_t answer) {
        OnlineFixture::clickAnswering(*driver, button, answer);
    }

    std::shared_ptr<PageBase> page;
    std::unique_ptr<ui::Driver> driver;
};

TEST_F(ProtectTest, WriteLockGoesOnAndOffAndTheReadButtonShowsIt) {
    const std::string caption = page->item("cmdWriteLockActivate")->caption();
    clickAnswering("cmdWriteLockActivate", kYes);
    auto boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].style, kQuestion);
    EXPECT_THAT(boxes[0].text, HasSubstr(caption));
    EXPECT_EQ(onDevice(q::kWriteLocking), (std::vector<uint8_t>{0, 0}));
    // The write and the read-back of the diagnosis, in one transfer.
    EXPECT_THAT(ops(), ElementsAre("write 0/34", "read 0/34", "read 0/29"));

    clickAnswering("cmdRead", kYes);
    EXPECT_EQ(element("PHYS/WRITE_LOCKING")->DeviceValue().toLong(), 0);

    clickAnswering("cmdWriteLockDeactivate", kYes);
    EXPECT_EQ(onDevice(q::kWriteLocking), (std::vector<uint8_t>{0x09, 0x99}));
    clickAnswering("cmdRead", kYes);
    EXPECT_EQ(element("PHYS/WRITE_LOCKING")->DeviceValue().toLong(), 2457);
    EXPECT_TRUE(takeBoxes().size() == 1u);  // only the question; reads ask nothing
}

TEST_F(ProtectTest, NoBusyAndFailedConnectionSendNothing) {
    // No: nothing goes out, and the value the command replaced comes back.
    const long held = element("PHYS/WRITE_LOCKING")->TransientValue().toLong();
    clickAnswering("cmdWriteLockActivate", kNo);
    EXPECT_EQ(writes(), 0);
    EXPECT_EQ(element("PHYS/WRITE_LOCKING")->TransientValue().toLong(), held);
    EXPECT_EQ(takeBoxes().size(), 1u);

    // A second confirmed command while the first one is under way is not sent, and says so;
    // the first one still sends what was confirmed for it.
    device->setAnswerDelay(500);
    prompt->answer(kYes);
    ASSERT_TRUE(driver->click("cmdWriteLockDeactivate"));
    prompt->answer(kYes);
    ASSERT_TRUE(driver->click("cmdWriteLockActivate"));
    loop.advance(3000);
    EXPECT_EQ(writes(), 1);
    auto busy = takeBoxes();
    ASSERT_EQ(busy.size(), 3u);
    EXPECT_EQ(busy[2].text, langText("error_at_write_status"));
    EXPECT_EQ(onDevice(q::kWriteLocking), (std::vector<uint8_t>{0x09, 0x99}));

    // A group that cannot connect: told, and nothing is written.
    device->setAnswerDelay(0);
    ctx->Communication()->Terminate();
    ctx->Communication()->FrameCommunication(nullptr);
    settle();
    busLines.clear();
    clickAnswering("cmdWriteLockActivate", kYes);
    auto boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, langText("error_at_connect"));
    EXPECT_EQ(boxes[1].style, PXKRT02::msgbox::Exclamation);
    EXPECT_EQ(writes(), 0);
    EXPECT_EQ(onDevice(q::kWriteLocking), (std::vector<uint8_t>{0x09, 0x99}));
}

TEST_F(ProtectTest, ServiceCodeIsSentOnceThenLeavesMemory) {
    device->setServiceCode("SVC-12345");
    auto code = element("PHYS/MANU/SERVICE_PASSWORD");

    // Wrong length: refused before any question, with the field's label.
    ASSERT_TRUE(driver->type("ctlParameter(0)", "SVC-1234"));
    clickAnswering("cmdServiceCode", kYes);
    auto boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].style, 48);
    EXPECT_THAT(boxes[0].text, HasSubstr(code->Label()));
    EXPECT_EQ(writes(), 0);
    // The page does not take the code: refused for the input, with the box the user saw.
    EXPECT_THAT(testsupport::describe(prompt->reports), ElementsAre("Refused Input: " + boxes[0].text));

    // The device takes a code once it is enabled.
    clickAnswering("cmdEnableServiceCode", kYes);
    takeBoxes();
    busLines.clear();
    ASSERT_TRUE(driver->type("ctlParameter(0)", "SVC-12345"));
    EXPECT_THAT(driver->state("ctlParameter(0)"), Not(HasSubstr("SVC")));
    clickAnswering("cmdServiceCode", kYes);
    boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_THAT(boxes[0].text, HasSubstr(code->Label()));
    // The code is not read back: it goes one way.
    EXPECT_THAT(ops(), ElementsAre("write 0/72", "read 0/75"));
    // The device granted service rights, which the page read back in the same transfer.
    EXPECT_EQ(element("PHYS/MANU/ACCESS_RIGHTS")->DeviceValue().toLong(), host::SimulatedDevice::kRightsService);
    EXPECT_EQ(code->TransientValue().toString(), std::string(9, ' '));

    // Nothing of the code in the project, the parameter document or the bus log.
    frame->saveInstance("FT-101");
    EXPECT_THAT(folder.read("project.qdv"), Not(HasSubstr("SVC-12345")));
    for (const auto& l : busLines) EXPECT_THAT(lower(l), Not(HasSubstr("5356432d3132333435")));

    // Answered No, the typed code is dropped all the same.
    ASSERT_TRUE(driver->type("ctlParameter(0)", "SVC-12345"));
    clickAnswering("cmdServiceCode", kNo);
    EXPECT_EQ(code->TransientValue().toString(), std::string(9, ' '));
    EXPECT_EQ(writes(), 1);
}

// A command refused because a field it carries holds a text the field did not take leaves nothing of
// what it set: the command value put in before the click's check comes back and its mark goes,
// whether the check is the page's own or the send's.
TEST_F(ProtectTest, ACommandRefusedForAFieldsTextGivesBackItsValue) {
    auto lock = element("PHYS/WRITE_LOCKING");
    const com::Variant held = lock->TransientValue();
    ASSERT_TRUE(driver->type("ctlParameter(0)", "1234567890"));
    const QDV730DTM::DeviceWrite::Request requests[] = {{"PHYS/MANU/SERVICE_PASSWORD", true},
                                                        {"PHYS/WRITE_LOCKING", true}};
    for (const bool checkedFirst : {true, false}) {
        SCOPED_TRACE(checkedFirst ? "checked before the send" : "checked by the send");
        QDV730DTM::DeviceWrite write(*page);
        write.Init();
        write.SetCommand("PHYS/WRITE_LOCKING", com::Variant(int32_t{0}));
        ASSERT_FALSE(lock->TransientValue().same(held));
        if (checkedFirst)
            EXPECT_TRUE(write.RefuseTyped(requests, "test"));
        else
            EXPECT_EQ(write.Send(std::nullopt, requests, "test", ""), QDV730DTM::DeviceWrite::Result::Refused);
        EXPECT_TRUE(lock->TransientValue().same(held)) << lock->TransientValue().toString();
        EXPECT_EQ(lock->StatusFlags() & QDV730DTM::sf::CommandInProgress, 0);
        EXPECT_EQ(writes(), 0);
        write.Exit();
    }
}

TEST_F(ProtectTest, EnableServiceCodeNamesTheCommandAndReadsTheRights) {
    clickAnswering("cmdEnableServiceCode", kYes);
    auto boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_THAT(boxes[0].text, HasSubstr("Enable service code"));
    EXPECT_THAT(ops(), ElementsAre("write 0/35", "read 0/35", "read 0/75"));
    EXPECT_THAT(lower(busLines[0]), HasSubstr("data=e929"));
}

TEST_F(ProtectTest, WritingButtonsNeedLevelTwoAndAnUnlockedDataSet) {
    const char* writing[] = {"cmdWriteLockActivate", "cmdWriteLockDeactivate", "cmdServiceCode",
                             "cmdEnableServiceCode"};
    struct Case {
        const char* user;
        bool locked;
        bool enabled;
    } cases[] = {{"operator", false, false}, {"maintenance", false, true}, {"maintenance", true, false}};
    for (const auto& c : cases) {
        setUser(c.user);
        lock(c.locked);
        for (const char* b : writing) EXPECT_EQ(page->item(b)->enabled(), c.enabled) << c.user << " " << b;
        EXPECT_TRUE(page->item("cmdRead")->enabled());
    }
    // A click that reaches a button that may not act does nothing.
    setUser("operator");
    lock(false);
    page->get<ui::CommandButton>("cmdWriteLockActivate")->setValue(true);
    EXPECT_TRUE(takeBoxes().empty());
}

TEST_F(ProtectTest, ReadButtonLeavesTheCodeOutAndTellsWhenNoUploadStarts) {
    clickAnswering("cmdRead", kYes);
    for (const auto& l : busLines) EXPECT_THAT(l, Not(HasSubstr("index=72 ")));
    EXPECT_THAT(busLines, ::testing::Contains(HasSubstr("read slot=0 index=75")));

    ctx->Communication()->Terminate();
    ctx->Communication()->FrameCommunication(nullptr);
    ASSERT_TRUE(driver->click("cmdRead"));
    auto boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, ctx->GetText("cannot_start_param_upload"));
    EXPECT_TRUE(element("PHYS/WRITE_LOCKING")->StatusFlags() & 0x10);
}

}  // namespace
}  // namespace onlinetest
