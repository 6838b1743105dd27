// The status bar on a small host page: the order of its events on start, tab change and close,
// its panels for every data-set state and diagnosis case, the bar without cyclic refresh, a
// cyclic refresh over the simulated device on the virtual clock, and the connection panel at
// every way a connection ends.

#include <gtest/gtest.h>

#include "datamodel/clsDataElement.h"
#include "dtm/ClassTable.h"
#include "pages/common/ctlStatus.h"
#include "platform/com/Dispatch.h"
#include "platform/runtime/ICommunicationManager.h"
#include "platform/runtime/IGUIManager.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/ITransferGroup.h"
#include "platform/ui/ControlFactory.h"
#include "tests/support/FdtOnlyChannel.h"
#include "tests/support/PageFixture.h"

namespace pagetest {
namespace {

using QDV730DTM::ctlStatus;

// Two languages: the English panel_3 text is a $(diag_word) reference that the bar expands to
// Diagnosis, while the German panel_3 text is plain.
const char* kStatusDictionary = R"xml(<DTMDictionary>
  <language id="1033" name="English"><section name="keys">
    <entry key="key_connected" text="Connected"/>
    <entry key="key_notConnected" text="Not connected"/>
    <entry key="ctlStatus_stbar_panel_3" text="$(diag_word)"/>
    <entry key="diag_word" text="Diagnosis"/>
    <entry key="ctlStatus_stbar_panel_4" text="Parameter change"/>
  </section></language>
  <language id="1031" name="Deutsch"><section name="keys">
    <entry key="key_connected" text="Verbunden"/>
    <entry key="key_notConnected" text="Nicht verbunden"/>
    <entry key="ctlStatus_stbar_panel_3" text="Diagnose"/>
    <entry key="ctlStatus_stbar_panel_4" text="Parameteränderung"/>
  </section></language>
</DTMDictionary>)xml";

// The two hosts differ only in the CyclicRefresh property of the status control; the second row is
// a parameter site control.
const ui::LayoutRow kCyclingHost[] = {
    {"QDV730DTM.ctlStatus", "ctlStatus", -1, "", 0, 4000, 9225, 510, 0, "", true, {{"CyclicRefresh", true}}},
    {"PXKCTL01.ctlParamSite", "ctlParamSite1"},
};
const ui::LayoutRow kQuietHost[] = {
    {"QDV730DTM.ctlStatus", "ctlStatus", -1, "", 0, 4000, 9225, 510, 0, "", true, {{"CyclicRefresh", false}}},
    {"PXKCTL01.ctlParamSite", "ctlParamSite1"},
};

// A page that polls: it reads the diagnosis and the elements it shows, as hosts do.
class StatusHost : public QDV730DTM::PageBase {
  public:
    // Every handler appends to the shared Log(), so the tests read the order of events across the
    // bar and the host; the diagnosis handler always asks for PHYS/DIAGNOSIS, and the cycle
    // handler asks for each path in shown.
    explicit StatusHost(bool cycling)
        : PageBase("testStatusHost",
                   cycling ? std::span<const ui::LayoutRow>(kCyclingHost) : std::span<const ui::LayoutRow>(kQuietHost),
                   {.host = true}) {
        status = get<ctlStatus>("ctlStatus");
        status->Click.connect([] { Log().push_back("Click"); });
        status->OnAddDiagnoseRequests.connect([this](const ctlStatus::GroupPtr& g) {
            Log().push_back("OnAddDiagnoseRequests");
            g->AddDataExchangeRequest(GetDTMContext()->Parameters()->Item("PHYS/DIAGNOSIS"), false);
        });
        status->OnAddCycleRequests.connect([this](const ctlStatus::GroupPtr& g) {
            Log().push_back("OnAddCycleRequests");
            for (const auto& path : shown) g->AddDataExchangeRequest(GetDTMContext()->Parameters()->Item(path), false);
        });
        status->OnRemoveRequests.connect([](const ctlStatus::GroupPtr&) { Log().push_back("OnRemoveRequests"); });
    }
    // A tab change as hosts do it.
    void changeTab(const std::string& path) {
        // Removing before shown is replaced and adding afterwards gives the logged order of
        // remove, diagnose and cycle; on a stopped or non-cycling bar neither call raises an
        // event.
        status->RemoveRequests();
        shown = {path};
        status->AddRequests();
    }
    std::shared_ptr<ctlStatus> status;
    // Starts with the tag, so the first cycle reads PHYS/TAG_DESC.
    std::vector<std::string> shown = {"PHYS/TAG_DESC"};
};

class StatusTest : public PageFixture {
  protected:
    void SetUp() override {
        // The dictionary is written into the folder before the base SetUp runs.
        folder.write("XMLData/DTMDictionary.xml", kStatusDictionary);
        PageFixture::SetUp();
    }
    std::shared_ptr<StatusHost> open(bool cycling = true) {
        auto page = std::make_shared<StatusHost>(cycling);
        // Initialize is raised before Init, which is called with the id H and must succeed.
        page->raiseInitialize();
        EXPECT_TRUE(page->Init("H", "", dtm));
        return page;
    }
    std::shared_ptr<QDV730DTM::clsDataElement> element(const std::string& path) const {
        return std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(ctx->Parameters()->Item(path));
    }
    std::vector<std::string> images(const ctlStatus& s) const {
        std::vector<std::string> out;
        // The images come back in this order: connection, cycle, diagnosis, data set.
        for (const char* p : {"pnlOnOffline", "ctlCycle", "pnlDiagnosis", "pnlParamChange"})
            out.push_back(s.PanelImage(p));
        return out;
    }
    std::string deviceTag() const { return deviceText(ctx, "PHYS/TAG_DESC"); }
    void putTagIntoDevice(const std::string& text) { ASSERT_TRUE(putDeviceText(*device, "PHYS/TAG_DESC", text, 32)); }
};

using Events = std::vector<std::string>;

TEST_F(StatusTest, OfflineStartShowsTheIdleBarAndRegistersNested) {
    auto page = open();
    auto& s = *page->status;
    // Offline nothing starts, so there is no Click and no request event.
    EXPECT_TRUE(Log().empty());
    // The page's bar registers under the nested id H.1$.
    EXPECT_TRUE(registered("H.1$"));
    EXPECT_EQ(s.cycle()->Value(), 0);
    // Offline idle images: the connection panel is empty, the cycle shows k_diagErr, the diagnosis
    // panel is empty and the data set shows saved.
    EXPECT_EQ(images(s), (Events{"k_empty", "k_diagErr", "k_empty", "k_saved"}));
    EXPECT_EQ(s.bar()->item("pnlOnOffline")->text, "Not connected");
    EXPECT_EQ(s.bar()->item("pnlDiagnosis")->text, "Diagnosis");  // references expanded
    EXPECT_TRUE(s.bar()->item("ctlCycle")->visible);
    EXPECT_TRUE(s.cycle()->visible());
    // A nested id without "$" still registers the bar as nested.
    auto bar = std::dynamic_pointer_cast<ctlStatus>(QDV730DTM::CreateFromClassTable("QDV730DTM.ctlStatus"));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->Init("X", "", dtm));
    EXPECT_TRUE(registered("X"));
    // The bar registered as X is nested, so H is still the only open GUI.
    EXPECT_TRUE(ctx->GUIs()->OpenGUIs() == std::vector<std::string>{"H"});
    EXPECT_TRUE(bar->PrepareToRelease());
}

