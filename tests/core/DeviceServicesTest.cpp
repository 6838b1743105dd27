#include "core/DeviceServices.h"
#include "datamodel/DeviceServicesReset.h"
#include "platform/runtime/IPrivateProcess.h"
#include "platform/runtime/ITransferGroup.h"
#include "tests/support/CommandReports.h"
#include "tests/support/DtmFixture.h"
#include "tests/support/FakeTransferGroup.h"

using com::Variant;
using namespace QDV730DTM;

namespace {

// A page's transfer group as far as the reset needs it.
struct ScriptedGroup : testsupport::FakeTransferGroup {
    ScriptedGroup() {
        processId = "P";
        ownsProcess = false;
    }
};

class Page : public PXKRT02::IPrivateProcess {
  public:
    void OnProcessProgress(const std::string&, int32_t, int32_t) override {}
    void OnProcessFinished(const std::string&, int32_t) override {}
};

class DeviceServices : public dtmtest::DtmFixture {
  protected:
    std::shared_ptr<PXKRT02::DTMContext> resetContext() {
        auto ctx = makeContext();
        addElement(ctx, "PHYS/FACTORY_RESET", Variant(int16_t{1}), "1:Factory reset|2506:Warm start");
        addElement(ctx, "PHYS/DIAGNOSIS");
        addElement(ctx, "PHYS/DIAGNOSIS_EXTENSION");
        return ctx;
    }
};

const std::vector<std::string> kFullRun = {"open", "write PHYS/FACTORY_RESET", "read PHYS/DIAGNOSIS",
                                           "read PHYS/DIAGNOSIS_EXTENSION", "execute -1 -1 cb"};

}  // namespace

TEST_F(DeviceServices, FactoryResetFlows) {
    struct Case {
        const char* what;
        int32_t answer;
        int32_t busy, openResult, executeResult;
        std::vector<std::string> actions;
        const char* message;  // the box after the question, "" for none
        std::vector<std::string> reports;
    };
    std::vector<std::string> failedRun = kFullRun;
    failedRun.push_back("close");
    const Case cases[] = {
        {"No", PXKRT02::msgbox::No, 0, 0, 0, {}, "", {"Declined"}},
        {"Yes", PXKRT02::msgbox::Yes, 0, 0, 0, kFullRun, "", {"Begun"}},
        {"Yes but busy", PXKRT02::msgbox::Yes, 1, 0, 0, {}, "Write failed.", {"Refused Running: Write failed."}},
        {"Yes but no connection",
         PXKRT02::msgbox::Yes,
         0,
         1,
         0,
         {"open"},
         "No connection.",
         {"Refused NoConnection: No connection."}},
        {"Yes but the run fails",
         PXKRT02::msgbox::Yes,
         0,
         0,
         7,
         failedRun,
         "Write failed.",
         {"Refused: Write failed."}},
    };
    for (const auto& c : cases) {
        auto ctx = resetContext();
        auto group = std::make_shared<ScriptedGroup>();
        group->busy = c.busy;
        group->openResult = c.openResult;
        group->results = {c.executeResult};
        prompt->boxes.clear();
        prompt->reports.clear();
        prompt->answers = {c.answer};

        const auto run = AcknowledgeFactoryReset(std::make_shared<Page>(), ctx, group);

        // What the frame is told, and the run the caller gets to follow.
        EXPECT_EQ(testsupport::describe(prompt->reports), c.reports) << c.what;
        EXPECT_EQ(run ? run->id() : "", c.actions == kFullRun ? "P" : "") << c.what;
        if (run) {
            EXPECT_EQ(prompt->reports[0].id, "P") << c.what;
        }

        EXPECT_EQ(group->log(), c.actions) << c.what;
        ASSERT_FALSE(prompt->boxes.empty()) << c.what;
        EXPECT_EQ(prompt->boxes[0].text, "Execute Factory reset now?") << c.what;
        EXPECT_EQ(prompt->boxes[0].style, 292) << c.what;
        if (*c.message) {
            ASSERT_EQ(prompt->boxes.size(), 2u) << c.what;
            EXPECT_EQ(prompt->boxes[1].text, c.message) << c.what;
            EXPECT_EQ(prompt->boxes[1].style, PXKRT02::msgbox::Exclamation) << c.what;
        } else {
            EXPECT_EQ(prompt->boxes.size(), 1u) << c.what;
        }
    }
}

