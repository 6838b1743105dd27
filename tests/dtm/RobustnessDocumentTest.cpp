// Hostile input from outside the instance: frame documents of every kind (device type, user,
// function call, parameter and channel documents, communication answers), a broken settings
// file and a broken dictionary. Each is refused clearly, and the data set stays as it was.

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/clsChannel.h"
#include "datamodel/clsDataElement.h"
#include "platform/com/PropertyBag.h"
#include "platform/fdt/IFdtChannel.h"
#include "platform/runtime/IChannelList.h"
#include "platform/runtime/IChannels.h"
#include "platform/runtime/IDeviceIdentity.h"
#include "platform/runtime/IUserInformation.h"
#include "platform/xml/Namespaces.h"
#include "tests/support/DTMMainFixture.h"
#include "tests/support/Documents.h"
#include "tests/support/Encodings.h"
#include "tests/support/NestedElements.h"

namespace dtmmaintest {
namespace {

constexpr const char* kChannelProtocol = QDV730DTM::kProfibusDPV1ProtocolId;

// Holds everything the tests compare for one element: its three values, its status flags and its
// transient unit. Two states are equal only when all five agree, and the values are compared with
// Variant::same.
struct ElementState {
    com::Variant transient, device, persistent;
    int32_t flags = 0;
    int32_t unit = 0;
    bool operator==(const ElementState& o) const {
        return transient.same(o.transient) && device.same(o.device) && persistent.same(o.persistent) &&
               flags == o.flags && unit == o.unit;
    }
};

// Documents no reader of frame documents may take, whatever it expects: not XML, cut off,
// with a DTD that defines entities (an external one and an exponential one), under a root
// that is not FDT, nested deeper than any stack would follow by recursion, with an attribute
// written twice, in an encoding other than the one its byte order mark or its lack of a
// declaration says, and not well-formed in the ways XML names.
std::vector<std::pair<std::string, std::string>> malformed(const std::string& body) {
    // Built once for each call and shared by the "deeply nested" case. A million levels is far
    // more than a reader could follow by recursion on a stack.
    const std::string deep = testsupport::nestedElements(1000000);
    // Each entry pairs a case name, which the tests hand to SCOPED_TRACE so a failure names its
    // document, with the document text. The body is included so the document would carry a real
    // request if a reader got past the fault. The "cut off" case keeps only the first half of the
    // body: for a body of 60 characters it keeps 30 and never closes FDT.
    std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"not XML", "this is no document"},
        {"cut off", "<FDT xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\">" + body.substr(0, body.size() / 2)},
        {"external entity",
         "<!DOCTYPE FDT [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><FDT xmlns:fdt=\"x\">&x;" + body + "</FDT>"},
        {"entity expansion",
         "<!DOCTYPE FDT [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><FDT xmlns:fdt=\"x\">&c;" +
             body + "</FDT>"},
        {"foreign root", "<Other xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\">" + body + "</Other>"},
        {"deeply nested", "<FDT xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\">" + deep + body},
        {"an attribute twice",
         "<FDT xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\" xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\">" + body +
             "</FDT>"},
        {"a UTF-8 mark, declared ISO-8859-1",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><FDT "
         "xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\">" +
             body + "</FDT>"},
        {"not UTF-8, declaring no encoding",
         "<FDT xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\"><!-- caf\xE9 -->" + body + "</FDT>"},
        {"text after the root", "<FDT xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\">" + body + "</FDT>garbage"},
        {"a declaration without a version",
         "<?xml encoding=\"UTF-8\"?><FDT xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\">" + body + "</FDT>"},
        {"standalone maybe",
         "<?xml version=\"1.0\" standalone=\"maybe\"?><FDT xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\">" + body +
             "</FDT>"},
        {"an element's prefix no declaration binds",
         "<FDT xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\"><q:x/>" + body + "</FDT>"},
        {"an attribute's prefix no declaration binds",
         "<FDT xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\" q:a=\"1\">" + body + "</FDT>"},
        {"\"--\" in a comment", "<FDT xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\"><!-- a -- b -->" + body + "</FDT>"},
        {"a reference to no character",
         "<FDT xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\"><x a=\"C23&#0;x\"/>" + body + "</FDT>"},
        {"a reference to an entity never declared",
         "<FDT xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\">W30 &foo;" + body + "</FDT>"},
        {"a control character", "<FDT xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\">\x01" + body + "</FDT>"},
    };
    // Not well-formed in the ways XML and its namespaces add, each in UTF-8, UTF-16 and UTF-32.
    const std::string open = "<FDT xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\"";
    // Each of these ten forms is added three times by the loop below, so they give 30 cases.
    const std::pair<const char*, std::string> forms[] = {
        {"\"<\" in a value", open + "><x a=\"A<B\"/>" + body + "</FDT>"},
        {"\"]]>\" in text", open + ">]]>" + body + "</FDT>"},
        {"NUL after the root", open + ">" + body + "</FDT>" + std::string(1, '\0') + "<x/>"},
        {"an empty encoding", "<?xml version=\"1.0\" encoding=\"\"?>" + open + ">" + body + "</FDT>"},
        {"xml bound to another name", open + " xmlns:xml=\"urn:x\">" + body + "</FDT>"},
        {"xmlns declared", open + " xmlns:xmlns=\"urn:x\">" + body + "</FDT>"},
        {"xmlns as an element's prefix", open + "><xmlns:x/>" + body + "</FDT>"},
        {"a prefix declared empty", open + " xmlns:p=\"\">" + body + "</FDT>"},
        {"a name with two colons", open + "><fdt:a:b/>" + body + "</FDT>"},
        {"a control character in an instruction", open +
                                                      "><?pi a\x01"
                                                      "b?>" +
                                                      body + "</FDT>"},
    };
    // Adds each form unchanged, then widened to two-byte units (little-endian) and to four-byte
    // units (big-endian) by the same helper the lambda below calls.
    for (const auto& [what, text] : forms) {
        cases.push_back({what, text});
        cases.push_back({std::string(what) + " in UTF-16", testsupport::widened(text, 2, false, true)});
        cases.push_back({std::string(what) + " in UTF-32", testsupport::widened(text, 4, true, true)});
    }
    // A code unit that gives no character, which a reader must not drop from the value.
    const auto unit = [&](size_t width, bool bigEndian, uint32_t u) {
        // Everything up to the middle of the attribute value is widened with a final argument of
        // true, and the rest with false. The raw code unit sits between the two parts, inside the
        // value "LsA…B".
        std::string text = testsupport::widened(open + "><x a=\"LsA", width, bigEndian, true);
        // Writes the low `width` bytes of u in the chosen byte order. For width 2, little-endian
        // and 0xD800, k=0 gives 0x00 and k=1 gives 0xD8. For width 4, big-endian and 0xDC00, the
        // bytes are 00 00 DC 00.
        for (size_t k = 0; k < width; ++k)
            text += static_cast<char>((u >> (8 * (bigEndian ? width - 1 - k : k))) & 0xFF);
        return text + testsupport::widened("B\"/>" + body + "</FDT>", width, bigEndian, false);
    };
    // 0xD800 is a high surrogate with no low surrogate after it, 0xDC00 is a surrogate, which
    // UTF-32 cannot hold, and 0x110000 is one past the last code point, 0x10FFFF.
    cases.push_back({"a lone surrogate in UTF-16", unit(2, false, 0xD800)});
    cases.push_back({"a surrogate in UTF-32", unit(4, true, 0xDC00)});
    cases.push_back({"a code point past Unicode in UTF-32", unit(4, false, 0x110000)});
    return cases;
}