TEST_F(StatusTest, EventOrderOnStartTabChangeAndClose) {
    connect();
    auto page = open();
    auto& s = *page->status;
    // On a connected start Click comes first, then the diagnosis requests before the cycle
    // requests, and the cycle image is k_ok at once.
    EXPECT_EQ(Log(), (Events{"Click", "OnAddDiagnoseRequests", "OnAddCycleRequests"}));
    EXPECT_EQ(s.PanelImage("ctlCycle"), "k_ok");
    // The loop is run to idle so that the first cycle's results are in the images kept as running.
    loop.runUntilIdle();
    const Events running = images(s);

    Log().clear();
    page->changeTab("PHYS/DESCRIPTOR");
    EXPECT_EQ(Log(), (Events{"OnRemoveRequests", "OnAddDiagnoseRequests", "OnAddCycleRequests"}));
    EXPECT_EQ(images(s), running);  // the box stayed ticked: the images stay

    Log().clear();
    ASSERT_TRUE(page->PrepareToRelease());
    // Closing unticks the box, which logs Click, and removes the requests; the cycle image returns
    // to k_diagErr and the diagnosis panel empties.
    EXPECT_EQ(Log(), (Events{"Click", "OnRemoveRequests"}));
    EXPECT_EQ(s.PanelImage("ctlCycle"), "k_diagErr");
    EXPECT_EQ(s.PanelImage("pnlDiagnosis"), "k_empty");
    // Release also ends the nested registration.
    EXPECT_FALSE(registered("H.1$"));
}

TEST_F(StatusTest, UntickingStopsAndHostCallsThenDoNothing) {
    connect();
    auto page = open();
    Log().clear();
    page->status->cycle()->get<ui::CheckBox>("chkCycle")->userClick();
    // A user click logs Click and removes the requests at once.
    EXPECT_EQ(Log(), (Events{"Click", "OnRemoveRequests"}));
    EXPECT_EQ(page->status->PanelImage("ctlCycle"), "k_diagErr");
    Log().clear();
    page->changeTab("PHYS/DESCRIPTOR");
    // While the box is unticked, changeTab's RemoveRequests and AddRequests raise no events.
    EXPECT_TRUE(Log().empty());
}

