// The cycle control over a scripted transfer group (its state table, event by event) and over
// the simulated device (values follow the device while the box is ticked).

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/LangTexts.h"
#include "datamodel/clsDataElement.h"
#include "host/FrameCommunication.h"
#include "host/Qdv730Parameters.h"
#include "pages/common/ctlCycle.h"
#include "platform/com/Dispatch.h"
#include "platform/runtime/ICommunicationManager.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/ITransferGroup.h"
#include "platform/runtime/RuntimeFactory.h"
#include "tests/support/CommandReports.h"
#include "tests/support/FakeTransferGroup.h"
#include "tests/support/FrameFixture.h"
#include "tests/support/PageFixture.h"

namespace {

using QDV730DTM::ctlCycle;
using Log = std::vector<std::string>;

// The control's transfer group: its requests and the control's events in one log.
struct ScriptedGroup : testsupport::FakeTransferGroup {
    // The process id is the name that reports carry; the reading test checks it as scripted.
    explicit ScriptedGroup(Log& log) : FakeTransferGroup(log) { processId = "scripted"; }
};

class CycleTest : public testsupport::FrameFixture {
  protected:
    void SetUp() override {
        FrameFixture::SetUp();
        // Each test gets its own device instance FT-101 of the fixture's device type, and that
        // instance's context.
        dtm = frame->newInstance("FT-101", testsupport::kDeviceType);
        ASSERT_NE(dtm, nullptr);
        ctx = context(dtm);
    }
    // Restores the transfer-group factory that scriptedCycle replaces, so later tests are not left
    // with scripted groups.
    void TearDown() override { PXKRT02::RuntimeFactory::instance().transferGroup = savedFactory; }

    // The control over a scripted group, its events in the log; the host reads the diagnosis.
    std::shared_ptr<ctlCycle> scriptedCycle(std::function<void(ScriptedGroup&)> script = {}) {
        // Every group the control asks for is a new ScriptedGroup on the shared log, with the
        // script applied first. The group is stored in group, so group is the one made last.
        PXKRT02::RuntimeFactory::instance().transferGroup = [this, script] {
            group = std::make_shared<ScriptedGroup>(log);
            if (script) script(*group);
            return group;
        };
        auto cycle = std::make_shared<ctlCycle>();
        hook(*cycle);
        return cycle;
    }
    void hook(ctlCycle& cycle) {
        // Click, add and remove events go into the same log as the group's own entries, which
        // gives one ordered trace.
        cycle.Click.connect([this] { log.push_back("Click"); });
        cycle.OnAddRequests.connect([this](const ctlCycle::GroupPtr& g) {
            log.push_back("OnAddRequests");
            // Adds each path in reads to the group handed over with the event, so the log shows
            // each read right after OnAddRequests.
            for (const auto& path : reads) g->AddDataExchangeRequest(ctx->Parameters()->Item(path), false);
        });
        cycle.OnRemoveRequests.connect([this](const ctlCycle::GroupPtr&) { log.push_back("OnRemoveRequests"); });
    }
    void connectFrame() {
        bus = std::make_shared<host::FrameCommunication>(device, &loop);
        // Connecting FT-101 over this bus gives the context frame communication; the StateTable
        // rows marked connected rely on it.
        ASSERT_TRUE(frame->connect("FT-101", bus));
    }
    // The reports so far, each without the text of its box (the boxes are checked apart).
    std::vector<std::string> reportsWithoutTexts() const {
        std::vector<std::string> lines;
        for (auto r : prompt->reports) {
            // The text is cleared on a copy, so the prompt's reports keep their texts for the
            // other checks.
            r.text.clear();
            lines.push_back(testsupport::describe(r));
        }
        return lines;
    }
    std::vector<std::string> boxKeys() const {
        std::vector<std::string> keys;
        for (const auto& b : prompt->boxes)
            for (const char* key : {"error_at_connect", "error_at_read_status"})
                if (b.text == QDV730DTM::GetLangText(ctx, key)) keys.push_back(key);
        return keys;
    }