using testsupport::fdtDocument;
using testsupport::parameterBody;
using testsupport::parameterVariable;

// Every test starts from an instance whose state is recorded in `before`. changedSinceSetUp
// reports any element that differs from that record, so a refused document must leave the record
// exactly matching.
class RobustnessDocumentTest : public DTMMainTest {
  protected:
    // A new instance whose data set differs from the initial one in a value and a flag.
    void SetUp() override {
        DTMMainTest::SetUp();
        newInstance();
        // These edits move the data set away from its initial state, so a document that quietly
        // reset the instance to defaults would show up as a change. The flag edit ORs in one more
        // bit and keeps the bits already set.
        item("PHYS/TAG_DESC")->TransientValue(com::Variant("FT-101 EDITED"));
        item("FUNC/1/AI/HI_LIM")->StatusFlags(item("FUNC/1/AI/HI_LIM")->StatusFlags() | 0x8);
        // Settled as after any bulk change, so only a change made by the case shows.
        dtm->Context()->Parameters()->BeginUpdate();
        dtm->Context()->Parameters()->EndUpdate();
        // Taken after EndUpdate, so anything EndUpdate itself changes is already part of the
        // baseline.
        before = snapshot();
    }
    // Keyed by element name. The transient unit is read through the concrete clsDataElement type,
    // because the element list hands out a more general type.
    std::map<std::string, ElementState> snapshot() const {
        std::map<std::string, ElementState> s;
        for (const auto& e : dtm->Context()->Parameters()->Elements())
            s[e->Name()] = {e->TransientValue(), e->DeviceValue(), e->PersistentValue(), e->StatusFlags(),
                            std::dynamic_pointer_cast<QDV730DTM::clsDataElement>(e)->nTransientUnit()};
        return s;
    }
    // Lists the elements that are new or that differ from the baseline. An element that
    // disappeared is not named, but then the sizes differ and "(element count)" is added. The
    // tests compare the result with an empty vector, so gtest prints the names that changed.
    std::vector<std::string> changedSinceSetUp() const {
        std::vector<std::string> names;
        const auto now = snapshot();
        for (const auto& [name, state] : now)
            if (!before.count(name) || !(before.at(name) == state)) names.push_back(name);
        if (now.size() != before.size()) names.push_back("(element count)");
        return names;
    }

