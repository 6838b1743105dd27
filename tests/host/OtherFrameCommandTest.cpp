// The command-line frame with documents as another FDT tool writes them: a parameter document in
// other prefixes beside a secret written without its value, and a project whose channel another
// tool wrote, which keeps the frame's tag through load and save, or, when it cannot be read,
// refuses the project naming the channel.

#include <gtest/gtest.h>

#include <string>

#include "host/CommandLineFrame.h"
#include "host/ProjectStore.h"
#include "tests/support/CommandLineFixture.h"
#include "tests/support/Encodings.h"
#include "tests/support/NestedElements.h"

namespace {

// The namespace of a channel document; the damaged cases open their root in it, and the namespace
// error names it as the one expected.
constexpr const char* kChannelSchema = "x-schema:FDTProfibusChannelParameterSchema.xml";

// Tests for a substring; an empty part always counts as found.
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each test starts from a project that the command "new" has just made, so every case begins from
// the frame's own channel documents.
class OtherFrameCommandTest : public testsupport::CommandLineFixture {
  protected:
    // The base SetUp runs first so that path and run work. An ASSERT here stops the test before
    // its body if "new" fails.
    void SetUp() override {
        CommandLineFixture::SetUp();
        ASSERT_EQ(run({"new"}).status, host::kExitOk);
    }
    // The project with its first channel's stored document replaced.
    void storeChannel(const std::string& document) {
        // Edits the file directly, not through a command. Put stores the bag again under its own
        // prog id and tag, and save writes the file. Without both steps, the next command would
        // read the old channel.
        host::ProjectStore store(path("project.qdv"));
        store.load();
        com::PropertyBag bag = store.bag(host::kProjectSystemTag);
        bag.WriteProperty("Channel1", com::Variant(document));
        store.put(store.progId(host::kProjectSystemTag), host::kProjectSystemTag, bag);
        store.save();
    }
};

// The document uses the prefixes p and dt rather than the frame's own. It holds a secret that has
// a statusFlag but no Value element, beside a text given as a Variant's data attribute.
TEST_F(OtherFrameCommandTest, SetTakesAnotherToolsDocumentAndSaysWhatItSkipped) {
    const std::string doc =
        "<p:FDT xmlns:p=\"x-schema:DTMParameterSchema.xml\" xmlns:dt=\"x-schema:FDTDataTypesSchema.xml\">\n"
        " <p:DtmDevice><p:ExportedVariables><dt:DtmVariables>\n"
        "  <dt:DtmVariable statusFlag=\"ok\" name=\"PHYS/MANU/SERVICE_PASSWORD\"/>\n"
        "  <dt:DtmVariable name=\"PHYS/TAG_DESC\"><dt:Value><dt:Variant data=\"OTHER TOOL\"/></dt:Value>"
        "</dt:DtmVariable>\n"
        " </dt:DtmVariables></p:ExportedVariables></p:DtmDevice></p:FDT>\n";
    // The document is the run's input. The empty name comes back as '' in the reply.
    const Result r = run({"set", "", "-"}, doc);
    EXPECT_EQ(r.status, host::kExitOk) << r.err;
    // The secret, written without its value as the DTM writes it, asks for nothing.
    EXPECT_EQ(r.out, "Set ''; saved " + path("project.qdv") + "\n");
    // get prints the value as a string attribute, which shows that the Variant data was taken and
    // saved.
    EXPECT_TRUE(has(run({"get", "PHYS/TAG_DESC"}).out, "string=\"OTHER TOOL\""));
}

// The channel document uses the prefix c and carries a tag the frame set, FRAME-7. The set below
// makes the frame load the project and save it again.
TEST_F(OtherFrameCommandTest, AChannelAnotherToolWroteKeepsTheFramesTagThroughLoadAndSave) {
    storeChannel(
        std::string("<c:FDT xmlns:c=\"") + kChannelSchema +
        "\" xmlns:t=\"x-schema:FDTDataTypesSchema.xml\">\n <c:FDTChannel frameApplicationTag=\"FRAME-7\" "
        "t:id=\"AI1\">\n  <c:DpV1Address index=\"26\" slotNumber=\"1\" api=\"0\"/>\n </c:FDTChannel>\n</c:FDT>");
    // The set names no channel. The tag can survive only if the save writes the other tool's
    // channel back with its tag.
    ASSERT_EQ(run({"set", "PHYS", "-"},
                  "<FDT xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\"><DtmDevice><fdt:DtmVariable "
                  "name=\"PHYS/TAG_DESC\"><fdt:Value><fdt:Display string=\"SAVED AGAIN\"/></fdt:Value>"
                  "</fdt:DtmVariable></DtmDevice></FDT>")
                  .status,
              host::kExitOk);
    const Result r = run({"channels"});
    EXPECT_EQ(r.status, host::kExitOk) << r.err;
    // Only the start of the output is printed on failure, because the channel documents are long.
    EXPECT_TRUE(has(r.out, "frameApplicationTag=\"FRAME-7\"")) << r.out.substr(0, 600);
}

// A damaged project names the file, then the channel and why, and is left as it was.
TEST_F(OtherFrameCommandTest, AProjectWhoseChannelCannotBeReadIsRefusedNamingTheChannelAndWhy) {
    // The root binds the channel namespace as the default, so the children need no prefix.
    const std::string open = std::string("<FDT xmlns=\"") + kChannelSchema + "\">";
    struct Case {
        std::string document;
        const char* why;
    };
    // Each case pairs a stored channel with the words the refusal must hold. They cover nesting
    // depth, a foreign namespace, a DTD, an unreadable number, XML that is not well-formed, and
    // texts passed through testsupport::widened.
    const Case cases[] = {
        {open + "<FDTChannel>" + testsupport::nestedElements(20000) + "</FDTChannel></FDT>",
         "elements nested deeper than 256 levels"},
        {"<FDT xmlns=\"urn:other\"><FDTChannel frameApplicationTag=\"X\"/></FDT>",
         "its root is in the namespace urn:other, not x-schema:FDTProfibusChannelParameterSchema.xml or none"},
        {"<!DOCTYPE FDT [<!ENTITY e \"x\">]>" + open + "<FDTChannel frameApplicationTag=\"&e;\"/></FDT>",
         "document type declarations (DTD) are not allowed"},
        {open + "<FDTChannel number=\"-3\"/></FDT>", "its item number=\"-3\" cannot be read"},
        {open + "<FDTChannel><o:DpAddress xmlns:o=\"urn:other\" bitPosition=\"0\" bitLength=\"8\"/></FDTChannel></FDT>",
         "its DpAddress is in the namespace urn:other"},
        // Not well-formed.
        {open + "<FDTChannel frameApplicationTag=\"C23&#0;x\"/></FDT>",
         "the attribute \"frameApplicationTag\" of the element \"FDTChannel\" is not well-formed: the character "
         "reference \"&#0;\" is no XML character"},
        {open + "<FDTChannel frameApplicationTag=\"W30 &foo;\"/></FDT>",
         "the reference \"&foo;\" names an entity never declared"},
        {open + "<FDTChannel frameApplicationTag=\"C23\x01x\"/></FDT>", "it holds the character U+0001"},
        {open + "<FDTChannel frameApplicationTag=\"X\"/></FDT>garbage", "it holds text after its root element"},
        {"<?xml encoding=\"UTF-8\"?>" + open + "<FDTChannel frameApplicationTag=\"X\"/></FDT>",
         "its declaration does not begin with its version"},
        {"<?xml version=\"1.0\" standalone=\"maybe\"?>" + open + "<FDTChannel frameApplicationTag=\"X\"/></FDT>",
         "its declaration gives standalone=\"maybe\""},
        {open + "<FDTChannel frameApplicationTag=\"X\"><q:x/></FDTChannel></FDT>",
         "no declaration binds the prefix \"q\" of the element \"q:x\""},
        {open + "<FDTChannel q:frameApplicationTag=\"X\"/></FDT>",
         "no declaration binds the prefix \"q\" of the attribute \"q:frameApplicationTag\""},
        {open + "<!-- a -- b --><FDTChannel frameApplicationTag=\"X\"/></FDT>",
         "a comment holds \"--\" before its end"},
        {open + "<FDTChannel frameApplicationTag=\"A<B\"/></FDT>", "it holds \"<\", which a value holds only as"},
        {open + "<FDTChannel>]]></FDTChannel></FDT>", "it holds \"]]>\", which only ends a CDATA section"},
        {open + "<FDTChannel frameApplicationTag=\"X\"/></FDT>" + std::string(1, '\0') + "<x/>",
         "it holds the character U+0000"},
        {"<?xml version=\"1.0\" encoding=\"\"?>" + open + "<FDTChannel/></FDT>", "which is no encoding name"},
        {open + "<FDTChannel xmlns:xml=\"urn:x\"/></FDT>", "binds the prefix xml to \"urn:x\""},
        {open + "<FDTChannel xmlns:p=\"\"/></FDT>", "declares the prefix \"p\" empty"},
        {open + "<FDTChannel><c:a:b xmlns:c=\"u\"/></FDTChannel></FDT>", "the element name \"c:a:b\" holds two colons"},
        {open + "<FDTChannel><?pi a\x01"
                "b?></FDTChannel></FDT>",
         "it holds the character U+0001"},
        {testsupport::widened(open + "<FDTChannel frameApplicationTag=\"A<B\"/></FDT>", 2, false, true),
         "it holds \"<\""},
        {testsupport::widened(open + "<FDTChannel><c:a:b xmlns:c=\"u\"/></FDTChannel></FDT>", 4, true, true),
         "holds two colons"},
        {testsupport::widened(open + "<FDTChannel frameApplicationTag=\"L", 2, true, true) + "\xD8" + '\0' +
             testsupport::widened("B\"/></FDT>", 2, true, false),
         "it holds a lone surrogate 0xD800, which is no character in UTF-16"},
    };
    // Every case replaces the same Channel1 in the one project made in SetUp, so no case depends
    // on the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        storeChannel(c.document);
        // The file's bytes are taken before the commands run. The check after the inner loop
        // proves that a refusal leaves the file unwritten.
        const std::string saved = read("project.qdv");
        // Both commands read the channels, so both must refuse in the same way.
        for (const char* command : {"get", "channels"}) {
            const Result r = run({command});
            // A damaged channel is a refusal, not a usage error, and the run does not end with
            // kExitOk.
            EXPECT_EQ(r.status, host::kExitRefused) << command;
            // The file first, then what is wrong inside it.
            EXPECT_TRUE(r.err.starts_with("qdv730-frame: " + path("project.qdv") +
                                          ": The project file is damaged: the parameters of channel AI1 cannot be "
                                          "read: "))
                << r.err;
            // The reason follows the fixed prefix. Each case checks only a part of it, so the
            // wording around that part may change.
            EXPECT_TRUE(has(r.err, c.why)) << r.err;
        }
        EXPECT_EQ(read("project.qdv"), saved);
    }
}

}  // namespace
