// The toolkit's controls as page code and the test driver use them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/com/Error.h"
#include "platform/os/LibraryFolder.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Scheduler.h"
#include "platform/ui/StandardControls.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/Timer.h"
#include "platform/ui/UserControl.h"
#include "platform/ui/Window.h"

namespace {

// A page with a check box whose Click handler reads the new value, two option buttons, a
// timer and a tab strip; the log shows what the handlers saw.
class Page : public ui::UserControl {
  public:
    Page() : UserControl("Page") {
        // Each row names a registered control type and a control name. cmdInside's row names
        // frmOff as its container, and the trailing pairs give starting properties such as optA's
        // value and the timer's interval of 4000 with enabled off.
        static const ui::LayoutRow kLayout[] = {
            {"ui.CheckBox", "chkCycle", -1, "", 0, 0, 1000, 255},
            {"ui.OptionButton", "optA", -1, "", 0, 300, 1000, 255, 0, "", true, {{"value", true}}},
            {"ui.OptionButton", "optB", -1, "", 0, 600, 1000, 255},
            {"ui.Timer", "tmrCycle", -1, "", 0, 0, 0, 0, 0, "", true, {{"interval", 4000}, {"enabled", false}}},
            {"ui.TabStrip", "TabStrip", -1, "", 0, 900, 5000, 300, 0, "", true, {{"tabs", "a|b|c|d"}}},
            {"ui.Frame", "frmOff", -1, "", 0, 1300, 3000, 1000},
            {"ui.CommandButton", "cmdInside", -1, "frmOff", 10, 10, 900, 300},
            {"ui.TextBox",
             "txtCode",
             -1,
             "",
             0,
             2400,
             2000,
             300,
             0,
             "",
             true,
             {{"passwordchar", "*"}, {"maxlength", 4}}},
        };
        buildLayout(kLayout);
        // The handler reads the box's value inside Click, so the log records the value as it stood
        // when the event was raised.
        get<ui::CheckBox>("chkCycle")->Click.connect([this] {
            log.push_back("chk=" + std::to_string(get<ui::CheckBox>("chkCycle")->value()));
        });
        get<ui::OptionButton>("optB")->Click.connect([this] { log.push_back("optB"); });
        // Each tick logs the time of whichever scheduler is current; in the fixture that is the
        // installed virtual one.
        get<ui::Timer>("tmrCycle")->Tick.connect([this] {
            log.push_back("tick@" + std::to_string(ui::Scheduler::current().now()));
        });
        get<ui::TabStrip>("TabStrip")->Click.connect([this] {
            log.push_back("tab=" + get<ui::TabStrip>("TabStrip")->selectedItem()->key());
        });
        get<ui::CommandButton>("cmdInside")->Click.connect([this] { log.push_back("cmd"); });
        get<ui::TextBox>("txtCode")->Change.connect([this] { log.push_back("change"); });
    }
    std::vector<std::string> log;

    std::vector<std::string> focusLog;