    std::map<std::string, ElementState> before;
};

TEST_F(RobustnessDocumentTest, HostileDeviceTypesAreRefusedAndTheDataSetStays) {
    // Each malformed document wraps a device type carrying the same manufacturer id the instance
    // reads as "69". After every refusal that id must still read "69".
    auto cases = malformed("<fdt:DtmDeviceType manufacturerId=\"69\" deviceTypeId=\"7\"/>");
    // These two documents are well-formed but unusable: one has no device type, and one has ids
    // that are blank or only a space.
    cases.push_back({"no device type", fdtDocument("<DtmDeviceTypes/>")});
    cases.push_back({"blank ids", fdtDocument("<fdt:DtmDeviceType manufacturerId=\" \" deviceTypeId=\"\"/>")});
    for (const auto& [name, document] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(dtm->InitNew(document));
        EXPECT_EQ(changedSinceSetUp(), std::vector<std::string>{});
        EXPECT_EQ(dtm->Context()->DeviceIdentity()->ManufacturerId().toString(), "69");
    }
}

TEST_F(RobustnessDocumentTest, HostileUserDocumentsAreRefusedAndTheUserStays) {
    // Sets a known level first. The user level reads 2 after this document, and every case checks
    // that the level stays there.
    ASSERT_TRUE(dtm->Config(fdtDocument("<UserInformation userLevel=\"maintenance\"/>")));
    // The wrapped request asks for a higher level, so a reader that took any of these documents
    // would move the level away from 2.
    auto cases = malformed("<UserInformation userLevel=\"administrator\"/>");
    // Empty, unknown, numeric, negative, and a known name with a character appended.
    for (const char* level : {"", "god", "9", "-1", "planningEngineerX"})
        cases.push_back({std::string("level ") + level,
                         fdtDocument("<UserInformation userLevel=\"" + std::string(level) + "\"/>")});
    for (const auto& [name, document] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(dtm->Config(document));
        EXPECT_EQ(dtm->Context()->User()->UserLevel(), 2);
        EXPECT_EQ(changedSinceSetUp(), std::vector<std::string>{});
    }
}