    // Saved at construction, before any test replaces the factory.
    std::function<std::shared_ptr<PXKRT02::ITransferGroup>()> savedFactory =
        PXKRT02::RuntimeFactory::instance().transferGroup;
    std::shared_ptr<FDT::IDtm> dtm;
    PXKRT02::IDTMContextPtr ctx;
    std::shared_ptr<host::FrameCommunication> bus;
    std::shared_ptr<ScriptedGroup> group;
    // The default read paths. CyclicRefreshTest replaces them before it starts a cycle.
    std::vector<std::string> reads = {"PHYS/DIAGNOSIS"};
    Log log;
};

// value is the expected Value afterwards: 1 while cycling and 0 once stopped or never started.
// timer tells whether tmrCycle is running.
struct Row {
    const char* situation;
    bool connected;
    QDV730DTM::startCycleMode mode;
    std::function<void(ScriptedGroup&)> script;                          // before Init
    std::function<void(ctlCycle&, ScriptedGroup&, ui::Scheduler&)> act;  // after Init (log cleared)
    Log init;                                                            // events of Init
    Log after;                                                           // events of act
    std::vector<std::string> boxes;
    int16_t value;
    bool timer;
    Log reports;  // what is reported of the first reading, from Init on (texts left out)
};

// Empty script and act for rows that need none.
void nothing(ScriptedGroup&) {}
void noAct(ctlCycle&, ScriptedGroup&, ui::Scheduler&) {}

TEST_F(CycleTest, StateTable) {
    // A user's click on the box; while the control is cycling, it stops the cycle.
    auto untick = [](ctlCycle& c, ScriptedGroup&, ui::Scheduler&) { c.get<ui::CheckBox>("chkCycle")->userClick(); };
    const std::vector<Row> rows = {
        {"start if connected, no frame communication",
         false,
         QDV730DTM::scmStartIfConnected,
         nothing,
         noAct,
         {"init"},
         {},
         {},
         0,
         false,
         {}},
        {"start if connected",
         true,
         QDV730DTM::scmStartIfConnected,
         nothing,
         noAct,
         {"init", "Click", "open", "OnAddRequests", "read PHYS/DIAGNOSIS", "execute 0 0 cb"},
         {},
         {},
         1,
         true,
         {"Begun reading"}},
        {"do not start", true, QDV730DTM::scmDoNotStart, nothing, noAct, {"init"}, {}, {}, 0, false, {}},
        {"open fails",
         false,
         QDV730DTM::scmStart,
         [](ScriptedGroup& g) { g.openResult = 2; },
         noAct,
         {"init", "Click", "open", "Click", "OnRemoveRequests", "close"},
         {},
         {"error_at_connect"},
         0,
         false,
         {"Begun reading", "Failed NoConnection reading"}},
        {"busy at start, then unticked",
         true,
         QDV730DTM::scmStart,
         [](ScriptedGroup& g) { g.busy = 1; },
         untick,
         {"init", "Click"},
         {"Click", "OnRemoveRequests", "close"},
         {},
         0,
         false,
         {}},
        {"ticks returning 0 and 6 keep cycling",
         true,
         QDV730DTM::scmStart,
         [](ScriptedGroup& g) {
             // One result per execution, in order: 0 for the start's run, then 6 and 0 for two
             // ticks. None of them stops the cycle.
             g.results = {0, 6, 0};
         },
         [](ctlCycle&, ScriptedGroup& g, ui::Scheduler& clock) { clock.advance(2 * ctlCycle::kDefaultInterval); },
         {"init", "Click", "open", "OnAddRequests", "read PHYS/DIAGNOSIS", "execute 0 0 cb"},
         {"execute 0 0 cb", "execute 0 0 cb"},
         {},
         1,
         true,
         {"Begun reading"}},
        {"a tick returning 1 stops",
         true,
         QDV730DTM::scmStart,
         [](ScriptedGroup& g) {
             // The start's run returns 0 and the first tick 1, which unticks the box and shows the
             // read-status box.
             g.results = {0, 1};
         },
         [](ctlCycle&, ScriptedGroup& g, ui::Scheduler& clock) { clock.advance(ctlCycle::kDefaultInterval); },
         {"init", "Click", "open", "OnAddRequests", "read PHYS/DIAGNOSIS", "execute 0 0 cb"},
         {"execute 0 0 cb", "Click", "OnRemoveRequests", "close"},
         {"error_at_read_status"},
         0,
         false,
         {"Begun reading", "Failed reading"}},
        {"a later tick that finds no connection stops with the read error",
         true,
         QDV730DTM::scmStart,
         [](ScriptedGroup& g) {
             // A 2 at a tick gives the read-status box, while the report names NoConnection.
             g.results = {0, 2};
         },
         [](ctlCycle&, ScriptedGroup& g, ui::Scheduler& clock) { clock.advance(ctlCycle::kDefaultInterval); },
         {"init", "Click", "open", "OnAddRequests", "read PHYS/DIAGNOSIS", "execute 0 0 cb"},
         {"execute 0 0 cb", "Click", "OnRemoveRequests", "close"},
         {"error_at_read_status"},
         0,
         false,
         {"Begun reading", "Failed NoConnection reading"}},
        {"a first execution that finds no connection stops inside the start",
         true,
         QDV730DTM::scmStart,
         [](ScriptedGroup& g) { g.results = {2}; },
         noAct,
         {"init", "Click", "open", "OnAddRequests", "read PHYS/DIAGNOSIS", "execute 0 0 cb", "Click",
          "OnRemoveRequests", "close"},
         {},
         {"error_at_connect"},
         0,
         false,
         {"Begun reading", "Failed NoConnection reading"}},
        {"user stops",
         true,
         QDV730DTM::scmStart,
         nothing,
         untick,
         {"init", "Click", "open", "OnAddRequests", "read PHYS/DIAGNOSIS", "execute 0 0 cb"},
         {"Click", "OnRemoveRequests", "close"},
         {},
         0,
         false,
         {"Begun reading", "Failed Closed reading"}},
        {"remove twice, then add: held, then cycling",
         true,
         QDV730DTM::scmStart,
         nothing,
         [](ctlCycle& c, ScriptedGroup& g, ui::Scheduler& clock) {
             // Each removal logs its own close. The timer stays held, so the advance runs no tick.
             c.RemoveRequests();
             c.RemoveRequests();
             clock.advance(ctlCycle::kDefaultInterval);  // held: no tick
             // Adding opens a new group and resumes cycling, with Value still 1.
             c.AddRequests();
         },
         {"init", "Click", "open", "OnAddRequests", "read PHYS/DIAGNOSIS", "execute 0 0 cb"},
         {"OnRemoveRequests", "close", "OnRemoveRequests", "close", "open", "OnAddRequests", "read PHYS/DIAGNOSIS",
          "execute 0 0 cb"},
         {},
         1,
         true,
         {"Begun reading", "Failed Closed reading", "Begun reading"}},
        {"add while busy stays held",
         true,
         QDV730DTM::scmStart,
         nothing,
         [](ctlCycle& c, ScriptedGroup& g, ui::Scheduler& clock) {
             c.RemoveRequests();
             // busy is set on the current group, so the add that follows does not open it. The
             // timer stays off while Value stays 1.
             g.busy = 1;
             c.AddRequests();
         },
         {"init", "Click", "open", "OnAddRequests", "read PHYS/DIAGNOSIS", "execute 0 0 cb"},
         {"OnRemoveRequests", "close"},
         {},
         1,
         false,
         {"Begun reading", "Failed Closed reading"}},
        {"add failing to open",
         true,
         QDV730DTM::scmStart,
         nothing,
         [](ctlCycle& c, ScriptedGroup& g, ui::Scheduler& clock) {
             c.RemoveRequests();
             // The add's open fails, which unticks the box and shows the connect box.
             g.openResult = 2;
             c.AddRequests();
         },
         {"init", "Click", "open", "OnAddRequests", "read PHYS/DIAGNOSIS", "execute 0 0 cb"},
         {"OnRemoveRequests", "close", "open", "Click", "OnRemoveRequests", "close"},
         {"error_at_connect"},
         0,
         false,
         {"Begun reading", "Failed Closed reading", "Begun reading", "Failed NoConnection reading"}},
        {"remove and add while unticked do nothing",
         true,
         QDV730DTM::scmDoNotStart,
         nothing,
         [](ctlCycle& c, ScriptedGroup&, ui::Scheduler&) {
             // With the box never ticked, neither call reaches a group.
             c.RemoveRequests();
             c.AddRequests();
         },
         {"init"},
         {},
         {},
         0,
         false,
         {}},
        {"clear while cycling",
         true,
         QDV730DTM::scmStart,
         nothing,
         [](ctlCycle& c, ScriptedGroup&, ui::Scheduler&) { c.Clear(); },
         {"init", "Click", "open", "OnAddRequests", "read PHYS/DIAGNOSIS", "execute 0 0 cb"},
         {"Click", "OnRemoveRequests", "close", "exit"},
         {},
         0,
         false,
         {"Begun reading", "Failed Closed reading"}},
        {"clear while idle",
         true,
         QDV730DTM::scmDoNotStart,
         nothing,
         [](ctlCycle& c, ScriptedGroup&, ui::Scheduler&) { c.Clear(); },
         {"init"},
         {"exit"},
         {},
         0,
         false,
         {}},
    };
    // Each row gets a fresh log, fresh prompt records and a new control.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.situation);
        log.clear();
        prompt->boxes.clear();
        prompt->reports.clear();
        // Drops the frame communication, so only rows marked connected have one and no earlier
        // row's connection carries over.
        ctx->Communication()->FrameCommunication(nullptr);
        if (row.connected) connectFrame();
        auto cycle = scriptedCycle(row.script);
        cycle->Init(ctx, row.mode);
        // Init starts according to the row's mode; the log up to here holds only Init's events.
        EXPECT_EQ(log, row.init);
        log.clear();
        row.act(*cycle, *group, loop);
        EXPECT_EQ(log, row.after);
        EXPECT_EQ(boxKeys(), row.boxes);
        EXPECT_EQ(cycle->Value(), row.value);
        // Value read directly and through its dispatch id must agree.
        EXPECT_EQ(com::getProperty(cycle, ctlCycle::kDispValue).toInteger(), row.value);
        EXPECT_EQ(cycle->get<ui::Timer>("tmrCycle")->running(), row.timer);
        EXPECT_EQ(reportsWithoutTexts(), row.reports);
        // Ends the control before the next row builds another.
        cycle->terminate();
    }
}

