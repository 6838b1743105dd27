// The online parameter page: its nested pages and their invoke ids, the cyclic reads of the
// status bar with the derived items marked dynamic, tabs and navigation, and a service code
// that leaves no trace anywhere after it was sent.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "pages/common/ctlStatus.h"
#include "platform/com/ProcessCaches.h"
#include "platform/fdt/IDtmParameter.h"
#include "platform/runtime/ICommunicationManager.h"
#include "platform/runtime/IDataExchangeRequest.h"
#include "platform/runtime/IGUIManager.h"
#include "platform/runtime/ITransferGroup.h"
#include "platform/ui/StandardControls.h"
#include "platform/ui/TabStrip.h"
#include "tests/support/OnlineFixture.h"

namespace onlinetest {
namespace {

using QDV730DTM::ctlStatus;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

// The items derived from the status bar's reads. derivedDynamic requires every one of them to
// carry the dynamic mark, and the tab test requires that none does once the cycle stops.
const char* const kDerived[] = {"PHYS/MANU/DIAGNOSIS_EXTENSION/Diagnosis_Extension_Qdv",
                                "PHYS/MANU/DIAGNOSIS_EXTENSION/Diagnosis_Extension_Profibus", "~/ZERO_POINT_ADJUST"};

class OnlineTest : public OnlineFixture {
  protected:
    // Must run before cyclicReads or derivedDynamic, because `status` stays null until this sets
    // it.
    void openPage() {
        page = open("QDV730DTM.ctlOnline", "F");
        driver = std::make_unique<ui::Driver>(page);
        status = page->get<ctlStatus>("ctlStatus");
    }
    // The reads of the status bar's cycle, by path.
    std::vector<std::string> cyclicReads() const {
        std::vector<std::string> out;
        // Only the requests filed under the cycle's transfer group process id are listed. Any
        // write among them is tagged, so a cyclic write would break the expected list.
        auto group = status->cycle()->transferGroup();
        for (const auto& r : ctx->Communication()->GetProcessRequests(group->ProcessId()))
            out.push_back(r->Element()->Name() + (r->IsWriteRequest() ? " (write)" : ""));
        return out;
    }
    bool derivedDynamic() const {
        return std::all_of(std::begin(kDerived), std::end(kDerived),
                           [&](const char* p) { return element(p)->ParamDynamic(); });
    }

