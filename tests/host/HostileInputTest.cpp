// Input the frame cannot trust: a project file with texts and values that do not fit their
// elements, device data with control bytes, arguments that would steer a terminal, failing
// transfers and a bus log that cannot be written. Every document stays readable XML, nothing
// unfit reads "ok", and every failure says what failed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/DeviceImage.h"
#include "host/FrameCommunication.h"
#include "host/ProjectStore.h"
#include "host/Qdv730Parameters.h"
#include "host/SimulatedDevice.h"
#include "platform/xml/Document.h"
#include "platform/xml/Node.h"
#include "tests/support/CommandLineFixture.h"
#include "tests/support/Documents.h"
#include "tests/support/WrittenXml.h"

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class HostileInputTest : public testsupport::CommandLineFixture {
  protected:
    // The printed document is one a strict reader takes: well-formed, only XML 1.0 characters.
    void expectReadableXml(const std::string& document, const std::string& what) {
        xml::Document doc;
        const xml::LoadResult loaded = xml::loadText(doc, document);
        EXPECT_TRUE(loaded) << what << ": " << loaded.message;
        EXPECT_EQ(xml::wellFormedText(document), document) << what << " holds characters XML cannot carry";
    }

    void expectAllDocumentsReadable() {
        for (const char* command : {"get", "doc"}) {
            const Result r = run({command});
            ASSERT_EQ(r.status, host::kExitOk) << command << ": " << r.err;
            expectReadableXml(r.out, command);
        }
        // One document a channel, each below the line that names it.
        const Result r = run({"channels"});
        ASSERT_EQ(r.status, host::kExitOk) << "channels: " << r.err;
        size_t documents = 0;
        for (size_t at = r.out.find("\nChannel "); at != std::string::npos; ++documents) {
            const size_t start = r.out.find('\n', at + 1) + 1;
            at = r.out.find("\nChannel ", start);
            expectReadableXml(r.out.substr(start, at == std::string::npos ? std::string::npos : at + 1 - start),
                              "channels");
        }
        EXPECT_EQ(documents, 20u);
    }

    std::string statusOf(const std::string& element) {
        const Result r = run({"get", element});
        xml::Document doc;
        if (!xml::loadText(doc, r.out)) return "(unreadable)";
        for (xml::Node v :
             testsupport::selectAll(doc, "FDT/DtmDevice/ExportedVariables/fdt:DtmVariables/fdt:DtmVariable"))
            if (testsupport::attribute(v, "name") == element)
                return testsupport::attribute(v, "statusFlag").value_or("");
        return "(missing)";
    }

    // The value the project file holds for element.
    com::Variant storedValue(const std::string& element) {
        host::ProjectStore store(path("project.qdv"));
        store.load();
        return store.bag(store.systemTags().front()).ReadProperty(element);
    }
};

TEST_F(HostileInputTest, AProjectWithUnfitValuesLoadsFlaggedAndPrintsReadableXml) {
    ASSERT_EQ(run({"new"}).status, host::kExitOk);
    ASSERT_EQ(statusOf("~/Address"), "ok");
    ASSERT_EQ(statusOf("PHYS/TAG_DESC"), "ok");

    const struct {
        const char* element;
        com::Variant value;
    } cases[] = {
        {"~/Address", com::Variant("x")},
        {"~/Address", com::Variant(int16_t(32767))},
        {"~/Address", com::Variant(int16_t(-5))},
        {"PHYS/TAG_DESC", com::Variant(std::string(33, 'T'))},
        {"PHYS/TAG_DESC", com::Variant(std::string(1 << 20, 'M'))},
        {"PHYS/TAG_DESC", com::Variant("bad \xC3 utf-8 \xFF")},
        {"PHYS/TAG_DESC", com::Variant("not 1252: \xE2\x82\xAC\xE4\xB8\xAD")},  // the euro sign fits, CJK does not
        {"PHYS/TAG_DESC", com::Variant("no code: \xC2\x81")},  // U+0081: Windows-1252 gives 0x81 no character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " = " + c.value.toString().substr(0, 40));
        ASSERT_EQ(std::filesystem::remove(path("project.qdv")), true);
        ASSERT_EQ(run({"new"}).status, host::kExitOk);
        editProject({{c.element, c.value}});
        EXPECT_NE(statusOf(c.element), "ok");
        expectAllDocumentsReadable();
    }
    // Control characters fit the code page: they load as they are and are written as U+FFFD.
    ASSERT_EQ(std::filesystem::remove(path("project.qdv")), true);
    ASSERT_EQ(run({"new"}).status, host::kExitOk);
    editProject({{"PHYS/TAG_DESC", com::Variant("ctl \x01\x1B[31m\x7F")}});
    expectAllDocumentsReadable();
    EXPECT_TRUE(has(run({"get", "PHYS/TAG_DESC"}).out, "ctl \xEF\xBF\xBD\xEF\xBF\xBD[31m\x7F"));
}