TEST_F(RobustnessDocumentTest, HostileFunctionCallsDoNothing) {
    auto cases = malformed("<FunctionCall functionId=\"20\"/>");
    // Covers empty, not a number, too large for 64 bits (20 digits is above about 1.8e19),
    // negative, exponent notation, and two numbers in one value.
    for (const char* id : {"", "abc", "99999999999999999999", "-1", "1e3", "20 20"})
        cases.push_back(
            {std::string("id ") + id, fdtDocument("<FunctionCall functionId=\"" + std::string(id) + "\"/>")});
    cases.push_back({"no call", fdtDocument("<Nothing functionId=\"20\"/>")});
    for (const auto& [name, document] : cases) {
        SCOPED_TRACE(name);
        // The same document goes to all four entry points that read a function call. The three
        // getters must answer with an empty string.
        EXPECT_FALSE(dtm->InvokeFunctionRequest("inv", document));
        EXPECT_EQ(dtm->GetActiveXProgId(document), "");
        EXPECT_EQ(dtm->GetActiveXGuid(document), "");
        // An id no function has asks for the documentation of the whole device.
        if (!name.starts_with("id ")) {
            EXPECT_EQ(dtm->GetDocumentation(document), "");
        }
        EXPECT_EQ(changedSinceSetUp(), std::vector<std::string>{});
    }
    // Checks that no case left a request open with the frame.
    EXPECT_TRUE(frame->openRequests.empty());
}

TEST_F(RobustnessDocumentTest, HostileParameterDocumentsAreRefusedAndChangeNothing) {
    // The wrapped variable would set the tag to "HOSTILE", so a reader that took any malformed
    // document would show a change to PHYS/TAG_DESC.
    auto cases = malformed(parameterBody(parameterVariable("PHYS/TAG_DESC", "HOSTILE")));
    const std::pair<const char*, const char*> values[] = {
        {"NO/SUCH/PARAMETER", "1"},               // no element of that name
        {"FUNC/1/AI/HI_LIM", "abc"},              // not a number
        {"FUNC/1/AI/HI_LIM", "1e999"},            // beyond a single
        {"FUNC/1/AI/HI_LIM", "nan"},              // no number at all
        {"FUNC/1/AI/HI_LIM", "1[#99999]"},        // no unit code
        {"FUNC/1/AI/HI_LIM", "abc[#1324]"},       // a sound unit with no number
        {"PHYS/IDENT_NUMBER_SELECTOR", "70000"},  // beyond a byte
        {"PHYS/IDENT_NUMBER_SELECTOR", "-1"},
    };
    // Each of these is well-formed, and its case is named "path = display".
    for (const auto& [path, display] : values)
        cases.push_back(
            {std::string(path) + " = " + display, fdtDocument(parameterBody(parameterVariable(path, display)))});
    // From a user allowed to set the tag, so that only the document refuses it.
    dtm->Config(R"(<FDT><UserInformation userLevel="planningEngineer"/></FDT>)");
    for (const auto& [name, document] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(dtm->SetParameters("", document));
        // A refused document must not leave a bulk update open, or later changes would stay
        // pending.
        EXPECT_FALSE(dtm->Context()->Parameters()->IsUpdating());
        EXPECT_EQ(changedSinceSetUp(), std::vector<std::string>{});
    }
    // A sound document is still taken afterwards.
    EXPECT_TRUE(dtm->SetParameters("", fdtDocument(parameterBody(parameterVariable("PHYS/TAG_DESC", "FT-101 AGAIN")))));
    EXPECT_EQ(item("PHYS/TAG_DESC")->TransientValue().toString(), "FT-101 AGAIN");
}

