// The command-line frame run in-process: usage, the offline road on a project in a temporary
// folder, transfers through the simulated device with a bus log, refusals and damaged projects.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "host/CommandLineFrame.h"
#include "host/DeviceImage.h"
#include "host/PromptScript.h"
#include "host/Qdv730Parameters.h"
#include "pages/common/PageBase.h"
#include "pages/tools/ctlAbout.h"
#include "platform/controls/ctlParameter.h"
#include "platform/fdt/IDtmActiveXControl.h"
#include "platform/os/Files.h"
#include "platform/os/LibraryFolder.h"
#include "platform/runtime/IPrompt.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/StandardControls.h"
#include "platform/ui/Timer.h"
#include "platform/ui/UserControl.h"
#include "tests/support/CommandLineFixture.h"

namespace {

// As another FDT tool exports a data set.
constexpr const char* kTagDocument = R"(<FDT xmlns="x-schema:DTMParameterSchema.xml"
     xmlns:fdt="x-schema:FDTDataTypesSchema.xml" fdt:dataSetState="allDataLoaded">
  <DtmDevice fdt:tag="FT-101"><ExportedVariables><fdt:DtmVariables>
    <fdt:DtmVariable name="PHYS/TAG_DESC">
      <fdt:Value readAccess="1" writeAccess="1"><fdt:Display string="FT-202"/></fdt:Value>
    </fdt:DtmVariable>
  </fdt:DtmVariables></ExportedVariables></DtmDevice>
</FDT>)";

size_t lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class CommandLineFrameTest : public testsupport::CommandLineFixture {
  protected:
    void expectRefused(const Result& r, const std::string& why) {
        EXPECT_EQ(r.status, host::kExitRefused) << why;
        EXPECT_EQ(lines(r.err), 1u) << r.err;
        EXPECT_TRUE(r.err.starts_with("qdv730-frame: ")) << r.err;
        EXPECT_TRUE(has(r.err, why)) << r.err;
    }

    // The built-in device with another tag, as an image file.
    std::string deviceWithTag(const std::string& tag) {
        host::DeviceImage image = host::qdv730::defaultImage();
        std::vector<uint8_t> bytes(32, ' ');
        std::copy(tag.begin(), tag.end(), bytes.begin());
        image.set(0, 18, bytes);
        image.save(path("device.txt"));
        return path("device.txt");
    }
};

TEST_F(CommandLineFrameTest, BadUsageGivesStatusTwoAndOneLine) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"bogus"},
        {"--frobnicate", "info"},
        {"--device"},
        {"--user", "wizard", "info"},
        {"--lang", "German", "info"},
        {"--lang", "0", "info"},
        {"get", "PHYS", "extra"},
        {"set", "PHYS/TAG_DESC"},
        {"progid"},
        {"progid", "ten"},
        {"page", "-3"},
        {"doc", "1x"},
        {"functions", "--offline"},
        {"info", "--user", "observer"},  // options go before the command
    };
    for (const auto& args : cases) {
        const Result r = run(args);
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        EXPECT_EQ(r.status, host::kExitUsage) << joined;
        EXPECT_EQ(lines(r.err), 1u) << joined << r.err;
        EXPECT_EQ(r.out, "") << joined;
    }
    EXPECT_FALSE(os::fileExists(path("project.qdv")));

    const Result help = run({"--help"});
    EXPECT_EQ(help.status, host::kExitOk);
    EXPECT_TRUE(has(help.out, "set PATH FILE"));
}

