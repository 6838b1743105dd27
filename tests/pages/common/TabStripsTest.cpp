// The tab strips on small pages: the design-time strip, and a block strip whose tabs drive two
// block pages and whose list and captions come from the dictionary.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "datamodel/clsDataElement.h"
#include "pages/common/TabStrips.h"
#include "pages/common/ctlStatus.h"
#include "platform/com/Dispatch.h"
#include "platform/runtime/IGUIManager.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/ITransferGroup.h"
#include "platform/ui/ControlFactory.h"
#include "tests/support/PageFixture.h"

namespace pagetest {
namespace {

using QDV730DTM::BlockTabStrip;
using QDV730DTM::BlockTabVariant;
using QDV730DTM::PageBase;

const ui::LayoutRow kBlockLayout[] = {{"PXKCTL01.ctlParamSite", "ctlParamSite1"}};

// A block page; it names its block's CHANNEL as the real block pages do.
class TestBlock : public PageBase {
  public:
    // kind_ becomes the middle part of the CHANNEL path that ChannelParameterName returns, so AI
    // and TOT pages look up different parameters.
    explicit TestBlock(std::string kind)
        : PageBase("testBlock", kBlockLayout, {.blockIndexLink = true}), kind_(std::move(kind)) {}
    const com::MemberTable* members() const override {
        using M = com::Members<TestBlock>;
        // The table is built once, on the first call, and shared by every TestBlock. It starts
        // from the extender members and adds the two members that the tests reach by dispatch id
        // or by name.
        static const com::MemberTable table([] {
            std::vector<com::Member> m = Control::extenderMembers();
            m.push_back(M::property(
                "BlockIndex", 0x68030000, [](TestBlock& b) { return b.BlockIndex(); },
                [](TestBlock& b, const com::Variant& v) { b.BlockIndex(v.toInteger()); }));
            m.push_back(M::method("ChannelParameterName", 0x68030001, [](TestBlock& b, std::vector<com::Variant>& a) {
                // Takes the block number from the first argument, so a call with 4 on the TOT page
                // yields FUNC/4/TOT/CHANNEL. at() throws if no argument is passed.
                return "FUNC/" + std::to_string(a.at(0).toInteger()) + "/" + b.kind_ + "/CHANNEL";
            }));
            return m;
        }());
        return &table;
    }

  protected:
    void InitControls() override {
        // Logs before the base initialization, so each restart for another tab shows up as "Init
        // <id> block <n>", the entry the click tests place between the status bar's events.
        Log().push_back("Init " + invokeId() + " block " + std::to_string(BlockIndex()));
        PageBase::InitControls();
    }

  private:
    std::string kind_;
};

// Registers the prog ids that the tab layout names, so the factory builds an AI page for ctlBlockA
// and a TOT page for ctlBlockB.
const ui::Registration kAI{"QDV730DTM.testBlockAI", [] { return std::make_shared<TestBlock>("AI"); }};
const ui::Registration kTOT{"QDV730DTM.testBlockTOT", [] { return std::make_shared<TestBlock>("TOT"); }};

// The strip's design-time tabs list only ctlBlockA1 and ctlBlockB1. frmOther, ctlStatus and
// ctlParamSite1 are controls the strip must refuse as tab targets, because they are not in its
// allowed list.
const ui::LayoutRow kTabsLayout[] = {
    {"ui.TabStrip", "TabStrip", -1, "", 0, 0, 8000, 5000, 0, "", true, {{"tabs", "ctlBlockA1|ctlBlockB1"}}},
    {"QDV730DTM.testBlockAI", "ctlBlockA", -1, "", 100, 400, 7800, 4500},
    {"QDV730DTM.testBlockTOT", "ctlBlockB", -1, "", 100, 400, 7800, 4500},
    {"ui.Frame", "frmOther", -1, "", 100, 400, 7800, 4500},
    {"QDV730DTM.ctlStatus", "ctlStatus", -1, "", 0, 5000, 8000, 510, 0, "", true, {{"CyclicRefresh", true}}},
    {"PXKCTL01.ctlParamSite", "ctlParamSite1"},
};

// A page with a block strip, wired the way every tabbed block page is.
class TestTabs : public PageBase {
  public:
    TestTabs() : PageBase("testTabs", kTabsLayout, {.host = true, .nestedFirst = true}) {
        // The variant tells the strip four things: where each block's CHANNEL is named, which
        // controls count as block pages, for which block numbers (1 to 8, as the tests with 9 and
        // 0 show), and which control is the status bar.
        BlockTabVariant v;
        v.channel = BlockTabStrip::ChannelFromNestedPage();
        v.allowed = {{"ctlBlockA", 1, 8}, {"ctlBlockB", 1, 8}};
        v.statusBar = "ctlStatus";
        tabs = std::make_unique<BlockTabStrip>(*this, v);
        // Without this connection, selecting a tab would not reach the strip; the tests select
        // tabs through userSelect.
        get<ui::TabStrip>("TabStrip")->Click.connect([this] { tabs->TabStrip_Click(); });
        auto status = get<QDV730DTM::ctlStatus>("ctlStatus");
        // The status bar's events are only logged. This lets the click test see that requests are
        // removed before the block page restarts and added after it.
        status->OnAddCycleRequests.connect([](const auto&) { Log().push_back("OnAddCycleRequests"); });
        status->OnRemoveRequests.connect([](const auto&) { Log().push_back("OnRemoveRequests"); });
    }
    std::unique_ptr<BlockTabStrip> tabs;

