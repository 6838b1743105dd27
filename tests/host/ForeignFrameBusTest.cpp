// The DTM driven as another FDT frame drives it: its channel offers the FDT interfaces alone, so
// the DTM learns the connected device from the device, and the frame ends a connection by its
// communication reference. From the scripted frame and from the command line.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "host/BusLog.h"
#include "host/FrameCommunication.h"
#include "host/Qdv730Parameters.h"
#include "platform/os/Files.h"
#include "platform/runtime/IPrompt.h"
#include "tests/support/CommandLineFixture.h"
#include "tests/support/FdtOnlyChannel.h"
#include "tests/support/FrameFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using testsupport::kDeviceType;

class ForeignFrameBusTest : public testsupport::FrameFixture {
  protected:
    void connectedInstance() {
        auto dtm = frame->newInstance("FT-101", kDeviceType);
        ASSERT_NE(dtm, nullptr);
        ASSERT_TRUE(dtm->Config(testsupport::kWritingUser));
        bus = std::make_shared<host::FrameCommunication>(device, &loop);
        bus->setBusLog(std::make_shared<host::BusLog>([this](const std::string& line) { lines.push_back(line); },
                                                      [] { return std::string("t"); }));
        channel = std::make_shared<testsupport::FdtOnlyChannel>(bus);
        ASSERT_TRUE(frame->connect("FT-101", channel));
    }
    // The slot and index of the first n transactions of the bus log.
    std::vector<std::string> first(size_t n) const {
        std::vector<std::string> out;
        for (size_t k = 0; k < n && k < lines.size(); ++k) {
            const std::string& l = lines[k];
            out.push_back(l.substr(2, l.find(" data=") - 2));
        }
        return out;
    }

    std::shared_ptr<host::FrameCommunication> bus;
    std::shared_ptr<testsupport::FdtOnlyChannel> channel;
    std::vector<std::string> lines;
};

TEST_F(ForeignFrameBusTest, TheDeviceTellsWhoItIsBeforeUploadAndDownload) {
    connectedInstance();
    ASSERT_TRUE(frame->upload("FT-101"));
    EXPECT_TRUE(prompt->boxes.empty());  // the device is the instance's own
    EXPECT_THAT(first(4), ElementsAre("read slot=1 index=1", "read slot=0 index=26", "read slot=0 index=27",
                                      Not("read slot=1 index=1")));
    lines.clear();
    ASSERT_TRUE(frame->download("FT-101"));  // on the same connection: nothing asked again
    EXPECT_THAT(first(1), ElementsAre(HasSubstr("write")));
    EXPECT_TRUE(prompt->boxes.empty());
    EXPECT_TRUE(channel->aborts().empty());
}

TEST_F(ForeignFrameBusTest, AForeignDeviceGetsTheQuestion) {
    device->image().set(host::qdv730::kDeviceManId.slot, host::qdv730::kDeviceManId.index, {0x00, 0x0C});
    connectedInstance();
    prompt->answer(PXKRT02::msgbox::Yes);  // yes, cancel the connection
    EXPECT_FALSE(frame->upload("FT-101"));
    ASSERT_EQ(prompt->boxes.size(), 1u);
    // The device's own ids, read from it (this library folder's dictionary words the question).
    EXPECT_THAT(prompt->boxes[0].text, HasSubstr("Device 12 'QDV730          ' is not supported"));
    EXPECT_EQ(bus->connectionCount(), 0u);

    prompt->answer(PXKRT02::msgbox::No);  // no: go on with this device
    EXPECT_TRUE(frame->upload("FT-101"));
    EXPECT_EQ(prompt->boxes.size(), 2u);
}