// The first reading after each start ends with the first run's end; the runs after it are not
// reported, and a run cancelled by a stop ends no later reading.
TEST_F(CycleTest, TheFirstReadingOfEachStartIsReportedFromItsStartToItsEnd) {
    connectFrame();
    auto cycle = scriptedCycle();
    cycle->Init(ctx, QDV730DTM::scmStart);     // run 1
    loop.advance(ctlCycle::kDefaultInterval);  // run 2
    // The first reading ends only at run 1's answer. Run 2 is a later tick's run, so its failure
    // is neither reported nor a stop.
    group->finishRun(0);                       // run 1 answered
    group->finishRun(1);                       // run 2 failed: cycling, not reported
    // A finish for another process id changes nothing.
    cycle->OnProcessFinished("another", 1);
    EXPECT_EQ(reportsWithoutTexts(), (Log{"Begun reading", "CarriedOut reading"}));

    // A tab change while the reading after it is under way: it ends as closed, and the run the
    // stop cancelled ends nothing of the next start.
    cycle->RemoveRequests();
    // Each removal ends the reading under way as Closed; each add begins a new reading.
    cycle->AddRequests();  // run 3
    cycle->RemoveRequests();
    cycle->AddRequests();                                     // run 4
    group->finishRun(PXKRT02::processresult::Cancelled);      // run 3
    group->finishRun(PXKRT02::processresult::RequestFailed);  // run 4
    // RequestFailed on run 4 ends that start's reading as Failed Device.
    EXPECT_EQ(reportsWithoutTexts(), (Log{"Begun reading", "CarriedOut reading", "Begun reading",
                                          "Failed Closed reading", "Begun reading", "Failed Device reading"}));
    EXPECT_EQ(testsupport::unpaired(prompt->reports), "");

    // A lost connection stops the cycle: reported with the box, under the group's name.
    prompt->reports.clear();
    // ConnectionLost at a tick stops the cycle with a single report, the read-status text appended
    // after a colon.
    loop.advance(ctlCycle::kDefaultInterval);  // run 5
    group->finishRun(PXKRT02::processresult::ConnectionLost);
    ASSERT_EQ(prompt->reports.size(), 1u);
    EXPECT_EQ(testsupport::describe(prompt->reports[0]),
              "Failed Device reading: " + QDV730DTM::GetLangText(ctx, "error_at_read_status"));
    EXPECT_EQ(prompt->reports[0].id, "scripted");
    EXPECT_EQ(cycle->Value(), 0);
    cycle->terminate();
}

