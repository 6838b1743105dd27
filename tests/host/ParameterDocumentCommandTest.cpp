// Parameter documents through the command-line frame: what a user may set, what a document
// means, and what the frame says when the DTM does not take it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "host/CommandLineFrame.h"
#include "platform/os/Files.h"
#include "tests/support/CommandLineFixture.h"
#include "tests/support/Documents.h"
#include "tests/support/Encodings.h"

namespace {

using testsupport::parameterDocument;
using testsupport::parameterVariable;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The upper scale of the analog input that reads the mass flow, and the unit of that flow.
constexpr const char* kLimit = "FUNC/1/AI/PV_SCALE/Up_Val";
constexpr const char* kLimitUnit = "TRANS/1/FlowCori/MASS_FLOW_UNITS";

class ParameterDocumentCommandTest : public testsupport::CommandLineFixture {
  protected:
    void SetUp() override {
        CommandLineFixture::SetUp();
        const Result made = run({"new"});
        ASSERT_EQ(made.status, host::kExitOk) << made.err;
    }
    Result set(const std::string& doc, const std::string& path = "", const std::string& user = "") {
        if (user.empty()) return run({"set", path, "-"}, doc);
        return run({"--user", user, "set", path, "-"}, doc);
    }
    std::string display(const std::string& path) {
        const Result r = run({"get", path});
        const std::string key = R"(<fdt:Display string=")";
        const size_t at = r.out.find(key);
        if (at == std::string::npos) return "<none>";
        return r.out.substr(at + key.size(), r.out.find('"', at + key.size()) - at - key.size());
    }
    void expectRefused(const Result& r, const std::vector<std::string>& parts) {
        EXPECT_EQ(r.status, host::kExitRefused) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        for (const auto& part : parts) EXPECT_TRUE(has(r.err, part)) << part << "\n" << r.err;
    }
};

TEST_F(ParameterDocumentCommandTest, ADocumentThatNamesNoParameterIsRefused) {
    const std::string saved = read("project.qdv");
    const struct {
        std::string doc;
        std::string path;
    } cases[] = {
        {"<FDT><Something/></FDT>", ""},
        {R"(<FDT xmlns:x="urn:other"><x:DtmVariable name="PHYS/TAG_DESC"><x:Value><x:Display string="A"/>)"
         "</x:Value></x:DtmVariable></FDT>",
         ""},
        {parameterDocument(parameterVariable("PHYS/TAG_DESC", "A")), "PHYS/TAG_DSC"},
        {parameterDocument(parameterVariable("PHYS/TAG_DSC", "A")), ""},
    };
    for (const auto& c : cases) {
        const Result r = set(c.doc, c.path);
        expectRefused(r, {"names no parameter of the device"});
        EXPECT_FALSE(has(r.out, "saved")) << r.out;
    }
    expectRefused(
        set(parameterDocument(parameterVariable("PHYS/TAG_DSC", "A") + parameterVariable("PHYS/TAG_DESC", "A"))),
        {"'PHYS/TAG_DSC' not taken: unknown", "is unchanged"});
    EXPECT_EQ(read("project.qdv"), saved);

    const Result r = run({"get", "PHYS/NO_SUCH/"});
    EXPECT_EQ(r.status, host::kExitRefused);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "qdv730-frame: There are no parameters at 'PHYS/NO_SUCH/'\n");
}

