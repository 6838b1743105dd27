#pragma once
// Small pages of the real kinds on an instance of the DTM library: a leaf page with fields, a
// host page with a title bar and two nested leaf pages (a label between them), and a host of
// the nested-first kind. Each page records the steps it ran in one shared log.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/FrameCommunication.h"
#include "host/Qdv730Parameters.h"
#include "host/SimulatedDevice.h"
#include "pages/common/NavigationPage.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IGUIManager.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/ui/ControlFactory.h"
#include "tests/support/FrameFixture.h"

namespace pagetest {

using QDV730DTM::NavForm;
using QDV730DTM::NavigationPage;
using QDV730DTM::PageTraits;

inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Puts a new text into the device's memory at the element's place, as another client would.
inline bool putDeviceText(host::SimulatedDevice& device, const std::string& path, const std::string& text,
                          size_t length) {
    for (const auto& p : host::qdv730::parameters())
        if (p.name == path) {
            std::vector<uint8_t> bytes(text.begin(), text.end());
            bytes.resize(length, ' ');
            device.image().set(p.slot, p.index, bytes);
            return true;
        }
    return false;
}

// The element's device value as text, without its trailing blanks.
inline std::string deviceText(const PXKRT02::IDTMContextPtr& ctx, const std::string& path) {
    std::string t = ctx->Parameters()->Item(path)->DeviceValue().toString();
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

class LoggingPage : public NavigationPage {
  public:
    using NavigationPage::NavigationPage;
    bool refuseExit = false;
    std::vector<int32_t> languages;

  protected:
    void InitControls() override {
        Log().push_back(className() + ".InitControls");
        NavigationPage::InitControls();
    }
    void InitLanguageDependedControls(int32_t id) override {
        languages.push_back(id);
        NavigationPage::InitLanguageDependedControls(id);
    }
    // The read button needs level 2 and an unlocked data set, at start and on every lock change.
    void LockStateChangedCtl(bool enabled) override {
        NavigationPage::LockStateChangedCtl(enabled);
        GateButtons({"cmdRead"}, 2);
    }
    bool ExitControls() override {
        if (refuseExit) return false;
        return NavigationPage::ExitControls();
    }
};

// A leaf: fields (one of them a control array member), a frame and a label.
inline const ui::LayoutRow kLeafLayout[] = {
    {"ui.Frame", "frmDevice", -1, "", 0, 0, 4000, 2000},
    {"PXKCTL01.ctlParameter",
     "ctlParameter",
     0,
     "frmDevice",
     120,
     240,
     3000,
     300,
     1,
     "",
     true,
     {{"parametertag", "PHYS/TAG_DESC"}}},
    {"PXKCTL01.ctlParameter",
     "ctlParameter",
     1,
     "frmDevice",
     120,
     600,
     3000,
     300,
     2,
     "",
     true,
     {{"parametertag", "PHYS/DESCRIPTOR"}}},
    {"PXKCTL01.ctlParameter",
     "ctlSingle",
     -1,
     "",
     120,
     1000,
     3000,
     300,
     3,
     "",
     true,
     {{"parametertag", "PHYS/TAG_DESC"}}},
    {"ui.Label", "lblNote", -1, "", 120, 1400, 2000, 300},
    {"ui.CommandButton", "cmdRead", -1, "", 120, 1800, 1000, 300},
    {"PXKCTL01.ctlParamHelp", "ctlParamHelp1", -1, "", 0, 0, 2000, 1000, 0, "", false, {{"autoposition", 15}}},
    {"PXKCTL01.ctlParamSite", "ctlParamSite1"},
};

class TestLeaf : public LoggingPage {
  public:
    explicit TestLeaf(PageTraits traits = {}) : LoggingPage("testLeaf", kLeafLayout, traits, NavForm::Nested) {}
};

// A top-level host: title bar, help button, two nested leaves with a label between them.
inline const ui::LayoutRow kHostLayout[] = {
    {"QDV730DTM.ctlHeadline", "ctlHeadline1", -1, "", 0, 0, 8000, 975},
    {"ui.CommandButton", "HelpButton", -1, "", 6000, 1000, 1000, 300},
    {"ui.TabStrip", "TabStrip", -1, "", 0, 1300, 8000, 300, 0, "", true, {{"tabs", "ctlLeafA|ctlLeafB"}}},
    {"QDV730DTM.testLeaf", "ctlLeafA", -1, "", 0, 1600, 8000, 3000},
    {"ui.Label", "lblBetween", -1, "", 0, 4700, 1000, 300},
    {"QDV730DTM.testLeaf", "ctlLeafB", -1, "", 0, 1600, 8000, 3000},
    {"PXKCTL01.ctlParamSite", "ctlParamSite1"},
};

// The leaves are known by ProgID only in programs that build a host.
inline std::span<const ui::LayoutRow> hostLayout() {
    static const ui::Registration leaf{"QDV730DTM.testLeaf", [] { return std::make_shared<TestLeaf>(); }};
    return kHostLayout;
}

class TestHost : public LoggingPage {
  public:
    explicit TestHost(bool nestedFirst = false)
        : LoggingPage("testHost", hostLayout(), PageTraits{.host = true, .nestedFirst = nestedFirst},
                      NavForm::TopLevel) {}
};

class PageFixture : public testsupport::FrameFixture {
  protected:
    void SetUp() override {
        FrameFixture::SetUp();
        Log().clear();
        dtm = frame->newInstance("FT-101", testsupport::kDeviceType);
        ASSERT_NE(dtm, nullptr);
        ASSERT_TRUE(dtm->Config(testsupport::kWritingUser));
        ctx = context(dtm);
    }
    void connect() {
        bus = std::make_shared<host::FrameCommunication>(device, &loop);
        ASSERT_TRUE(frame->connect("FT-101", bus));
    }
    bool registered(const std::string& id) const { return ctx->GUIs()->GetGUI(id) != nullptr; }

    std::shared_ptr<FDT::IDtm> dtm;
    PXKRT02::IDTMContextPtr ctx;
    std::shared_ptr<host::FrameCommunication> bus;
};

}  // namespace pagetest