// A start whose connection cannot be made says so; a cycle that loses its device later, under a
// read or before the next run could connect again, says its reading failed.
TEST_F(CycleTest, AStartThatCannotConnectSaysSoAndALaterRunSaysTheReadingFailed) {
    // NotConnected shows the connect box only at the first reading and the read-status box at a
    // later tick. ConnectionLost always shows the read-status box and is reported as Device rather
    // than NoConnection.
    const struct {
        int32_t result;
        bool first;
        const char* box;
        const char* report;
    } cases[] = {
        {PXKRT02::processresult::NotConnected, true, "error_at_connect", "Failed NoConnection reading"},
        {PXKRT02::processresult::NotConnected, false, "error_at_read_status", "Failed NoConnection reading"},
        {PXKRT02::processresult::ConnectionLost, true, "error_at_read_status", "Failed Device reading"},
        {PXKRT02::processresult::ConnectionLost, false, "error_at_read_status", "Failed Device reading"},
    };
    connectFrame();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.result) + (c.first ? " at the first reading" : " at a later tick"));
        prompt->boxes.clear();
        prompt->reports.clear();
        auto cycle = scriptedCycle();
        cycle->Init(ctx, QDV730DTM::scmStart);
        if (!c.first) {
            // The later-tick cases answer the start's run and let one interval pass, so the
            // failing result ends a tick's run.
            group->finishRun(0);
            loop.advance(ctlCycle::kDefaultInterval);
        }
        group->finishRun(c.result);
        // Every case stops the cycle, so Value drops to 0.
        EXPECT_EQ(cycle->Value(), 0);
        EXPECT_EQ(boxKeys(), (Log{c.box}));
        ASSERT_FALSE(prompt->reports.empty());
        EXPECT_EQ(testsupport::describe(prompt->reports.back()),
                  std::string(c.report) + ": " + QDV730DTM::GetLangText(ctx, c.box));
        cycle->terminate();
    }
}

