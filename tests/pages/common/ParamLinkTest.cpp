// The parameter link: tags with placeholders, the kind of field, texts, the status icon, the
// lock, input checks while typing, commits and device commands.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

#include "datamodel/clsDataElement.h"
#include "pages/common/clsParamLink.h"
#include "platform/controls/ctlParamHelp.h"
#include "platform/controls/ctlParamSite.h"
#include "platform/runtime/ICommunicationManager.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateGUI.h"
#include "platform/runtime/IPrompt.h"
#include "tests/support/CommandReports.h"
#include "tests/support/PageFixture.h"

namespace pagetest {
namespace {

using PXKCTL01::ctlParameter;
using QDV730DTM::clsDataElement;
using QDV730DTM::clsParamLink;

// Counts the announcements that reach the open pages.
class Recorder : public PXKRT02::IPrivateGUI {
  public:
    // Accepts every close and ignores every announcement but parameter changes, whose element
    // names it keeps in the order they arrive.
    bool CloseGUI() override { return true; }
    void LockStateChanged(bool) override {}
    void ParameterChanged(const PXKRT02::IPrivateDataElementPtr& e) override { changed.push_back(e->Name()); }
    void ParameterSetChanged() override {}
    void ValidateParameters() override {}
    void SetLanguage(int32_t) override {}
    std::vector<std::string> changed;
    // How often one element was announced, so a test can tell one commit from none or from a
    // repeat.
    size_t count(const std::string& name) const { return std::count(changed.begin(), changed.end(), name); }
};

class ParamLinkTest : public PageFixture {
  protected:
    // The image list gets every status key the site knows, so the link can find an icon for each
    // state; the recorder is registered as an open page named rec so it hears the context's change
    // announcements.
    void SetUp() override {
        PageFixture::SetUp();
        images = std::make_shared<ui::ImageList>();
        for (const char* key : PXKCTL01::ctlParamSite::kStatusImageKeys) images->add(key);
        ctx->GUIs()->RegisterGUI("rec", recorder, true);
    }

    // Makes a valid element with the given name, value type and held value and adds it to the
    // context's parameters, where a field's tag can find it.
    std::shared_ptr<clsDataElement> element(const std::string& name, int32_t valueType, com::Variant value = {}) {
        auto e = std::make_shared<clsDataElement>();
        e->Name(name);
        e->ValueType(valueType);
        e->TransientValue(value);
        e->Validity(true);
        ctx->Parameters()->Add(e);
        return e;
    }

    // Each call replaces field and link. Only index, Prefix, bDisplayDPV1Index and bOnlineMode are
    // taken from the settings, into a template that creates the link; the link then gets texts for
    // locale 1033 and one update, so the field already shows the element's state.
    std::shared_ptr<ctlParameter> bind(const std::string& tag, int16_t kind = 0, const clsParamLink& settings = {}) {
        field = std::make_shared<ctlParameter>();
        field->setParameterTag(tag);
        field->setControlType(kind);
        auto tmpl = std::make_shared<clsParamLink>();
        tmpl->index = settings.index;
        tmpl->Prefix = settings.Prefix;
        tmpl->bDisplayDPV1Index = settings.bDisplayDPV1Index;
        tmpl->bOnlineMode = settings.bOnlineMode;
        link = std::dynamic_pointer_cast<clsParamLink>(tmpl->GetNewParamLink());
        link->InitLink(ctx, field, images, "");
        link->InitLanguageDependent(1033);
        link->UpdateParameter();
        return field;
    }

    std::string icon() const { return field->StatusIcon() ? field->StatusIcon()->key : "none"; }

