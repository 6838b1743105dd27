#pragma once
// Service pages on an instance connected to the simulated device, with the shipped dictionary,
// message boxes answered from a script and the device on the frame's virtual clock.

#include <cstdlib>
#include <memory>
#include <string>

#include "datamodel/clsDataElement.h"
#include "host/BusLog.h"
#include "host/Qdv730Parameters.h"
#include "pages/common/PageBase.h"
#include "platform/os/Files.h"
#include "platform/runtime/ICommunicationManager.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrompt.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/Driver.h"
#include "tests/support/CommandReports.h"
#include "tests/support/PageFixture.h"

namespace onlinetest {

using QDV730DTM::clsDataElement;
using QDV730DTM::PageBase;
constexpr int32_t kYes = PXKRT02::msgbox::Yes;
constexpr int32_t kNo = PXKRT02::msgbox::No;
constexpr int32_t kQuestion = 292;

class OnlineFixture : public pagetest::PageFixture {
  protected:
    void SetUp() override {
        // The shipped texts, so that questions and value texts read as the user sees them.
        ASSERT_TRUE(folder.copyFromBuild("XMLData/DTMDictionary.xml"));
        device->setClock([this] { return loop.now(); });
        PageFixture::SetUp();
        ASSERT_TRUE(dtm->SetLanguage(1033));  // labels and value lists in English
        connect();
        bus->setBusLog(std::make_shared<host::BusLog>([this](const std::string& l) { busLines.push_back(l); }));
    }

    // A page created by ProgID and initialised as the host would.
    template <class T = PageBase>
    std::shared_ptr<T> open(const std::string& progId, const std::string& invokeId = "F.1$") {
        auto page = std::dynamic_pointer_cast<T>(ui::ControlFactory::create(progId));
        EXPECT_NE(page, nullptr) << progId;
        if (!page) return nullptr;
        page->raiseInitialize();
        page->raiseInitProperties();
        EXPECT_TRUE(page->Init(invokeId, "", dtm));
        return page;
    }

    void settle() { loop.runPending(); }
    void setUser(const char* level) {
        ASSERT_TRUE(dtm->Config(std::string(R"(<FDT><UserInformation userLevel=")") + level + R"("/></FDT>)"));
    }
    void lock(bool locked) {
        ctx->Parameters()->LockState(locked ? PXKRT02::lockstate::LockedElsewhere : PXKRT02::lockstate::Unlocked);
        ctx->GUIs()->LockStateChanged(locked);
    }
    std::shared_ptr<clsDataElement> element(const std::string& path) const {
        return std::dynamic_pointer_cast<clsDataElement>(ctx->Parameters()->Item(path));
    }
    // The texts of the message boxes shown so far, and forgets them.
    std::vector<host::PromptScript::Box> takeBoxes() {
        auto boxes = prompt->boxes;
        prompt->boxes.clear();
        return boxes;
    }
    std::string langText(const std::string& key) const { return QDV730DTM::GetLangText(ctx, key); }
    // What the pages reported of their commands and readings so far, one line each, and forgets it.
    std::vector<std::string> takeReports() {
        auto lines = testsupport::describe(prompt->reports);
        prompt->reports.clear();
        return lines;
    }

    // The transactions on the bus so far, as "write 0/34".
    std::vector<std::string> ops() const {
        std::vector<std::string> out;
        for (const auto& l : busLines) {
            const bool write = l.find(" write ") != std::string::npos;
            const auto s = l.find("slot="), i = l.find(" index="), d = l.find(" data=");
            out.push_back(std::string(write ? "write " : "read ") + l.substr(s + 5, i - s - 5) + "/" +
                          l.substr(i + 7, d - i - 7));
        }
        return out;
    }
    int writes() const {
        int n = 0;
        for (const auto& o : ops()) n += o.rfind("write", 0) == 0;
        return n;
    }
    std::vector<uint8_t> onDevice(host::qdv730::Address a) { return device->read(a.slot, a.index).data; }
    // Clicks with the answer given to the question, then lets the bus answer.
    void clickAnswering(ui::Driver& driver, const std::string& button, int32_t answer) {
        prompt->answer(answer);
        ASSERT_TRUE(driver.click(button)) << button;
        settle();
    }

    std::vector<std::string> busLines;
};

}  // namespace onlinetest
