#pragma once
// A DTM's surroundings for the core services: a library folder of its own with a settings
// file, a virtual clock, and a runtime context with a dictionary and a scripted user.

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Trace.h"
#include "datamodel/clsDataElement.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/os/LibraryFolder.h"
#include "platform/runtime/DTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrompt.h"
#include "platform/runtime/LanguageDictionary.h"
#include "tests/support/DtmLibraryFolder.h"
#include "tests/support/ScriptedPrompt.h"

namespace dtmtest {

using testsupport::ScriptedPrompt;

inline constexpr const char* kDictionary = R"xml(<DTMDictionary>
  <language id="1033" name="English">
    <section name="keys">
      <entry key="greeting" text="Hello %1, you have %2 of %3"/>
      <entry key="unit" text="kg/h"/>
      <entry key="nested" text="see $(unit)"/>
      <entry key="refs" text="[$(unit)] [$(missing)] [$(unit)]"/>
      <entry key="outer" text="&lt;$(nested)&gt;"/>
      <entry key="unclosed" text="a $(unit) b $(unit"/>
      <entry key="ctlReset_" text="prefix only"/>
      <entry key="ctlReset_cmdOk" text="OK ($(unit))"/>
      <entry key="ctlReset_lblUnit_2" text="Unit two"/>
      <entry key="ctlReset_TabStrip.1" text="First"/>
      <entry key="ctlReset_TabStrip.3" text="Third"/>
      <entry key="ctlReset_.2" text="Unnamed second"/>
      <entry key="ctlReset_txtValue" text="never a caption"/>
      <entry key="acknowledge_reset" text="Execute %1 now?"/>
      <entry key="error_at_write_status" text="Write failed."/>
      <entry key="error_at_connect" text="No connection."/>
      <entry key="error_help_file_not_found" text="Help file not found."/>
    </section>
  </language>
</DTMDictionary>)xml";

class DtmFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        library_.emplace("qdv-dtm");
        clock = os::installVirtualClock({2024, 5, 6, 7, 8, 9, 0});
        QDV730DTM::ResetTraceSwitches();
        QDV730DTM::SetDtmDeviceName("QDV730");
    }
    void TearDown() override {
        QDV730DTM::ResetTraceSwitches();
        os::setClock(nullptr);
        os::setSleeper(nullptr);
        library_.reset();
    }

    std::string path(const std::string& rel) const { return library_->path(rel); }
    void writeIni(const std::string& text) { ASSERT_TRUE(os::writeFile(path("Resources/DTM.ini"), text)); }
    std::string readFile(const std::string& rel) const { return os::readFile(path(rel)).value_or(""); }

    // A context with the test dictionary, a scripted user and no data model.
    std::shared_ptr<PXKRT02::DTMContext> makeContext() {
        auto ctx = std::make_shared<PXKRT02::DTMContext>();
        ctx->Init(nullptr, nullptr, nullptr, nullptr);
        auto dictionary = std::make_shared<PXKRT02::LanguageDictionary>();
        EXPECT_TRUE(dictionary->LoadText(kDictionary));
        ctx->SetDictionary(dictionary);
        ctx->Prompt(prompt);
        return ctx;
    }

    static std::shared_ptr<QDV730DTM::clsDataElement> addElement(const PXKRT02::IDTMContextPtr& ctx,
                                                                 const std::string& name, com::Variant value = {},
                                                                 std::string valueList = {}) {
        auto e = std::make_shared<QDV730DTM::clsDataElement>();
        e->Name(name);
        e->TransientValue(std::move(value));
        e->ValueList(std::move(valueList));
        ctx->Parameters()->Add(e);
        return e;
    }

    std::optional<testsupport::TestLibraryFolder> library_;
    std::shared_ptr<os::VirtualClock> clock;
    std::shared_ptr<ScriptedPrompt> prompt = std::make_shared<ScriptedPrompt>();
};

}  // namespace dtmtest
