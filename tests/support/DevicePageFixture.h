#pragma once
// Pages that work on the connected device, on an instance of the DTM library with the product's
// own dictionary: open a page as a frame does, set the user level, lock the data set, and list
// the reads a page hands to its status bar's cycle.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/clsDataElement.h"
#include "host/FrameCommunication.h"
#include "pages/common/PageBase.h"
#include "pages/common/ctlStatus.h"
#include "platform/runtime/IGUIManager.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/ITransferGroup.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/TabStrip.h"
#include "tests/support/FakeTransferGroup.h"
#include "tests/support/FrameFixture.h"

namespace testsupport {

class DevicePageFixture : public FrameFixture {
  protected:
    void SetUp() override {
        FrameFixture::SetUp();
        ASSERT_TRUE(folder.copyFromBuild("XMLData/DTMDictionary.xml"));
        dtm = frame->newInstance("FT-101", kDeviceType);
        ASSERT_NE(dtm, nullptr);
        ASSERT_TRUE(dtm->Config(kWritingUser));
        ASSERT_TRUE(dtm->SetLanguage(1033));
        ctx = context(dtm);
    }
    void connect() {
        bus = std::make_shared<host::FrameCommunication>(device, &loop);
        ASSERT_TRUE(frame->connect("FT-101", bus));
        loop.runUntilIdle();
    }
    // A top-level page as a frame creates it, started under the invoke id "F"; what its start
    // asked of the device is done.
    template <class T>
    std::shared_ptr<T> openTop(const std::string& progId) {
        auto page = std::dynamic_pointer_cast<T>(ui::ControlFactory::create(progId));
        EXPECT_NE(page, nullptr) << progId;
        if (page) {
            EXPECT_TRUE(page->Init("F", "call", dtm)) << progId;
        }
        loop.runUntilIdle();
        return page;
    }
    // A page as a frame creates it, started under invoke id (for block, when it is not 0).
    template <class T = QDV730DTM::PageBase>
    std::shared_ptr<T> open(const std::string& progId, const std::string& invokeId, int16_t block = 0) {
        auto page = std::dynamic_pointer_cast<T>(ui::ControlFactory::create(progId));
        EXPECT_NE(page, nullptr) << progId;
        if (!page) return page;
        if (block) page->BlockIndex(block);
        EXPECT_TRUE(page->Init(invokeId, "", dtm)) << progId;
        return page;
    }
    // The user selects the tab of key.
    static void selectTab(ui::TabStrip& strip, const std::string& key) {
        ASSERT_NE(strip.find(key), nullptr) << key;
        ASSERT_TRUE(strip.userSelect(strip.item(key)->index()));
    }
    void userLevel(const std::string& level) {
        ASSERT_TRUE(dtm->Config("<FDT><UserInformation userLevel=\"" + level + "\"/></FDT>"));
        ctx->GUIs()->LockStateChanged(false);
    }
    void lock(bool locked) {
        ctx->Parameters()->LockState(locked ? PXKRT02::lockstate::LockedElsewhere : PXKRT02::lockstate::Unlocked);
        ctx->GUIs()->LockStateChanged(locked);
    }
    std::shared_ptr<QDV730DTM::clsDataElement> element(const std::string& path) const {
        return std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(ctx->Parameters()->Item(path));
    }
    // Sets the element's value as a read would and tells the open pages.
    void change(const std::string& path, const com::Variant& value) {
        auto e = element(path);
        e->TransientValue(value);
        ctx->Parameters()->NotifyChanged(e, "");
    }
    // The reads a host gives its status bar's cycle, diagnosis first, as the bar asks for them.
    static std::vector<std::string> cycleReads(const QDV730DTM::ctlStatus& status) {
        auto recording = std::make_shared<FakeTransferGroup>();
        const QDV730DTM::ctlStatus::GroupPtr group = recording;
        status.OnAddDiagnoseRequests.raise(group);
        status.OnAddCycleRequests.raise(group);
        std::vector<std::string> reads;  // a read by its name, a write as "write NAME"
        for (const auto& line : recording->log()) reads.push_back(line.starts_with("read ") ? line.substr(5) : line);
        return reads;
    }
    static std::vector<std::string> cycleReads(const QDV730DTM::PageBase& host) {
        return cycleReads(*host.get<QDV730DTM::ctlStatus>("ctlStatus"));
    }
    bool registered(const std::string& id) const { return ctx->GUIs()->GetGUI(id) != nullptr; }

    std::shared_ptr<FDT::IDtm> dtm;
    PXKRT02::IDTMContextPtr ctx;
    std::shared_ptr<host::FrameCommunication> bus;
};

}  // namespace testsupport