TEST_F(StatusTest, DataSetPanelFollowsDataStatus) {
    auto page = open();
    auto status = element("~/DataStatus");
    // An empty value and 0 both give saved; 1 gives online, 2 gives changed, and both 3 and 9 give
    // mixed.
    const struct {
        com::Variant value;
        const char* image;
    } rows[] = {{com::Variant(), "k_saved"},
                {com::Variant(int16_t(0)), "k_saved"},
                {com::Variant(int16_t(1)), "k_online"},
                {com::Variant(int16_t(2)), "k_changed"},
                {com::Variant(int16_t(3)), "k_mixed"},
                {com::Variant(int16_t(9)), "k_mixed"}};
    for (const auto& row : rows) {
        status->TransientValue(row.value);
        // ParameterChanged is called by hand after each value so that the bar evaluates the
        // element again.
        page->status->ParameterChanged(status);
        EXPECT_EQ(page->status->PanelImage("pnlParamChange"), row.image) << row.value.toString();
    }
}

TEST_F(StatusTest, DiagnosisPanelForEveryCase) {
    auto page = open();
    auto diagnosis = element("PHYS/DIAGNOSIS");
    // Builds a four-byte array whose second byte is b1 and whose other bytes are zero.
    auto bytes = [](uint8_t b1) {
        return com::Variant::array(com::VarType::Byte, {com::Variant(uint8_t(0)), com::Variant(b1),
                                                        com::Variant(uint8_t(0)), com::Variant(uint8_t(0))});
    };
    // An empty value empties the panel; a zero second byte or a zero integer gives ok, and a
    // nonzero one (4 or 8) gives a diagnosis error; the flag row keeps a zero value and still
    // shows k_commErr.
    const struct {
        com::Variant device;
        int32_t flags;
        const char* image;
    } rows[] = {
        {com::Variant(), 0, "k_empty"},
        {bytes(0), 0, "k_ok"},
        {bytes(4), 0, "k_diagErr"},
        {bytes(0), 0x20000, "k_commErr"},  // a communication error wins over the value
        {com::Variant(int32_t(0)), 0, "k_ok"},
        {com::Variant(int32_t(8)), 0, "k_diagErr"},
    };
    for (const auto& row : rows) {
        diagnosis->DeviceValue(row.device);
        diagnosis->StatusFlags(row.flags);
        page->status->ParameterChanged(diagnosis);
        EXPECT_EQ(page->status->PanelImage("pnlDiagnosis"), row.image) << row.flags << " " << row.device.isArray();
    }
}

TEST_F(StatusTest, WithoutCyclicRefreshTheBarOnlyShowsConnectionAndDataSet) {
    connect();
    auto page = open(false);
    auto& s = *page->status;
    // With CyclicRefresh off, even a connected start raises no events and hides the cycle and
    // diagnosis panels.
    EXPECT_TRUE(Log().empty());
    EXPECT_FALSE(s.bar()->item("ctlCycle")->visible);
    EXPECT_FALSE(s.bar()->item("pnlDiagnosis")->visible);
    EXPECT_FALSE(s.cycle()->visible());
    EXPECT_EQ(s.cycle()->transferGroup(), nullptr);  // never started
    page->changeTab("PHYS/DESCRIPTOR");
    EXPECT_TRUE(Log().empty());

    // Switched on at run time it only shows the panels: cycling cannot start.
    com::putProperty(page->status, ctlStatus::kDispCyclicRefresh, com::Variant(true));
    // Switching the property on at run time shows the panels, but tab changes still raise no
    // events.
    EXPECT_TRUE(s.bar()->item("ctlCycle")->visible);
    EXPECT_TRUE(s.cycle()->visible());
    page->changeTab("PHYS/TAG_DESC");
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(page->PrepareToRelease());

    ui::PropertyBag bag;
    s.raiseWriteProperties(bag);
    EXPECT_TRUE(bag.ReadProperty("CyclicRefresh").toBool());  // always written
}

TEST_F(StatusTest, LanguageChangeRereadsThePanelTexts) {
    auto page = open();
    // The manager's language is changed before the bar's SetLanguage, which reads the texts again.
    ctx->GUIs()->SetLanguage(1031);
    page->status->SetLanguage(1031);
    EXPECT_EQ(page->status->bar()->item("pnlOnOffline")->text, "Nicht verbunden");
    // The German dictionary has no diag_word, and its panel_3 text is used as written.
    EXPECT_EQ(page->status->bar()->item("pnlDiagnosis")->text, "Diagnose");
    EXPECT_EQ(page->status->bar()->item("pnlParamChange")->text, "Parameteränderung");
    // The panels are laid out for the longer text.
    EXPECT_GT(page->status->bar()->item("pnlOnOffline")->width, ui::UserControl::textWidth("Nicht verbunden"));
}