// A name the DTM echoes in its refusal is escaped once, as the frame's own echoes are: a quote in
// it does not end its echo, and a backslash or a control character in it reads one way.
TEST_F(ParameterDocumentCommandTest, ANameTheRefusalEchoesIsEscapedOnce) {
    const struct {
        const char* name;  // as the document writes it
        const char* echo;
    } cases[] = {
        {"TAG'DESC", R"('TAG\'DESC')"}, {"PHYS/TAG'DESC", R"('PHYS/TAG\'DESC')"},
        {R"(A\B)", R"('A\\B')"},        {R"(A\x0DB)", R"('A\\x0DB')"},
        {"A&#9;B", R"('A\x09B')"},      {"A&quot;B", R"('A"B')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = set(parameterDocument(parameterVariable(c.name, "A")), "PHYS");
        expectRefused(r, {"Parameter " + std::string(c.echo) + " not taken: unknown; "});
    }
}

TEST_F(ParameterDocumentCommandTest, ValuesThatDoNotFitAreRefusedWithTheirReason) {
    const struct {
        std::string name;
        std::string value;
        std::string why;
    } cases[] = {
        {"PHYS/TAG_DESC", std::string(33, 'A'), "out of range"},
        {"PHYS/TAG_DESC", "\xe6\xbc\xa2\xe5\xad\x97", "not convertible"},
        {"PHYS/WRITE_LOCKING", "70000", "out of range"},
        {"PHYS/WRITE_LOCKING", "many", "not convertible"},
        {kLimit, "1e39[kg/s]", "out of range"},
    };
    for (const auto& c : cases) {
        const std::string before = display(c.name);
        expectRefused(set(parameterDocument(parameterVariable(c.name, c.value))),
                      {"'" + c.name + "' not taken: " + c.why});
        EXPECT_EQ(display(c.name), before) << c.name;
    }
}

// One document in each form a frame may write it: the tag arrives as "café" from every form that
// can be read; any other is refused as what it is, the tag as it was.
TEST_F(ParameterDocumentCommandTest, ADocumentIsReadInTheEncodingOfItsMarkOrElseItsDeclaration) {
    using testsupport::widened;
    const auto document = [](const std::string& encoding, const std::string& tag) {
        return (encoding.empty() ? "" : "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>") +
               parameterDocument(parameterVariable("PHYS/TAG_DESC", tag));
    };
    const std::string utf8 = "caf\xC3\xA9", latin1 = "caf\xE9";
    const std::string mark = "\xEF\xBB\xBF";
    const struct {
        const char* what;
        std::string text;
        const char* refusal;  // nullptr: taken
    } cases[] = {
        {"UTF-8", document("", utf8), nullptr},
        {"UTF-8 after its mark", mark + document("UTF-8", utf8), nullptr},
        {"ISO-8859-1", document("ISO-8859-1", latin1), nullptr},
        {"windows-1252", document("windows-1252", latin1), nullptr},
        {"UTF-16LE after its mark", widened(document("UTF-16", latin1), 2, false, true), nullptr},
        {"UTF-16BE after its mark", widened(document("", latin1), 2, true, true), nullptr},
        {"a UTF-8 mark, declared ISO-8859-1", mark + document("ISO-8859-1", utf8),
         "its byte order mark is UTF-8, but it declares the encoding \"ISO-8859-1\""},
        {"a UTF-8 mark, declared windows-1252", mark + document("windows-1252", utf8),
         "its byte order mark is UTF-8, but it declares the encoding \"windows-1252\""},
        {"a UTF-16 mark, declared ISO-8859-1", widened(document("ISO-8859-1", latin1), 2, false, true),
         "its byte order mark is UTF-16LE, but it declares the encoding \"ISO-8859-1\""},
        {"Latin-1 without a declaration", document("", latin1), "it is not UTF-8 and declares no encoding"},
        {"UTF-16 without a mark or a declaration", widened(document("", latin1), 2, false, false),
         "it is not UTF-8 and declares no encoding"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = display("PHYS/TAG_DESC");
        const Result r = set(c.text);
        if (c.refusal) {
            expectRefused(r, {"The parameter document cannot be read", c.refusal, "project.qdv is unchanged"});
            EXPECT_EQ(display("PHYS/TAG_DESC"), before);
        } else {
            EXPECT_EQ(r.status, host::kExitOk) << r.err;
            EXPECT_EQ(display("PHYS/TAG_DESC"), utf8);
        }
    }
}

TEST_F(ParameterDocumentCommandTest, OnlyAUserAtTheParametersLevelChangesIt) {
    const std::string doc = parameterDocument(parameterVariable("PHYS/WRITE_LOCKING", "0"));
    const std::string before = display("PHYS/WRITE_LOCKING");
    ASSERT_NE(before, "0");
    expectRefused(set(doc, "", "operator"), {"'PHYS/WRITE_LOCKING' not taken: not allowed"});
    EXPECT_EQ(display("PHYS/WRITE_LOCKING"), before);
    // Sending back the value it has needs no right and changes nothing: the document succeeds, says
    // so, and the project file stays byte for byte what it was, at every level.
    for (const char* user : {"observer", "operator", "maintenance"}) {
        const std::string saved = read("project.qdv");
        const Result same = set(parameterDocument(parameterVariable("PHYS/WRITE_LOCKING", before)), "", user);
        EXPECT_EQ(same.status, host::kExitOk) << user << ": " << same.err;
        EXPECT_TRUE(has(same.out, "The parameter document changes nothing; ") &&
                    has(same.out, "project.qdv is unchanged"))
            << user << ": " << same.out;
        EXPECT_EQ(read("project.qdv"), saved) << user;
        EXPECT_EQ(display("PHYS/WRITE_LOCKING"), before);
    }

    const Result r = set(doc, "", "maintenance");
    EXPECT_EQ(r.status, host::kExitOk) << r.err;
    EXPECT_EQ(display("PHYS/WRITE_LOCKING"), "0");
}

TEST_F(ParameterDocumentCommandTest, AValueInAnotherUnitIsConvertedNotRelabelled) {
    // kg/h into the limit's kg/s.
    ASSERT_EQ(display(kLimit).substr(display(kLimit).find('[')), "[kg/s]");
    EXPECT_EQ(set(parameterDocument(parameterVariable(kLimit, "36[kg/h]"))).status, host::kExitOk);
    EXPECT_EQ(display(kLimit), "0.01[kg/s]");

    // The block's unit in the same document, before or after the limit: the limit ends in it.
    for (const bool unitFirst : {true, false}) {
        ASSERT_EQ(set(parameterDocument(parameterVariable(kLimitUnit, "1322"))).status, host::kExitOk);  // kg/s again
        const std::string unit = parameterVariable(kLimitUnit, "1324");                                  // kg/h
        const std::string limit = parameterVariable(kLimit, "0.5[kg/s]");
        const Result r = set(parameterDocument(unitFirst ? unit + limit : limit + unit));
        EXPECT_EQ(r.status, host::kExitOk) << r.err;
        EXPECT_EQ(display(kLimit), "1800[kg/h]") << (unitFirst ? "unit first" : "unit last");
    }

    // A unit of another quantity refuses the variable.
    const std::string before = display(kLimit);
    expectRefused(set(parameterDocument(parameterVariable(kLimit, "5[m³/h]"))), {"not taken: not convertible"});
    EXPECT_EQ(display(kLimit), before);
}

}  // namespace

namespace {

// Thousands of refused variables read as the first few and a count: the answer stays a line.
TEST_F(ParameterDocumentCommandTest, ManyRefusalsAreSummarised) {
    std::string variables;
    constexpr int kUnknown = 2000;
    for (int k = 0; k < kUnknown; ++k) variables += parameterVariable("PHYS/NO_SUCH_" + std::to_string(k), "1");
    const Result r = set(parameterDocument(variables));
    // The word on the whole document comes first, so the summary keeps it.
    expectRefused(r, {"names no parameter of the device; Parameter 'PHYS/NO_SUCH_0'", "PHYS/NO_SUCH_3'", "; and 1996",
                      " more; ", "project.qdv is unchanged"});
    EXPECT_FALSE(has(r.err, "PHYS/NO_SUCH_4'")) << r.err;
    EXPECT_LT(r.err.size(), 1000u);
}

}  // namespace

namespace {

// The project file is written when the DTM took a value that changes the data set, and only
// then: a document it says changes nothing leaves the file as it was, not written again.
TEST_F(ParameterDocumentCommandTest, TheProjectIsSavedWhenTheDocumentChangesSomethingAndOnlyThen) {
    const std::string tag = display("PHYS/TAG_DESC");
    const std::string held = parameterVariable("PHYS/TAG_DESC", tag);
    const std::string whole = run({"get"}).out;
    const std::string changed = parameterVariable("PHYS/TAG_DESC", "FT-7");
    const struct {
        const char* name;
        std::string document;
        bool saved;
    } cases[] = {
        {"the value the parameter holds", parameterDocument(held), false},
        {"the whole data set as get wrote it", whole, false},
        {"a held value and a variable without one",
         parameterDocument(held + R"(<fdt:DtmVariable name="PHYS/WRITE_LOCKING"/>)"), false},
        {"a new value", parameterDocument(changed), true},
        {"the same new value again", parameterDocument(changed), false},
        {"a held value beside a new one", parameterDocument(changed + parameterVariable("PHYS/WRITE_LOCKING", "0")),
         true},
    };
    auto fileIdentity = [this] {
        struct stat st {};
        EXPECT_EQ(::stat(path("project.qdv").c_str(), &st), 0);
        return st.st_ino;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = read("project.qdv");
        const auto identity = fileIdentity();
        const Result r = set(c.document);
        ASSERT_EQ(r.status, host::kExitOk) << r.err;
        if (c.saved) {
            EXPECT_TRUE(r.out.ends_with("; saved " + path("project.qdv") + "\n")) << r.out;
            EXPECT_NE(read("project.qdv"), before);
        } else {
            EXPECT_TRUE(has(r.out, ": The parameter document changes nothing") &&
                        r.out.ends_with("; " + path("project.qdv") + " is unchanged\n"))
                << r.out;
            EXPECT_EQ(fileIdentity(), identity) << "the file is not written again";
            EXPECT_EQ(read("project.qdv"), before);
        }
    }
    EXPECT_EQ(display("PHYS/TAG_DESC"), "FT-7");
    EXPECT_EQ(display("PHYS/WRITE_LOCKING"), "0");
}

// The slave parameter set is taken as given or refused naming what its rules would change:
// never stored as bytes nobody gave. Its ident number is the one of the selector the document
// leaves in force: the one it gives, before or after the set, else the one held.
TEST_F(ParameterDocumentCommandTest, ASlaveParameterSetTheRulesWouldChangeIsRefusedByName) {
    constexpr const char* part = "~/BusMasterConfigurationPart";
    constexpr const char* selector = "PHYS/IDENT_NUMBER_SELECTOR";
    const std::string held = display(part);
    ASSERT_EQ(held.size(), 128u) << held;
    // Module 2 of the held set made module 5, one byte shorter, both lengths counted again.
    const std::string otherModule =
        "003F" + held.substr(4, 52) + "001F" + held.substr(60, 8) + "418485" + held.substr(76);
    // Module 4 made 15, one byte longer: a set is as long as its modules make it.
    const std::string longerModule =
        "0041" + held.substr(4, 52) + "0021" + held.substr(60, 24) + "82818586" + held.substr(90);
    ASSERT_EQ(held.substr(44, 4), "E801");
    const std::string profiles = held.substr(0, 44) + "9742" + held.substr(48);
    const auto profileIdent = [](const char* heldSelector) {
        return std::string("its ident number is 97 42, the profile's, but PHYS/IDENT_NUMBER_SELECTOR is ") +
               heldSelector;
    };
    const std::string manufacturerIdent =
        "its ident number is E8 01, the manufacturer's, but PHYS/IDENT_NUMBER_SELECTOR is 0";
    const struct {
        const char* name;
        std::string value;
        std::string says;  // "": taken
        const char* heldSelector = "1";
        const char* selectorBefore = nullptr;  // given in the document before the set
        const char* selectorAfter = nullptr;   // and after it
    } cases[] = {
        {"fewer bytes than the header", held.substr(0, 40),
         "it holds 20 bytes, fewer than the 30 of its header and configuration length"},
        {"30 bytes", held.substr(0, 60),
         "its total length says 64 bytes, but it holds 30; its configuration length "
         "says 32 bytes, but only 2 follow the header"},
        {"40 bytes", held.substr(0, 80),
         "its total length says 64 bytes, but it holds 40; its configuration length "
         "says 32 bytes, but only 12 follow the header"},
        {"total length 40", "0028" + held.substr(4), "its total length says 40 bytes, but it holds 64"},
        {"a module that is none", held.substr(0, 60) + "42840806" + held.substr(68),
         "its configuration's module 1 is 42840806, which is no module identifier"},
        {"another module, counted", otherModule, ""},
        {"a longer module, counted", longerModule, ""},
        // Behind the configuration, blocks that each count their own length field.
        {"a block more, counted", "0044" + held.substr(4) + "0004ABCD", ""},
        {"longer, not counted", held + "0000", "its total length says 64 bytes, but it holds 66"},
        // Zero bytes behind the last block are padding, as earlier versions wrote every set.
        {"zero bytes behind the blocks, counted", "0042" + held.substr(4) + "0000", ""},
        {"a zero byte behind the blocks, counted", "0041" + held.substr(4) + "00", ""},
        {"a block of no bytes before others", "0044" + held.substr(4) + "00000102",
         "its block at byte 64 says 0 bytes, fewer than its length's own 2"},
        {"a block longer than the set", "0044" + held.substr(4) + "0008ABCD",
         "its block at byte 64 says 8 bytes, but only 4 follow"},
        {"a byte behind the blocks", "0041" + held.substr(4) + "01",
         "its block at byte 64 has 1 byte, too few for its length"},
        // The ident number against the selector held, and given before or after the set.
        {"the profile's ident number, the selector 1 held", profiles, profileIdent("1")},
        {"the profile's ident number, 1 given before", profiles, profileIdent("1"), "1", "1"},
        {"the profile's ident number, 1 given after", profiles, profileIdent("1"), "1", nullptr, "1"},
        {"the profile's ident number, 0 given before", profiles, "", "1", "0"},
        {"the profile's ident number, 0 given after", profiles, "", "1", nullptr, "0"},
        {"the profile's ident number, 0 held", profiles, "", "0"},
        {"the profile's ident number, 3 given after", profiles, profileIdent("3"), "1", nullptr, "3"},
        {"the manufacturer's ident number, the selector 0 held", held, manufacturerIdent, "0"},
        {"the manufacturer's ident number, 0 given before", otherModule, manufacturerIdent, "1", "0"},
        {"the manufacturer's ident number, 0 given after", otherModule, manufacturerIdent, "1", nullptr, "0"},
        {"the manufacturer's ident number, 1 given before", held, "", "0", "1"},
        {"the manufacturer's ident number, 1 given after", held, "", "0", nullptr, "1"},
        {"an ident number of neither selector", held.substr(0, 44) + "1234" + held.substr(48),
         "its ident number is 12 34, neither the profile's 97 42 nor the manufacturer's E8 01 "
         "(PHYS/IDENT_NUMBER_SELECTOR is 1)"},
        {"the profile's ident number and total length 40", "0028" + profiles.substr(4),
         "its total length says 40 bytes, but it holds 64; " + profileIdent("1")},
    };
    // The project with each selector held; the selector switches the held set's ident number to its own.
    const std::string selectorOne = read("project.qdv");
    ASSERT_EQ(set(parameterDocument(parameterVariable(selector, "0")), "", "planningEngineer").status, host::kExitOk);
    const std::string selectorZero = read("project.qdv");
    ASSERT_EQ(display(part), profiles);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string project = std::string(c.heldSelector) == "0" ? selectorZero : selectorOne;
        ASSERT_TRUE(os::writeFile(path("project.qdv"), project));
        const std::string before = std::string(c.heldSelector) == "0" ? profiles : held;
        std::string variables = parameterVariable(part, c.value);
        if (c.selectorBefore) variables = parameterVariable(selector, c.selectorBefore) + variables;
        if (c.selectorAfter) variables += parameterVariable(selector, c.selectorAfter);
        const Result r = set(parameterDocument(variables), "", "planningEngineer");
        if (!c.says.empty()) {
            const std::string kept = c.says == "out of range" ? "" : "; it keeps the value it had";
            expectRefused(r, {std::string("Parameter '") + part + "' not taken: " + c.says + kept + "; " +
                              path("project.qdv") + " is unchanged"});
            EXPECT_EQ(read("project.qdv"), project);
            EXPECT_EQ(display(part), before);
        } else {
            EXPECT_EQ(r.status, host::kExitOk) << r.err;
            EXPECT_EQ(display(part), c.value);
        }
    }
}

// A slave parameter set is as long as the modules of its positions make it, from eight empty positions
// to eight of the longest modules: chosen on page 65 or given by a document, it reads ok, and the DTM
// takes its own document back as changing nothing.
TEST_F(ParameterDocumentCommandTest, TheSlaveSetIsAsLongAsItsModulesMake) {
    constexpr const char* part = "~/BusMasterConfigurationPart";
    const std::string made = read("project.qdv");
    const auto everyPosition = [](const char* module) {
        std::vector<std::string> actions{"--user", "3", "page", "65"};
        for (const char* field : {"ctlParameter(0)", "ctlParameter(4)", "ctlParameter(5)", "ctlParameter(6)",
                                  "ctlParameter(7)", "ctlParameter(8)", "ctlParameter(9)", "ctlParameter(10)"})
            actions.insert(actions.end(), {"type", field, module});
        actions.insert(actions.end(), {"click", "StoreNewConfig"});
        return actions;
    };
    const struct {
        const char* name;
        std::vector<std::string> change;
        std::string document;  // given with set '' where change is empty
        const char* total;     // the set's first two bytes: its length
    } cases[] = {
        {"position 2 emptied",
         {"--user", "3", "page", "65", "type", "ctlParameter(4)", "Empty position (00)", "click", "StoreNewConfig"},
         "",
         "003D"},
        {"position 4 a four-byte module",
         {"--user", "3", "page", "65", "type", "ctlParameter(6)", "Output (42840805)", "click", "StoreNewConfig"},
         "",
         "0041"},
        {"every position empty", everyPosition("Empty position (00)"), "", "002A"},
        {"every position a five-byte module", everyPosition("Total with set and mode (C281848587)"), "", "004A"},
        {"position 8 given 15 by a document",
         {},
         parameterDocument(parameterVariable("SlaveBusParamSet_FB8", "15")),
         "0041"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(os::writeFile(path("project.qdv"), made));
        const Result changed = c.change.empty() ? set(c.document, "", "3") : run(c.change);
        ASSERT_EQ(changed.status, host::kExitOk) << changed.err;
        const std::string got = run({"get", part}).out;
        EXPECT_TRUE(has(got, "statusFlag=\"ok\"")) << got;
        const std::string bytes = display(part);
        EXPECT_EQ(bytes.substr(0, 4), c.total);
        EXPECT_EQ(bytes.size() / 2, std::stoul(c.total, nullptr, 16));
        const Result back = set(run({"get"}).out);
        EXPECT_EQ(back.status, host::kExitOk) << back.err;
        EXPECT_TRUE(has(back.out, "The parameter document changes nothing")) << back.out;
    }
}

}  // namespace

namespace {

class StoredIdentNumberTest : public ParameterDocumentCommandTest {};

// A project stored with ident number bytes of neither selector (12 34, which an earlier version
// took) keeps them until its selector is set: then they are the selector's, as bytes of the other
// selector are switched. Setting anything else, or the selector it holds, leaves them as stored.
TEST_F(StoredIdentNumberTest, ASelectorEditGivesTheSelectorsBytesWhateverWasStored) {
    constexpr const char* part = "~/BusMasterConfigurationPart";
    constexpr const char* whole = "SlaveBusParamSet_WholeString";
    constexpr const char* selector = "PHYS/IDENT_NUMBER_SELECTOR";
    const std::string made = read("project.qdv");
    ASSERT_TRUE(has(made, "00640A00E801")) << made;
    ASSERT_TRUE(has(made, std::string(selector) + "=i1;"));
    const std::string defaults = display(part);
    // The project with these ident bytes and this selector, written as a project holds them.
    const auto stored = [&](const std::string& ident, const char* heldSelector) {
        std::string project = made;
        for (size_t at = project.find("00640A00E801"); at != std::string::npos;
             at = project.find("00640A00E801", at + 1))
            project.replace(at + 8, 4, ident);
        const std::string held = std::string(selector) + "=i1;";
        project.replace(project.find(held), held.size(), std::string(selector) + "=i" + heldSelector + ";");
        return project;
    };
    const struct {
        const char* ident;         // stored
        const char* heldSelector;  // stored
        std::string document;
        const char* after;  // the ident bytes after the set
    } cases[] = {
        {"1234", "1", parameterVariable(selector, "0"), "9742"},
        {"1234", "0", parameterVariable(selector, "1"), "E801"},
        {"1234", "1", parameterVariable(selector, "3"), "E801"},
        {"E801", "1", parameterVariable(selector, "0"), "9742"},
        {"9742", "0", parameterVariable(selector, "1"), "E801"},
        // No edit of the selector: the bytes stay as stored.
        {"1234", "1", parameterVariable(selector, "1"), "1234"},
        {"1234", "0", parameterVariable("PHYS/DESCRIPTOR", "ANOTHER"), "1234"},
        {"1234", "1", parameterVariable("PHYS/DESCRIPTOR", "ANOTHER"), "1234"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ident) + " stored with the selector " + c.heldSelector + ", set: " + c.document);
        ASSERT_TRUE(os::writeFile(path("project.qdv"), stored(c.ident, c.heldSelector)));
        ASSERT_EQ(display(part).substr(44, 4), c.ident);
        const Result r = set(parameterDocument(c.document), "", "planningEngineer");
        EXPECT_EQ(r.status, host::kExitOk) << r.err;
        // Only the ident bytes differ from the set stored.
        const std::string expected = defaults.substr(0, 44) + c.after + defaults.substr(48);
        EXPECT_EQ(display(part), expected);
        EXPECT_EQ(display(whole), expected);
    }
}

}  // namespace