  protected:
    void InitControls() override {
        // The base runs first so the controls exist. The click then shows the selected tab's block
        // page and restarts it for that block, which is why the start test expects "Init
        // T.ctlBlockA1$ block 1" as the last log entry.
        PageBase::InitControls();
        tabs->TabStrip_Click();
    }
    void InitLanguageDependedControls(int32_t id) override {
        PageBase::InitLanguageDependedControls(id);
        // Captions are rebuilt after the base language pass, since the %d in a caption text is
        // filled from the value lists, which come with the language.
        tabs->TabStrip_Captions();
    }
    void ParameterSetChangedCtl() override {
        PageBase::ParameterSetChangedCtl();
        // A new parameter set can change the selector and so the tab list; the lists test shrinks
        // the strip this way.
        tabs->ParameterSetChanged();
    }
    void ParameterChangedCtl(const std::shared_ptr<QDV730DTM::clsDataElement>& e) override {
        PageBase::ParameterChangedCtl(e);
        // Forwards single changes, so a new selector value rebuilds the list and a CHANNEL change
        // recaptions its tab.
        tabs->ParameterChanged(e);
    }
};

// These entries go into every language's keys section in SetUp. The tests show the Profil list
// belonging to selector 0 and the Manu list to selector 1. ctlBlockA3 has no %d, so it gets no
// channel text, and ctlBlockB4 uses it twice.
const char* kTabTexts =
    R"x(<entry key="testTabs_TabStrip_Profil" text="ctlBlockA1,ctlBlockA2,ctlBlockA3,ctlBlockB4"/>)x"
    R"x(<entry key="testTabs_TabStrip_Manu" text="ctlBlockA1,ctlBlockA2,ctlBlockA3,ctlBlockB4,ctlBlockA5,ctlBlockA6,ctlBlockA7,ctlBlockB8,ctlParamSite1,ctlBlockA9,ctlBlockA0"/>)x"
    R"x(<entry key="tab_word" text="Input"/>)x"
    R"x(<entry key="ctlBlockA1" text="$(tab_word) 1: %d"/>)x"
    R"x(<entry key="ctlBlockA2" text="$(tab_word) 2: %d"/>)x"
    R"x(<entry key="ctlBlockA3" text="$(tab_word) 3"/>)x"
    R"x(<entry key="ctlBlockB4" text="Total 4: %d (%d)"/>)x";

class TabStripsTest : public PageFixture {
  protected:
    void SetUp() override {
        // The installed dictionary (value lists of the CHANNEL parameters) with the test page's texts.
        const char* dir = std::getenv("QDV_LIBRARY_DIR");
        // An unset QDV_LIBRARY_DIR falls back to the working directory. A missing file gives an
        // empty text, so no section is found and nothing is inserted.
        std::ifstream in(std::string(dir ? dir : ".") + "/XMLData/DTMDictionary.xml");
        std::stringstream text;
        text << in.rdbuf();
        std::string xml = text.str();
        const std::string section = "<section name=\"keys\">";
        // Each search restarts one past the last match, and kTabTexts holds no section tag. So
        // every keys section gets the entries exactly once, right after its opening tag.
        for (size_t pos = xml.find(section); pos != std::string::npos; pos = xml.find(section, pos + 1))
            xml.insert(pos + section.size(), kTabTexts);
        // Written before the base SetUp, so the dictionary is already in the test folder when the
        // fixture starts.
        folder.write("XMLData/DTMDictionary.xml", xml);
        PageFixture::SetUp();
        ASSERT_TRUE(dtm->SetLanguage(1033));  // the value lists come with the language
        // Selector 0 picks the profile list. Blocks 1 and 4 get the CHANNEL values whose texts the
        // caption expectations use.
        selector(0);
        channel(1, "AI", 277);
        channel(4, "TOT", 273);
    }
    std::shared_ptr<QDV730DTM::clsDataElement> element(const std::string& path) const {
        // Looks the path up in the context's parameters and casts the result to the data-element
        // class whose transient value the helpers below set.
        return std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(ctx->Parameters()->Item(path));
    }
    void selector(int16_t v) { element("PHYS/IDENT_NUMBER_SELECTOR")->TransientValue(com::Variant(v)); }
    std::shared_ptr<QDV730DTM::clsDataElement> channel(int n, const std::string& kind, int32_t v) {
        // Builds the same FUNC/<n>/<kind>/CHANNEL path as ChannelParameterName, so channel(4,
        // "TOT", v) sets the parameter behind the caption of ctlBlockB4.
        auto e = element("FUNC/" + std::to_string(n) + "/" + kind + "/CHANNEL");
        // The value is narrowed to 16 bits before it is stored.
        e->TransientValue(com::Variant(int16_t(v)));
        return e;
    }
    std::shared_ptr<TestTabs> open() {
        auto page = std::make_shared<TestTabs>();
        // Initialize is raised before Init. The id T becomes the prefix of the ids that block
        // pages register under, such as T.ctlBlockA1$.
        page->raiseInitialize();
        EXPECT_TRUE(page->Init("T", "call", dtm));
        return page;
    }
    static std::vector<std::string> keys(const ui::TabStrip& s) {
        std::vector<std::string> out;
        for (const auto& t : s.tabs()) out.push_back(t->key());
        return out;
    }
    static std::vector<std::string> captions(const ui::TabStrip& s) {
        std::vector<std::string> out;
        for (const auto& t : s.tabs()) out.push_back(t->caption());
        return out;
    }
};

using Texts = std::vector<std::string>;

// SplitTabKey takes only the last digit as the block. ctlBlock12 splits into ctlBlock1 and 2. A
// key without a trailing digit keeps its whole name with block 0, and a lone digit leaves an empty
// name.
TEST(SplitTabKey, CutsBeforeTheLastDigit) {
    const struct {
        const char* key;
        const char* name;
        int16_t block;
    } rows[] = {{"ctlIOpFuncAI1", "ctlIOpFuncAI", 1},
                {"ctlBlock12", "ctlBlock1", 2},
                {"ctlMeasOutOView", "ctlMeasOutOView", 0},
                {"", "", 0},
                {"7", "", 7}};
    for (const auto& row : rows) {
        std::string name;
        // -1 is a result no row expects, so a call that left block untouched would fail.
        int16_t block = -1;
        QDV730DTM::SplitTabKey(row.key, name, block);
        EXPECT_EQ(name, row.name) << row.key;
        EXPECT_EQ(block, row.block) << row.key;
    }
}

TEST_F(TabStripsTest, StartBuildsTheProfileListWithChannelCaptionsAndShowsTheFirstBlock) {
    auto page = open();
    auto& strip = page->tabs->strip();
    EXPECT_EQ(keys(strip), (Texts{"ctlBlockA1", "ctlBlockA2", "ctlBlockA3", "ctlBlockB4"}));
    // Block 2's CHANNEL is not set in SetUp, so its expected text is computed from whatever value
    // list and value that parameter holds.
    EXPECT_EQ(captions(strip),
              (Texts{"Input 1: Mass flow",
                     "Input 2: " + QDV730DTM::GetValueText(element("FUNC/2/AI/CHANNEL")->ValueList(),
                                                           element("FUNC/2/AI/CHANNEL")->TransientValue()),
                     "Input 3", "Total 4: Volume flow (Volume flow)"}));
    // The two controls serve every tab: ctlBlockA shows all A keys and ctlBlockB all B keys, and
    // only the selected tab's control is visible.
    EXPECT_TRUE(page->find("ctlBlockA")->visible());
    EXPECT_FALSE(page->find("ctlBlockB")->visible());
    // The first block page was started again for its tab's block, with an id that names it.
    EXPECT_TRUE(registered("T.ctlBlockA1$"));
    EXPECT_EQ(Log().back(), "Init T.ctlBlockA1$ block 1");
}

TEST_F(TabStripsTest, ListsGrowShrinkAndAnEmptyListKeepsTheTabs) {
    auto page = open();
    auto& strip = page->tabs->strip();
    // Selects the second tab, ctlBlockA2; item positions count from 1.
    strip.setSelectedItem(strip.item(int16_t(2)));

    // Longer: the device's own list; keys naming no block page or a block out of range are skipped.
    selector(1);
    // Selector 1 switches to the Manu list. ctlParamSite1 is no block page, and ctlBlockA9 and
    // ctlBlockA0 fall outside blocks 1 to 8, which leaves eight tabs.
    page->ParameterChanged(element("PHYS/IDENT_NUMBER_SELECTOR"));
    EXPECT_EQ(keys(strip), (Texts{"ctlBlockA1", "ctlBlockA2", "ctlBlockA3", "ctlBlockB4", "ctlBlockA5", "ctlBlockA6",
                                  "ctlBlockA7", "ctlBlockB8"}));
    // Item 5 is ctlBlockA5. The dictionary has no entry for it, so its caption is empty.
    EXPECT_EQ(strip.item(int16_t(5))->caption(), "");  // no text for the key

    // Shorter: tabs 8 to 5 go, the selection stays.
    selector(0);
    // The whole-set path rebuilds the list as well. The selected ctlBlockA2 survives because it is
    // among the first four tabs.
    page->ParameterSetChanged();
    EXPECT_EQ(keys(strip), (Texts{"ctlBlockA1", "ctlBlockA2", "ctlBlockA3", "ctlBlockB4"}));
    EXPECT_EQ(strip.selectedItem()->key(), "ctlBlockA2");

    // Kept tabs take the keys and captions of a new, shorter list.
    page->tabs->TabStrip_Update("ctlBlockB4,ctlBlockA1");
    // The strip keeps its first two tabs and gives them the new keys in the listed order.
    EXPECT_EQ(keys(strip), (Texts{"ctlBlockB4", "ctlBlockA1"}));
    EXPECT_EQ(captions(strip), (Texts{"Total 4: Volume flow (Volume flow)", "Input 1: Mass flow"}));

    // A missing list keeps what the strip has.
    page->tabs->TabStrip_Update("");
    // An empty list counts as absent, so the strip is left as it was instead of being cleared.
    EXPECT_EQ(keys(strip), (Texts{"ctlBlockB4", "ctlBlockA1"}));
}

TEST_F(TabStripsTest, ChannelChangeRecaptionsTheTabOfThatBlockWhereverItStands) {
    auto page = open();
    auto& strip = page->tabs->strip();
    // With the order B4, A1, block 4's tab stands first, so the recaption must find it by key and
    // not by its place in the Profil list.
    page->tabs->TabStrip_Update("ctlBlockB4,ctlBlockA1");
    page->ParameterChanged(channel(4, "TOT", 277));
    EXPECT_EQ(captions(strip), (Texts{"Total 4: Mass flow (Mass flow)", "Input 1: Mass flow"}));
    // A block without a tab changes nothing.
    page->ParameterChanged(channel(7, "AI", 273));
    // Block 7 has no tab in the current strip, so neither caption changes.
    EXPECT_EQ(captions(strip), (Texts{"Total 4: Mass flow (Mass flow)", "Input 1: Mass flow"}));
}

TEST_F(TabStripsTest, ClickRetargetsTheSelectedBlockBetweenTheStatusBarsRequests) {
    connect();
    auto page = open();
    auto& strip = page->tabs->strip();
    Log().clear();
    // Position 4 picks ctlBlockB4. The status bar's requests are removed, ctlBlockB is restarted
    // for block 4, and the requests are added back, in that order.
    strip.userSelect(4);  // ctlBlockB4
    EXPECT_EQ(Log(), (Texts{"OnRemoveRequests", "Init T.ctlBlockB4$ block 4", "OnAddCycleRequests"}));
    EXPECT_FALSE(page->find("ctlBlockA")->visible());
    EXPECT_TRUE(page->find("ctlBlockB")->visible());
    EXPECT_EQ(com::getProperty(page->find("ctlBlockB"), "BlockIndex").toInteger(), 4);
    // The restart registers the page under the tab's key, T.ctlBlockB4$, not under the design-time
    // key ctlBlockB1.
    EXPECT_FALSE(registered("T.ctlBlockB1$"));
    EXPECT_TRUE(registered("T.ctlBlockB4$"));

    // Re-targeting follows the key, not the position.
    page->tabs->TabStrip_Update("ctlBlockA3,ctlBlockA1");
    // After the update, position 1 holds ctlBlockA3, so the restart goes to block 3 of ctlBlockA.
    Log().clear();
    strip.userSelect(1);
    EXPECT_EQ(Log(), (Texts{"OnRemoveRequests", "Init T.ctlBlockA3$ block 3", "OnAddCycleRequests"}));
    EXPECT_TRUE(page->find("ctlBlockA")->visible());
    // The page still releases after two restarts of its block pages.
    EXPECT_TRUE(page->PrepareToRelease());
}

TEST_F(TabStripsTest, KeysOutsideThePagesOwnBlockPagesAreRefused) {
    auto page = open();
    auto& strip = page->tabs->strip();
    // frmOther and ctlStatus are not allowed block pages, ctlBlockA9 lies beyond block 8, and the
    // second ctlBlockA1 is a duplicate, so one tab remains.
    page->tabs->TabStrip_Update("frmOther1,ctlStatus2,ctlBlockA1,ctlBlockA9,ctlBlockA1");
    EXPECT_EQ(keys(strip), Texts{"ctlBlockA1"});
    // Split as SplitTabKey splits, ctlParamSite11 gives ctlParamSite1 and block 1. That control is
    // not allowed, so the answer is empty, while ctlBlockB8 maps to its control.
    EXPECT_EQ(page->tabs->ControlOf("ctlParamSite11"), "");
    EXPECT_EQ(page->tabs->ControlOf("ctlBlockB8"), "ctlBlockB");
}

TEST_F(TabStripsTest, BlockTypeLookupFindsTheControlAndTheClass) {
    auto page = open();
    // The tail after a known control name chooses the block class: TOT gives a function TOT block,
    // TB a transducer block, any other tail none. CTLBLOCKBpb shows the control name matches
    // without regard to case, and the name returned is the control's own spelling.
    const struct {
        const char* key;
        const char* name;
        QDV730DTM::ProfibusBlockFlags type;
    } rows[] = {{"ctlBlockATOT", "ctlBlockA", QDV730DTM::pbfFunctionTOTBlock},
                {"CTLBLOCKBpb", "ctlBlockB", QDV730DTM::pbfNoneBlock},
                {"ctlBlockBTB", "ctlBlockB", QDV730DTM::pbfTransducerBlock},
                {"frmOther", "frmOther", QDV730DTM::pbfNoneBlock}};
    for (const auto& row : rows) {
        std::string name;
        // Starts from a type that no row expects, so a lookup that leaves type unset fails.
        QDV730DTM::ProfibusBlockFlags type = QDV730DTM::pbfDeviceDirectory;
        EXPECT_TRUE(page->tabs->GetTabBlockType(row.key, name, type)) << row.key;
        EXPECT_EQ(name, row.name);
        EXPECT_EQ(type, row.type) << row.key;
    }
    std::string name = "x";
    QDV730DTM::ProfibusBlockFlags type = QDV730DTM::pbfDeviceDirectory;
    EXPECT_FALSE(page->tabs->GetTabBlockType("nothing", name, type));
    // A failed lookup still clears the name it was given.
    EXPECT_EQ(name, "");
}

// The design-time strip: the selected tab's control is shown, the others hidden.
const ui::LayoutRow kDesignLayout[] = {
    {"ui.TabStrip", "TabStrip", -1, "", 0, 0, 8000, 5000, 0, "", true, {{"tabs", "frmA|frmB|frmGone|frmC"}}},
    {"ui.Frame", "frmA", -1, "", 0, 400, 8000, 4000},
    {"ui.Frame", "frmB", -1, "", 0, 400, 8000, 4000},
    {"ui.Frame", "frmC", -1, "", 0, 400, 8000, 4000},
    {"PXKCTL01.ctlParamSite", "ctlParamSite1"},
};

class DesignTabs : public PageBase {
  public:
    DesignTabs() : PageBase("testDesign", kDesignLayout, {}) {
        // The design-time handler works on the page itself rather than a BlockTabStrip, and shows
        // or hides controls by tab key.
        get<ui::TabStrip>("TabStrip")->Click.connect([this] { QDV730DTM::DesignTabStrip_Click(*this); });
    }
};

TEST_F(TabStripsTest, DesignTimeStripShowsOnlyTheSelectedTabsControl) {
    auto page = std::make_shared<DesignTabs>();
    page->raiseInitialize();
    ASSERT_TRUE(page->Init("D", "", dtm));
    // Position 2 is frmB, so frmA and frmC are hidden.
    page->get<ui::TabStrip>("TabStrip")->userSelect(2);
    EXPECT_FALSE(page->find("frmA")->visible());
    EXPECT_TRUE(page->find("frmB")->visible());
    EXPECT_FALSE(page->find("frmC")->visible());
    page->get<ui::TabStrip>("TabStrip")->userSelect(3);  // names no control
    // A tab that names no control still hides every other tab's control, so nothing is visible.
    EXPECT_FALSE(page->find("frmA")->visible());
    EXPECT_FALSE(page->find("frmB")->visible());
    EXPECT_FALSE(page->find("frmC")->visible());
}

}  // namespace
}  // namespace pagetest