// The frame ends the connection halfway through an upload: the upload fails, and the next one
// connects anew (and asks the device again) instead of sending on the dead connection.
TEST_F(ForeignFrameBusTest, AnAbortByTheFrameIsFollowedByACleanReconnect) {
    connectedInstance();
    channel->abortAfter(10);
    EXPECT_FALSE(frame->upload("FT-101"));
    ASSERT_EQ(channel->aborts().size(), 1u);
    const std::string aborted = channel->aborts()[0];
    EXPECT_EQ(bus->connectionCount(), 0u);

    lines.clear();
    ASSERT_TRUE(frame->upload("FT-101"));
    EXPECT_THAT(first(3), ElementsAre("read slot=1 index=1", "read slot=0 index=26", "read slot=0 index=27"));
    EXPECT_NE(channel->reference(), "");
    EXPECT_NE(channel->reference(), aborted);
    ASSERT_TRUE(frame->download("FT-101"));
    EXPECT_EQ(channel->aborts().size(), 1u);
}

// The same from the command line, on one device image whose frame channel tells nothing but the
// FDT interfaces do: a page command, a download and an upload.
class ForeignFrameCommandLineTest : public testsupport::CommandLineFixture {
  protected:
    ForeignFrameCommandLineTest() { deviceImage = "dev.img"; }
    void image(const std::string& extra = "") {
        ASSERT_TRUE(os::writeFile(path(deviceImage),
                                  host::qdv730::defaultImage().toText() + "option channel fdt-only\n" + extra));
    }
};

