#pragma once
// The offline pages on an instance of the DTM library with the product's own dictionary, so
// that captions, tab lists and labels are the ones a user sees.

#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include "pages/common/PageBase.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IGUIManager.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/Driver.h"
#include "tests/support/DevicePageFixture.h"

namespace offlinetest {

class OfflineFixture : public testsupport::DevicePageFixture {
  protected:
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

    PXKRT02::IPrivateDataElementPtr element(const std::string& path) const { return ctx->Parameters()->Item(path); }

    // The parameter sites of the dump that left fields unbound ("" when none did).
    static std::string unboundSites(const ui::UserControl& page) {
        const std::string dump = ui::dumpPage(page);
        std::string found;
        static const std::regex unbound(R"(.*unbound=[1-9].*)");
        for (auto it = std::sregex_iterator(dump.begin(), dump.end(), unbound); it != std::sregex_iterator(); ++it)
            found += it->str() + "\n";
        return found;
    }
};

}  // namespace offlinetest