TEST_F(StatusTest, CyclicRefreshThroughTheHostFollowsTheDevice) {
    connect();
    // The device holds FIRST before the page opens, so the first cycle reads it.
    putTagIntoDevice("FIRST");
    auto page = open();
    loop.runUntilIdle();
    EXPECT_EQ(deviceTag(), "FIRST");
    EXPECT_EQ(page->status->PanelImage("pnlDiagnosis"), "k_ok");
    EXPECT_EQ(page->status->PanelImage("pnlOnOffline"), "k_ok");

    putTagIntoDevice("SECOND");
    // One default interval on the virtual clock brings the next cycle, which reads SECOND.
    loop.advance(QDV730DTM::ctlCycle::kDefaultInterval);
    loop.runUntilIdle();
    EXPECT_EQ(deviceTag(), "SECOND");

    page->status->cycle()->get<ui::CheckBox>("chkCycle")->userClick();
    putTagIntoDevice("THIRD");
    // After unticking, three intervals pass with no read, so the tag stays SECOND.
    loop.advance(3 * QDV730DTM::ctlCycle::kDefaultInterval);
    loop.runUntilIdle();
    EXPECT_EQ(deviceTag(), "SECOND");
    // No message box came up during the cycles.
    EXPECT_TRUE(prompt->boxes.empty());
    EXPECT_TRUE(page->PrepareToRelease());
}

// The connection panel follows the channel: however the bar's connection ends, it no longer
// says "Connected".
TEST_F(StatusTest, TheConnectionPanelSaysNotConnectedWhereverTheConnectionEnds) {
    using Channel = testsupport::FdtOnlyChannel;
    struct Case {
        const char* name;
        bool fdtOnly;  // the DTM asks the device who it is
        bool foreign;  // and the user cancels the connection at the question
        // Breaks a running connection; it is null for the foreign cases, which end at the
        // question.
        std::function<void(host::SimulatedDevice&, Channel&)> fail;
        // The virtual time advanced after fail; 130000 is past the frame's 120 s.
        int64_t wait;
    } cases[] = {
        {"a foreign device told by the channel, its check cancelled", false, true, nullptr, 0},
        {"a foreign device read by the DTM, its check cancelled", true, true, nullptr, 0},
        {"the frame aborts the connection", true, false, [](auto&, Channel& c) { c.abortFromFrame(); }, 0},
        // The frame gives an answer up after 120 s.
        {"the device falls silent", false, false, [](host::SimulatedDevice& d, auto&) { d.loseAfter(0); }, 130000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new device on the loop's clock and a new bus, so each case starts from
        // a fresh device.
        device = std::make_shared<host::SimulatedDevice>();
        device->setClock([this] { return loop.now(); });
        if (c.foreign)
            device->image().set(host::qdv730::kDeviceManId.slot, host::qdv730::kDeviceManId.index, {0x00, 0x0C});
        bus = std::make_shared<host::FrameCommunication>(device, &loop);
        auto channel = std::make_shared<Channel>(bus);
        // fdtOnly connects through the test channel; otherwise the connection goes straight over
        // the bus.
        ASSERT_TRUE(frame->connect("FT-101", c.fdtOnly ? com::ObjectPtr(channel) : com::ObjectPtr(bus)));
        // The answer is queued before open, so a question asked while connecting gets Yes.
        prompt->answer(PXKRT02::msgbox::Yes);  // yes, cancel the connection
        auto page = open();
        const auto& panel = *page->status->bar()->item("pnlOnOffline");
        loop.runUntilIdle();
        // Cases with a failure first reach Connected, then break and let the clock run.
        if (c.fail) {
            ASSERT_EQ(panel.text, "Connected");
            c.fail(*device, *channel);
            loop.advance(c.wait);
            loop.runUntilIdle();
        }
        EXPECT_FALSE(ctx->Communication()->IsConnected());
        EXPECT_EQ(panel.text, "Not connected");
        EXPECT_EQ(page->status->PanelImage("pnlOnOffline"), "k_empty");
        EXPECT_TRUE(page->PrepareToRelease());
        // Terminating and clearing the answers reset the communication and the prompt for the next
        // case.
        ctx->Communication()->Terminate();
        prompt->answers.clear();
    }
}

}  // namespace
}  // namespace pagetest
