// The simulation page and its block page on the simulated device: the block tabs, re-targeting
// and the cycle's reads, a simulation written end to end with the device's output following it,
// manual mode, and the transfer refused to an observer or while the data set is locked.

#include <gtest/gtest.h>

#include "host/BusLog.h"
#include "pages/online/ctlSimuCh.h"
#include "pages/online/ctlSimulation.h"
#include "platform/controls/ctlParameter.h"
#include "platform/fdt/IDtmParameter.h"
#include "platform/runtime/IPrompt.h"
#include "platform/ui/StandardControls.h"
#include "tests/support/DevicePageFixture.h"
#include "tests/support/Documents.h"

namespace onlinetest {
namespace {

using QDV730DTM::ctlSimuCh;
using QDV730DTM::ctlSimulation;
using Texts = std::vector<std::string>;

class SimulationTest : public testsupport::DevicePageFixture {
  protected:
    std::shared_ptr<ctlSimulation> openPage() { return openTop<ctlSimulation>("QDV730DTM.ctlSimulation"); }
    static std::shared_ptr<PXKCTL01::ctlParameter> field(const ctlSimuCh& page, int16_t index) {
        return std::dynamic_pointer_cast<PXKCTL01::ctlParameter>(page.find("ctlParameter", index));
    }
    void cycle() {
        loop.advance(QDV730DTM::ctlCycle::kDefaultInterval);
        loop.runUntilIdle();
    }
};

TEST_F(SimulationTest, TabsOfTheAnalogInputsRetargetTheBlockPageAndItsCyclicReads) {
    auto page = openPage();
    auto& strip = page->tabs().strip();
    Texts keys;
    for (const auto& t : strip.tabs()) keys.push_back(t->key());
    EXPECT_EQ(keys,
              (Texts{"ctlSimuChAI1", "ctlSimuChAI2", "ctlSimuChAI3", "ctlSimuChAI5", "ctlSimuChAI6", "ctlSimuChAI7"}));
    EXPECT_EQ(strip.item("ctlSimuChAI1")->caption(), "AI 1: Mass flow");
    EXPECT_TRUE(registered("F.ctlSimuCh1$"));

    selectTab(page->tabs().strip(), "ctlSimuChAI5");
    auto block = page->get<ctlSimuCh>("ctlSimuCh");
    EXPECT_EQ(block->BlockIndex(), 5);
    EXPECT_TRUE(registered("F.ctlSimuCh5$"));
    EXPECT_FALSE(registered("F.ctlSimuCh1$"));
    // The fields show block 5.
    auto value = element("FUNC/5/AI/SIMULATE/Value");
    value->TransientValue(com::Variant(42.0f));
    ctx->Parameters()->NotifyChanged(value, "");
    EXPECT_EQ(field(*block, 2)->Value().toDouble(), 42.0);
    EXPECT_EQ(cycleReads(*page->get<QDV730DTM::ctlStatus>("ctlStatus")),
              (Texts{"PHYS/DIAGNOSIS", "FUNC/5/AI/SIMULATE/", "FUNC/5/AI/TARGET_MODE", "FUNC/5/AI/OUT/",
                     "FUNC/5/AI/MODE_BLK/"}));

    // The profile ident number offers the first three inputs only.
    auto selector = element("PHYS/IDENT_NUMBER_SELECTOR");
    selector->TransientValue(com::Variant(int16_t(0)));
    ctx->Parameters()->NotifyChanged(selector, "");
    EXPECT_EQ(strip.count(), 3);
    EXPECT_TRUE(page->PrepareToRelease());
    EXPECT_FALSE(registered("F"));
}

TEST_F(SimulationTest, TransferWritesTheSimulationAndTheDeviceOutputFollowsItThenManualMode) {
    connect();
    auto page = openPage();
    selectTab(page->tabs().strip(), "ctlSimuChAI2");
    auto block = page->get<ctlSimuCh>("ctlSimuCh");
    ASSERT_TRUE(block->item("cmdTransfer")->enabled());

    ASSERT_TRUE(field(*block, 0)->userType("Simulation on", true));
    ASSERT_TRUE(field(*block, 2)->userType("12.5", true));
    ASSERT_TRUE(std::dynamic_pointer_cast<ui::CommandButton>(block->item("cmdTransfer"))->userClick());
    loop.runUntilIdle();
    cycle();
    EXPECT_DOUBLE_EQ(element("FUNC/2/AI/OUT/Value")->DeviceValue().toDouble(), 12.5);
    EXPECT_TRUE(prompt->boxes.empty()) << prompt->boxes.front().text;

    // Manual mode: the output the user sets is written and the actual mode follows.
    element("FUNC/2/AI/TARGET_MODE")->TransientValue(com::Variant(int16_t(16)));
    element("FUNC/2/AI/OUT/Value")->TransientValue(com::Variant(3.5f));
    ASSERT_TRUE(std::dynamic_pointer_cast<ui::CommandButton>(block->item("cmdTransfer"))->userClick());
    loop.runUntilIdle();
    EXPECT_EQ(element("FUNC/2/AI/MODE_BLK/Actual")->DeviceValue().toLong(), 16);
    cycle();
    EXPECT_DOUBLE_EQ(element("FUNC/2/AI/OUT/Value")->DeviceValue().toDouble(), 3.5);
    EXPECT_TRUE(prompt->boxes.empty());

    // Back in automatic mode the output is not written: it follows the simulation again.
    element("FUNC/2/AI/TARGET_MODE")->TransientValue(com::Variant(int16_t(8)));
    element("FUNC/2/AI/OUT/Value")->TransientValue(com::Variant(7.0f));
    ASSERT_TRUE(std::dynamic_pointer_cast<ui::CommandButton>(block->item("cmdTransfer"))->userClick());
    loop.runUntilIdle();
    cycle();
    EXPECT_DOUBLE_EQ(element("FUNC/2/AI/OUT/Value")->DeviceValue().toDouble(), 12.5);
    EXPECT_TRUE(prompt->boxes.empty());
    EXPECT_TRUE(page->PrepareToRelease());
}

TEST_F(SimulationTest, TransferIsRefusedToAnObserverAndWhileLocked) {
    connect();
    auto page = openPage();
    auto block = page->get<ctlSimuCh>("ctlSimuCh");
    auto transfer = std::dynamic_pointer_cast<ui::CommandButton>(block->item("cmdTransfer"));
    auto read = block->item("cmdRead");
    const auto simulate = [&] {
        element("FUNC/1/AI/SIMULATE/Enabled")->TransientValue(com::Variant(uint8_t(1)));
        element("FUNC/1/AI/SIMULATE/Value")->TransientValue(com::Variant(99.0f));
        transfer->Click.raise();  // as if the click came through all the same
        loop.runUntilIdle();
        return element("FUNC/1/AI/SIMULATE/Enabled")->DeviceValue().toLong();
    };

    userLevel("observer");
    EXPECT_FALSE(transfer->enabled());
    EXPECT_TRUE(read->enabled());
    EXPECT_EQ(simulate(), 0);

    userLevel("maintenance");
    lock(true);
    EXPECT_FALSE(transfer->enabled());
    EXPECT_FALSE(read->enabled());
    EXPECT_EQ(simulate(), 0);

    lock(false);
    EXPECT_TRUE(transfer->enabled());
    EXPECT_EQ(simulate(), 1);
    EXPECT_TRUE(page->PrepareToRelease());
}

TEST_F(SimulationTest, ReadUploadsTheBlockOrSaysWhyNot) {
    auto page = openPage();
    auto block = page->get<ctlSimuCh>("ctlSimuCh");
    auto read = std::dynamic_pointer_cast<ui::CommandButton>(block->item("cmdRead"));
    ASSERT_TRUE(read->userClick());
    ASSERT_EQ(prompt->boxes.size(), 1u);
    EXPECT_EQ(prompt->boxes[0].style, 0);

    connect();
    element("FUNC/1/AI/TARGET_MODE")->TransientValue(com::Variant(int16_t(16)));
    ASSERT_TRUE(read->userClick());
    loop.runUntilIdle();
    EXPECT_EQ(prompt->boxes.size(), 1u);
    EXPECT_EQ(element("FUNC/1/AI/TARGET_MODE")->TransientValue().toLong(), 8);
    EXPECT_TRUE(page->PrepareToRelease());
}

// A value typed on the block page is the Transfer's to send: while it waits the status bar's reads
// leave it; a Read gives it back and shows the device's value, which a later close leaves; closing
// the page gives back what was not sent, the value held before the first of two typings; a value
// typed equal to the one held leaves nothing behind; a type the user level refuses changes nothing.
TEST_F(SimulationTest, ATypedValueWaitsForTheTransferOrComesBack) {
    const struct {
        const char* name;
        std::vector<const char*> typed;
        bool read;    // the Read button after the typing, the device's value changed before it
        float shown;  // while the page is open, after three cyclic reads
        float kept;   // once the page is closed
    } cases[] = {
        {"typed and left", {"7.25"}, false, 7.25f, 2.5f},
        {"typed twice", {"7.25", "9"}, false, 9.0f, 2.5f},
        {"typed, then read", {"7.25"}, true, 4.0f, 4.0f},
        {"typed as held", {"2.5"}, false, 2.5f, 2.5f},
    };
    connect();
    auto value = element("FUNC/1/AI/SIMULATE/Value");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device->image().set(1, 50, {0x40, 0x40, 0x20, 0, 0, 0});  // uncertain, 2.5, off
        auto page = openPage();
        auto block = page->get<ctlSimuCh>("ctlSimuCh");
        ASSERT_EQ(value->TransientValue().toDouble(), 2.5);
        for (const char* text : c.typed) ASSERT_TRUE(field(*block, 2)->userType(text, true));
        if (c.read) {
            device->image().set(1, 50, {0x40, 0x40, 0x80, 0, 0, 0});  // 4.0, as another client set it
            ASSERT_TRUE(std::dynamic_pointer_cast<ui::CommandButton>(block->item("cmdRead"))->userClick());
            loop.runUntilIdle();
        }
        for (int i = 0; i < 3; ++i) cycle();
        EXPECT_EQ(value->TransientValue().toDouble(), c.shown);
        EXPECT_TRUE(page->PrepareToRelease());
        EXPECT_EQ(value->TransientValue().toDouble(), c.kept);
        EXPECT_EQ(value->StatusFlags() & QDV730DTM::sf::CommandInProgress, 0);
        EXPECT_TRUE(prompt->boxes.empty());
    }