    std::shared_ptr<ui::ImageList> images;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<ctlParameter> field;
    std::shared_ptr<clsParamLink> link;
};

// With index 3 the %d in FUNC/%d/AI/X gives FUNC/3/AI/X, the element made here; with Prefix PHYS,
// %blk/TAG_DESC gives PHYS/TAG_DESC.
TEST_F(ParamLinkTest, TagPlaceholdersAreFilledFromTheTemplate) {
    auto e = element("FUNC/3/AI/X", 5);
    clsParamLink s;
    s.index = 3;
    bind("FUNC/%d/AI/X", 0, s);
    EXPECT_EQ(link->DataElement(), e);
    s.index = 0;
    s.Prefix = "PHYS";
    bind("%blk/TAG_DESC", 0, s);
    EXPECT_EQ(link->DataElement()->Name(), "PHYS/TAG_DESC");
    // A tag the device has no element of leaves the link unbound, without an error.
    EXPECT_NO_THROW(bind("NO/SUCH/ELEMENT"));
    EXPECT_EQ(link->DataElement(), nullptr);
}

// Each case gives the element's kind, its mode and value type, the layout's kind for the field,
// and the kind the field ends with after binding.
TEST_F(ParamLinkTest, KindOfFieldFollowsElementLayoutAndValueType) {
    struct Case {
        int32_t elementKind, mode, valueType;
        int16_t fieldKind, expected;
    } cases[] = {
        {4, 0, 2, 0, 4},  // the element's kind wins
        {3, 0, 2, 5, 5},  // a command field keeps its kind
        {0, 4, 7, 0, 5},  // a device command
        {0, 0, 2, 0, 3},  {0, 0, 10, 0, 2}, {0, 0, 8, 0, 1},
        {0, 0, 14, 0, 1}, {0, 0, 3, 0, 0},  // unsigned 16 has no kind
        {0, 0, 8, 4, 4},                    // the layout's kind stays
    };
    // A new element per case, named K/0, K/1 and so on, so no case inherits another's kind or
    // mode.
    int n = 0;
    for (const auto& c : cases) {
        auto e = element("K/" + std::to_string(n++), c.valueType, com::Variant(1));
        e->ControlType(c.elementKind);
        e->ElementMode(c.mode);
        bind(e->Name(), c.fieldKind);
        EXPECT_EQ(field->ControlType(), c.expected) << e->Name();
    }
}

// A 71-character description is cut to 66 characters plus " ...", while one of 70 shows whole;
// with bDisplayDPV1Index the relative index 8 goes before the label.
TEST_F(ParamLinkTest, LabelAndToolTipTexts) {
    auto e = element("T/1", 5, com::Variant(int16_t(1)));
    e->Label("Flow");
    e->Description(std::string(71, 'd'));
    e->RelIndex(8);
    clsParamLink s;
    s.bDisplayDPV1Index = true;
    bind("T/1", 0, s);
    EXPECT_EQ(field->ValueToolTip(), std::string(66, 'd') + " ... (-> paramhelp_shortcut)");
    EXPECT_EQ(field->LabelText(), "8: Flow");
    e->Description(std::string(70, 'd'));
    e->RelIndex(-1);
    // Language-dependent setup runs again so the texts are rebuilt from the changed description
    // and index.
    link->InitLanguageDependent(1033);
    EXPECT_EQ(field->ValueToolTip(), std::string(70, 'd') + " (-> paramhelp_shortcut)");
    EXPECT_EQ(field->LabelText(), "Flow");
    EXPECT_EQ(field->MenuItemCaption(1), "paramhelp_menuitem\tparamhelp_shortcut");
}

// With no flags and equal persistent and device values the icon is SavedValue; flag 0x2 makes each
// update swap Dynamic1 and Dynamic2; a required user level of 9 shows Locked and locks the field
// for the fixture's user.
TEST_F(ParamLinkTest, StatusIconOfPlainStatesAlternatingDynamicAndLock) {
    auto e = element("S/1", 5, com::Variant(int16_t(1)));
    bind("S/1");
    e->StatusFlags(0);
    e->PersistentValue(com::Variant(int16_t(1)));
    e->DeviceValue(com::Variant(int16_t(1)));
    link->UpdateParameter();
    EXPECT_EQ(icon(), "SavedValue");
    EXPECT_EQ(field->IconToolTip(), "paramicon_Saved");
    e->StatusFlags(0x2);
    link->UpdateParameter();
    EXPECT_EQ(icon(), "Dynamic1");
    link->UpdateParameter();
    EXPECT_EQ(icon(), "Dynamic2");
    link->UpdateParameter();
    EXPECT_EQ(icon(), "Dynamic1");
    e->StatusFlags(0);
    e->RequiredUserLevel(9);
    link->UpdateParameter();
    EXPECT_EQ(icon(), "Locked");
    EXPECT_TRUE(field->Locked());
}

// Each case holds several error bits at once and expects the icon that ranks first: CommErr, then
// AnyErr, then Needed.
TEST_F(ParamLinkTest, PriorityOfErrorStates) {
    auto e = element("P/1", 5, com::Variant(int16_t(1)));
    e->StatusFlags(0x10000 | 0x4);
    bind("P/1");
    struct Case {
        int32_t flags;
        const char* key;
    } cases[] = {
        {0x10000 | 0x4 | 0x100000, "CommErr"},
        {0x100000 | 0x8, "AnyErr"},
        {0x8 | 0x4 | 0x2, "Needed"},
    };
    for (const auto& c : cases) {
        e->StatusFlags(c.flags);
        link->UpdateParameter();  // the check keeps the communication, device and needed bits
        EXPECT_EQ(icon(), c.key) << c.flags;
    }
}

// Typing 500 against the range 0..100 with Enter shows RangeErr and the range in the tooltip,
// while the held 5 stays and nothing is announced.
TEST_F(ParamLinkTest, RangeErrorWhileTypingListsTheRangeAndCommitsNothing) {
    auto e = element("R/1", 5, com::Variant(int16_t(5)));
    e->SetRange(0, com::Variant(int16_t(0)), com::Variant(int16_t(100)));
    bind("R/1", 1);
    recorder->changed.clear();
    EXPECT_TRUE(field->userType("500", true));
    EXPECT_EQ(icon(), "RangeErr");
    EXPECT_EQ(field->IconToolTip(), "paramicon_RangeErr, 0..100");
    EXPECT_EQ(e->TransientValue().toLong(), 5);
    EXPECT_EQ(recorder->count("R/1"), 0u);
}

// The value a float holds, the largest single as the device gave it, shows without a range error,
// and leaves no input error in the element; typed, the same number is beyond the field's range.
TEST_F(ParamLinkTest, AHeldFloatShowsAsHeldATypedOneKeepsTheTypesLimits) {
    // The device value equals the held one, so the icon is OnlineValue.
    auto e = element("F/1", QDV730DTM::vt::Float, com::Variant(std::numeric_limits<float>::max()));
    e->DeviceValue(e->TransientValue());
    bind("F/1", 1);
    EXPECT_EQ(icon(), "OnlineValue");
    EXPECT_EQ(e->StatusFlags() & QDV730DTM::sf::InputErrorMask, 0);
    // The same largest float, typed as text, is refused as out of range, and the element keeps the
    // value it held.
    EXPECT_TRUE(field->userType("3.4028235E+38", true));
    EXPECT_EQ(icon(), "RangeErr");
    EXPECT_EQ(e->TransientValue().asSingle(), std::numeric_limits<float>::max());
}

// Online mode is set so that an edit marks the element with flag 0x20; a commit needs Enter and a
// value different from the held one.
TEST_F(ParamLinkTest, CommitStoresAnnouncesOnceAndSkipsTheSameValue) {
    auto e = element("C/1", 5, com::Variant(int16_t(5)));
    clsParamLink s;
    s.bOnlineMode = true;
    bind("C/1", 1, s);
    recorder->changed.clear();
    // The value held, typed: nothing to announce, but it is what a write sends, not a read.
    EXPECT_TRUE(field->userType("5", true));
    EXPECT_TRUE(e->StatusFlags() & 0x20);
    EXPECT_EQ(recorder->count("C/1"), 0u);
    EXPECT_TRUE(field->userType("7", false));  // left without Enter: nothing stored
    EXPECT_EQ(e->TransientValue().toLong(), 5);
    EXPECT_TRUE(field->userType("7", true));
    EXPECT_EQ(e->TransientValue().toLong(), 7);
    EXPECT_EQ(recorder->count("C/1"), 1u);
    EXPECT_TRUE(e->StatusFlags() & 0x20);  // edited in online mode
    EXPECT_TRUE(field->userType("7", true));
    EXPECT_EQ(recorder->count("C/1"), 1u);  // the same value announces nothing
    // Text that is no number is taken as handled but leaves the held 7.
    EXPECT_TRUE(field->userType("abc", true));
    EXPECT_EQ(e->TransientValue().toLong(), 7);
    // Ending the link clears the 0x20 mark the edits left.
    link->TerminateLink();
    EXPECT_FALSE(e->StatusFlags() & 0x20);
}

// A started leaf hosts ctlParamHelp1, so a field can open it: key 112 with the second argument 1
// opens it for the field's window, and so does menu item 1, whose caption is the help entry.
TEST_F(ParamLinkTest, ShiftF1AndMenuOpenHelpOfTheHostingPage) {
    auto page = std::make_shared<TestLeaf>();
    page->raiseInitialize();
    ASSERT_TRUE(page->Init("L", "", dtm));
    auto f = page->get<ctlParameter>("ctlSingle");
    auto help = page->get<PXKCTL01::ctlParamHelp>("ctlParamHelp1");
    EXPECT_TRUE(f->userKey(112, 0));
    EXPECT_EQ(help->shownFor(), 0);  // F1 alone does nothing in the link
    EXPECT_TRUE(f->userKey(112, 1));
    EXPECT_EQ(help->shownFor(), f->hWnd());
    help->Hide();
    EXPECT_TRUE(f->userMenu(1));
    EXPECT_EQ(help->shownFor(), f->hWnd());
}

class ParamLinkCommandTest : public ParamLinkTest {
  protected:
    // The reset element gets a value before binding, and kind 5 makes the field a command field,
    // which keeps its kind after binding.
    void SetUp() override {
        ParamLinkTest::SetUp();
        ctx->Parameters()->Item("PHYS/FACTORY_RESET")->TransientValue(com::Variant(int32_t(7097)));
        bind("PHYS/FACTORY_RESET", 5);
    }
    std::vector<std::string> boxes() const {
        std::vector<std::string> out;
        for (auto& b : prompt->boxes) out.push_back(b.text + "/" + std::to_string(b.style));
        return out;
    }
};

// Confirming the question starts the command: the field holds a process id, is locked and held as
// Running until the loop runs idle, when the reports close with CarriedOut and every Begun has its
// end.
TEST_F(ParamLinkCommandTest, ConfirmedCommandRunsLockedUntilItEnds) {
    connect();
    prompt->answer(PXKRT02::msgbox::Yes);
    EXPECT_TRUE(field->userClick());
    ASSERT_EQ(prompt->boxes.size(), 1u);
    EXPECT_EQ(prompt->boxes[0].style, 292);
    EXPECT_FALSE(link->commandProcessId().empty());
    EXPECT_TRUE(field->Locked());
    EXPECT_EQ(field->heldFor(), ui::Hold::Running);
    EXPECT_FALSE(field->userClick());  // a locked field starts no second command
    loop.runUntilIdle();
    EXPECT_TRUE(link->commandProcessId().empty());
    EXPECT_FALSE(field->Locked());
    EXPECT_EQ(testsupport::describe(prompt->reports), (std::vector<std::string>{"Begun", "CarriedOut"}));
    EXPECT_EQ(testsupport::unpaired(prompt->reports), "");
}

// The field shows nothing of its command's end; the frame is told it.
TEST_F(ParamLinkCommandTest, TheEndOfTheCommandIsReported) {
    // Each case names a fault, applied to the simulated device before the click, and the report
    // expected to end the command.
    struct Case {
        const char* name;
        std::function<void(host::SimulatedDevice&)> fault;
        const char* end;
    } cases[] = {
        {"answered", {}, "CarriedOut"},
        {"refused by the device", [](host::SimulatedDevice& d) { d.injectError(0xB6); }, "Failed Device"},
        {"connection refused", [](host::SimulatedDevice& d) { d.refuseConnections(true); }, "Failed NoConnection"},
    };
    connect();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts disconnected, with connections allowed again, so a refusal left by the
        // previous case cannot carry into the next.
        ctx->Communication()->Terminate();
        loop.runUntilIdle();
        device->refuseConnections(false);
        if (c.fault) c.fault(*device);
        prompt->reports.clear();
        prompt->boxes.clear();
        prompt->answer(PXKRT02::msgbox::Yes);
        // Opened before the click so the record holds only this case's exchanges for the unnamed
        // check.
        const auto record = bus->openRecord();
        ASSERT_TRUE(field->userClick());
        loop.runUntilIdle();
        EXPECT_EQ(testsupport::describe(prompt->reports), (std::vector<std::string>{"Begun", c.end}));
        EXPECT_EQ(testsupport::unpaired(prompt->reports), "");
        EXPECT_EQ(testsupport::unnamed(prompt->reports, record->exchanges(), true), "");
        EXPECT_EQ(prompt->boxes.size(), 1u) << "the question only";
    }
}

TEST_F(ParamLinkCommandTest, RefusedNotConnectedAndAlreadyRunning) {
    // Answered No, the click is handled but starts nothing; only the question is shown.
    prompt->answer(PXKRT02::msgbox::No);
    EXPECT_TRUE(field->userClick());
    EXPECT_TRUE(link->commandProcessId().empty());
    EXPECT_EQ(prompt->boxes.size(), 1u);

    prompt->answer(PXKRT02::msgbox::Yes);  // no connection
    // Without a connection the command is refused with a message box and the field stays unlocked.
    EXPECT_TRUE(field->userClick());
    EXPECT_EQ(prompt->boxes.back().text, "cmderr_not_connected");
    EXPECT_FALSE(field->Locked());

    connect();
    prompt->answer(PXKRT02::msgbox::Yes);
    EXPECT_TRUE(field->userClick());
    field->setLocked(false);  // unlocked by other means while it runs
    prompt->answer(PXKRT02::msgbox::Yes);
    // The unlocked field lets a second click reach the link, which refuses because its command is
    // still running.
    EXPECT_TRUE(field->userClick());
    EXPECT_EQ(prompt->boxes.back().text, "command_already_active");
    // Ending the link cancels the command still running.
    link->TerminateLink();
    // The process id is cleared at once, before the loop runs.
    EXPECT_TRUE(link->commandProcessId().empty());
    loop.runUntilIdle();
    // One line per refusal, with its reason and message key, and Begun paired with the Failed
    // Closed that ending the link produced.
    EXPECT_EQ(testsupport::describe(prompt->reports),
              (std::vector<std::string>{"Declined", "Refused NoConnection: cmderr_not_connected", "Begun",
                                        "Refused Running: command_already_active", "Failed Closed"}));
    EXPECT_EQ(testsupport::unpaired(prompt->reports), "");
}

}  // namespace
}  // namespace pagetest
