// The page command as a person at the page: time passes only where the command says so, each
// action finds its control when it runs, only what a person could reach is acted on, and what
// the frame prints stays on its line.

#include <gtest/gtest.h>

#include <sstream>

#include "host/DeviceImage.h"
#include "host/Qdv730Parameters.h"
#include "platform/fdt/CommunicationDocuments.h"
#include "platform/os/Files.h"
#include "tests/support/CommandLineFixture.h"

namespace {

class PageCommandRules : public testsupport::PageCommandFixture {
  protected:
    PageCommandRules() { deviceImage = "dev.img"; }

    // As run, but on the frame's own loop, as the program runs.
    Result runOnOwnLoop(std::vector<std::string> args) {
        std::istringstream in;
        std::ostringstream out, err;
        host::CommandLineFrame::Options options;
        options.libraryPath = libraryDir() + "/libQDV730DTM.so";
        options.linkedServer = &testsupport::LinkedServer();
        options.registryFile = path("registry.txt");
        options.prompt = prompt;
        args.insert(args.begin(), {"--project", path("project.qdv"), "--device", path(deviceImage)});
        host::CommandLineFrame frame(in, out, err, options);
        const int status = frame.run(args);
        return {status, out.str(), err.str()};
    }

    // Runs args, which must be refused as bad usage in one line with nothing written.
    void expectRefusedUnchanged(const std::vector<std::string>& args, const std::string& why = "") {
        SCOPED_TRACE(args.back());
        const std::string project = read("project.qdv"), image = read(deviceImage);
        const Result r = run(args);
        EXPECT_EQ(r.status, host::kExitUsage) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(has(r.err, why)) << r.err;
        EXPECT_EQ(read("project.qdv"), project);
        EXPECT_EQ(read(deviceImage), image);
    }
};

TEST_F(PageCommandRules, AWaitMovesTheSharedClockWithoutSleepingTheSameEveryRun) {
    std::string outputs[2];
    for (int round = 0; round < 2; ++round) {
        deviceImage = "dev" + std::to_string(round) + ".img";
        const Result r = runOnOwnLoop({"page", "31", "wait", "8000"});
        ASSERT_EQ(r.status, host::kExitOk) << r.err;
        outputs[round] = r.out;
        EXPECT_EQ(host::DeviceImage::load(path(deviceImage)).state("clock"), "8000");
    }
    EXPECT_EQ(outputs[0], outputs[1]);
    // A day at once: on a clock that slept, this would not end in time.
    const Result day = runOnOwnLoop({"page", "110", "wait", "86400000"});
    EXPECT_EQ(day.status, host::kExitOk) << day.err;
    EXPECT_EQ(host::DeviceImage::load(path(deviceImage)).state("clock"), "86408000");
}

TEST_F(PageCommandRules, AWaitThatIsNoNumberOrTooLongIsRefused) {
    ASSERT_EQ(run({"upload"}).status, host::kExitOk);
    const std::vector<std::string> bad[] = {
        {"page", "31", "wait", "86400001"},
        {"page", "31", "wait", "9223372036854775807"},
        {"page", "31", "wait", "99999999999999999999999"},
        {"page", "31", "wait", "-1"},
        {"page", "31", "wait", "+5"},
        {"page", "31", "wait", "5ms"},
        {"page", "31", "wait", ""},
        {"page", "31", "wait", "50000000", "wait", "36400001"},
    };
    for (const auto& args : bad) expectRefusedUnchanged(args, "wait");
}

TEST_F(PageCommandRules, AControlAnEarlierActionMadeCanBeActedOn) {
    // The transducer block's page exists only once its tab is chosen.
    const Result r = run({"page", "70", "tab", "TabStrip", "ctlProfilTBFlowCoriolis", "type",
                          "ctlScrollPane.TB.ctlParameter(13)", "FT-TB-9"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_TRUE(has(r.out, R"(tag=TRANS/%d/FlowCori/TAG_DESC kind=1 label="2: Tag" value="FT-TB-9")")) << r.out;
    EXPECT_TRUE(has(run({"get", "TRANS/1/FlowCori/TAG_DESC"}).out, "FT-TB-9"));
}

TEST_F(PageCommandRules, WhatNoPersonCouldReachIsRefusedAndNothingIsWritten) {
    ASSERT_EQ(run({"upload"}).status, host::kExitOk);
    struct Case {
        std::vector<std::string> args;
        const char* why;
    };
    const Case cases[] = {
        {{"page", "20", "answer", "yes", "click", "ctlProtect.cmdWriteLockActivate"}, "ctlProtect, which is not shown"},
        // Disabled for no reason the page gives (nothing to cancel); one it gives is a refusal.
        {{"page", "90", "click", "cmdCancel"}, "'cmdCancel' is disabled"},
        {{"page", "20", "tab", "TabStrip", "ctlProtect", "click", "ctlProtect.cmdRead(65537)"}, "no control"},
        {{"page", "20", "tab", "TabStrip", "ctlProtect", "click", "ctlProtect.cmdRead(1))"}, "no control"},
        {{"page", "70", "type", "ctlScrollPane.PB.ctlParameter(65536)", "FT-1"}, "no control"},
        {{"page", "70", "type", "ctlScrollPane.PB.ctlParameter(-0)", "FT-1"}, "no control"},
        // Earlier actions reached the device and the data set; a later bad one leaves both unwritten.
        {{"page", "20", "answer", "yes", "click", "ctlCalib.cmdZeroAdjust", "click", "cmdNowhere"}, "no control"},
        {{"page", "65", "type", "ctlParameter(4)", "1", "click", "StoreNewConfig", "click", "cmdNowhere"},
         "no control"},
    };
    for (const Case& c : cases) expectRefusedUnchanged(c.args, c.why);
}

TEST_F(PageCommandRules, ControlCharactersOfABadActionAreShownEscaped) {
    const Result r = run({"page", "20", "click", "a\x1b[31m\a\xff"});
    EXPECT_EQ(r.status, host::kExitUsage);
    EXPECT_TRUE(has(r.err, R"('a\x1B[31m\x07\xFF')")) << r.err;
    EXPECT_EQ(r.err.find_first_of("\x1b\a\xff"), std::string::npos);
}

using DeviceTextsOnTheirLine = testsupport::OwnLibraryPageCommandFixture;

TEST_F(DeviceTextsOnTheirLine, ADeviceTypeWithLineBreaksStaysInItsMessageLine) {
    const std::string ini = path("lib/Resources/DTM.ini");
    std::string settings = os::readFile(ini).value_or("");
    for (auto [from, to] : {std::pair{"EnableDeviceCheck=False", "EnableDeviceCheck=True"},
                            std::pair{"; 1Type=QDV730*", "1Type=QDV730*"}}) {
        ASSERT_NE(settings.find(from), std::string::npos) << from;
        settings.replace(settings.find(from), std::string(from).size(), to);
    }
    ASSERT_TRUE(os::writeFile(ini, settings));
    host::DeviceImage image = host::qdv730::defaultImage();
    std::string type = "QDV\r\n7";
    type.resize(image.find(host::qdv730::kDeviceId.slot, host::qdv730::kDeviceId.index)->size(), ' ');
    image.set(host::qdv730::kDeviceId.slot, host::qdv730::kDeviceId.index, {type.begin(), type.end()});
    deviceImage = "foreign.img";
    image.save(path(deviceImage));

    const Result r = run({"page", "20"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_TRUE(has(r.out, R"(Message: The connected device (manufacturer id 69, device type QDV\x0D\x0A7 )")) << r.out;
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
}

}  // namespace