TEST_F(CommandLineFrameTest, AProjectIsCreatedAndServedOffline) {
    Result r = run({"new"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    const std::string created = read("project.qdv");
    ASSERT_FALSE(created.empty());
    // A second "new" would lose the device's data: refused, the file as it was.
    expectRefused(run({"new"}), "already holds a device");
    EXPECT_EQ(read("project.qdv"), created);

    r = run({"info"});
    EXPECT_EQ(r.status, host::kExitOk);
    EXPECT_TRUE(has(r.out, "DtmDeviceType")) << r.out;

    r = run({"functions"});
    EXPECT_EQ(r.status, host::kExitOk);
    EXPECT_TRUE(has(r.out, R"(name="OfflineParam")")) << r.out;
    EXPECT_TRUE(has(r.out, R"(label="Online parameterization" fdt:name="OnlineParam">)") &&
                has(r.out, R"(<Status enabled="0" hidden="0")"))
        << r.out;
    // The language reaches the instance: the function texts follow it.
    const Result german = run({"--lang", "1031", "functions"});
    EXPECT_EQ(german.status, host::kExitOk);
    EXPECT_NE(german.out, r.out);

    r = run({"progid", "110"});
    EXPECT_EQ(r.status, host::kExitOk);
    EXPECT_EQ(r.out, "QDV730DTM.ctlAbout\n");

    r = run({"get", "PHYS/TAG_DESC"});
    EXPECT_EQ(r.status, host::kExitOk);
    EXPECT_TRUE(has(r.out, R"(name="PHYS/TAG_DESC")")) << r.out;
    // Without --lang the frame hands English, so the variables carry their texts. A project load
    // binds none: the frame's language is the loaded instance's first, whichever it is.
    EXPECT_TRUE(has(r.out, R"(descriptor="Tag of the physical block)")) << r.out;
    r = run({"--lang", "1031", "get", "PHYS/TAG_DESC"});
    EXPECT_EQ(r.status, host::kExitOk);
    EXPECT_TRUE(has(r.out, R"(descriptor="Bezeichnung des Geräteblocks)")) << r.out;

    // The document comes from standard input; the change is saved with the project.
    r = run({"set", "PHYS/TAG_DESC", "-"}, kTagDocument);
    EXPECT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_TRUE(has(run({"get", "PHYS/TAG_DESC"}).out, R"(<fdt:Display string="FT-202")"));
    ASSERT_TRUE(os::writeFile(path("tag.xml"), kTagDocument));
    EXPECT_EQ(run({"set", "PHYS/TAG_DESC", path("tag.xml")}).status, host::kExitOk);

    for (const char* doc : {"10", ""}) {
        r = doc[0] ? run({"doc", doc}) : run({"doc"});
        EXPECT_EQ(r.status, host::kExitOk) << doc << r.err;
        EXPECT_TRUE(has(r.out, "DocumentVariables")) << doc << r.out;
    }

    r = run({"channels"});
    EXPECT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_TRUE(has(r.out, " channel(s)\n")) << r.out;
}

TEST_F(CommandLineFrameTest, UploadAndDownloadGoThroughTheSimulatedDevice) {
    ASSERT_EQ(run({"new"}).status, host::kExitOk);
    const std::string device = deviceWithTag("FT-777");

    Result r = run({"--device", device, "--bus-log", path("bus.log"), "upload"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_TRUE(r.err.starts_with("Upload 0%")) << r.err;
    EXPECT_TRUE(r.err.ends_with(" 100%\n")) << r.err;
    const std::string uploadLog = read("bus.log");
    ASSERT_GT(lines(uploadLog), 0u);
    EXPECT_TRUE(has(uploadLog, " read slot=0 index=18 data=46542D373737")) << uploadLog;  // "FT-777"
    EXPECT_FALSE(has(uploadLog, " write "));
    // The uploaded value was saved with the project.
    EXPECT_TRUE(has(run({"get", "PHYS/TAG_DESC"}).out, R"(<fdt:Display string="FT-777")"));

    ASSERT_EQ(run({"set", "PHYS/TAG_DESC", "-"}, kTagDocument).status, host::kExitOk);
    r = run({"--bus-log", path("bus.log"), "download"}, "", true);
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_TRUE(has(r.err, "\rDownload 100%\n")) << r.err;
    EXPECT_EQ(lines(r.err), 1u);
    const std::string log = read("bus.log");
    EXPECT_TRUE(log.starts_with(uploadLog));  // appended
    EXPECT_TRUE(has(log.substr(uploadLog.size()), " write slot=0 index=18 data=46542D323032")) << log;
    EXPECT_TRUE(has(run({"get", "PHYS/TAG_DESC"}).out, R"(<fdt:Display string="FT-202")"));

    // Connected, the online functions are offered.
    r = run({"functions", "--online"});
    EXPECT_EQ(r.status, host::kExitOk);
    EXPECT_TRUE(has(r.out, R"(label="Online parameterization" fdt:name="OnlineParam">)") &&
                has(r.out, R"(<Status enabled="1" hidden="0")"))
        << r.out;
}

// The bit fields the device holds as bytes are documented as the diagnosis page shows them: by the
// texts of the bits set, or the list's text for none, never in hexadecimal.
TEST_F(CommandLineFrameTest, BitsHeldAsBytesAreDocumentedByTheTextsOfTheBitsSet) {
    const Result created = run({"new"});
    ASSERT_EQ(created.status, host::kExitOk) << created.err;
    host::DeviceImage image = host::qdv730::defaultImage();
    image.set(0, 29, {0x01, 0x02, 0x00, 0x80});   // PHYS/DIAGNOSIS: bits 0, 9 and 31
    image.set(9, 143, {0x00, 0x01, 0x00, 0x00});  // the converter status: bit 8
    image.save(path("device.txt"));
    ASSERT_EQ(run({"--device", path("device.txt"), "upload"}).status, host::kExitOk);
    const Result r = run({"doc", "50"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    const std::pair<const char*, const char*> documented[] = {
        {"PHYS/DIAGNOSIS",
         "Hardware failure of the electronics, Power supply failure, More diagnosis information available"},
        {"TRANS/1/FlowCori/MANU/_converter_status", "Zero adjustment failed"},
        {"PHYS/MANU/DIAGNOSIS_EXTENSION/Diagnosis_Extension_Profibus", "No interface error"},
    };
    std::map<std::string, std::string> display;
    static const std::regex variable(R"re(name="([^"]*)"[^>]*?fdt:display="([^"]*)")re");
    for (std::sregex_iterator it(r.out.begin(), r.out.end(), variable), end; it != end; ++it)
        display[(*it)[1]] = (*it)[2];
    for (const auto& [name, text] : documented) EXPECT_EQ(display[name], text) << name;
}

TEST_F(CommandLineFrameTest, ARefusedRequestGivesStatusOneAndKeepsTheProject) {
    expectRefused(run({"get"}), "create one with 'new'");
    ASSERT_EQ(run({"new"}).status, host::kExitOk);
    const std::string saved = read("project.qdv");

    expectRefused(run({"progid", "999"}), "has no page");
    expectRefused(run({"page", "999"}), "no page");
    expectRefused(run({"set", "PHYS/TAG_DESC", "-"}, "not a document"), "refused the parameter document");
    expectRefused(run({"set", "PHYS/TAG_DESC", path("missing.xml")}), "cannot be read");
    expectRefused(run({"--device", dir_.string(), "upload"}), "device image");
    ASSERT_TRUE(os::writeFile(path("empty.txt"), "# nothing\nnot an entry\n"));
    expectRefused(run({"--device", path("empty.txt"), "upload"}), "holds no entries");
    expectRefused(run({"--bus-log", dir_.string(), "upload"}), "is not a regular file");

    // A foreign device, and the user cancels the connection.
    host::DeviceImage foreign = host::qdv730::defaultImage();
    foreign.set(host::qdv730::kDeviceManId.slot, host::qdv730::kDeviceManId.index, {0x00, 0x0C});
    foreign.save(path("foreign.txt"));
    prompt->answer(PXKRT02::msgbox::Yes);
    expectRefused(run({"--device", path("foreign.txt"), "upload"}),
                  "The upload was not carried out: the connection was cancelled at the device check");
    EXPECT_EQ(prompt->boxes.size(), 1u);

    EXPECT_EQ(read("project.qdv"), saved);
}

TEST_F(CommandLineFrameTest, ADamagedProjectIsRefusedInOneLine) {
    ASSERT_EQ(run({"new"}).status, host::kExitOk);
    const std::string good = read("project.qdv");
    const std::string damaged[] = {
        "not a project\n",
        good.substr(0, good.size() / 2),
        std::string("\0\xff\xfe garbage", 11),
        good + "more\n",
    };
    for (const auto& text : damaged) {
        ASSERT_TRUE(os::writeFile(path("project.qdv"), text));
        for (const char* command : {"get", "upload", "new"}) {
            const Result r = run({command});
            expectRefused(r, "The project file is damaged");
            // The line says which file, once.
            EXPECT_TRUE(has(r.err, path("project.qdv") + ": The project file is damaged")) << r.err;
            EXPECT_EQ(r.err.find(path("project.qdv")), r.err.rfind(path("project.qdv"))) << r.err;
            EXPECT_EQ(read("project.qdv"), text) << command;
        }
    }
    // A regular file whose reading fails: the error names it, and the line names it once.
    const std::string unreadable = "/proc/self/mem";
    if (!os::readFile(unreadable)) {
        const Result r = run({"--project", unreadable, "get"});
        expectRefused(r, "The project file cannot be read: " + unreadable);
        EXPECT_EQ(r.err.find(unreadable), r.err.rfind(unreadable)) << r.err;
    }
}

TEST_F(CommandLineFrameTest, APageIsShownAsText) {
    ASSERT_EQ(run({"new"}).status, host::kExitOk);
    const Result r = run({"page", "110"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_TRUE(r.out.starts_with("ctlAbout\n")) << r.out;
    EXPECT_TRUE(has(r.out, "Software:  ")) << r.out;
}

// A page with a field, a device command, a question button, a tab strip and a timer: enough for
// every action of the page command.
const ui::LayoutRow kActionLayout[] = {
    {"PXKCTL01.ctlParameter",
     "ctlParameter",
     0,
     "",
     0,
     0,
     3000,
     300,
     1,
     "",
     true,
     {{"parametertag", "PHYS/TAG_DESC"}, {"controltype", int32_t{PXKCTL01::ctEdit}}}},
    {"PXKCTL01.ctlParameter",
     "ctlParameter",
     1,
     "",
     0,
     400,
     3000,
     300,
     2,
     "",
     true,
     {{"parametertag", "PHYS/FACTORY_RESET"}, {"controltype", int32_t{PXKCTL01::ctCommand}}}},
    {"ui.CommandButton", "cmdAsk", -1, "", 0, 800, 1000, 300},
    {"ui.Label", "lblAnswer", -1, "", 0, 1200, 1000, 300},
    {"ui.TabStrip", "TabStrip", -1, "", 0, 1600, 3000, 300, 0, "", true, {{"tabs", "frmA|frmB"}}},
    {"ui.Timer", "tmrTick", -1, "", 0, 0, 0, 0, 0, "", true, {{"interval", 100}, {"enabled", true}}},
    {"ui.Label", "lblTicks", -1, "", 0, 2000, 1000, 300},
    {"PXKCTL01.ctlParamSite", "ctlParamSite1"},
};

class ActionPage : public QDV730DTM::PageBase {
  public:
    ActionPage() : PageBase("ctlActionPage", kActionLayout, {.helpPane = false}) {
        get<ui::CommandButton>("cmdAsk")->Click.connect(
            [this] { item("lblAnswer")->setCaption(Message("ask_me", 292) == PXKRT02::msgbox::Yes ? "yes" : "no"); });
        get<ui::Timer>("tmrTick")->Tick.connect([this] { item("lblTicks")->setCaption(std::to_string(++ticks_)); });
    }

  private:
    int ticks_ = 0;
};

class PageCommandTest : public CommandLineFrameTest {
  protected:
    void SetUp() override {
        CommandLineFrameTest::SetUp();
        // After the first command, so the library's server has handed its own classes over.
        ASSERT_EQ(run({"new"}).status, host::kExitOk);
        ui::ControlFactory::registerClass("QDV730DTM.ctlAbout", [] { return std::make_shared<ActionPage>(); });
    }
    // The library's own about page is back for the tests that follow.
    void TearDown() override {
        ui::ControlFactory::registerClass("QDV730DTM.ctlAbout", [] { return std::make_shared<QDV730DTM::ctlAbout>(); });
        CommandLineFrameTest::TearDown();
    }
};

TEST_F(PageCommandTest, ActionsRunInOrderAndMessageBoxesShowTheirAnswers) {
    const std::string before = read("project.qdv");
    const Result r = run({"page", "110", "type", "ctlParameter(0)", "FT-303", "answer", "yes", "click", "cmdAsk",
                          "click", "cmdAsk", "tab", "TabStrip", "frmB", "wait", "250"},
                         "");
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_TRUE(has(r.out, "Message: ask_me -> Yes")) << r.out;
    EXPECT_TRUE(has(r.out, "Message: ask_me -> No")) << r.out;  // none queued: the default button
    EXPECT_TRUE(has(r.out, "lblAnswer: Label \"no\"")) << r.out;
    EXPECT_TRUE(has(r.out, "*[frmB]")) << r.out;
    EXPECT_TRUE(has(r.out, "lblTicks: Label \"2\"")) << r.out;
    // The typed tag changed the data set: the project was saved with it.
    EXPECT_NE(read("project.qdv"), before);
    EXPECT_TRUE(has(run({"get", "PHYS/TAG_DESC"}).out, "FT-303"));
}

TEST_F(PageCommandTest, BadActionsExitTwoInOneLineAndChangeNothing) {
    const std::string before = read("project.qdv");
    const std::vector<std::string> bad[] = {
        {"page", "110", "jump"},
        {"page", "110", "click"},
        {"page", "110", "wait", "soon"},
        {"page", "110", "answer", "maybe"},
        {"page", "110", "type", "ctlParameter(0)", "FT-404", "click", "cmdNowhere"},
        {"page", "110", "type", "ctlParameter(0)", "FT-404", "tab", "TabStrip", "frmZ"},
    };
    for (const auto& args : bad) {
        const Result r = run(args);
        EXPECT_EQ(r.status, host::kExitUsage) << args.back();
        EXPECT_EQ(lines(r.err), 1u) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    EXPECT_EQ(read("project.qdv"), before);
}

TEST_F(PageCommandTest, DeviceImageIsWrittenBackAndReadByTheNextCommand) {
    const std::string image = path("device.img");
    ASSERT_EQ(run({"set", "PHYS/TAG_DESC", "-"}, kTagDocument).status, host::kExitOk);
    // An image that does not exist starts as the built-in device and is created.
    ASSERT_EQ(run({"--device", image, "download"}).status, host::kExitOk);
    const host::DeviceImage written = host::DeviceImage::load(image);
    ASSERT_NE(written.find(0, 18), nullptr);
    EXPECT_EQ(std::string(written.find(0, 18)->begin(), written.find(0, 18)->begin() + 6), "FT-202");
    // A page's device command reaches the same device, which refuses the reset value the field
    // holds: the frame names the command, and the image stays whole.
    prompt->answer(PXKRT02::msgbox::Yes);
    Result r = run({"--device", image, "page", "110", "click", "ctlParameter(1)"});
    ASSERT_EQ(r.status, host::kExitRefused) << r.err;
    EXPECT_TRUE(has(r.err,
                    "'ctlParameter(1)' was not carried out: write slot 0 index 35: the device answered with "
                    "an error (invalid range, B7)"))
        << r.err;
    EXPECT_TRUE(has(r.out, "Message: ")) << r.out;
    // A new project reads the written device back.
    std::filesystem::remove(path("project.qdv"));
    ASSERT_EQ(run({"new"}).status, host::kExitOk);
    ASSERT_EQ(run({"--device", image, "upload"}).status, host::kExitOk);
    EXPECT_TRUE(has(run({"get", "PHYS/TAG_DESC"}).out, "FT-202"));
}

}  // namespace