  protected:
    // Focus moving into or out of this user control as a whole is logged with its class name;
    // moves between its own children log nothing, as the driver test shows.
    void onEnterFocus() override { focusLog.push_back("enter " + className()); }
    void onExitFocus() override { focusLog.push_back("exit " + className()); }
};

// Registers Page under "test.Page" during static initialisation, so ControlFactory::create and
// addControl can build it by that name in any test.
const ui::Registration kReg{"test.Page", [] { return std::make_shared<Page>(); }};

// Members initialise in declaration order: the scheduler, then the guard that makes it current,
// then the page and the driver, so the page is built while the virtual scheduler is current.
// Destruction runs in reverse, so the page goes while the guard still holds.
struct Fixture : ::testing::Test {
    ui::Scheduler scheduler;
    ui::Scheduler::Install install{scheduler};
    // dynamic_pointer_cast gives null if the factory returns anything other than a Page.
    std::shared_ptr<Page> page = std::dynamic_pointer_cast<Page>(ui::ControlFactory::create("test.Page"));
    ui::Driver driver{page};
};

using CheckBoxTest = Fixture;

TEST_F(CheckBoxTest, ClickIsRaisedInsideTheChangingCallAlsoFromCode) {
    auto chk = page->get<ui::CheckBox>("chkCycle");
    // setValue from code raises Click within the call, after the value has changed, so the handler
    // logs the new value 1.
    chk->setValue(1);
    EXPECT_EQ(page->log, (std::vector<std::string>{"chk=1"}));
    chk->setValue(1);  // no change, no event
    EXPECT_EQ(page->log.size(), 1u);
    // A user click toggles the box from 1 back to 0.
    EXPECT_TRUE(driver.click("chkCycle"));
    EXPECT_EQ(page->log.back(), "chk=0");
    // 3 is outside the values the check box takes, so setValue throws com::Error.
    EXPECT_THROW(chk->setValue(3), com::Error);

    chk->setEnabled(false);
    EXPECT_FALSE(driver.click("chkCycle"));  // the user cannot reach it
    chk->setValue(1);                        // code still can, and the handler still runs
    EXPECT_EQ(page->log.back(), "chk=1");
}

TEST_F(CheckBoxTest, OptionButtonsClearTheirSiblingsAndClickOnlyWhenSet) {
    auto a = page->get<ui::OptionButton>("optA");
    auto b = page->get<ui::OptionButton>("optB");
    // optA starts set from its layout row.
    EXPECT_TRUE(a->value());
    EXPECT_TRUE(driver.click("optB"));
    EXPECT_FALSE(a->value());
    EXPECT_TRUE(b->value());
    // Clicking optB while it is already set leaves it set and raises no second Click, so the log
    // holds one entry.
    driver.click("optB");
    EXPECT_EQ(page->log, (std::vector<std::string>{"optB"}));
}

TEST_F(CheckBoxTest, ControlsInAHiddenOrDisabledContainerTakeNoUserAction) {
    // Hiding or disabling frmOff blocks clicks on cmdInside, though cmdInside itself stays visible
    // and enabled; the click goes through once both are restored.
    page->item("frmOff")->setVisible(false);
    EXPECT_FALSE(driver.click("cmdInside"));
    page->item("frmOff")->setVisible(true);
    page->item("frmOff")->setEnabled(false);
    EXPECT_FALSE(driver.click("cmdInside"));
    page->item("frmOff")->setEnabled(true);
    EXPECT_TRUE(driver.click("cmdInside"));
    EXPECT_EQ(page->log, (std::vector<std::string>{"cmd"}));
}

TEST_F(CheckBoxTest, MaskedTextIsShownMaskedAndCutToItsLength) {
    auto box = page->get<ui::TextBox>("txtCode");
    EXPECT_TRUE(box->masksText());
    // Four characters fill maxlength 4 exactly and are taken, raising one Change.
    EXPECT_TRUE(driver.type("txtCode", "1234"));
    EXPECT_EQ(box->lastTyped(), ui::Typed::Taken);
    // type reports true even though the text is cut. The kept text equals the earlier "1234", and
    // the final log shows no second Change for it.
    EXPECT_TRUE(driver.type("txtCode", "123456"));
    EXPECT_EQ(box->text(), "1234");
    EXPECT_EQ(box->lastTyped(), ui::Typed::TooLong);  // what was cut was not taken
    // driver.state shows the text through passwordchar, one mask per character.
    EXPECT_EQ(driver.state("txtCode"), "txtCode: TextBox text=\"****\"");
    box->setLocked(true);
    EXPECT_FALSE(driver.type("txtCode", "9"));
    EXPECT_EQ(box->lastTyped(), ui::Typed::ReadOnly);
    EXPECT_EQ(page->log, (std::vector<std::string>{"change"}));
    // A control that is no text field says so.
    EXPECT_FALSE(driver.type("chkCycle", "1"));
    EXPECT_EQ(page->item("chkCycle")->lastTyped(), ui::Typed::NoText);
}

using TimerTest = Fixture;

TEST_F(TimerTest, TicksOnTheVirtualClockWhileEnabled) {
    auto tmr = page->get<ui::Timer>("tmrCycle");
    // The timer is stored disabled, so 10000 pass without a tick.
    driver.advance(10000);
    EXPECT_TRUE(page->log.empty());  // stored switched off
    tmr->setEnabled(true);
    // Enabled at 10000 with interval 4000, it ticks at 14000 and 18000, and the clock ends at
    // 18500.
    driver.advance(8500);
    EXPECT_EQ(page->log, (std::vector<std::string>{"tick@14000", "tick@18000"}));
    // The new interval counts from 18500, so the next tick comes at 19500, not at a multiple of
    // 1000 since enabling.
    tmr->setInterval(1000);  // restarts from now
    driver.advance(1000);
    EXPECT_EQ(page->log.back(), "tick@19500");
    tmr->setEnabled(false);
    driver.advance(5000);
    EXPECT_EQ(page->log.size(), 3u);
    tmr->setEnabled(true);
    tmr->setInterval(0);  // interval 0 never fires
    driver.advance(5000);
    EXPECT_EQ(page->log.size(), 3u);
}

using TabStripTest = Fixture;

TEST_F(TabStripTest, SelectingFromCodeOrByTheUserRaisesClick) {
    auto strip = page->get<ui::TabStrip>("TabStrip");
    EXPECT_EQ(strip->selectedItem()->key(), "a");  // the first tab of a new strip, silently
    // Items are numbered from 1, so item 3 is "c"; selecting it from code raises Click.
    strip->setSelectedItem(strip->item(int16_t(3)));
    EXPECT_TRUE(driver.selectTab("TabStrip", "b"));
    // Item 2 is "b", which is already selected; selecting it again still raises Click, which gives
    // the third log entry.
    EXPECT_TRUE(driver.selectTab("TabStrip", int16_t(2)));  // the selected one again
    // There is no ninth tab: selectTab reports false and raises nothing.
    EXPECT_FALSE(driver.selectTab("TabStrip", int16_t(9)));
    EXPECT_EQ(page->log, (std::vector<std::string>{"tab=c", "tab=b", "tab=b"}));
    EXPECT_EQ(strip->item(int16_t(2))->index(), 2);
}

TEST_F(TabStripTest, RemovingTheSelectedTabSelectsItsSuccessorOrTheNewLastSilently) {
    struct Case {
        std::string selected;
        std::vector<std::string> removed;
        std::string expected;  // "" = no selected tab
    };
    const Case cases[] = {
        {"b", {"b"}, "c"},                // the next tab takes the position
        {"d", {"d"}, "c"},                // the last one: the new last
        {"d", {"d", "c"}, "b"},           // removed from the end as a shrinking tab list does
        {"a", {"c"}, "a"},                // another tab: the selection stays
        {"a", {"a", "b", "c", "d"}, ""},  // empty strip
    };
    // Each case builds a fresh strip outside the page and selects its tab. It then resets the
    // count, so only clicks raised by the removals are counted.
    for (auto& c : cases) {
        auto strip = std::make_shared<ui::TabStrip>();
        int clicks = 0;
        strip->Click.connect([&] { ++clicks; });
        for (auto k : {"a", "b", "c", "d"}) strip->add(k, k);
        strip->setSelectedItem(strip->item(c.selected));
        clicks = 0;
        for (auto& k : c.removed) strip->remove(k);
        // The failure message names the case by the key that was selected.
        EXPECT_EQ(strip->selectedItem() ? strip->selectedItem()->key() : "", c.expected) << c.selected;
        EXPECT_EQ(clicks, 0);
    }
}

TEST_F(TabStripTest, KeysStayUnique) {
    auto strip = page->get<ui::TabStrip>("TabStrip");
    // Key "a" already belongs to tab 1, and renaming tab 1 to "b" would clash with tab 2.
    EXPECT_THROW(strip->add("a"), com::Error);
    EXPECT_THROW(strip->item(int16_t(1))->setKey("b"), com::Error);
    strip->item(int16_t(1))->setKey("a");  // its own key again is fine
    strip->add("");                        // empty keys may repeat
    strip->add("");
    // The four tabs from the layout and the two with empty keys make 6.
    EXPECT_EQ(strip->count(), 6);
    EXPECT_THROW(strip->item("zz"), com::Error);
    // Index 0 lies below the first index, 1, so remove throws.
    EXPECT_THROW(strip->remove(int16_t(0)), com::Error);
}

using DriverTest = Fixture;

TEST_F(DriverTest, FocusMovesRaiseExitAndEnterOnTheUserControlsThatChange) {
    // outer is a Page made directly. inner is a second Page that addControl builds through the
    // factory and names "inner", so dotted paths such as "inner.optA" reach into it.
    auto outer = std::make_shared<Page>();
    auto inner = outer->addControl("test.Page", "inner");
    ui::Driver d(outer);
    d.focus("chkCycle");
    // Focus entering inner raises enter on inner only; outer still contains the focus, so it gets
    // no exit.
    d.focus("inner.optA");
    d.focus("inner.optB");  // same user controls: nothing
    // Moving from inner back to a control of outer raises exit on inner and nothing on outer,
    // which held the focus all along.
    d.focus("optB");
    EXPECT_EQ(outer->focusLog, (std::vector<std::string>{"enter Page"}));
    EXPECT_EQ(std::dynamic_pointer_cast<Page>(inner)->focusLog, (std::vector<std::string>{"enter Page", "exit Page"}));
    // find throws both for a name that inner lacks and for a path that goes below a control that
    // is no user control.
    EXPECT_THROW(d.find("inner.nothing"), com::Error);
    EXPECT_THROW(d.find("chkCycle.deeper"), com::Error);
}

TEST(Window, ShowWindowClearsTheShownFlagOfThatWindowOnly) {
    auto a = std::make_shared<Page>();
    auto b = std::make_shared<Page>();
    EXPECT_TRUE(a->windowShown());
    // ShowWindow returns whether the window was shown before the call; hiding a leaves b as it
    // was.
    EXPECT_TRUE(ui::ShowWindow(a->hWnd(), ui::SW_HIDE));  // it was shown
    EXPECT_FALSE(a->windowShown());
    EXPECT_TRUE(b->windowShown());
    // Handle 0 names no window, so ShowWindow returns false.
    EXPECT_FALSE(ui::ShowWindow(0, ui::SW_HIDE));
    intptr_t gone = a->hWnd();
    a.reset();
    // Once the last owner releases the page, its handle no longer names a window.
    EXPECT_FALSE(ui::isWindow(gone));
}

TEST(Picture, LoadsOnlyFromBelowTheLibraryFolder) {
    // The process id keeps this folder apart from the folders of other runs.
    auto dir = std::filesystem::temp_directory_path() / ("qdv-picture-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Resources");
    {
        std::ofstream bmp(dir / "Resources" / "Device.bmp", std::ios::binary);
        unsigned char header[54] = {'B', 'M'};
        header[18] = 32;    // width 32
        header[22] = 0xF0;  // height -16 (top-down)
        header[23] = header[24] = header[25] = 0xFF;
        bmp.write(reinterpret_cast<char*>(header), sizeof header);
        std::ofstream(dir / "Resources" / "junk.bmp") << "not a picture";
    }
    os::setLibraryFolder(dir.string());
    // The path is written with backslashes and read below the library folder; the negative height
    // comes back as its magnitude, 16.
    auto p = ui::loadPicture("\\Resources\\Device.bmp");
    EXPECT_EQ(p->widthPx, 32);
    EXPECT_EQ(p->heightPx, 16);
    struct Case {
        const char* path;
        int32_t error;
    };
    // A missing file, a path that climbs out with "..", and an absolute path each give
    // FileNotFound; a file that exists but holds no picture gives kInvalidPicture.
    for (auto c : {Case{"\\Resources\\Missing.bmp", com::err::FileNotFound},
                   Case{"\\Resources\\..\\..\\etc\\passwd", com::err::FileNotFound},
                   Case{"/etc/passwd", com::err::FileNotFound}, Case{"\\Resources\\junk.bmp", ui::kInvalidPicture}}) {
        try {
            ui::loadPicture(c.path);
            // Reached only if loadPicture returned instead of throwing.
            ADD_FAILURE() << c.path;
        } catch (const com::Error& e) {
            EXPECT_EQ(e.number(), c.error) << c.path;
        }
    }
    os::setLibraryFolder("");
    std::filesystem::remove_all(dir);
}

}  // namespace
