// The diagnosis page and its block view on the simulated device: the tabs and what the cycle
// reads for each, the view re-targeted across the four block classes, the row labels with their
// channels, and the error acknowledgement with its question and its gate.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/LangTexts.h"
#include "datamodel/ConversionsElement.h"
#include "host/DeviceImage.h"
#include "pages/diagnosis/ctlDiagBlock.h"
#include "pages/diagnosis/ctlDiagnosis.h"
#include "platform/controls/ctlParameter.h"
#include "platform/runtime/IPrompt.h"
#include "platform/ui/StandardControls.h"
#include "tests/support/DevicePageFixture.h"

namespace diagnosistest {
namespace {

using QDV730DTM::ctlDiagBlock;
using QDV730DTM::ctlDiagnosis;
using Texts = std::vector<std::string>;

// These are the slot and index of the device image entry that setBit marks and converterError
// inspects.
constexpr uint8_t kConverterStatusSlot = 9, kConverterStatusIndex = 143;

class DiagnosisTest : public testsupport::DevicePageFixture {
  protected:
    std::shared_ptr<ctlDiagnosis> openPage() { return openTop<ctlDiagnosis>("QDV730DTM.ctlDiagnosis"); }
    static Texts reads(const ctlDiagnosis& page) { return cycleReads(*page.get<QDV730DTM::ctlStatus>("ctlStatus")); }
    // Returns true when the entry exists and any of its bytes is non-zero. A missing entry counts
    // as no error.
    bool converterError() const {
        const auto* bytes = device->image().find(kConverterStatusSlot, kConverterStatusIndex);
        return bytes && std::any_of(bytes->begin(), bytes->end(), [](uint8_t b) { return b != 0; });
    }
    // Raises the button's Click event directly, then runs the loop until idle so the question and
    // any write have finished before the checks.
    void acknowledge(ctlDiagnosis& page) {
        page.get<ui::CommandButton>("cmdQuitErr")->Click.raise();
        loop.runUntilIdle();
    }
};

TEST_F(DiagnosisTest, FrameTabsReadWhatTheyShowAndMarkTheDerivedItems) {
    auto page = openPage();
    auto& strip = page->tabs().strip();
    // There are 13 tabs at the default selector. The selector change at the end of this test drops
    // the count to 9.
    EXPECT_EQ(strip.count(), 13);
    EXPECT_EQ(strip.selectedItem()->key(), "frmDiagOverview");
    EXPECT_EQ(strip.item("frmDiagOverview")->caption(), "Overview");
    EXPECT_TRUE(page->item("frmDiagOverview")->visible());
    EXPECT_FALSE(page->item("ctlDiagBlock")->visible());
    // The row labels name the channel of their block.
    EXPECT_EQ(page->item("lblAI1")->caption(), "AI 1: Mass flow");

    // These are the overview tab's reads in order. PHYS/DIAGNOSIS appears both first and tenth.
    EXPECT_EQ(reads(*page),
              (Texts{"PHYS/DIAGNOSIS", "PHYS/TAG_DESC", "PHYS/DEVICE_MAN_ID", "PHYS/DEVICE_ID", "PHYS/DEVICE_SER_NUM",
                     "PHYS/SOFTWARE_REVISION", "PHYS/HARDWARE_REVISION", "PHYS/DEVICE_INSTAL_DATE",
                     "PHYS/MANU/OPERATION_HOUR/", "PHYS/MANU/ACCESS_RIGHTS", "PHYS/DIAGNOSIS",
                     "TRANS/1/FlowCori/MANU/_transducer_type", "TRANS/1/FlowCori/MANU/_system_state"}));
    // Shown but derived from what is read: marked while the cycle reads, unmarked after.
    EXPECT_TRUE(element("PHYS/OPERATION_TIME")->ParamDynamic());
    // Raising OnRemoveRequests on the status control with a null argument clears the dynamic mark
    // on the derived item.
    page->get<QDV730DTM::ctlStatus>("ctlStatus")->OnRemoveRequests.raise(nullptr);
    EXPECT_FALSE(element("PHYS/OPERATION_TIME")->ParamDynamic());

    // The details tab swaps the visible frame and narrows the reads to four.
    selectTab(page->tabs().strip(), "frmDiagDetails");
    EXPECT_TRUE(page->item("frmDiagDetails")->visible());
    EXPECT_FALSE(page->item("frmDiagOverview")->visible());
    EXPECT_EQ(reads(*page), (Texts{"PHYS/DIAGNOSIS", "PHYS/MANU/EEPROM_WRITE_CYCLES", "PHYS/DIAGNOSIS_EXTENSION",
                                   "TRANS/1/FlowCori/MANU/_converter_status"}));

    // The block table reads 37 paths. AI block 7 reads its simulation, but totalizer 8 does not,
    // while still reading its ST_REV.
    selectTab(page->tabs().strip(), "frmDiagBlockInfo");
    const Texts table = reads(*page);
    EXPECT_EQ(table.size(), 37u);
    const auto has = [&](const char* path) { return std::find(table.begin(), table.end(), path) != table.end(); };
    EXPECT_TRUE(has("FUNC/7/AI/SIMULATE/"));
    EXPECT_TRUE(has("TRANS/1/FlowCori/MODE_BLK/"));
    EXPECT_FALSE(has("FUNC/8/TOT/SIMULATE/"));
    EXPECT_TRUE(has("FUNC/8/TOT/ST_REV"));

    // The profile ident number: blocks 5 to 8 leave the tabs and the table's row names.
    auto selector = element("PHYS/IDENT_NUMBER_SELECTOR");
    // Selector 0 removes blocks 5 to 8 from the strip (13 tabs become 9) and hides their row
    // labels. The selected tab is kept.
    selector->TransientValue(com::Variant(int16_t(0)));
    ctx->Parameters()->NotifyChanged(selector, "");
    EXPECT_EQ(strip.count(), 9);
    EXPECT_FALSE(page->item("lblAI5")->visible());
    EXPECT_FALSE(page->item("lblTOT8")->visible());
    EXPECT_TRUE(page->item("lblTOT4")->visible());
    EXPECT_EQ(strip.selectedItem()->key(), "frmDiagBlockInfo");
    EXPECT_TRUE(page->PrepareToRelease());
}

TEST_F(DiagnosisTest, BlockTabsRetargetTheViewAcrossTheFourBlockClasses) {
    auto page = openPage();
    auto view = page->get<ctlDiagBlock>("ctlDiagBlock");
    // Each row holds a tab key, the block prefix the view should take, the id it should register,
    // and the channel validity the tab change should leave.
    const struct {
        const char* key;
        const char* prefix;
        const char* id;
        bool channelValid;
    } rows[] = {{"ctlDiagBlockPB1", "PHYS", "F.ctlDiagBlock1$", false},
                {"ctlDiagBlockTB1", "TRANS/1/FlowCori", "F.ctlDiagBlock1$", false},
                {"ctlDiagBlockAI2", "FUNC/2/AI", "F.ctlDiagBlock2$", true},
                {"ctlDiagBlockTOT4", "FUNC/4/TOT", "F.ctlDiagBlock4$", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        auto channel = element(std::string(row.prefix) + "/CHANNEL");
        // Validity is first set to the opposite of the expected value, so the later check shows
        // the tab change set it. PB and TB end invalid, AI and TOT valid.
        channel->Validity(!row.channelValid);
        selectTab(page->tabs().strip(), row.key);
        // PB and TB both register the view with suffix 1. AI2 and TOT4 use their block numbers.
        EXPECT_EQ(view->BlockPrefix(), row.prefix);
        EXPECT_TRUE(registered(row.id));
        EXPECT_TRUE(view->visible());
        EXPECT_FALSE(page->item("frmDiagOverview")->visible());
        EXPECT_EQ(channel->Validity(), row.channelValid);
        // The view's frame caption copies the selected tab's caption.
        EXPECT_EQ(view->item("frmDiagBlock")->caption(), page->tabs().strip().selectedItem()->caption());
        const std::string p = row.prefix;
        // Every block class reads the same five items, with only the prefix changed.
        EXPECT_EQ(reads(*page),
                  (Texts{"PHYS/DIAGNOSIS", p + "/BLK_OBJ/", p + "/ST_REV", p + "/MODE_BLK/", p + "/CHANNEL"}));
        // The view's fields show this block.
        auto revision = element(p + "/ST_REV");
        // A value of 77 written to this prefix's ST_REV reaches the view's field 6, which shows
        // the fields were rebound to this block.
        revision->TransientValue(com::Variant(int32_t(77)));
        ctx->Parameters()->NotifyChanged(revision, "");
        EXPECT_EQ(std::dynamic_pointer_cast<PXKCTL01::ctlParameter>(view->find("ctlParameter", 6))->Value().toLong(),
                  77);
    }
    // A function block's tab names its channel.
    EXPECT_EQ(page->tabs().strip().selectedItem()->caption(),
              "Totalizer 4: " + QDV730DTM::GetValueText(*element("FUNC/4/TOT/CHANNEL")));
    EXPECT_TRUE(page->PrepareToRelease());
    // After release, the last block's id is no longer registered.
    EXPECT_FALSE(registered("F.ctlDiagBlock4$"));
}

TEST_F(DiagnosisTest, AcknowledgementClearsTheDeviceErrorsAfterYesOnly) {
    connect();
    // Setting bit 3 in the converter status entry makes converterError true before the page opens.
    device->setBit(kConverterStatusSlot, kConverterStatusIndex, 3);
    ASSERT_TRUE(converterError());
    auto page = openPage();
    selectTab(page->tabs().strip(), "frmDiagDetails");
    ASSERT_TRUE(page->item("cmdQuitErr")->enabled());

    // The _resets value is kept to show that declining writes nothing.
    const long held = element("TRANS/1/FlowCori/MANU/_resets")->TransientValue().toLong();
    // prompt->answer sets the reply the next message box receives.
    prompt->answer(PXKRT02::msgbox::No);
    acknowledge(*page);
    ASSERT_EQ(prompt->boxes.size(), 1u);
    // One box of style 292 was shown, with "Acknowledge errors" in its text. After No, both the
    // error and _resets are unchanged.
    EXPECT_EQ(prompt->boxes[0].style, 292);
    EXPECT_NE(prompt->boxes[0].text.find("Acknowledge errors"), std::string::npos) << prompt->boxes[0].text;
    EXPECT_TRUE(converterError());
    EXPECT_EQ(element("TRANS/1/FlowCori/MANU/_resets")->TransientValue().toLong(), held);

    // Yes clears the error, and the count shows a second box was asked.
    prompt->answer(PXKRT02::msgbox::Yes);
    acknowledge(*page);
    EXPECT_FALSE(converterError());
    EXPECT_EQ(prompt->boxes.size(), 2u);

    // A second acknowledgement runs on its own: the first one's connection was closed.
    device->setBit(kConverterStatusSlot, kConverterStatusIndex, 5);
    // Bit 5 is set after the first acknowledgement, and a second Yes clears it as well.
    prompt->answer(PXKRT02::msgbox::Yes);
    acknowledge(*page);
    EXPECT_FALSE(converterError());
    EXPECT_TRUE(page->PrepareToRelease());
}

TEST_F(DiagnosisTest, AcknowledgementIsRefusedBelowLevelTwoAndWhileLocked) {
    connect();
    device->setBit(kConverterStatusSlot, kConverterStatusIndex, 3);
    auto page = openPage();
    auto button = page->item("cmdQuitErr");

    // At operator level the button is disabled and the click does nothing. Maintenance level
    // enables it, and lock(true) disables it again.
    userLevel("operator");
    EXPECT_FALSE(button->enabled());
    acknowledge(*page);
    userLevel("maintenance");
    EXPECT_TRUE(button->enabled());
    lock(true);
    EXPECT_FALSE(button->enabled());
    acknowledge(*page);
    // Neither refused click showed a message box, and the error is still set.
    EXPECT_TRUE(prompt->boxes.empty());
    EXPECT_TRUE(converterError());

    // Unlocked at maintenance level, the button is enabled again and a Yes clears the error.
    lock(false);
    EXPECT_TRUE(button->enabled());
    prompt->answer(PXKRT02::msgbox::Yes);
    acknowledge(*page);
    EXPECT_FALSE(converterError());
    EXPECT_TRUE(page->PrepareToRelease());
}

}  // namespace
}  // namespace diagnosistest