    userLevel("observer");
    auto page = openPage();
    EXPECT_FALSE(field(*page->get<ctlSimuCh>("ctlSimuCh"), 2)->userType("7.25", true));
    EXPECT_TRUE(page->PrepareToRelease());
    EXPECT_EQ(value->TransientValue().toDouble(), 2.5);
}

// The frame may save the project while the page is open: a value typed and not sent yet is not
// the project's, which keeps the value it replaced until the transfer has gone through.
TEST_F(SimulationTest, ASaveWhileATypedValueWaitsKeepsTheValueItReplaced) {
    connect();
    auto page = openPage();
    auto block = page->get<ctlSimuCh>("ctlSimuCh");
    const auto saved = [&] {
        frame->saveInstance("FT-101");
        const std::string project = folder.read("project.qdv");
        const size_t at = project.find(":FUNC/1/AI/SIMULATE/Value=");
        return at == std::string::npos ? std::string() : project.substr(at + 1, project.find(';', at) - at);
    };
    const std::string before = saved();
    ASSERT_FALSE(before.empty());
    auto value = element("FUNC/1/AI/SIMULATE/Value");
    const com::Variant held = value->TransientValue();
    ASSERT_TRUE(field(*block, 2)->userType("7.25", true));
    EXPECT_EQ(saved(), before);
    EXPECT_TRUE(value->PersistentValue().same(held)) << "saved as the project's: what it stored";
    EXPECT_EQ(value->TransientValue().toDouble(), 7.25) << "the page still shows it";
    ASSERT_TRUE(std::dynamic_pointer_cast<ui::CommandButton>(block->item("cmdTransfer"))->userClick());
    loop.runUntilIdle();
    EXPECT_EQ(saved(), "FUNC/1/AI/SIMULATE/Value=f40E80000;");
    EXPECT_TRUE(page->PrepareToRelease());
}

// A value typed on the block page is given back as the page closes only where no edit of the
// project came after it: an edit made after it (the profile view's field, a parameter document)
// stands whatever value it holds, the one typed too, or one that went away and came back; one made
// before it is what comes back, and so is one the value typed again after it replaced. A save
// while the typed value waits stores what the close leaves.
TEST_F(SimulationTest, AnEditBesideTheValueTypedIsWhatTheProjectKeeps) {
    enum class Edit { None, Field, Document };
    const struct {
        const char* name;
        Edit edit;
        std::vector<const char*> edits;  // the texts typed into the profile view's field, or the document's value
        bool after;                      // the edit came after the typing
        long kept;
        bool typedAgain = false;  // Manual typed again after the edit
    } cases[] = {
        {"typed alone", Edit::None, {}, true, 8},
        {"the profile view's field after it", Edit::Field, {"Out of service (O/S)"}, true, 128},
        {"the profile view's field before it", Edit::Field, {"Out of service (O/S)"}, false, 128},
        {"the profile view's field after it, as typed", Edit::Field, {"Manual (Man)"}, true, 16},
        {"the profile view's field after it, there and back",
         Edit::Field,
         {"Out of service (O/S)", "Manual (Man)"},
         true,
         16},
        {"the profile view's field after it, typed again", Edit::Field, {"Out of service (O/S)"}, true, 128, true},
        {"a parameter document after it", Edit::Document, {"128"}, true, 128},
        {"a parameter document before it", Edit::Document, {"128"}, false, 128},
        {"a parameter document after it, as typed", Edit::Document, {"16"}, true, 16},
    };
    connect();
    auto mode = element("FUNC/1/AI/TARGET_MODE");
    const auto saved = [&] {
        frame->saveInstance("FT-101");
        const std::string project = folder.read("project.qdv");
        const size_t at = project.find(":FUNC/1/AI/TARGET_MODE=");
        return at == std::string::npos ? std::string() : project.substr(at + 1, project.find(';', at) - at);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = openPage();
        ASSERT_EQ(mode->TransientValue().toLong(), 8);
        const auto type = [&] {
            ASSERT_TRUE(field(*page->get<ctlSimuCh>("ctlSimuCh"), 4)->userType("Manual (Man)", true));
        };
        const auto edit = [&] {
            if (c.edit == Edit::Field) {
                auto view = open("QDV730DTM.ctlProfilFunctionBlockAI", "P", 1);
                auto shown = std::dynamic_pointer_cast<PXKCTL01::ctlParameter>(view->find("ctlParameter", 16));
                for (const char* text : c.edits) ASSERT_TRUE(shown && shown->userType(text, true));
                EXPECT_TRUE(view->PrepareToRelease());
            } else if (c.edit == Edit::Document) {
                ASSERT_TRUE(com::query<FDT::IDtmParameter>(dtm)->SetParameters(
                    "", testsupport::parameterDocument(
                            testsupport::parameterVariable("FUNC/1/AI/TARGET_MODE", c.edits.front()))));
            }
        };
        if (!c.after) edit();
        type();
        if (c.after) edit();
        if (c.typedAgain) type();
        const std::string kept = "FUNC/1/AI/TARGET_MODE=y" + std::to_string(c.kept) + ";";
        EXPECT_EQ(mode->TransientValue().toLong(), c.after && c.edit != Edit::None && !c.typedAgain ? c.kept : 16);
        EXPECT_EQ(saved(), kept);
        EXPECT_TRUE(page->PrepareToRelease());
        EXPECT_EQ(mode->TransientValue().toLong(), c.kept);
        EXPECT_EQ(saved(), kept);
        // The device holds automatic mode: the next case opens on it.
        mode->TransientValue(com::Variant(uint8_t{8}));
    }
}

// The value a closing page gives back is shown on the pages beside it: the output page shows the
// simulation switched off again once the simulation page closes with its typed value unsent.
TEST_F(SimulationTest, AValueGivenBackIsShownOnThePagesBeside) {
    connect();
    auto outputs = open<QDV730DTM::PageBase>("QDV730DTM.ctlMeasOutputs", "G");
    loop.runUntilIdle();
    auto overview = outputs->get<QDV730DTM::PageBase>("ctlMeasOutOView");
    auto shown = std::dynamic_pointer_cast<PXKCTL01::ctlParameter>(overview->find("ctlParameter", 31));
    ASSERT_NE(shown, nullptr);
    const com::Variant off = shown->Value();

    auto page = openPage();
    ASSERT_TRUE(field(*page->get<ctlSimuCh>("ctlSimuCh"), 0)->userType("Simulation on", true));
    EXPECT_FALSE(shown->Value().same(off)) << "the output page shows the value typed";
    EXPECT_TRUE(page->PrepareToRelease());
    EXPECT_TRUE(shown->Value().same(off)) << shown->Value().toString();
    EXPECT_TRUE(outputs->PrepareToRelease());
}

// The transfer writes the simulation record with the value typed for one member: from its start
// until its write is answered every member keeps what the write carries, so a read of the record
// answered meanwhile (the status bar's, on a slow device) leaves them all, the one not typed too.
TEST_F(SimulationTest, EveryMemberOfTheRecordWrittenKeepsWhatTheWriteCarries) {
    connect();
    auto page = openPage();
    auto block = page->get<ctlSimuCh>("ctlSimuCh");
    auto limit = element("FUNC/1/AI/SIMULATE/StatusLimit");
    const com::Variant held = limit->TransientValue();
    ASSERT_TRUE(field(*block, 2)->userType("7.25", true));
    device->image().set(1, 50, {0x03, 0, 0, 0, 0, 0});  // another client's limit, constant
    device->setAnswerDelay(1000);
    std::optional<com::Variant> limitAtWrite;
    bus->setBusLog(std::make_shared<host::BusLog>([&](const std::string& line) {
        if (line.find(" write slot=1 index=50 ") != std::string::npos) limitAtWrite = limit->TransientValue();
    }));
    loop.advance(QDV730DTM::ctlCycle::kDefaultInterval);  // the status bar's reads go first
    ASSERT_TRUE(std::dynamic_pointer_cast<ui::CommandButton>(block->item("cmdTransfer"))->userClick());
    loop.advance(20000);
    loop.runUntilIdle();
    ASSERT_TRUE(limitAtWrite.has_value());
    EXPECT_TRUE(limitAtWrite->same(held)) << limitAtWrite->toString();
    EXPECT_EQ(device->read(1, 50).data, (std::vector<uint8_t>{0x00, 0x40, 0xE8, 0, 0, 0}));
    EXPECT_TRUE(page->PrepareToRelease());
}

}  // namespace
}  // namespace onlinetest