TEST_F(ForeignFrameCommandLineTest, PageCommandDownloadAndUploadGoTheFdtWay) {
    ASSERT_EQ(run({"new"}).status, host::kExitOk);
    image();
    Result r = run({"--bus-log", path("bus.log"), "page", "20", "tab", "TabStrip", "ctlProtect", "answer", "yes",
                    "click", "ctlProtect.cmdWriteLockActivate"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_THAT(r.out, HasSubstr("Write lock on"));
    EXPECT_THAT(r.out, Not(HasSubstr("is not supported")));
    // The device was asked who it is before anything else.
    std::istringstream log(read("bus.log"));
    std::vector<std::string> asked(3);
    for (auto& line : asked) std::getline(log, line);
    EXPECT_THAT(asked, ElementsAre(HasSubstr("read slot=1 index=1 "), HasSubstr("read slot=0 index=26 "),
                                   HasSubstr("read slot=0 index=27 ")));
    EXPECT_EQ(run({"download"}).status, host::kExitRefused);  // the device is locked now
    r = run(
        {"page", "20", "tab", "TabStrip", "ctlProtect", "answer", "yes", "click", "ctlProtect.cmdWriteLockDeactivate"});
    ASSERT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_EQ(run({"download"}).status, host::kExitOk);
    EXPECT_EQ(run({"upload"}).status, host::kExitOk);
}

// A frame that answers in the earlier shape with no namespace, or writes a transaction's failure
// inside the response with the data types' prefix: its answers carry their bytes and failures as
// the FDT shape's do, so each command ends with the same words, boxes and project. A refused write
// is never taken as carried out, and nothing is read back.
TEST_F(ForeignFrameCommandLineTest, AnswersInAnotherFormEndAsTheFdtShapesDo) {
    struct Row {
        const char* options;
        std::vector<std::string> command;
    };
    const Row rows[] = {
        {"", {"upload"}},
        {"option error-answer B6\n", {"download"}},
        {"option error-after 20\n", {"upload"}},
        {"option lose-after 5\n", {"download"}},
        {"option error-answer B6\n",
         {"page", "20", "tab", "TabStrip", "ctlProtect", "answer", "yes", "click", "ctlProtect.cmdWriteLockActivate"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.options) + row.command.front());
        std::vector<std::string> said;
        for (const char* form : {"", "option channel no-namespace\n", "option channel failure-inside\n"}) {
            SCOPED_TRACE(form);
            std::filesystem::remove(path("project.qdv"));
            const Result made = run({"new"});
            ASSERT_EQ(made.status, host::kExitOk) << made.err;
            ASSERT_TRUE(os::writeFile(path(deviceImage), host::qdv730::defaultImage().toText() + form + row.options));
            const Result r = run(row.command);
            said.push_back(std::to_string(r.status) + " " + r.out + r.err + " " + run({"get", "PHYS/TAG_DESC"}).out);
            EXPECT_EQ(said.back(), said.front());
        }
    }
}

// Answers the DTM cannot read: an element it does not know inside each response, a device's error
// written as an errorCode on the FDT root, a failure inside the response without the data types'
// prefix. A write so answered may have been carried out: the page's box and the verdict say so,
// never that it failed, in every frame. The project keeps what it held before the write, as for a
// write whose answer was lost, so the next download writes that again; a read so answered takes no
// value.
TEST_F(ForeignFrameCommandLineTest, AWriteWhoseAnswerCannotBeReadMayHaveBeenCarriedOut) {
    const std::vector<std::string> click{
        "page", "20", "tab", "TabStrip", "ctlProtect", "answer", "yes", "click", "ctlProtect.cmdWriteLockActivate"};
    const struct {
        const char* form;
        const char* why;  // what the reader names
    } forms[] = {
        {"option channel unknown-element\n",
         "unknown element <VendorInfo> in the namespace x-schema:FDTProfibusDPV1CommunicationSchema.xml inside "
         "<WriteResponse>"},
        {"option channel error-on-root\noption error-answer B6\n",
         "<FDT> carries the attribute errorCode, which is not read there: it may hold a failure or data"},
        {"option channel failure-unprefixed\noption error-answer B6\n",
         "unknown element <CommunicationError> in the namespace x-schema:FDTProfibusDPV1CommunicationSchema.xml "
         "inside <WriteResponse>"},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.form);
        const std::string unread =
            "the answer to write slot 0 index 34 could not be read (Malformed communication "
            "document: " +
            std::string(f.why) + ")";
        std::filesystem::remove(path("project.qdv"));
        ASSERT_EQ(run({"new"}).status, host::kExitOk);
        ASSERT_TRUE(os::writeFile(path(deviceImage), host::qdv730::defaultImage().toText() + f.form));
        const Result clicked = run(click);
        EXPECT_EQ(clicked.status, host::kExitRefused);
        EXPECT_THAT(clicked.out,
                    HasSubstr("Message: The device's answer could not be read: the write may have been carried out. "
                              "-> OK\nUnknown: 'ctlProtect.cmdWriteLockActivate' may have been carried out: " +
                              unread));
        EXPECT_THAT(clicked.out + clicked.err, Not(HasSubstr("failed")));
        for (const char* frame : {"", "option frame fdt-only\n"}) {
            SCOPED_TRACE(frame);
            ASSERT_TRUE(os::writeFile(path(deviceImage), host::qdv730::defaultImage().toText() + f.form + frame));
            const Result down = run({"download"});
            EXPECT_EQ(down.status, host::kExitRefused);
            EXPECT_THAT(down.err, HasSubstr("qdv730-frame: The download may have been carried out: " + unread +
                                            "; 0 of 140 transactions answered, 140 answered in a form that could "
                                            "not be read\n"));
        }
    }

    // The device took the write (it holds the lock); the project holds what it held before.
    std::filesystem::remove(path("project.qdv"));
    ASSERT_EQ(run({"new"}).status, host::kExitOk);
    ASSERT_TRUE(os::writeFile(path(deviceImage), host::qdv730::defaultImage().toText() + forms[0].form));
    ASSERT_EQ(run(click).status, host::kExitRefused);
    EXPECT_THAT(read(deviceImage), HasSubstr("\n0 34 0000\n"));
    EXPECT_THAT(run({"get", "PHYS/WRITE_LOCKING"}).out, HasSubstr("<fdt:Display string=\"2457\""));
    deviceImage = "fresh.img";
    ASSERT_EQ(run({"--bus-log", path("down.log"), "download"}).status, host::kExitOk);
    EXPECT_THAT(read("down.log"), HasSubstr(" write slot=0 index=34 data=0999 error=00"));

    // A read so answered takes no value: the project keeps its tag.
    ASSERT_EQ(run({"set", "PHYS/TAG_DESC", "-"},
                  R"(<FDT xmlns="x-schema:DTMParameterSchema.xml" xmlns:fdt="x-schema:FDTDataTypesSchema.xml">)"
                  R"(<DtmDevice><ExportedVariables><fdt:DtmVariable name="PHYS/TAG_DESC"><fdt:Value>)"
                  R"(<fdt:Display string="KEPT"/></fdt:Value></fdt:DtmVariable></ExportedVariables></DtmDevice></FDT>)")
                  .status,
              host::kExitOk);
    deviceImage = "dev.img";
    const Result up = run({"upload"});
    EXPECT_EQ(up.status, host::kExitRefused);
    EXPECT_THAT(up.err, HasSubstr("qdv730-frame: The upload was not carried out: read slot 0 index 16: its answer "
                                  "could not be read (Malformed communication document: unknown element <VendorInfo>"));
    EXPECT_THAT(run({"get", "PHYS/TAG_DESC"}).out, HasSubstr("string=\"KEPT"));
}

// A device that does not say who it is gives the page the message of a connection not made.
TEST_F(ForeignFrameCommandLineTest, ADeviceThatDoesNotSayWhoItIsIsNotConnected) {
    ASSERT_EQ(run({"new"}).status, host::kExitOk);
    image("1 1\n");  // an empty directory
    const Result r = run(
        {"page", "20", "tab", "TabStrip", "ctlProtect", "answer", "yes", "click", "ctlProtect.cmdWriteLockActivate"});
    EXPECT_EQ(r.status, host::kExitRefused);
    EXPECT_THAT(r.out, HasSubstr("Message: No connection to the device could be established. -> OK"));
    EXPECT_EQ(run({"upload"}).status, host::kExitRefused);
}

TEST_F(ForeignFrameCommandLineTest, AForeignDeviceIsAskedAbout) {
    ASSERT_EQ(run({"new"}).status, host::kExitOk);
    image("0 26 000C\n");
    prompt->answer(PXKRT02::msgbox::Yes);  // cancel the connection
    const Result r = run({"upload"});
    EXPECT_EQ(r.status, host::kExitRefused);
    ASSERT_EQ(prompt->boxes.size(), 1u);
    EXPECT_THAT(prompt->boxes[0].text, HasSubstr("(manufacturer id 12, device type QDV730"));
    prompt->answer(PXKRT02::msgbox::No);  // go on with it
    EXPECT_EQ(run({"upload"}).status, host::kExitOk);
}

// A frame that offers the FDT interfaces alone cannot ask: the question keeps its default (Yes:
// cancel the connection), and the frame hears the question and the answer taken, so its verdict
// names the device check as the prompt's frame does.
TEST_F(ForeignFrameCommandLineTest, AFrameThatCannotAskHearsTheQuestionAndTheAnswerTaken) {
    ASSERT_EQ(run({"new"}).status, host::kExitOk);
    for (const char* command : {"upload", "download"}) {
        SCOPED_TRACE(command);
        image("0 26 000C\noption frame fdt-only\n");
        const Result r = run({command});
        EXPECT_EQ(r.status, host::kExitRefused);
        EXPECT_TRUE(prompt->boxes.empty());
        EXPECT_THAT(r.err, HasSubstr(std::string("qdv730-frame: The ") + command +
                                     " was not carried out: the connection was cancelled at the device check; The "
                                     "connected device (manufacturer id 12, device type QDV730"));
        EXPECT_THAT(r.err, HasSubstr("Cancel the connection? Not asked: the frame cannot ask its user, so the default "
                                     "answer Yes was taken.\n"));
    }
}

}  // namespace
