/*
 * Checks the trace services on the fixture's fixed clock, so every line starts with the same
 * stamp. Covered are the fields of a trace line, the main and channel switches and when they are
 * read, losing lines when the file cannot be written, the size cap that deletes large trace files,
 * reading settings values whole, and masking secrets before they reach either file. The main trace
 * is switched by [TimeCritical] Trace and the channel trace by [ChannelAssignment] Trace; each
 * writes its own file in the fixture directory.
 */
#include <filesystem>

#include "core/DtmSettings.h"
#include "core/Trace.h"
#include "tests/support/DtmFixture.h"

using namespace QDV730DTM;

namespace {

class Trace : public dtmtest::DtmFixture {};

// The fixture clock's local time followed by a space, the start of every traced line.
constexpr const char* kStamp = "2024-05-06 07:08:09 ";

}  // namespace

TEST_F(Trace, LineFormsByContextState) {
    struct Case {
        const char* what;
        const char* deviceName;
        bool withContext;
        bool modelCreated;
        com::Variant tag;
        const char* systemTag;
        const char* message;
        std::string expected;
    };
    // Fields are joined by ": " in the order device name, tag, system tag, source and message. A
    // short tag is padded to 8 characters and a longer one kept whole. "TAG N.A." means no data
    // model, "EMPTYTAG" means an empty tag, "EMPTY SYSTAG" means an empty system tag, and "SYST.
    // N.A." means no context.
    const Case cases[] = {
        {"no context", "QDV730", false, false, {}, "", "", "QDV730: TAG N.A.: SYST. N.A.: DTMMain-X: "},
        {"model not created", "QDV730", true, false, {}, "", "m", "QDV730: TAG N.A.: EMPTY SYSTAG: DTMMain-X: m"},
        {"empty tag", "QDV730", true, true, com::Variant(""), "PA_1", "m", "QDV730: EMPTYTAG: PA_1: DTMMain-X: m"},
        {"short tag padded", "QDV730", true, true, com::Variant("FT1"), "", "m",
         "QDV730: FT1     : EMPTY SYSTAG: DTMMain-X: m"},
        {"long tag whole", "QDV730", true, true, com::Variant("FT1-HALL-042"), "S", "",
         "QDV730: FT1-HALL-042: S: DTMMain-X: "},
        {"no device name yet", "", false, false, {}, "", "m", ": TAG N.A.: SYST. N.A.: DTMMain-X: m"},
    };
    for (const auto& c : cases) {
        // The device name is set for each case, and an empty name leaves the line starting with ":
        // ".
        SetDtmDeviceName(c.deviceName);
        PXKRT02::IDTMContextPtr ctx;
        if (c.withContext) {
            auto context = makeContext();
            context->SystemTag(c.systemTag);
            // Adding the tag element creates the data model. Without it the context counts as not
            // created, and the tag field reads "TAG N.A.".
            if (c.modelCreated) addElement(context, "~/Tag", c.tag);
            ctx = context;
        }
        EXPECT_EQ(TraceLine("DTMMain-X", c.message, ctx), kStamp + c.expected) << c.what;
    }
}

TEST_F(Trace, SwitchIsReadUntilSetAndThenKept) {
    WriteTrace("A", "1", nullptr);
    EXPECT_FALSE(os::fileExists(path("TraceInfoFile.txt")));

    // The value must be "ExternalFile" in exactly this case, so this write still leaves no file.
    writeIni("[TimeCritical]\nTrace=externalfile\n");  // letter case matters
    WriteTrace("A", "2", nullptr);
    EXPECT_FALSE(os::fileExists(path("TraceInfoFile.txt")));

    // Resets the stored switch state before the setting that turns tracing on.
    ResetTraceSwitches();
    writeIni("[timecritical]\ntrace=ExternalFile\n");  // names match in any case
    WriteTrace("A", "3", nullptr);
    writeIni("[TimeCritical]\nTrace=Off\n");
    WriteTrace("A", "4", nullptr);
    EXPECT_EQ(readFile("TraceInfoFile.txt"), std::string(kStamp) + "QDV730: TAG N.A.: SYST. N.A.: A: 3\r\n" + kStamp +
                                                 "QDV730: TAG N.A.: SYST. N.A.: A: 4\r\n");
    // The channel trace has its own switch.
    WriteChannelTrace("C", "x", nullptr);
    EXPECT_FALSE(os::fileExists(path("ChannelTraceFile.txt")));
}

TEST_F(Trace, ChannelTraceWritesItsOwnFile) {
    // Only the channel switch is set, so the channel line is written and the main trace stays off.
    writeIni("[ChannelAssignment]\nTrace=ExternalFile\n");
    WriteChannelTrace("DTMMain-IDtmChannel_GetChannels", "ok", nullptr);
    WriteTrace("A", "not traced", nullptr);
    EXPECT_EQ(readFile("ChannelTraceFile.txt"),
              std::string(kStamp) + "QDV730: TAG N.A.: SYST. N.A.: DTMMain-IDtmChannel_GetChannels: ok\r\n");
    EXPECT_FALSE(os::fileExists(path("TraceInfoFile.txt")));
}

