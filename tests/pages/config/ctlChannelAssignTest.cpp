// The channel assignment page: selectors locked by protected value channels, the store button
// with the channel synchronisation, the save request and the channel report, and the rights
// the store needs.

#include <gtest/gtest.h>

#include <sstream>

#include "core/Trace.h"
#include "pages/config/ctlChannelAssign.h"
#include "platform/controls/ctlParameter.h"
#include "tests/support/ConfigPageFixture.h"

namespace pagetest {
namespace {

using QDV730DTM::ctlChannelAssign;

class ChannelAssignPage : public ConfigPageFixture {
  protected:
    std::shared_ptr<ctlChannelAssign> openPage() { return open<ctlChannelAssign>("QDV730DTM.ctlChannelAssign"); }
    // Selectors are named with the index in parentheses, e.g. "ctlParameter(4)" for index 4.
    std::shared_ptr<PXKCTL01::ctlParameter> selector(int16_t index) const {
        return driver->get<PXKCTL01::ctlParameter>("ctlParameter(" + std::to_string(index) + ")");
    }
    // Counts the save requests the recording frame logged for the device tag FT-101.
    size_t saveRequests() const { return frame->count("SaveRequest FT-101"); }
};

TEST_F(ChannelAssignPage, OnlyAProtectedValueChannelLocksItsBlocksSelector) {
    protect(3);  // value channel of FB2
    protect(8);  // status channel of FB4: decides nothing
    auto page = openPage();
    ASSERT_NE(page, nullptr);
    // Bit 1 of the status flags marks the element locked: set for FB2, clear for FB4.
    EXPECT_EQ(element("SlaveBusParamSet_FB2")->StatusFlags() & 1, 1);
    EXPECT_EQ(element("SlaveBusParamSet_FB4")->StatusFlags() & 1, 0);
    // Selector 4, the FB2 one, is locked and refuses typed input; selector 6 stays open.
    EXPECT_TRUE(selector(4)->Locked());
    EXPECT_FALSE(selector(6)->Locked());
    EXPECT_FALSE(driver->type("ctlParameter(4)", "1"));
}

TEST_F(ChannelAssignPage, SelectorChangesTheSetAtOnceAndTheChannelsOnlyOnStore) {
    // The trace goes to an external file; resetting the switches lets the new setting take effect,
    // so the store report lands in TraceInfoFile.txt.
    folder.write("Resources/DTM.ini", "[TimeCritical]\nTrace=ExternalFile\n");
    QDV730DTM::ResetTraceSwitches();
    auto page = openPage();
    ASSERT_NE(page, nullptr);
    const std::string wholeBefore = value("SlaveBusParamSet_WholeString").toString();
    ASSERT_TRUE(channel(3)->Active());

    // Typing changes the FB2 element and the whole string at once, and ctlParameter3 shows the new
    // whole string, while channel 3 stays active and nothing is saved.
    ASSERT_TRUE(driver->type("ctlParameter(4)", "1"));  // FB2 takes no cyclic module
    EXPECT_EQ(value("SlaveBusParamSet_FB2").toLong(), 1);
    EXPECT_NE(value("SlaveBusParamSet_WholeString").toString(), wholeBefore);
    EXPECT_EQ(driver->get<PXKCTL01::ctlParameter>("ctlParameter3")->Value().toString(),
              value("SlaveBusParamSet_WholeString").toString());
    EXPECT_TRUE(channel(3)->Active());
    EXPECT_EQ(saveRequests(), 0u);

    // Only the store touches the channels: 3 and 4 go inactive and one save request is sent.
    ASSERT_TRUE(driver->click("StoreNewConfig"));
    EXPECT_FALSE(channel(3)->Active());
    EXPECT_FALSE(channel(4)->Active());
    EXPECT_EQ(saveRequests(), 1u);
    ASSERT_TRUE(driver->click("StoreNewConfig"));  // unchanged: stored and saved again
    EXPECT_EQ(saveRequests(), 2u);

    // The report: a line break, then two lines per channel, protection before activity.
    const std::string trace = folder.read("TraceInfoFile.txt");
    // rfind takes the last store report in the trace, in case the file holds earlier ones.
    const size_t at = trace.rfind("ctlChannelAssign-StoreNewConfig_Click");
    ASSERT_NE(at, std::string::npos);
    std::string report = trace.substr(trace.find("\r\nKanal 1: ", at));
    std::vector<std::string> lines;
    // Each step skips the "\r\n" and takes the text up to the next '\r'.
    for (size_t pos = 0; (pos = report.find("\r\nKanal ", pos)) != std::string::npos; pos += 2)
        lines.push_back(report.substr(pos + 2, report.find('\r', pos + 2) - pos - 2));
    // 20 channels with two lines each give 40, so lines[5] is channel 3's activity and lines[38]
    // starts channel 20.
    ASSERT_EQ(lines.size(), 40u);
    EXPECT_EQ(lines[0], "Kanal 1: Not Protected");
    EXPECT_EQ(lines[1], "Kanal 1: Active");
    EXPECT_EQ(lines[5], "Kanal 3: Not Active");
    EXPECT_EQ(lines[38].rfind("Kanal 20: ", 0), 0u);
}

TEST_F(ChannelAssignPage, StoreNeedsLevelThreeAndAnUnlockedDataSet) {
    struct Case {
        const char* level;
        bool lockedAtStart;
        bool lockedLater;
        bool allowed;
    };
    // Only a planningEngineer with a data set never locked may store.
    const Case cases[] = {
        {"planningEngineer", false, false, true},
        {"maintenance", false, false, false},
        {"planningEngineer", true, false, false},
        {"planningEngineer", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + (c.lockedAtStart ? " locked at start" : "") +
                     (c.lockedLater ? " locked later" : ""));
        setUserLevel(c.level);
        // Each case unlocks first, so a lock from the case before does not carry over.
        ctx->Parameters()->LockState(PXKRT02::lockstate::Unlocked);
        if (c.lockedAtStart) lockElsewhere();
        auto page = openPage();
        ASSERT_NE(page, nullptr);
        if (c.lockedLater) lockElsewhere();
        const size_t before = saveRequests();
        EXPECT_EQ(driver->click("StoreNewConfig"), c.allowed);
        page->StoreNewConfig_Click();  // a click that gets through anyway
        // When allowed, the click and the direct call each save once, making 2; when refused,
        // neither saves.
        EXPECT_EQ(saveRequests() - before, c.allowed ? 2u : 0u);
        // A locked data set disables every field.
        EXPECT_EQ(selector(0)->enabled() && driver->get<PXKCTL01::ctlParameter>("ctlParameter3")->enabled(),
                  !(c.lockedAtStart || c.lockedLater));
        ASSERT_TRUE(page->PrepareToRelease());
    }
}

}  // namespace
}  // namespace pagetest
