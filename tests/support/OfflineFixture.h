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