// A value a project file holds that its parameter cannot hold, of every kind the device writes, is
// kept as it is stored and flagged wherever it shows: `get` (the tag's copy too) never says "ok",
// a page shows the stored value with its error, and a download leaves it out (a record whole) and
// names it (a record's member by its own name), writes nothing of it and saves the project with the
// value as it was stored.
TEST_F(HostileInputTest, AStoredValueItsParameterCannotHoldIsFlaggedAndNeverWritten) {
    const struct {
        const char* element;
        com::Variant stored;
        const char* leftOut;  // what the download names: the member, never only its record
        const char* write;    // the bus log's write of it
        const char* shown;    // its field on page 10, nullptr where the page has none
    } cases[] = {
        {"PHYS/TAG_DESC", com::Variant(std::string(40, 'T')), "PHYS/TAG_DESC", "write slot=0 index=18 ",
         "tag=PHYS/TAG_DESC kind=1 label=\"Tag\" value=\"TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT\" icon=RangeErr\n"},
        {"FUNC/1/AI/TARGET_MODE", com::Variant(2.5), "FUNC/1/AI/TARGET_MODE", "write slot=1 index=21 ", nullptr},
        {"FUNC/1/AI/BATCH/RUP", com::Variant(2.5), "FUNC/1/AI/BATCH/RUP", "write slot=1 index=24 ",
         "tag=FUNC/%d/AI/BATCH/RUP kind=1 label=\"Recipe unit procedure\" value=\"2.5\" icon=InputErr\n"},
        {"FUNC/1/AI/BATCH/BATCH_ID", com::Variant(1.5), "FUNC/1/AI/BATCH/BATCH_ID", "write slot=1 index=24 ",
         "tag=FUNC/%d/AI/BATCH/BATCH_ID kind=1 label=\"Batch id\" value=\"1.5\" icon=InputErr\n"},
        {"FUNC/1/AI/FSAFE_TYPE", com::Variant(300), "FUNC/1/AI/FSAFE_TYPE", "write slot=1 index=33 ",
         "tag=FUNC/%d/AI/FSAFE_TYPE kind=3 label=\"Fail-safe mode\" value=\"300\" icon=RangeErr\n"},
        {"FUNC/1/AI/BATCH/RUP", com::Variant(70000), "FUNC/1/AI/BATCH/RUP", "write slot=1 index=24 ",
         "tag=FUNC/%d/AI/BATCH/RUP kind=1 label=\"Recipe unit procedure\" value=\"70000\" icon=RangeErr\n"},
        {"FUNC/1/AI/PV_FTIME", com::Variant(1e40), "FUNC/1/AI/PV_FTIME", "write slot=1 index=32 ", nullptr},
        {"FUNC/1/AI/FSAFE_VALUE", com::Variant(-1e38), "FUNC/1/AI/FSAFE_VALUE", "write slot=1 index=34 ",
         "tag=FUNC/%d/AI/FSAFE_VALUE kind=1 label=\"Fail-safe value\" value=\"-1E+38\" unit=\"kg/s\" "
         "icon=RangeErr\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " = " + c.stored.toString().substr(0, 40));
        std::filesystem::remove(path("project.qdv"));
        std::filesystem::remove(path("bus.log"));
        const Result made = run({"new"});
        ASSERT_EQ(made.status, host::kExitOk) << made.err << made.out;
        editProject({{c.element, c.stored}});
        EXPECT_EQ(statusOf(c.element), "invalid");
        if (std::string(c.element) == "PHYS/TAG_DESC") {
            EXPECT_EQ(statusOf("~/Tag"), "invalid");
        }
        if (c.shown) {
            const Result page = run({"page", "10"});
            EXPECT_TRUE(has(page.out, c.shown)) << page.out;
        }

        const Result r = run({"--bus-log", path("bus.log"), "download"});
        EXPECT_EQ(r.status, host::kExitOk) << r.err;
        EXPECT_TRUE(has(r.out, "Downloaded 139 parameter(s) to the device: " + std::string(c.leftOut) +
                                   " holds a value it cannot hold: it was left out of the download and keeps that "
                                   "value in the project; saved "))
            << r.out;
        EXPECT_FALSE(has(read("bus.log"), c.write)) << read("bus.log");
        EXPECT_TRUE(storedValue(c.element).same(c.stored)) << storedValue(c.element).toString();
        EXPECT_EQ(statusOf(c.element), "invalid");
    }
}

// A download that leaves parameters out for both reasons names them in one line, each reason once,
// many as the first few and a count of the rest.
TEST_F(HostileInputTest, ADownloadNamesWhatHoldsNoValueAndWhatItCannotHoldTogether) {
    ASSERT_EQ(run({"new"}).status, host::kExitOk);
    editProject({{"FUNC/1/AI/PV_FTIME", com::Variant("")},
                 {"PHYS/TAG_DESC", com::Variant(std::string(33, 'T'))},
                 {"FUNC/1/AI/TAG_DESC", com::Variant(std::string(33, 'T'))},
                 {"FUNC/2/AI/TAG_DESC", com::Variant(std::string(33, 'T'))},
                 {"FUNC/3/AI/TAG_DESC", com::Variant(std::string(33, 'T'))},
                 {"FUNC/5/AI/TAG_DESC", com::Variant(std::string(33, 'T'))},
                 {"FUNC/6/AI/TAG_DESC", com::Variant(std::string(33, 'T'))},
                 {"FUNC/7/AI/TAG_DESC", com::Variant(std::string(33, 'T'))}});
    const Result r = run({"download"});
    EXPECT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_EQ(r.out,
              "Downloaded 132 parameter(s) to the device: FUNC/1/AI/PV_FTIME holds no value: it was left out of "
              "the download; 7 parameters hold values they cannot hold: they were left out of the download and keep "
              "those values in the project (PHYS/TAG_DESC, FUNC/1/AI/TAG_DESC, FUNC/2/AI/TAG_DESC, "
              "FUNC/3/AI/TAG_DESC, FUNC/5/AI/TAG_DESC, and 2 more); saved " +
                  path("project.qdv") + "\n");
}

TEST_F(HostileInputTest, GarbageDeviceDataPrintsReadableXml) {
    ASSERT_EQ(run({"new"}).status, host::kExitOk);
    host::DeviceImage image = host::qdv730::defaultImage();
    std::vector<uint8_t> garbage(32);
    for (size_t k = 0; k < garbage.size(); ++k) garbage[k] = static_cast<uint8_t>(k * 37 % 32);  // control bytes
    garbage[5] = 0xFF;
    image.set(0, 18, garbage);                         // PHYS/TAG_DESC
    image.set(0, 36, std::vector<uint8_t>(32, 0x0C));  // PHYS/DESCRIPTOR
    image.save(path("device.txt"));
    ASSERT_EQ(run({"--device", path("device.txt"), "upload"}).status, host::kExitOk);
    expectAllDocumentsReadable();
}

// A device text holding a byte Windows-1252 gives no character is that parameter not taken: the
// upload names it and the byte, keeps every other answer, saves and fails; the text keeps the value
// it had instead of a made-up character. Several such texts are named the first few and a count.
TEST_F(HostileInputTest, DeviceTextWithAByteWithoutACharacterIsThatParameterNotTaken) {
    ASSERT_EQ(run({"new"}).status, host::kExitOk);
    const std::string keptTag = run({"get", "PHYS/TAG_DESC"}).out;
    const auto text = [](const std::string& t, size_t length, size_t at, uint8_t byte) {
        std::vector<uint8_t> bytes(t.begin(), t.end());
        bytes.resize(length, ' ');
        bytes[at] = byte;
        return bytes;
    };
    host::DeviceImage image = host::qdv730::defaultImage();
    image.set(0, 18, text("FT-101", 32, 2, 0x81));         // PHYS/TAG_DESC
    image.set(0, 36, text("Dosing line 4", 32, 5, 0x80));  // PHYS/DESCRIPTOR: the euro sign is a character
    image.save(path("device.txt"));
    Result upload = run({"--device", path("device.txt"), "upload"});
    EXPECT_EQ(upload.status, host::kExitRefused);
    EXPECT_TRUE(has(upload.err,
                    "The upload was partly carried out: PHYS/TAG_DESC not taken: the device's text holds byte 0x81, "
                    "which has no character; it keeps the value it had; 453 of 453 transactions answered; saved "))
        << upload.err;
    EXPECT_EQ(run({"get", "PHYS/TAG_DESC"}).out, keptTag);
    EXPECT_TRUE(has(run({"get", "PHYS/DESCRIPTOR"}).out, "Dosin\xE2\x82\xAC line 4"));

    // Seven texts: five named, the other two counted.
    const std::pair<uint8_t, uint8_t> texts[] = {{0, 18}, {0, 36}, {0, 37}, {1, 18}, {2, 18}, {3, 18}, {9, 18}};
    for (const auto& [slot, index] : texts) image.set(slot, index, text("x", 32, 0, 0x9D));
    image.save(path("device.txt"));
    upload = run({"--device", path("device.txt"), "upload"});
    EXPECT_EQ(upload.status, host::kExitRefused);
    EXPECT_TRUE(has(upload.err,
                    "which has no character; it keeps the value it had; 2 more parameters not taken; 453 "
                    "of 453 transactions answered; saved "))
        << upload.err;
}

// The device's faults, each with the words the failure line must hold.
TEST_F(HostileInputTest, AFailedTransferSaysWhatFailed) {
    ASSERT_EQ(run({"new"}).status, host::kExitOk);
    const struct {
        const char* command;
        std::function<void(host::SimulatedDevice&)> fault;
        std::vector<std::string> words;
    } cases[] = {
        {"upload",
         [](host::SimulatedDevice& d) { d.loseAfter(7); },
         {"The upload was not carried out: read slot ", ": the device was lost; 7 of 8 transactions answered\n"}},
        {"download",
         [](host::SimulatedDevice& d) { d.loseAfter(3); },
         {"The download was partly carried out: write slot ", " answered; read slot ",
          ": the device was lost, and the writes after it were never sent; 3 of 4 transactions answered\n"}},
        {"upload",
         [](host::SimulatedDevice& d) { d.injectBusy(1000000); },
         {"The upload was not carried out: read slot ", ": the device was busy; 0 of "}},
        {"upload",
         [](host::SimulatedDevice& d) { d.injectError(0xB6, 1000000); },
         {"The upload was not carried out: read slot ",
          ": the device answered with an error (access denied, B6); 0 of ",
          " transactions answered, 453 answered with an error\n"}},
        {"download",
         [](host::SimulatedDevice& d) { d.refuseConnections(true); },
         {"The download was not carried out: the connection could not be made: "}},
        {"upload",
         [](host::SimulatedDevice& d) { d.setAnswerDelay(host::kAnswerBoundMs + 1); },
         {"The upload was not carried out: the connection: the device did not answer within 120 s\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.front());
        prepareDevice = c.fault;
        const Result r = run({c.command});
        EXPECT_EQ(r.status, host::kExitRefused);
        for (const auto& w : c.words) EXPECT_TRUE(has(r.err, w)) << r.err;
    }
}

TEST_F(HostileInputTest, ABusLogThatCannotBeWrittenIsAnError) {
    ASSERT_EQ(run({"new"}).status, host::kExitOk);
    // Writable when checked, gone when the transactions come: the lines are lost, and said so.
    prepareDevice = [this](host::SimulatedDevice&) {
        std::filesystem::remove(path("bus.log"));
        std::filesystem::create_directory(path("bus.log"));
    };
    const Result r = run({"--bus-log", path("bus.log"), "upload"});
    EXPECT_EQ(r.status, host::kExitRefused);
    EXPECT_TRUE(has(r.err, "The bus log " + path("bus.log") + " could not be written")) << r.err;
}

TEST_F(HostileInputTest, UsageErrorsNeverEchoControlCharactersOrHugeArguments) {
    const std::string huge(1 << 20, 'u');
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--user", "\x1B]0;owned\x07\x1B[2J", "get"},
          std::vector<std::string>{"--user", huge, "get"}, std::vector<std::string>{"--lang", "\x1B[31m\r\x9B", "get"},
          std::vector<std::string>{"--lang", huge, "get"},
          std::vector<std::string>{"--user",
                                   "obs\xC2\x9B"
                                   "erver",
                                   "get"}}) {
        const Result r = run(args);
        EXPECT_EQ(r.status, host::kExitUsage);
        EXPECT_LT(r.err.size(), 300u);
        EXPECT_TRUE(std::none_of(r.err.begin(), r.err.end() - 1, [](char c) {
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        })) << r.err;
        EXPECT_FALSE(has(r.err, "\xC2\x9B"));
        EXPECT_EQ(xml::wellFormedText(r.err), r.err) << "valid UTF-8 only";
    }
}

// Every text the frame prints is escaped one way, whatever stream it goes to: a message line, the
// echo of a bad argument, a line of a page dump. Line breaks, tabs, the line and paragraph
// separators and the controls that reorder a line show as \xNN.
TEST_F(HostileInputTest, EveryTextTheFramePrintsEscapesWhatCouldBreakOrReorderItsLine) {
    ASSERT_EQ(run({"new"}).status, host::kExitOk);
    const struct {
        const char* name;
        std::vector<std::string> args;
        int status;
        bool onOut;
        std::string shown;
    } cases[] = {
        {"a path in a message", {"--project", path("x\ty.qdv"), "get"}, host::kExitRefused, false, R"(x\x09y.qdv)"},
        {"an echoed option value", {"--user", "a\tb\r\n", "get"}, host::kExitUsage, false, R"('a\x09b\x0D\x0A')"},
        {"an echoed command",
         {"no\xE2\x80\xA8"
          "command"},
         host::kExitUsage,
         false,
         R"('no\xE2\x80\xA8command')"},
        {"a reordering control",
         {"--lang",
          "\xE2\x80\xAE"
          "1033"},
         host::kExitUsage,
         false,
         R"(\xE2\x80\xAE1033)"},
        // The tag does not take it: said on its line and in the error line, as the dump shows it.
        {"a typed text in a dump",
         {"page", "10", "tab", "TabStrip", "ctlIdent", "type", "ctlIdent.ctlParameter(0)",
          "A\xE2\x80\xA9"
          "B\xE2\x81\xA6"
          "C\xC2\x85"
          "D"},
         host::kExitRefused,
         true,
         R"(A\xE2\x80\xA9B\xE2\x81\xA6C\xC2\x85D)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        const std::string& printed = c.onOut ? r.out : r.err;
        EXPECT_TRUE(has(printed, c.shown)) << printed;
        for (const char* raw : {"\t", "\r", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAE", "\xE2\x81\xA6", "\xC2\x85"})
            EXPECT_FALSE(has(r.out + r.err, raw)) << "raw " << testing::PrintToString(std::string(raw));
    }
}

TEST_F(HostileInputTest, ALanguageTheDictionaryLacksNamesTheOneUsed) {
    ASSERT_EQ(run({"new"}).status, host::kExitOk);
    Result r = run({"--lang", "1036", "info"});
    EXPECT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_TRUE(has(r.err, "warning: the DTM does not offer the language 1036; English (1033) is used instead"))
        << r.err;
    for (const char* held : {"1031", "1033", "2055"}) {  // Swiss German is German
        r = run({"--lang", held, "info"});
        EXPECT_EQ(r.status, host::kExitOk);
        EXPECT_EQ(r.err, "") << held;
    }
}

TEST_F(HostileInputTest, ASecretInAnySpellingNeverReachesTheBusLog) {
    ASSERT_EQ(run({"new"}).status, host::kExitOk);
    const std::pair<const char*, const char*> spelled[] = {
        {"phys/manu/service_password", "640011"},
        {" PHYS/MANU/SERVICE_PASSWORD ", "640012"},
        {"Phys/Manu/_Supervisor_Password", "640013"},
    };
    for (const auto& [name, value] : spelled) {
        const std::string document = testsupport::parameterDocument(testsupport::parameterVariable(name, value));
        run({"set", "", "-"}, document);
    }
    ASSERT_EQ(run({"--bus-log", path("bus.log"), "download"}).status, host::kExitOk);
    const std::string log = read("bus.log");
    ASSERT_FALSE(log.empty());
    for (const auto& [name, value] : spelled) {
        std::string hex;
        for (const char* p = value; *p; ++p) hex += "3" + std::string(1, *p);
        EXPECT_FALSE(has(log, value)) << name;
        EXPECT_FALSE(has(log, hex)) << name;
    }
}

}  // namespace
