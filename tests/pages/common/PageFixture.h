#pragma once
// Small pages of the real kinds on an instance of the DTM library: a leaf page with fields, a
// host page with a title bar and two nested leaf pages (a label between them), and a host of
// the nested-first kind. Each page records the steps it ran in one shared log.

#include <memory>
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
    bool ExitControls() override {
        if (refuseExit) return false;
        return NavigationPage::ExitControls();
    }
};

// A leaf: fields (one of them a control array member), a frame and a label.
class TestLeaf : public LoggingPage {
  public:
    TestLeaf();
};

// A top-level host: title bar, help button, two nested leaves with a label between them.
class TestHost : public LoggingPage {
  public:
    explicit TestHost(bool nestedFirst = false);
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