TEST_F(CycleTest, NothingHappensBeforeInit) {
    auto cycle = scriptedCycle();
    // The control has no context yet, so a click, add, remove and clear must all leave the log
    // empty.
    cycle->get<ui::CheckBox>("chkCycle")->userClick();
    cycle->AddRequests();
    cycle->RemoveRequests();
    cycle->Clear();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(cycle->GetDTMContext(), nullptr);
}

TEST_F(CycleTest, LateBoundMembersAndStoredProperties) {
    auto cycle = scriptedCycle();
    std::vector<com::Variant> args = {com::Variant(std::static_pointer_cast<com::Object>(ctx)),
                                      com::Variant(int16_t(QDV730DTM::scmDoNotStart))};
    // Init through its dispatch id, with the context as an object and the mode as a 16-bit
    // integer, acts like a direct Init: scmDoNotStart logs only init.
    com::invoke(cycle, ctlCycle::kDispInit, args);
    EXPECT_EQ(cycle->GetDTMContext(), ctx);
    EXPECT_EQ(log, Log{"init"});

    ui::PropertyBag bag;
    bag.WriteProperty("Interval", com::Variant(int32_t(1000)));
    bag.WriteProperty("AutomateDynamicIcons", com::Variant(true));
    // Reading the bag sets Interval and AutomateDynamicIcons; BackColor, absent from the bag,
    // keeps its default.
    cycle->raiseReadProperties(bag);
    EXPECT_EQ(com::getProperty(cycle, ctlCycle::kDispInterval).toLong(), 1000);
    EXPECT_TRUE(com::getProperty(cycle, ctlCycle::kDispAutomateDynamicIcons).toBool());
    EXPECT_EQ(com::getProperty(cycle, ctlCycle::kDispBackColor).toLong(), ctlCycle::kDefaultBackColor);
    ui::PropertyBag saved;
    cycle->raiseWriteProperties(saved);
    EXPECT_EQ(saved.ReadProperty("Interval").toLong(), 1000);
    EXPECT_FALSE(saved.contains("BackColor"));  // defaults are not written
}