TEST_F(DeviceServices, FactoryResetQuestionWithoutDictionaryTextIsEmpty) {
    auto ctx = resetContext();
    auto dictionary = std::make_shared<PXKRT02::LanguageDictionary>();
    ASSERT_TRUE(dictionary->LoadText(
        R"(<DTMDictionary><language id="1033"><section name="keys"/></language></DTMDictionary>)"));
    ctx->SetDictionary(dictionary);
    prompt->answers = {PXKRT02::msgbox::No};
    auto group = std::make_shared<ScriptedGroup>();
    EXPECT_FALSE(AcknowledgeFactoryReset(std::make_shared<Page>(), ctx, group));
    ASSERT_EQ(prompt->boxes.size(), 1u);
    EXPECT_EQ(prompt->boxes[0].text, "");
    EXPECT_TRUE(group->log().empty());
}

TEST_F(DeviceServices, SupportedDeviceTypes) {
    struct Case {
        const char* ini;  // nullptr: no settings file
        const char* type;
        bool supported;
    };
    const char* list = "[SupportedDeviceTypes]\nEnableDeviceCheck=True\n1Type=A1*\n2Type=B2\n4Type=ZZ\n";
    const Case cases[] = {
        {list, "A1XY", true},
        {list, "A1", true},
        {list, "B2", true},
        {list, "B23", false},
        {list, "a1XY", false},
        {list, "ZZ", false},  // the list ends at the first missing number
        {"[SupportedDeviceTypes]\nEnableDeviceCheck=True\n", "B2", false},
        {"[SupportedDeviceTypes]\nEnableDeviceCheck=True\n1Type=*\n", "anything", true},
        {"[SupportedDeviceTypes]\nEnableDeviceCheck=true\n1Type=B2\n", "C3", true},
        {nullptr, "C3", true},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(path("Resources/DTM.ini"));
        if (c.ini) writeIni(c.ini);
        EXPECT_EQ(IsDeviceTypeSupported(c.type), c.supported) << (c.ini ? c.ini : "(no file)") << " / " << c.type;
    }
}

TEST_F(DeviceServices, WriteDelayOnTheVirtualClock) {
    struct Case {
        const char* setting;  // nullptr: key missing
        int64_t sleptMs;
    };
    const Case cases[] = {{"10", 6000}, {"3", 3000}, {"0", 0}, {"-2", 0}, {"abc", 0}, {"", 0}, {nullptr, 0}};
    for (const auto& c : cases) {
        writeIni(c.setting ? std::string("[TimeCritical]\nDownloadWriteDelay=") + c.setting + "\n" : "");
        const int64_t before = clock->totalSleptMs();
        const int64_t start = clock->monotonicMs();
        WaitDownloadWriteDelay();
        EXPECT_EQ(clock->totalSleptMs() - before, c.sleptMs) << (c.setting ? c.setting : "(missing)");
        EXPECT_EQ(clock->monotonicMs() - start, c.sleptMs) << (c.setting ? c.setting : "(missing)");
    }
}

TEST_F(DeviceServices, WriteDelayAcrossMidnightLastsTheConfiguredTime) {
    writeIni("[TimeCritical]\nDownloadWriteDelay=3\n");
    clock->setLocalTime({2024, 5, 6, 23, 59, 58, 0});
    WaitDownloadWriteDelay();
    EXPECT_EQ(clock->localNow(), (os::LocalTime{2024, 5, 7, 0, 0, 1, 0}));
}