TEST_F(Trace, UnwritableFileLosesLinesSilently) {
    writeIni("[TimeCritical]\nTrace=ExternalFile\n");
    // A directory at the file's path makes opening fail. AppendTraceFile reports this with false,
    // and WriteTrace drops the line without throwing.
    std::filesystem::create_directories(path("TraceInfoFile.txt"));  // cannot be opened as a file
    EXPECT_FALSE(AppendTraceFile("line"));
    EXPECT_NO_THROW(WriteTrace("A", "lost", nullptr));
}

TEST_F(Trace, SizeCapDeletesLargerFiles) {
    struct Case {
        const char* setting;  // nullptr: key missing
        int64_t size;
        bool deleted;
    };
    // The setting is in units of 1,000,000 bytes, and a file larger than the limit is deleted:
    // under "1", 1000000 bytes stay and 1000001 go. A missing, empty or non-numeric value acts as
    // 0, so any non-empty file is deleted. Values above 1000 are held at 1000.
    const Case cases[] = {
        {nullptr, 1, true},          {nullptr, 0, false},        {"", 1, true},
        {"abc", 10, true},           {"1", 1000000, false},      {"1", 1000001, true},
        {"5000", 2000001, false},                                 // not read as 5000 bytes or wrapped
        {"1000", 1000000000, false}, {"5000", 1000000001, true},  // capped at 1000 MB
    };
    // The channel trace grows with every document: it has the same cap.
    for (const char* file : {"TraceInfoFile.txt", "ChannelTraceFile.txt"})
        for (const auto& c : cases) {
            writeIni(c.setting ? std::string("[TimeCritical]\nTraceFileSizeInMB=") + c.setting + "\n" : "");
            // Sparse: a gigabyte costs no disk.
            ASSERT_TRUE(os::writeFile(path(file), ""));
            std::filesystem::resize_file(path(file), static_cast<uintmax_t>(c.size));
            ApplyTraceFileSizeLimit();
            EXPECT_EQ(!os::fileExists(path(file)), c.deleted)
                << file << ": " << (c.setting ? c.setting : "(missing)") << " / " << c.size;
            // Each file is removed after its case, so the next case starts without it.
            std::filesystem::remove(path(file));
        }
    // With no trace files present, applying the cap must not throw.
    EXPECT_NO_THROW(ApplyTraceFileSizeLimit());
}

TEST_F(Trace, IniValuesAreReadWhole) {
    // A 300-character value must come back whole. A missing key, section or file gives "".
    const std::string longValue(300, 'v');
    writeIni("[Advanced]\nDTMFeatures=" + longValue + "\n");
    EXPECT_EQ(ReadIniValue(DtmIniPath(), "Advanced", "DTMFeatures"), longValue);
    EXPECT_EQ(ReadIniValue(DtmIniPath(), "Advanced", "Missing"), "");
    EXPECT_EQ(ReadIniValue(DtmIniPath(), "Nowhere", "DTMFeatures"), "");
    EXPECT_EQ(ReadIniValue(path("no-such.ini"), "Advanced", "DTMFeatures"), "");
}

// Secrets come from two places: the context's service-password element and the default supervisor
// password in the settings file. Each is replaced with asterisks in both files, in a document and
// in a plain message alike. A hex run covering the whole password must vanish as well, while the
// shorter run noted below stays.
TEST_F(Trace, SecretsNeverReachTheFiles) {
    writeIni(
        "[TimeCritical]\nTrace=ExternalFile\n[ChannelAssignment]\nTrace=ExternalFile\n"
        "[Security]\nDefaultSupervisorPassword=KWOLBATZN\n");
    auto ctx = makeContext();
    addElement(ctx, "~/Tag", com::Variant("FT1"));
    addElement(ctx, "PHYS/MANU/SERVICE_PASSWORD", com::Variant("S3CRET42 "));
    const std::string document =
        "<fdt:DtmVariable name=\"PHYS/MANU/SERVICE_PASSWORD\"><fdt:Value>S3CRET42 "
        "</fdt:Value></fdt:DtmVariable>"
        "<fdt:DtmVariable name=\"PHYS/MANU/_supervisor_password\" value=\"KWOLBATZN\"/>";
    WriteChannelTrace("DTMMain-IDtmParameter_GetParameters", document, ctx);
    WriteTrace("codec", "write data 533343524554 and S3CRET42", ctx);  // hex of the first 6 characters: kept
    WriteTrace("codec", "write data 5333435245543432", ctx);

    const std::string channel = readFile("ChannelTraceFile.txt");
    const std::string trace = readFile("TraceInfoFile.txt");
    for (const std::string secret : {"S3CRET42", "KWOLBATZN", "5333435245543432"}) {
        EXPECT_EQ(channel.find(secret), std::string::npos) << secret;
        EXPECT_EQ(trace.find(secret), std::string::npos) << secret;
    }
    // The space that follows the secret characters in the stored value survives the masking.
    EXPECT_NE(channel.find("<fdt:Value>******** </fdt:Value>"), std::string::npos) << channel;
    // In the main trace, the tag stays padded, the shorter hex run is kept and the secret word in
    // the message is masked.
    EXPECT_NE(trace.find("FT1     : EMPTY SYSTAG: codec: write data 533343524554 and ********"), std::string::npos)
        << trace;
}