    std::shared_ptr<PageBase> page;
    std::unique_ptr<ui::Driver> driver;
    std::shared_ptr<ctlStatus> status;
};

TEST_F(OnlineTest, NestedPagesCycleTheServiceParametersAndTheFirstTabShows) {
    openPage();
    // The page registers under "F" and each nested page under an id built from it with a trailing
    // "$".
    for (const char* id : {"F", "F.1$", "F.2$", "F.3$", "F.4$"}) EXPECT_TRUE(registered(id)) << id;
    EXPECT_EQ(ctx->GUIs()->GetGUI("F.2$"), std::dynamic_pointer_cast<PXKRT02::IPrivateGUI>(page->item("ctlProtect")));
    EXPECT_EQ(ctx->GUIs()->GetGUI("F.4$"), std::dynamic_pointer_cast<PXKRT02::IPrivateGUI>(page->item("ctlCalib")));
    // Everything the three pages show, the service code left out.
    EXPECT_THAT(cyclicReads(),
                ElementsAre("PHYS/DIAGNOSIS", "PHYS/DIAGNOSIS_EXTENSION", "PHYS/FACTORY_RESET",
                            "PHYS/MANU/ACCESS_RIGHTS", "PHYS/WRITE_LOCKING", "TRANS/1/FlowCori/MANU/_converter_status",
                            "TRANS/1/FlowCori/MANU/_resets", "TRANS/1/FlowCori/ZERO_POINT_ADJUST"));
    EXPECT_TRUE(derivedDynamic());
    EXPECT_TRUE(page->item("ctlCalib")->visible());
    EXPECT_FALSE(page->item("ctlReset")->visible());
    EXPECT_FALSE(page->item("ctlProtect")->visible());
    auto strip = page->get<ui::TabStrip>("TabStrip");
    for (int16_t i = 1; i <= 3; ++i)
        EXPECT_EQ(strip->item(i)->caption(), langText("ctlOnline_TabStrip." + std::to_string(i)));

    // The cycle reads the device: a write lock set behind the page's back shows.
    device->write(host::qdv730::kWriteLocking.slot, host::qdv730::kWriteLocking.index, {0, 0});
    loop.advance(4000);
    EXPECT_EQ(element("PHYS/WRITE_LOCKING")->TransientValue().toLong(), 0);
    // Slot 0 index 72 is where the service code is written, so the cycle must never read it.
    EXPECT_THAT(ops(), Not(::testing::Contains("read 0/72")));
}

TEST_F(OnlineTest, TabsChangeNoRequestAndStoppingTheCycleClearsTheDynamicMarks) {
    openPage();
    // Captured once, so every tab change below is compared against the same request list.
    const auto reads = cyclicReads();
    for (int16_t tab : {3, 2, 1}) {
        ASSERT_TRUE(driver->selectTab("TabStrip", tab));
        EXPECT_EQ(cyclicReads(), reads);
    }
    EXPECT_TRUE(page->item("ctlCalib")->visible());
    // Unticking the status bar's cycle box must clear the mark on each derived item, not just on
    // some.
    ASSERT_TRUE(driver->click("ctlStatus.ctlCycle.chkCycle"));
    EXPECT_FALSE(std::any_of(std::begin(kDerived), std::end(kDerived),
                             [&](const char* p) { return element(p)->ParamDynamic(); }));
}

TEST_F(OnlineTest, NavigationSelectsATabOnlyThroughTheTabStrip) {
    openPage();
    auto nav = std::dynamic_pointer_cast<QDV730DTM::IPrivateNavigation>(page);
    ASSERT_NE(nav, nullptr);
    // A path that names a tab selects it. Tab 3 shows ctlProtect and hides ctlCalib.
    EXPECT_TRUE(nav->ShowControl("ctlOnline.TabStrip.3", ""));
    EXPECT_TRUE(page->item("ctlProtect")->visible());
    EXPECT_FALSE(page->item("ctlCalib")->visible());
    ASSERT_TRUE(driver->selectTab("TabStrip", int16_t{1}));
    // A path to a control inside ctlProtect does not switch the tab, so ctlCalib stays shown. A
    // path into another page is refused.
    nav->ShowControl("ctlOnline.ctlProtect.ctlParameter.1", "");
    EXPECT_TRUE(page->item("ctlCalib")->visible());
    EXPECT_FALSE(nav->ShowControl("ctlOffline.TabStrip.2", ""));
    // Release succeeds twice in a row, and the first call already leaves no GUI open.
    EXPECT_TRUE(page->PrepareToRelease());
    EXPECT_FALSE(ctx->GUIs()->HasOpenGUIs());
    EXPECT_TRUE(page->PrepareToRelease());
}

// With the trace file on, so that a code would show there too. The trace switch an earlier test
// read would stay: the process's caches are emptied first.
class OnlineSecretTest : public OnlineTest {
  protected:
    void SetUp() override {
        com::EmptyProcessCaches();
        // Written before OnlineTest::SetUp so the fixture's process starts with the trace switch
        // set to the external file.
        folder.write("Resources/DTM.ini", "[TimeCritical]\nTrace=ExternalFile\n");
        OnlineTest::SetUp();
    }
};

TEST_F(OnlineSecretTest, ASentServiceCodeLeavesNoTraceAnywhere) {
    const std::string code = "SVC-98765";
    // Searched for in the same texts and bus lines as the code itself.
    const std::string codeHex = "5356432D3938373635";
    device->setServiceCode(code);
    openPage();
    ASSERT_TRUE(driver->selectTab("TabStrip", int16_t{3}));
    // The code is enabled first; the protect tests show the device takes a code only once it is
    // enabled.
    clickAnswering(*driver, "ctlProtect.cmdEnableServiceCode", kYes);
    ASSERT_TRUE(driver->type("ctlProtect.ctlParameter(0)", code));
    clickAnswering(*driver, "ctlProtect.cmdServiceCode", kYes);
    loop.advance(8000);  // a few cycles of the status bar

    // Service rights read back prove the code actually reached the device before the absence
    // checks below.
    EXPECT_EQ(element("PHYS/MANU/ACCESS_RIGHTS")->TransientValue().toLong(), host::SimulatedDevice::kRightsService);
    EXPECT_THAT(driver->state("ctlProtect.ctlParameter(0)"), Not(HasSubstr(code)));

    frame->saveInstance("FT-101");
    const std::string document = com::query<FDT::IDtmParameter>(dtm)->GetParameters("");
    const std::string traces = folder.read("TraceInfoFile.txt");
    // An empty trace file would make its absence check prove nothing.
    ASSERT_FALSE(traces.empty());
    for (const std::string& text : {folder.read("project.qdv"), document, traces}) {
        EXPECT_THAT(text, Not(HasSubstr(code)));
        EXPECT_THAT(text, Not(HasSubstr(codeHex)));
    }
    for (const auto& l : busLines) EXPECT_THAT(l, Not(HasSubstr(codeHex)));
    // The code's write still appears on the bus, with its data masked.
    EXPECT_THAT(busLines, ::testing::Contains(HasSubstr("write slot=0 index=72 data=********")));
}

}  // namespace
}  // namespace onlinetest