// Over the simulated device: the listed elements follow the device while the box is ticked.
class CyclicRefreshTest : public CycleTest {
  protected:
    void deviceTag(const std::string& text) {
        // Changes the tag on the simulated device only; the context sees the change after the next
        // reading.
        ASSERT_TRUE(pagetest::putDeviceText(*device, "PHYS/TAG_DESC", text, 32));
    }
    // The context's copy of the tag, which changes only when a reading is made.
    std::string tag() const { return pagetest::deviceText(ctx, "PHYS/TAG_DESC"); }
    // A cycle over the diagnosis and the tag, started on a connected frame with the tag FIRST.
    std::shared_ptr<ctlCycle> startCycling() {
        connectFrame();
        // Set before Init, because the start's first reading already asks for these paths.
        reads = {"PHYS/DIAGNOSIS", "PHYS/TAG_DESC"};
        auto cycle = std::make_shared<ctlCycle>();
        hook(*cycle);
        deviceTag("FIRST");
        cycle->Init(ctx, QDV730DTM::scmStartIfConnected);
        // Runs the loop until idle so the first reading completes before the test looks at the
        // tag.
        loop.runUntilIdle();
        return cycle;
    }
};

TEST_F(CyclicRefreshTest, ValuesFollowTheDeviceWhileTicked) {
    auto cycle = startCycling();
    EXPECT_EQ(tag(), "FIRST");
    EXPECT_TRUE(prompt->boxes.empty());

    deviceTag("SECOND");
    loop.advance(ctlCycle::kDefaultInterval);
    loop.runUntilIdle();
    // One interval gives one run, which brings the device's new tag into the context.
    EXPECT_EQ(tag(), "SECOND");

    cycle->get<ui::CheckBox>("chkCycle")->userClick();  // stop
    deviceTag("THIRD");
    loop.advance(3 * ctlCycle::kDefaultInterval);
    loop.runUntilIdle();
    // Three intervals pass with the box unticked, and the context still holds SECOND.
    EXPECT_EQ(tag(), "SECOND");

    cycle->get<ui::CheckBox>("chkCycle")->userClick();  // start again
    loop.runUntilIdle();
    // Ticking again reads at once, without waiting an interval.
    EXPECT_EQ(tag(), "THIRD");
    cycle->Clear();
    // Each start's first reading, not the cycles after it.
    EXPECT_EQ(testsupport::describe(prompt->reports),
              (Log{"Begun reading", "CarriedOut reading", "Begun reading", "CarriedOut reading"}));
    EXPECT_EQ(testsupport::unpaired(prompt->reports), "");
}