TEST_F(RobustnessDocumentTest, HostileChannelDocumentsAreRefusedAndTheChannelStays) {
    auto list = dtm->Context()->Parameters()->Channels()->ChannelList();
    ASSERT_GT(list->Count(), 0);
    auto channel = list->Item(1);
    // The channel's current document, which must read back unchanged after every case. The
    // attribute cases below are built from it.
    const std::string was = channel->GetChannelParameters("", kChannelProtocol);
    // Every attribute case below starts from the first occurrence of `fdt:id="`, so the document
    // must contain it.
    ASSERT_NE(was.find("fdt:id=\""), std::string::npos) << was;

    auto cases = malformed("<FDTChannel fdt:id=\"x\"/>");
    // The channel's own document with one attribute made hostile.
    const std::pair<const char*, const char*> attributes[] = {
        {"fdt:id=\"", "fdt:id=\"SOMEONE ELSE"},
        {"bitLength=\"", "bitLength=\"abc"},
        {"bitLength=\"", "bitLength=\"99999999999999"},
        {"index=\"", "index=\"256"},
        {"statusChannel=\"", "statusChannel=\"maybe"},
        {"rt:valueFlag=\"", "rt:valueFlagType=\"9\" rt:valueFlag=\""},
        {"rt:valueFlag=\"", "rt:valueFlagType=\"8204\" rt:valueFlag=\""},
        {"rt:valueFlag=\"", "rt:valueFlagType=\"abc\" rt:valueFlag=\""},
        {"bitLength=\"", "bitLength=\"8\" bitLength=\""},
        {"fdt:descriptor=\"", "fdt:descriptor=\"caf\xE9 "},
        {"<FDT ", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><FDT "},
    };
    // Replaces the first occurrence of `from` with `to`. The old value then follows the inserted
    // text, so bitLength="8" would become bitLength="abc8". The valueFlag cases put a
    // valueFlagType attribute in front of valueFlag, and the duplicate case leaves two bitLength
    // attributes. Each case is named by its replacement text.
    for (const auto& [from, to] : attributes) {
        std::string document = was;
        document.replace(document.find(from), std::string(from).size(), to);
        cases.push_back({to, document});
    }
    for (const auto& [name, document] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(channel->SetChannelParameters("", kChannelProtocol, document));
        // The document must match byte for byte, not just in meaning.
        EXPECT_EQ(channel->GetChannelParameters("", kChannelProtocol), was);
        EXPECT_EQ(changedSinceSetUp(), std::vector<std::string>{});
    }
    // The channel still takes its own document.
    EXPECT_TRUE(channel->SetChannelParameters("", kChannelProtocol, was));
}

// A reference in a value is the character it names, or the document is refused whole: a value is
// never cut at a reference nor given one as text, in a parameter document as in a channel's.
TEST_F(RobustnessDocumentTest, AReferenceInAValueIsItsCharacterOrTheDocumentChangesNothing) {
    dtm->Config(testsupport::kWritingUser);
    auto channel = dtm->Context()->Parameters()->Channels()->ChannelList()->Item(1);
    // Each value is inserted just after this text, at the start of the channel's existing
    // frameApplicationTag value.
    const std::string tagged = "frameApplicationTag=\"";
    const struct {
        const char* reference;
        const char* character;  // nullptr: refused
    } cases[] = {
        {"&#65;", "A"},    {"&#x41;", "A"},       {"&amp;", "&"},        {"&#xE4;", "\xC3\xA4"},
        {"&#0;", nullptr}, {"&#xFFFE;", nullptr}, {"&#xD800;", nullptr}, {"&foo;", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        // For "&#65;" the value sent is "W30&#65;x" and the value expected back is "W30Ax". For a
        // refused reference `read` stays empty and is not used.
        const std::string value = std::string("W30") + c.reference + "x";
        const std::string read = c.character ? std::string("W30") + c.character + "x" : "";
        // Read again before every case, because each accepted case changes the descriptor. A
        // refused case must leave whatever the previous case wrote.
        const std::string descriptor = item("PHYS/DESCRIPTOR")->TransientValue().toString();
        // The call must succeed exactly when the reference names a character.
        EXPECT_EQ(dtm->SetParameters("", fdtDocument(parameterBody(parameterVariable("PHYS/DESCRIPTOR", value)))),
                  c.character != nullptr);
        EXPECT_EQ(item("PHYS/DESCRIPTOR")->TransientValue().toString(), c.character ? read : descriptor);

        // Read fresh for the same reason as the descriptor: an earlier accepted case has already
        // changed the channel's document.
        const std::string was = channel->GetChannelParameters("", kChannelProtocol);
        std::string document = was;
        const size_t at = document.find(tagged);
        ASSERT_NE(at, std::string::npos) << was;
        document.insert(at + tagged.size(), value);
        EXPECT_EQ(channel->SetChannelParameters("", kChannelProtocol, document), c.character != nullptr);
        const std::string now = channel->GetChannelParameters("", kChannelProtocol);
        if (c.character) {
            xml::Document written;
            ASSERT_TRUE(xml::loadText(written, now));
            // Reads the attribute back from the parsed FDTChannel element rather than from the
            // text, so a reference written back in another escaped form still matches.
            const auto tag =
                xml::attribute(xml::descendant(written, xml::schema::kProfibusChannelParameter, "FDTChannel"), "",
                               "frameApplicationTag");
            // Only the start of the tag is checked, because the channel's old tag value follows
            // the inserted text.
            EXPECT_TRUE(tag && tag->starts_with(read)) << now;
        } else {
            EXPECT_EQ(now, was);
        }
    }
}

TEST_F(RobustnessDocumentTest, CommunicationAnswersNobodyAskedForChangeNothing) {
    // No request was opened under "unknown", so each answer arrives for nothing that was asked.
    for (const auto& [name, document] :
         malformed("<ReadResponse><fdt:CommunicationData slot=\"0\" index=\"18\" data=\"41\"/></ReadResponse>")) {
        SCOPED_TRACE(name);
        dtm->OnConnectResponse("unknown", document);
        dtm->OnTransactionResponse("unknown", document);
        dtm->OnDisconnectResponse("unknown", document);
        dtm->OnAbort("unknown");
        // Lets anything the four callbacks queued run before the data set is compared.
        loop.runUntilIdle();
        EXPECT_EQ(changedSinceSetUp(), std::vector<std::string>{});
    }
}

// A settings file or a dictionary beside the library that is broken reads as missing: the
// instance is built as it would be without it.
class RobustnessFilesTest : public RobustnessDocumentTest {
  protected:
    // Does not run the parent's SetUp, so the baseline is an unedited new instance. The instance
    // is then dropped, so each case writes its file first and builds a new instance that reads it.
    void SetUp() override {
        DTMMainTest::SetUp();
        newInstance();
        before = snapshot();
        functions = dtm->GetFunctions(kPhase);
        dtm.reset();
    }
    std::string functions;
};

std::vector<std::pair<std::string, std::string>> brokenTexts() {
    std::string binary;
    // Byte k is (k*37) & 0xFF; for k=7 that is 259 & 0xFF = 3. Because 37 is odd, the 4096 bytes
    // contain each of the 256 byte values 16 times.
    for (int k = 0; k < 4096; ++k) binary += static_cast<char>((k * 37) & 0xFF);
    return {
        {"binary", binary},
        {"one endless line", std::string(1 << 20, '[')},
        {"cut off", "[TimeCritical]\nTrace=Extern"},
        {"bad numbers", "[TimeCritical]\nTraceFileSizeInMB=99999999999999999999\nDownloadWriteDelay=-1e300\n"},
        {"no sections", "=\n==\n[\n]\n[]\nTrace=ExternalFile\n"},
    };
}

TEST_F(RobustnessFilesTest, ABrokenSettingsFileReadsAsNoSettings) {
    for (const auto& [name, text] : brokenTexts()) {
        SCOPED_TRACE(name);
        // Cleared before each case so a trace switch set by an earlier case cannot carry over into
        // this one.
        QDV730DTM::ResetTraceSwitches();
        writeIni(text);
        newInstance();
        EXPECT_EQ(changedSinceSetUp(), std::vector<std::string>{});
        // The function list must match the one recorded by an instance built without the file.
        EXPECT_EQ(dtm->GetFunctions(kPhase), functions);
        EXPECT_FALSE(std::filesystem::exists(path("TraceInfoFile.txt")));
    }
}

TEST_F(RobustnessFilesTest, ABrokenDictionaryLeavesTheDataSetAsWithoutIt) {
    auto cases = brokenTexts();
    // The dictionary is XML, so the malformed documents are added too, each wrapping a language
    // section.
    for (auto& [name, text] : malformed("<language id=\"1033\"><section name=\"keys\"/></language>"))
        cases.push_back({name, text});
    // Well-formed, but its entries have keys and no text.
    cases.push_back({"entries without text",
                     "<DTMDictionary><language id=\"1033\"><section name=\"units\"><entry key=\"unit_1001\"/>"
                     "</section><section name=\"keys\"><entry key=\"dtm_title\"/></section></language>"
                     "</DTMDictionary>"});
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // Written before newInstance so the new instance reads it.
        write("XMLData/DTMDictionary.xml", text);
        newInstance();
        EXPECT_EQ(changedSinceSetUp(), std::vector<std::string>{});
        // Another language than the dictionary has is refused; the values stay.
        EXPECT_NO_THROW(dtm->SetLanguage(1031));
        EXPECT_NO_THROW(dtm->GetInformation());
        EXPECT_EQ(changedSinceSetUp(), std::vector<std::string>{});
    }
}

TEST_F(RobustnessDocumentTest, AProjectWithHostileValuesLoadsAnInstanceThatStillServesTheFrame) {
    // The bag first receives the SetUp state through WriteProperties. Single properties are then
    // overwritten with values of the wrong type, out of range or oversized. Names with .Flags or
    // .Unit address an element's flags or unit.
    auto bag = std::make_shared<com::PropertyBag>();
    std::vector<com::Variant> args{com::Variant(com::ObjectPtr(bag))};
    com::invoke(dtm, "WriteProperties", args);
    bag->WriteProperty("FUNC/1/AI/HI_LIM", com::Variant("abc"));
    bag->WriteProperty("FUNC/1/AI/HI_HI_LIM", com::Variant(1e300));
    bag->WriteProperty("FUNC/1/AI/LO_LIM.Flags", com::Variant("garbage"));
    bag->WriteProperty("FUNC/1/AI/LO_LO_LIM.Unit", com::Variant(int32_t{99999}));
    bag->WriteProperty("PHYS/IDENT_NUMBER_SELECTOR", com::Variant(-7.5));
    bag->WriteProperty("PHYS/TAG_DESC", com::Variant(std::string(100000, 'x')));
    bag->WriteProperty("DeviceIdentity.ManufacturerId", com::Variant(com::Date{1e9}));

    // A new instance loads the damaged bag. `args` still holds the same bag.
    dtm = QDV730DTM::DTMMain::Create();
    ASSERT_TRUE(dtm->Environment("PA_FT_101", frame));
    com::invoke(dtm, "ReadProperties", args);
    // Every element the damage did not reach is loaded as saved.
    const std::vector<std::string> damaged{"FUNC/1/AI/HI_LIM",    "FUNC/1/AI/HI_HI_LIM",        "FUNC/1/AI/LO_LIM",
                                           "FUNC/1/AI/LO_LO_LIM", "PHYS/IDENT_NUMBER_SELECTOR", "PHYS/TAG_DESC"};
    // Only transient values are compared, and names beginning "~/" are skipped.
    for (const auto& [name, state] : snapshot()) {
        if (std::find(damaged.begin(), damaged.end(), name) != damaged.end() || name.starts_with("~/")) continue;
        EXPECT_TRUE(state.transient.same(before.at(name).transient)) << name;
    }
    // Each call serves the frame from the loaded instance and must not throw. The last call writes
    // the project back into the bag.
    EXPECT_NO_THROW(dtm->GetParameters(""));
    EXPECT_NO_THROW(dtm->GetDocumentation(functionCall(10)));
    EXPECT_NO_THROW(dtm->GetChannels());
    EXPECT_NO_THROW(com::invoke(dtm, "WriteProperties", args));
}

}  // namespace
}  // namespace dtmmaintest
