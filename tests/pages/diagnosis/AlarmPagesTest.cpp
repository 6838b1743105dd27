// The alarm page and its block page on the simulated device: tabs with the channel texts, the
// block page re-targeted to analog input and totalizer blocks with the reads of its alarms, and
// the inner tabs that only switch frames.

#include <gtest/gtest.h>

#include "core/LangTexts.h"
#include "datamodel/ConversionsElement.h"
#include "pages/diagnosis/ctlAlarm.h"
#include "pages/diagnosis/ctlAlarmAI.h"
#include "platform/com/PropertyBag.h"
#include "platform/controls/ctlParameter.h"
#include "tests/support/DevicePageFixture.h"

namespace diagnosistest {
namespace {

using QDV730DTM::ctlAlarm;
using QDV730DTM::ctlAlarmAI;
using Texts = std::vector<std::string>;

// Fixture for the alarm page tests. fieldValue reads one ctlParameter of a block page by its index
// in the control array. alarmReads builds the expected cycle read list.
class AlarmTest : public testsupport::DevicePageFixture {
  protected:
    std::shared_ptr<ctlAlarm> openPage() { return openTop<ctlAlarm>("QDV730DTM.ctlAlarm"); }
    static com::Variant fieldValue(const ctlAlarmAI& page, int16_t index) {
        return std::dynamic_pointer_cast<PXKCTL01::ctlParameter>(page.find("ctlParameter", index))->Value();
    }
    // Builds PHYS/DIAGNOSIS followed by four alarm records (with trailing slash) and four limits
    // under the block path. For example, "FUNC/3/AI/" gives ten entries, from "PHYS/DIAGNOSIS"
    // through "FUNC/3/AI/HI_HI_LIM".
    static Texts alarmReads(const std::string& path) {
        Texts out{"PHYS/DIAGNOSIS"};
        for (const char* e : {"ALARM_SUM/", "LO_ALM/", "LO_LO_ALM/", "HI_ALM/", "HI_HI_ALM/", "LO_LIM", "LO_LO_LIM",
                              "HI_LIM", "HI_HI_LIM"})
            out.push_back(path + e);
        return out;
    }
};

TEST_F(AlarmTest, TabsRetargetTheBlockPageAcrossAnalogInputsAndTotalizers) {
    connect();
    // Alarms are raised on the device before the page opens: high on block 4 and low-low on block
    // 3. The block page's fields later show these values.
    ASSERT_TRUE(device->raiseAlarm(4, host::SimulatedDevice::Alarm::Hi, 123.5f));
    ASSERT_TRUE(device->raiseAlarm(3, host::SimulatedDevice::Alarm::LoLo, -2.5f));
    auto page = openPage();
    auto& strip = page->tabs().strip();
    // There are eight tabs, one per function block. A totalizer caption is "Totalizer n: "
    // followed by its channel's value text.
    EXPECT_EQ(strip.count(), 8);
    EXPECT_EQ(strip.item("ctlAlarmAI1")->caption(), "AI 1: Mass flow");
    EXPECT_EQ(strip.item("ctlAlarmAI8")->caption(),
              "Totalizer 8: " + QDV730DTM::GetValueText(*element("FUNC/8/TOT/CHANNEL")));
    auto block = page->get<ctlAlarmAI>("ctlAlarmAI");
    auto status = page->get<QDV730DTM::ctlStatus>("ctlStatus");

    selectTab(strip, "ctlAlarmAI3");
    // The loop runs until idle so the reads started by the tab change have finished before the
    // checks.
    loop.runUntilIdle();
    EXPECT_TRUE(registered("F.ctlAlarmAI3$"));
    EXPECT_EQ(cycleReads(*status), alarmReads("FUNC/3/AI/"));
    EXPECT_DOUBLE_EQ(fieldValue(*block, 14).toDouble(), -2.5);  // LO_LO_ALM value

    // The inner tab the user chose stays through a change of block.
    selectTab(*block->get<ui::TabStrip>("TabStrip"), "frmAlarmLimits");
    EXPECT_FALSE(block->item("frmAlarmSummary")->visible());
    EXPECT_TRUE(block->item("frmAlarmLimits")->visible());

    // Block 4 is a totalizer, so the same block page now reads the TOT paths. Its HI_ALM field
    // shows the 123.5 raised above.
    selectTab(strip, "ctlAlarmAI4");
    loop.runUntilIdle();
    EXPECT_TRUE(registered("F.ctlAlarmAI4$"));
    EXPECT_FALSE(registered("F.ctlAlarmAI3$"));
    EXPECT_EQ(cycleReads(*status), alarmReads("FUNC/4/TOT/"));
    EXPECT_DOUBLE_EQ(fieldValue(*block, 9).toDouble(), 123.5);  // HI_ALM value of the totalizer
    EXPECT_TRUE(block->item("frmAlarmLimits")->visible());
    EXPECT_FALSE(block->item("frmAlarmSummary")->visible());
    EXPECT_TRUE(page->PrepareToRelease());
}

TEST_F(AlarmTest, ABlockPageAloneBindsItsBlockByKindAndKeepsItsIndexInTheLayout) {
    auto block = std::make_shared<ctlAlarmAI>();
    block->raiseInitialize();
    com::PropertyBag bag;
    // Before any block index is set, the written property bag holds no BlockIndex value.
    block->raiseWriteProperties(bag);
    EXPECT_TRUE(bag.ReadProperty("BlockIndex").isEmpty());
    // With index 8 set before Init, the page binds the TOT paths of block 8. The HI_HI_LIM change
    // then reaches field 18.
    block->BlockIndex(8);
    ASSERT_TRUE(block->Init("A.1$", "", dtm));
    auto limit = element("FUNC/8/TOT/HI_HI_LIM");
    limit->TransientValue(com::Variant(55.0f));
    ctx->Parameters()->NotifyChanged(limit, "");
    EXPECT_DOUBLE_EQ(fieldValue(*block, 18).toDouble(), 55.0);
    EXPECT_TRUE(block->PrepareToRelease());
}

}  // namespace
}  // namespace diagnosistest