TEST_F(CyclicRefreshTest, ADeviceLostDuringACycleStopsItWithTheReadError) {
    auto cycle = startCycling();
    ASSERT_EQ(tag(), "FIRST");

    // The first read of the next run is answered, the second never is; the run after it finds
    // no device at all.
    device->loseAfter(1);
    deviceTag("SECOND");
    loop.advance(2 * ctlCycle::kDefaultInterval);
    loop.runUntilIdle();
    // Value 0 shows the cycle stopped. Exactly one box is shown, the read-status one, with style
    // 0.
    EXPECT_EQ(cycle->Value(), 0);
    ASSERT_EQ(prompt->boxes.size(), 1u);
    EXPECT_EQ(boxKeys(), (Log{"error_at_read_status"}));
    EXPECT_EQ(prompt->boxes[0].style, 0);
    EXPECT_EQ(tag(), "FIRST");  // the element in flight keeps what was read last

    // Stopped: no run and no second message.
    loop.advance(3 * ctlCycle::kDefaultInterval);
    loop.runUntilIdle();
    EXPECT_EQ(prompt->boxes.size(), 1u);
    cycle->Clear();
    ASSERT_EQ(prompt->reports.size(), 3u);
    // The third report is the one for the stop, with the box text after a colon.
    EXPECT_EQ(testsupport::describe(prompt->reports[2]), "Failed NoConnection reading: " + prompt->boxes[0].text);
}

TEST_F(CyclicRefreshTest, DynamicMarksStayUntilTheLastCycleStops) {
    connectFrame();
    // PHYS/BLK_OBJ/ is a folder path; its children are marked along with the tag.
    reads = {"PHYS/TAG_DESC", "PHYS/BLK_OBJ/"};
    auto first = std::make_shared<ctlCycle>();
    auto second = std::make_shared<ctlCycle>();
    for (auto& c : {first, second}) {
        hook(*c);
        c->AutomateDynamicIcons(true);
    }
    auto element = [&](const std::string& path) {
        return std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(ctx->Parameters()->Item(path));
    };
    auto members = ctx->Parameters()->GetChildren("PHYS/BLK_OBJ/");
    ASSERT_FALSE(members.empty());
    auto member = std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(members.front());
    auto tagElement = element("PHYS/TAG_DESC");
    // A status flag is set before the start, to show that the start clears it.
    tagElement->SetStatusFlag(0x20);

    first->Init(ctx, QDV730DTM::scmStart);
    EXPECT_EQ(tagElement->StatusFlags() & 0x20, 0);  // cleared at the start by the box
    second->Init(ctx, QDV730DTM::scmStart);
    second->RemoveRequests();  // held: marks down once
    second->RemoveRequests();
    second->AddRequests();  // marks up once
    second->AddRequests();
    // There is one mark per running cycle. The held second cycle took its mark down once and, when
    // added back, put it up once, so the count is 2.
    EXPECT_EQ(tagElement->DynamicCounter(), 2);
    EXPECT_EQ(member->DynamicCounter(), 2);

    first->Clear();
    // After the first clear, the second cycle still keeps both elements dynamic.
    EXPECT_TRUE(tagElement->ParamDynamic());
    EXPECT_TRUE(member->ParamDynamic());
    second->Clear();
    EXPECT_FALSE(tagElement->ParamDynamic());
    EXPECT_FALSE(member->ParamDynamic());
    // The last clear brings the counter back to zero.
    EXPECT_EQ(tagElement->DynamicCounter(), 0);
    // Drains the loop so no pending work outlives the test.
    loop.runUntilIdle();
}

}  // namespace
