// What the frame says of an upload or a download: slow answers are waited for one by one, a
// download stands or falls by its writes, and a download the user's level lets write only part of
// says how much went and how much stays in the project only.

#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "host/DeviceImage.h"
#include "host/Qdv730Parameters.h"
#include "platform/os/Files.h"
#include "tests/support/CommandLineFixture.h"

namespace {

using TransferOutcome = testsupport::PageCommandFixture;

TEST_F(TransferOutcome, SlowAnswersAreWaitedForOneByOne) {
    deviceImage = "slow.img";
    ASSERT_TRUE(os::writeFile(path(deviceImage), "option answer-delay 300\n"));
    const Result up = run({"--bus-log", path("bus.log"), "upload"});
    EXPECT_EQ(up.status, host::kExitOk) << up.err;
    const std::string bus = read("bus.log");
    EXPECT_EQ(std::count(bus.begin(), bus.end(), '\n'), 453) << "every transaction, 136 s of answers";
    const Result down = run({"download"});
    EXPECT_EQ(down.status, host::kExitOk) << down.err;
}

// The download writes each parameter and reads it back, 280 transactions, the write lock's "unlocked"
// first: the device falls silent at its first and last writes and read-backs, answers a write too
// late, or refuses every write.
TEST_F(TransferOutcome, ADownloadStandsOrFallsByItsWrites) {
    deviceImage = "faulty.img";
    const struct {
        const char* options;
        int status;
        const char* said;
    } cases[] = {
        {"option lose-after 0\n", host::kExitRefused,
         "The download was not carried out: write slot 0 index 34: the device was lost, and the writes after it were "
         "never sent; 0 of 1 transactions answered\n"},
        {"option lose-after 1\n", host::kExitRefused,
         "The download was partly carried out: write slot 0 index 34 answered; read slot 0 index 34: the device was "
         "lost, and the writes after it were never sent; 1 of 2 transactions answered\n"},
        {"option lose-after 277\n", host::kExitRefused,
         "The download was partly carried out: write slot 0 index 34, write slot 0 index 18, write slot 0 index 36, "
         "write slot 0 index 37, write slot 0 index 38, 134 more writes answered; read slot 8 index 32: the device "
         "was lost, and the writes after it were never sent; 277 of 278 transactions answered\n"},
        // The last write lost: no write comes after it.
        {"option lose-after 278\n", host::kExitRefused,
         "The download was partly carried out: write slot 0 index 34, write slot 0 index 18, write slot 0 index 36, "
         "write slot 0 index 37, write slot 0 index 38, 134 more writes answered; write slot 8 index 37: the device "
         "was lost; 278 of 279 transactions answered\n"},
        // A write left without an answer: the device may have taken it. Only the last leaves the
        // download open; before it, the writes after it were never sent.
        {"option answer-delay 130000\noption delay-after 0\n", host::kExitRefused,
         "The download was not carried out: write slot 0 index 34 got no answer (the device did not answer within "
         "120 s) and the device may have taken it, and the writes after it were never sent; 0 of 1 transactions "
         "answered\n"},
        {"option answer-delay 130000\noption delay-after 2\n", host::kExitRefused,
         "The download was partly carried out: write slot 0 index 34 answered; write slot 0 index 18 got no answer "
         "(the device did not answer within 120 s) and the device may have taken it, and the writes after it were "
         "never sent; 2 of 3 transactions answered\n"},
        {"option answer-delay 130000\noption delay-after 278\n", host::kExitRefused,
         "The download may have been carried out: write slot 8 index 37 got no answer (the device did not answer "
         "within 120 s); write slot 0 index 34, write slot 0 index 18, write slot 0 index 36, write slot 0 index 37, "
         "write slot 0 index 38, 134 more writes answered; 278 of 279 transactions answered\n"},
        {"option lose-after 279\n", host::kExitOk,
         "Cut off: the download was carried out; its read-back was cut off: read slot 8 index 37: the device was "
         "lost\nDownloaded 140 parameter(s) to the device; saved "},
        {"option error-answer B6\n", host::kExitRefused,
         "The download was not carried out: write slot 0 index 34: the device answered with an error (access denied, "
         "B6); 0 of 140 transactions answered, 140 answered with an error\n"},
        {"option busy 2\n", host::kExitOk, "Downloaded 140 parameter(s) to the device; saved "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        ASSERT_TRUE(os::writeFile(path(deviceImage), c.options));
        const Result r = run({"download"});
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_TRUE(has(c.status == host::kExitOk ? r.out : r.err, c.said)) << r.out << r.err;
    }
}

// Every frame ends a transfer with the same words and exit status wherever the device fails: the
// frame with the runtime's prompt, and one that offers the DTM the FDT interfaces alone and judges
// by what they bring (the success flag, what the DTM tells it, what its channel carried). The device
// is lost, answers busy to the end, refuses, or answers too late at the first write, its read-back,
// the middle, the last write and the last read-back (an upload's reads at the same places). Only a
// download whose writes were all answered is carried out.
TEST_F(TransferOutcome, EveryFrameEndsATransferWithTheSameVerdictWhereverTheDeviceFails) {
    deviceImage = "faulty.img";
    const struct {
        const char* name;
        const char* options;  // {n}: the transactions answered first
    } faults[] = {
        {"lost", "option lose-after {n}\n"},
        {"busy", "option error-answer C2\noption error-after {n}\n"},
        {"refused", "option error-answer B6\noption error-after {n}\n"},
        {"late", "option answer-delay 130000\noption delay-after {n}\n"},
    };
    const struct {
        const char* command;
        int positions[5];  // first write, its read-back, middle, last write, last read-back
    } transfers[] = {{"download", {0, 1, 140, 278, 279}}, {"upload", {0, 1, 226, 451, 452}}};
    for (const auto& t : transfers)
        for (const auto& fault : faults)
            for (const int n : t.positions) {
                std::string options = fault.options;
                options.replace(options.find("{n}"), 3, std::to_string(n));
                SCOPED_TRACE(std::string(t.command) + ", " + fault.name + " after " + std::to_string(n));
                std::vector<std::pair<int, std::string>> ends;
                for (const char* frame : {"", "option frame fdt-only\n"}) {
                    std::filesystem::remove(path("project.qdv"));
                    ASSERT_EQ(run({"new"}).status, host::kExitOk);
                    ASSERT_TRUE(os::writeFile(path(deviceImage), std::string(frame) + options));
                    const Result r = run({t.command});
                    ends.emplace_back(r.status, r.out + r.err);
                }
                EXPECT_EQ(ends[1], ends[0]);
                const bool readBackLost = std::string(t.command) == "download" && n == t.positions[4];
                EXPECT_EQ(ends[0].first, readBackLost ? host::kExitOk : host::kExitRefused) << ends[0].second;
                EXPECT_FALSE(has(ends[0].second, "its page reports")) << ends[0].second;
            }
}

// What a download says it wrote and kept back is counted on what it sends, at every user level and
// whichever blocks the data set has: the writes on the bus and the parameters kept in the project
// make up the download's whole.
TEST_F(TransferOutcome, ADownloadSaysWhatTheUserLevelKeptInTheProject) {
    struct Case {
        const char* user;
        int writes, kept, all;  // kept and all 0: nothing said of them
    };
    const Case eightBlocks[] = {
        {"observer", 0, 140, 140},       {"operator", 7, 133, 140},    {"maintenance", 140, 0, 0},
        {"planningEngineer", 140, 0, 0}, {"administrator", 140, 0, 0}, {"OEMService", 140, 0, 0},
    };
    const Case fourBlocks[] = {
        {"observer", 0, 79, 79},        {"operator", 7, 72, 79},     {"maintenance", 79, 0, 0},
        {"planningEngineer", 79, 0, 0}, {"administrator", 79, 0, 0}, {"OEMService", 79, 0, 0},
    };
    const struct {
        const char* blocks;
        const char* document;  // set before the downloads
        std::span<const Case> cases;
    } sets[] = {
        {"eight blocks", nullptr, eightBlocks},
        // The profile's ident number leaves the device function blocks 1 to 4 only.
        {"four blocks",
         R"(<FDT xmlns="x-schema:DTMParameterSchema.xml" xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><DtmDevice>)"
         R"(<ExportedVariables><fdt:DtmVariable name="PHYS/IDENT_NUMBER_SELECTOR"><fdt:Value><fdt:Display )"
         R"(string="0"/></fdt:Value></fdt:DtmVariable></ExportedVariables></DtmDevice></FDT>)",
         fourBlocks},
    };
    for (const auto& set : sets) {
        if (set.document) {
            ASSERT_EQ(run({"--user", "maintenance", "set", "", "-"}, set.document).status, host::kExitOk);
        }
        for (const auto& c : set.cases) {
            SCOPED_TRACE(std::string(set.blocks) + ", " + c.user);
            const std::string log = std::string(set.blocks) + "-" + c.user + ".log";
            const Result r = run({"--user", c.user, "--bus-log", path(log), "download"});
            EXPECT_EQ(r.status, c.writes > 0 ? host::kExitOk : host::kExitRefused) << r.err;
            const std::string said = r.out + r.err;
            const std::string bus = read(log);
            int writes = 0;
            for (size_t at = bus.find(" write "); at != std::string::npos; at = bus.find(" write ", at + 1)) ++writes;
            EXPECT_EQ(writes, c.writes);
            EXPECT_EQ(has(said, "Downloaded " + std::to_string(writes) + " parameter(s) to the device"), writes > 0)
                << said;
            EXPECT_EQ(has(said, "need a higher user level"), c.kept > 0) << said;
            if (c.kept > 0) {
                EXPECT_TRUE(has(said, std::to_string(c.kept) + " of the " + std::to_string(c.all) +
                                          " parameters of the download need a higher user level"))
                    << said;
            }
        }
    }
}

// A device's "no value" for a float is an answer, not a failure: the upload says which parameters
// the device had none for, keeps the project's value of each, saves and exits 0 (or beside answers
// the DTM did not take, says it with them); the next download writes the value kept, never a 0.
TEST_F(TransferOutcome, AnUploadNamesWhatTheDeviceHasNoValueForAndKeepsTheProjectsValue) {
    ASSERT_EQ(run({"set", "FUNC/1/AI/PV_FTIME", "-"},
                  R"(<FDT xmlns="x-schema:DTMParameterSchema.xml" xmlns:fdt="x-schema:FDTDataTypesSchema.xml">)"
                  R"(<DtmDevice><ExportedVariables><fdt:DtmVariable name="FUNC/1/AI/PV_FTIME"><fdt:Value>)"
                  R"(<fdt:Display string="5"/></fdt:Value></fdt:DtmVariable></ExportedVariables></DtmDevice></FDT>)")
                  .status,
              host::kExitOk);
    const std::vector<uint8_t> noValue{0x7F, 0xFF, 0xFF, 0xFF};
    const struct {
        std::vector<std::pair<uint8_t, uint8_t>> floats;  // slot and index answered without a value
        bool tagNotTaken;
        int status;
        const char* said;
    } cases[] = {
        {{{1, 32}},
         false,
         host::kExitOk,
         "Uploaded from the device: the device has no value for FUNC/1/AI/PV_FTIME: it keeps the value it had; "
         "saved "},
        {{{1, 32}, {2, 32}, {3, 32}, {5, 32}, {6, 32}, {7, 32}, {1, 39}},
         false,
         host::kExitOk,
         "Uploaded from the device: the device has no value for 7 parameters: they keep the values they had "
         "(FUNC/1/AI/HI_LIM, FUNC/1/AI/PV_FTIME, FUNC/2/AI/PV_FTIME, FUNC/3/AI/PV_FTIME, FUNC/5/AI/PV_FTIME, and 2 "
         "more); saved "},
        {{{1, 32}},
         true,
         host::kExitRefused,
         "The upload was partly carried out: PHYS/TAG_DESC not taken: the device's text holds byte 0x81, which has "
         "no character; it keeps the value it had; 453 of 453 transactions answered; the device has no value for "
         "FUNC/1/AI/PV_FTIME: it keeps the value it had; saved "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        host::DeviceImage image = host::qdv730::defaultImage();
        for (const auto& [slot, index] : c.floats) image.set(slot, index, noValue);
        if (c.tagNotTaken) image.set(0, 18, std::vector<uint8_t>(32, 0x81));
        image.save(path("device.txt"));
        const Result up = run({"--device", path("device.txt"), "upload"});
        EXPECT_EQ(up.status, c.status) << up.err;
        EXPECT_TRUE(has(c.status == host::kExitOk ? up.out : up.err, c.said)) << up.out << up.err;
        EXPECT_TRUE(has(run({"get", "FUNC/1/AI/PV_FTIME"}).out, R"(<fdt:Display string="5[s]")"));
        ASSERT_EQ(run({"--device", path("device.txt"), "--bus-log", path("down.log"), "download"}).status,
                  host::kExitOk);
        EXPECT_TRUE(has(read("down.log"), " write slot=1 index=32 data=40A00000 ")) << read("down.log");
    }
}

// Every frame hears what a transfer or a parameter document left out or could not take, in the
// same words and each once: the frame with the runtime's prompt, one that offers the DTM only the
// FDT interfaces (it hears the DTM through OnErrorMessage alone), and one whose channel offers only
// those. A record's member is named, never only its record, in both directions.
TEST_F(TransferOutcome, EveryFrameSaysWhatATransferLeftOutOnce) {
    const std::string tagNo = "TRANS/1/FlowCori/MANU/_Instrument_tag_no";
    const std::string document =
        R"(<FDT xmlns="x-schema:DTMParameterSchema.xml" xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><DtmDevice>)"
        R"(<ExportedVariables><fdt:DtmVariable name="PHYS/TAG_DESC"><fdt:Value><fdt:Display string="NEW"/>)"
        R"(</fdt:Value></fdt:DtmVariable><fdt:DtmVariable name="NO_SUCH"><fdt:Value><fdt:Display string="1"/>)"
        R"(</fdt:Value></fdt:DtmVariable></ExportedVariables></DtmDevice></FDT>)";
    const struct {
        const char* name;
        std::vector<std::pair<std::string, com::Variant>> project;  // stored as a file may hold it
        std::vector<std::pair<std::pair<uint8_t, uint8_t>, std::vector<uint8_t>>> device;
        std::vector<std::string> args;
        int status;
        std::string said;  // the line, before "; saved" or the project's name
    } cases[] = {
        {"a download of what holds no value and of a record's member it cannot hold",
         {{"FUNC/1/AI/PV_FTIME", com::Variant("")}, {"FUNC/1/AI/BATCH/RUP", com::Variant(2.5)}},
         {},
         {"download"},
         host::kExitOk,
         "Downloaded 138 parameter(s) to the device: FUNC/1/AI/PV_FTIME holds no value: it was left out of the "
         "download; FUNC/1/AI/BATCH/RUP holds a value it cannot hold: it was left out of the download and keeps that "
         "value in the project"},
        {"a download the user's level keeps in the project",
         {},
         {},
         {"--user", "operator", "download"},
         host::kExitOk,
         "Downloaded 7 parameter(s) to the device: 133 of the 140 parameters of the download need a higher user "
         "level: they stay in the project only"},
        {"an upload of a float without a value and of a text its parameter cannot hold",
         {{tagNo, com::Variant("\x7F\xC3\xBF\xC3\xBF\xC3\xBF"
                               "30")}},
         {{{1, 32}, {0x7F, 0xFF, 0xFF, 0xFF}},
          {{9, 168}, {0x7F, 0xFF, 0xFF, 0xFF, 0x33, 0x30, 0x20, 0x20, 0x20, 0x20}}},
         {"upload"},
         host::kExitOk,
         "Uploaded from the device: the device has no value for FUNC/1/AI/PV_FTIME: it keeps the value it had; the "
         "device gave " +
             tagNo + " a value it cannot hold: it is kept flagged and left out of downloads"},
        {"a document the user's level refuses in part",
         {},
         {},
         {"--user", "operator", "set", "", "-"},
         host::kExitRefused,
         "qdv730-frame: The DTM refused the parameter document for '': Parameter 'NO_SUCH' not taken: unknown; "
         "Parameter 'PHYS/TAG_DESC' not taken: not allowed"},
    };
    deviceImage = "device.img";
    for (const char* frame : {"", "frame", "channel"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (*frame ? std::string(", ") + frame + " fdt-only" : ""));
            std::filesystem::remove(path("project.qdv"));
            ASSERT_EQ(run({"new"}).status, host::kExitOk);
            editProject(c.project);
            host::DeviceImage image = host::qdv730::defaultImage();
            for (const auto& [at, bytes] : c.device) image.set(at.first, at.second, bytes);
            if (*frame) image.setOption(frame, "fdt-only");
            image.save(path(deviceImage));
            const Result r = run(c.args, document);
            EXPECT_EQ(r.status, c.status) << r.err;
            const std::string& line = c.status == host::kExitOk ? r.out : r.err;
            EXPECT_EQ(line.substr(0, line.find(c.status == host::kExitOk ? "; saved " : "; " + path("project.qdv"))),
                      c.said);
            EXPECT_FALSE(has(r.err, "warning")) << r.err;
        }
    }
}

}  // namespace
