#pragma once
// Service pages on an instance connected to the simulated device, with the shipped dictionary,
// message boxes answered from a script and the device on the frame's virtual clock.

#include <cstdlib>
#include <memory>
#include <string>

#include "datamodel/clsDataElement.h"
#include "pages/common/PageBase.h"
#include "platform/os/Files.h"
#include "platform/runtime/ICommunicationManager.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrompt.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/Driver.h"
#include "tests/pages/common/PageFixture.h"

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
        const char* dir = std::getenv("QDV_LIBRARY_DIR");
        folder.write("XMLData/DTMDictionary.xml",
                     os::readFile(std::string(dir ? dir : ".") + "/XMLData/DTMDictionary.xml").value_or(""));
        device->setClock([this] { return loop.now(); });
        PageFixture::SetUp();
        ASSERT_TRUE(dtm->SetLanguage(1033));  // labels and value lists in English
        connect();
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
};

}  // namespace onlinetest
