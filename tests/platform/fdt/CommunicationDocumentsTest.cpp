/*
 * Checks the FDT communication documents. A CommunicationDocument of some DocumentKind is written
 * by toXml, either with the schema's namespaces or in the Shape::NoNamespace shape. It is read by
 * parseCommunicationDocument, which throws com::Error numbered kMalformedDocument, or by
 * tryParseCommunicationDocument, which gives a false result on refusal. As the comments below say,
 * a double-quoted text in the writer's own form is read without a tree and a text with a trailing
 * blank is read as a tree. So most cases repeat each text in those forms, and both ways must
 * agree. The helpers fill templates with prefixes and compare a one-line summary of the fields, or
 * a fragment of the refusal message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <regex>
#include <string_view>
#include <utility>

#include "platform/fdt/CommunicationDocuments.h"
#include "platform/xml/Document.h"
#include "platform/xml/Node.h"
#include "tests/support/NestedElements.h"
#include "tests/support/WrittenXml.h"

using namespace FDT;

namespace {

// The reference that plain puts in every document; later checks show communicationReference gives
// a uuid-shaped text, and expected field lines embed this same value.
const std::string kReference = communicationReference(1);

// A document of the given kind holding only kReference; every other field keeps its default, which
// each test then overrides as it needs.
CommunicationDocument plain(DocumentKind kind) {
    CommunicationDocument d;
    d.kind = kind;
    d.communicationReference = kReference;
    return d;
}

}  // namespace

TEST(CommunicationDocuments, EveryKindRoundTrips) {
    CommunicationDocument connect = plain(DocumentKind::ConnectRequest);
    connect.communicationReference.clear();
    connect.busAddress = 126;
    // The system tag holds the markup characters <, >, & and double quotes, so the round trip also
    // checks that they are escaped on writing and restored on reading.
    connect.systemTag = "FT-101 <main> & \"spare\"";

    CommunicationDocument connected = plain(DocumentKind::ConnectResponse);
    connected.busAddress = 12;

    CommunicationDocument read = plain(DocumentKind::ReadRequest);
    read.slot = 9;
    read.index = 255;

    CommunicationDocument answer = plain(DocumentKind::ReadResponse);
    answer.index = 17;
    answer.data = {0x00, 0x0C};

    CommunicationDocument write = plain(DocumentKind::WriteRequest);
    // A request with its reference cleared must also round-trip, so writing an empty reference
    // must read back as empty.
    write.communicationReference.clear();
    write.index = 34;
    write.data = {0x09, 0x99};

    CommunicationDocument denied = plain(DocumentKind::WriteResponse);
    denied.index = 34;
    denied.errorCode = {0x80, 0xB6, 0x00};

    CommunicationDocument refused;
    refused.kind = DocumentKind::CommunicationError;
    refused.error = CommunicationError{kErrorConnectionRefused, "FT-101", {}, "no answer"};

    CommunicationDocument disconnect = plain(DocumentKind::DisconnectRequest);
    CommunicationDocument disconnected = plain(DocumentKind::DisconnectResponse);
    disconnected.busAddress = 126;
    CommunicationDocument abort = plain(DocumentKind::Abort);
    abort.reason = kErrorDeviceLost;

    // Every kind is written, read back equal, and passed through the XML writer unchanged byte for
    // byte. It must also read the same with a trailing newline and in the shape without
    // namespaces, whose text must not contain "xmlns" at all.
    for (const auto& doc :
         {connect, connected, read, answer, write, denied, refused, disconnect, disconnected, abort}) {
        SCOPED_TRACE(elementName(doc.kind));
        const std::string text = toXml(doc);
        EXPECT_EQ(parseCommunicationDocument(text), doc) << text;
        // Written straight or through the XML writer, the text is the same; read straight or as
        // a tree (a blank at the end takes that way), the document is the same.
        EXPECT_EQ(xml::toString(*xml::parseText(text)), text);
        EXPECT_EQ(parseCommunicationDocument(text + "\n"), doc);
        // The earlier shape some frames answer in reads back the same.
        const std::string earlier = toXml(doc, Shape::NoNamespace);
        EXPECT_EQ(earlier.find("xmlns"), std::string::npos) << earlier;
        EXPECT_EQ(parseCommunicationDocument(earlier), doc) << earlier;
    }
}

// What a schema-aware frame checks: the namespaces, the required attributes in their places,
// the data as fdt:CommunicationData@byteArray, a uuid as the reference, and no attribute of ours.
TEST(CommunicationDocuments, WrittenDocumentsHaveTheFdtShape) {
    CommunicationDocument connect = plain(DocumentKind::ConnectRequest);
    connect.communicationReference.clear();
    connect.busAddress = 126;
    connect.systemTag = "FT-101";
    CommunicationDocument answer = plain(DocumentKind::ReadResponse);
    answer.index = 17;
    answer.data = {0x00, 0x0C};
    CommunicationDocument denied = plain(DocumentKind::WriteResponse);
    denied.index = 34;
    denied.errorCode = {0x80, 0xB6, 0x00};
    CommunicationDocument lost;
    lost.kind = DocumentKind::CommunicationError;
    lost.error = CommunicationError{kErrorDeviceLost, "FT-101", {}, "The device does not answer"};

    // Each case lists every attribute of the element in document order. A null value checks only
    // the name, which is how the uuid references are handled; they are matched against the regex
    // further down. A null byteArray means the element must have no CommunicationData child.
    struct Case {
        CommunicationDocument doc;
        const char* element;
        std::vector<std::pair<const char*, const char*>> attributes;  // every attribute, in order
        const char* byteArray;                                        // nullptr: no data part
    } cases[] = {
        {connect, "ConnectRequest", {{"api", "0"}, {"busAddress", "126"}, {"fdt:systemTag", "FT-101"}}, nullptr},
        {answer, "ReadResponse", {{"communicationReference", nullptr}, {"slot", "0"}, {"index", "17"}}, "000C"},
        {denied,
         "WriteResponse",
         {{"communicationReference", nullptr}, {"slot", "0"}, {"index", "34"}, {"errorCode", "80B600"}},
         nullptr},
        {lost,
         "fdt:CommunicationError",
         {{"communicationError", "deviceLost"}, {"tag", "FT-101"}, {"descriptor", "The device does not answer"}},
         nullptr},
    };
    // Five groups of 8, 4, 4, 4 and 12 hex digits in either letter case, matched against the whole
    // text.
    const std::regex uuid("[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        auto doc = xml::parseText(toXml(c.doc));
        xml::Node root = doc->document_element();
        EXPECT_STREQ(root.name(), "FDT");
        EXPECT_EQ(testsupport::attribute(root, "xmlns"), "x-schema:FDTProfibusDPV1CommunicationSchema.xml");
        EXPECT_EQ(testsupport::attribute(root, "xmlns:fdt"), "x-schema:FDTDataTypesSchema.xml");
        xml::Node e = root.first_child();
        EXPECT_STREQ(e.name(), c.element);
        std::vector<std::string> names;
        for (auto a : e.attributes()) names.emplace_back(a.name());
        // Asserting the count first keeps the indexing into c.attributes below within range.
        ASSERT_EQ(names.size(), c.attributes.size());
        for (size_t k = 0; k < names.size(); ++k) {
            EXPECT_EQ(names[k], c.attributes[k].first);
            if (c.attributes[k].second) {
                EXPECT_EQ(testsupport::attribute(e, names[k]), c.attributes[k].second);
            }
        }
        if (auto reference = testsupport::attribute(e, "communicationReference")) {
            EXPECT_TRUE(std::regex_match(*reference, uuid)) << *reference;
        }
        // The data child is looked up by its prefixed name and must carry byteArray as its only
        // attribute.
        xml::Node data = e.child("fdt:CommunicationData");
        EXPECT_EQ(bool(data), c.byteArray != nullptr);
        if (data) {
            EXPECT_EQ(testsupport::attribute(data, "byteArray"), c.byteArray);
            EXPECT_EQ(std::distance(data.attributes_begin(), data.attributes_end()), 1);
        }
    }
    // Different numbers give different references, and even the largest 48-bit value still yields
    // the uuid shape.
    EXPECT_NE(communicationReference(1), communicationReference(2));
    EXPECT_TRUE(std::regex_match(communicationReference(0xFFFFFFFFFFFFull), uuid));
}

TEST(CommunicationDocuments, ReadingTakesAnyPrefixAndAnOldSystemTag) {
    // Prefixes c and d bound to the same namespaces read like the writer's own, and the lower-case
    // "00ff" reads as the bytes 0x00 and 0xFF.
    auto parsed = parseCommunicationDocument(
        "<c:FDT xmlns:c='x-schema:FDTProfibusDPV1CommunicationSchema.xml' xmlns:d='x-schema:FDTDataTypesSchema.xml'>"
        "<c:ReadResponse slot='0' index='17'><d:CommunicationData byteArray='00ff'/></c:ReadResponse></c:FDT>");
    EXPECT_EQ(parsed.data, (std::vector<uint8_t>{0x00, 0xFF}));
    // A root without namespaces takes an unprefixed systemTag, and a missing api reads as 0.
    auto connect = parseCommunicationDocument("<FDT><ConnectRequest busAddress='5' systemTag='A'/></FDT>");
    EXPECT_EQ(connect.systemTag, "A");
    EXPECT_EQ(connect.api, 0);
    // Both forms in the writer's own shape: the first written holds, read with or without a tree.
    const std::string root =
        "<FDT xmlns=\"x-schema:FDTProfibusDPV1CommunicationSchema.xml\" "
        "xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\">";
    // When both systemTag forms are present, the one written first wins: "A" in the first order,
    // "B" in the second. The same holds read without a tree and, with the trailing newline, as a
    // tree.
    for (const auto& [attributes, tag] : {std::pair{"systemTag=\"A\" fdt:systemTag=\"B\"", "A"},
                                          std::pair{"fdt:systemTag=\"B\" systemTag=\"A\"", "B"}}) {
        const std::string xml = root + "<ConnectRequest busAddress=\"3\" " + attributes + "/></FDT>";
        SCOPED_TRACE(xml);
        EXPECT_EQ(parseCommunicationDocument(xml).systemTag, tag);
        EXPECT_EQ(parseCommunicationDocument(xml + "\n").systemTag, tag);
    }
}

TEST(CommunicationDocuments, MalformedDocumentsAreRefusedWithTheirFault) {
    // The earlier shape without a namespace of its own, its data in the data types'.
    const std::string kTyped = "<FDT xmlns:fdt='x-schema:FDTDataTypesSchema.xml'>";
    // Each case holds the reason for the refusal, the text, and a fragment the com::Error
    // description must contain.
    struct Case {
        const char* why;
        std::string xml;
        const char* mentions;
    } cases[] = {
        {"not XML", "<FDT><ReadRequest>", "parse"},
        {"DTD", "<!DOCTYPE FDT [<!ENTITY x SYSTEM 'file:///etc/passwd'>]><FDT><Abort/></FDT>", "DTD"},
        {"root", "<Frame><Abort/></Frame>", "root"},
        {"empty", "<FDT/>", "empty"},
        {"two elements", "<FDT><Abort/><Abort/></FDT>", "more than one"},
        {"unknown element", "<FDT><Transfer/></FDT>", "unknown"},
        {"no slot", "<FDT><ReadRequest index='1'/></FDT>", "slot"},
        {"slot 256", "<FDT><ReadRequest slot='256' index='1'/></FDT>", "slot"},
        {"negative index", "<FDT><ReadRequest slot='0' index='-1'/></FDT>", "index"},
        {"index with junk", "<FDT><ReadRequest slot='0' index='1x'/></FDT>", "index"},
        {"write without data", "<FDT><WriteRequest slot='0' index='1'/></FDT>", "no data"},
        {"data not hex",
         kTyped + "<WriteRequest slot='0' index='1'><fdt:CommunicationData byteArray='0G'/></WriteRequest></FDT>",
         "byteArray"},
        {"data odd",
         kTyped + "<WriteRequest slot='0' index='1'><fdt:CommunicationData byteArray='ABC'/></WriteRequest></FDT>",
         "byteArray"},
        {"data in a request without",
         kTyped + "<ReadRequest slot='0' index='1'><fdt:CommunicationData byteArray='00'/></ReadRequest></FDT>",
         "cannot carry data"},
        {"error code not hex", "<FDT><ReadResponse slot='0' index='1' errorCode='8'/></FDT>", "errorCode"},
        {"connect without address", "<FDT><ConnectRequest api='0'/></FDT>", "busAddress"},
        {"bus address 127", "<FDT><ConnectRequest api='0' busAddress='127'/></FDT>", "busAddress"},
        {"api 256", "<FDT><ConnectRequest api='256' busAddress='1'/></FDT>", "api"},
        // The writer's own form, read without a tree, refuses what the tree refuses.
        {"an attribute's prefix no declaration binds",
         "<FDT xmlns='x-schema:FDTProfibusDPV1CommunicationSchema.xml' xmlns:fdt='x-schema:FDTDataTypesSchema.xml'>"
         "<DisconnectResponse q:communicationReference='00000000-0000-4000-8000-000000000001' busAddress='126'/>"
         "</FDT>",
         "no declaration binds"},
        {"an attribute name with two colons",
         "<FDT xmlns='x-schema:FDTProfibusDPV1CommunicationSchema.xml' xmlns:fdt='x-schema:FDTDataTypesSchema.xml'>"
         "<ConnectRequest busAddress='126' fdt:systemTa:g='A'/></FDT>",
         "two colons"},
        {"an attribute's local part that begins with a digit",
         "<FDT xmlns='x-schema:FDTProfibusDPV1CommunicationSchema.xml' xmlns:fdt='x-schema:FDTDataTypesSchema.xml'>"
         "<ConnectRequest busAddress='126' fdt:1systemTag='A'/></FDT>",
         "begins its local part with the character U+0031"},
        {"an attribute name ending with its colon",
         "<FDT xmlns='x-schema:FDTProfibusDPV1CommunicationSchema.xml' xmlns:fdt='x-schema:FDTDataTypesSchema.xml'>"
         "<ConnectRequest busAddress='126' fdt:='A'/></FDT>",
         "ends with a colon"},
    };
    for (const auto& c : cases) {
        // In single quotes and in the double quotes of the writer's own form.
        std::string doubleQuoted = c.xml;
        // Every single quote becomes a double quote; no value in these texts contains an
        // apostrophe, so only the attribute delimiters change.
        std::replace(doubleQuoted.begin(), doubleQuoted.end(), '\'', '"');
        for (const std::string& xml : {c.xml, doubleQuoted}) {
            SCOPED_TRACE(std::string(c.why) + ": " + xml);
            try {
                parseCommunicationDocument(xml);
                ADD_FAILURE() << "accepted";
            } catch (const com::Error& e) {
                // A refusal must carry both the malformed-document number and a message naming its
                // fault, and the non-throwing reader must refuse the same text.
                EXPECT_EQ(e.number(), kMalformedDocument);
                EXPECT_NE(e.description().find(c.mentions), std::string::npos) << e.description();
            }
            EXPECT_FALSE(tryParseCommunicationDocument(xml));
        }
    }
}

// Documents as other tools write them: other prefixes, a default namespace on an inner element,
// attributes in another order, blanks, line breaks and comments between the elements, failures
// nested in a response, foreign namespaces and nesting deeper than any FDT document.
TEST(CommunicationDocuments, OtherToolsFormsReadByNamespace) {
    const std::string dpv1 = "x-schema:FDTProfibusDPV1CommunicationSchema.xml";
    const std::string types = "x-schema:FDTDataTypesSchema.xml";
    const std::string reference = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
    const std::string prefixed = "<c:FDT xmlns:c='" + dpv1 + "' xmlns:t='" + types + "'>\n";
    const std::string ours = "<FDT xmlns='" + dpv1 + "' xmlns:fdt='" + types + "'>";
    const std::string lost = "communicationError='deviceLost' descriptor='The device does not answer'";
    // A read response holding inner, that many elements down.
    auto nested = [&](int depth, const std::string& inner) {
        return ours + "<ReadResponse slot='0' index='17'>" + testsupport::nestedElements(depth, inner) +
               "</ReadResponse></FDT>";
    };
    const std::string deep = nested(300, "");
    const std::string deepError = nested(200, "<fdt:CommunicationError " + lost + "/>");

    // When kind is nullopt the text must be refused, and expect is then a fragment of the message;
    // otherwise expect is the summary that fields gives.
    struct Case {
        const char* what;
        std::string xml;
        std::optional<DocumentKind> kind;  // nullopt: refused
        std::string expect;                // refused: what the message names; else the fields, as fields() gives them
    } cases[] = {
        {"read response, other prefixes, attributes reordered, line breaks",
         prefixed + "  <c:ReadResponse\n index='17'\tslot='0' communicationReference='" + reference +
             "'>\n    <t:CommunicationData byteArray='000c'/>\n  </c:ReadResponse>\n</c:FDT>\n",
         DocumentKind::ReadResponse, "0/17 000C"},
        {"default namespaces on the inner elements",
         "<p:FDT xmlns:p='" + dpv1 + "'><ReadResponse xmlns='" + dpv1 +
             "' slot='9' index='33'><CommunicationData xmlns='" + types +
             "' byteArray='41200000'/></ReadResponse></p:FDT>",
         DocumentKind::ReadResponse, "9/33 41200000"},
        {"write response with an error code, a comment between",
         prefixed + "<!-- answered --><c:WriteResponse errorCode='80B600' index='34' slot='0'/></c:FDT>",
         DocumentKind::WriteResponse, "0/34 error 80B600"},
        {"connect response",
         prefixed + "<c:ConnectResponse busAddress='12' communicationReference='" + reference + "'/></c:FDT>",
         DocumentKind::ConnectResponse, "ref 6F9619FF-8B86-D011-B42D-00C04FC964FF"},
        {"communication error below FDT, another prefix", prefixed + "<t:CommunicationError " + lost + "/></c:FDT>",
         DocumentKind::CommunicationError, "deviceLost"},
        {"communication error nested in a read response",
         prefixed + "<c:ReadResponse slot='0' index='17'><t:CommunicationError " + lost + "/></c:ReadResponse></c:FDT>",
         DocumentKind::CommunicationError, "deviceLost"},
        {"communication error beside data, in the writer's own form",
         ours + "<ReadResponse slot='0' index='17'><fdt:CommunicationData byteArray='00'/><fdt:CommunicationError " +
             lost + "/></ReadResponse></FDT>",
         DocumentKind::CommunicationError, "deviceLost"},
        {"communication error beside a response below FDT",
         ours + "<WriteResponse slot='0' index='34'/><fdt:CommunicationError " + lost + "/></FDT>",
         DocumentKind::CommunicationError, "deviceLost"},
        {"communication error 200 levels down", deepError, DocumentKind::CommunicationError, "deviceLost"},
        {"a failure named so in another namespace is no answer either",
         ours + "<ReadResponse slot='0' index='17'><fdt:CommunicationData byteArray='01'/><CommunicationError " + lost +
             "/></ReadResponse></FDT>",
         std::nullopt, "unknown element <CommunicationError> in the namespace " + dpv1 + " inside <ReadResponse>"},
        {"connect request, system tag in another prefix",
         "<FDT xmlns='" + dpv1 + "' xmlns:dt='" + types +
             "'><ConnectRequest dt:systemTag='FT-101' busAddress='5' api='0'/></FDT>",
         DocumentKind::ConnectRequest, "tag FT-101"},
        {"connect request, system tag under a default namespace",
         prefixed + "<c:ConnectRequest xmlns='" + types + "' busAddress='5' t:systemTag='FT-102'/></c:FDT>",
         DocumentKind::ConnectRequest, "tag FT-102"},
        {"connect request, a systemTag of a foreign namespace is none",
         prefixed + "<c:ConnectRequest xmlns:o='urn:other' busAddress='5' o:systemTag='X'/></c:FDT>",
         DocumentKind::ConnectRequest, "tag "},
        {"the earlier shape without namespaces", "<FDT><ReadResponse slot='0' index='1'/></FDT>",
         DocumentKind::ReadResponse, "0/1 "},
        {"foreign root", "<FDT xmlns='x-schema:DTMParameterSchema.xml'><ReadResponse slot='0' index='1'/></FDT>",
         std::nullopt, "namespace"},
        {"root in the data types namespace", "<t:FDT xmlns:t='" + types + "'><Abort/></t:FDT>", std::nullopt,
         "namespace"},
        {"root with an undeclared prefix", "<c:FDT><c:Abort/></c:FDT>", std::nullopt,
         "no declaration binds the prefix \"c\" of the element \"c:FDT\""},
        {"response in a foreign namespace",
         "<FDT xmlns='" + dpv1 + "' xmlns:o='urn:other'><o:ReadResponse slot='0' index='1'/></FDT>", std::nullopt,
         "unknown element"},
        {"data in a foreign namespace",
         ours + "<WriteRequest xmlns:o='urn:other' slot='0' index='1'><o:CommunicationData "
                "byteArray='00'/></WriteRequest></FDT>",
         std::nullopt, "unknown element <o:CommunicationData> in the namespace urn:other inside <WriteRequest>"},
        {"data under an undeclared prefix",
         "<FDT xmlns='" + dpv1 +
             "'><WriteRequest slot='0' index='1'><fdt:CommunicationData byteArray='00'/></WriteRequest></FDT>",
         std::nullopt, "no declaration binds the prefix \"fdt\" of the element \"fdt:CommunicationData\""},
        {"data written as text",
         ours + "<ReadResponse slot='0' "
                "index='17'><fdt:CommunicationData>42C80000</fdt:CommunicationData></ReadResponse></FDT>",
         std::nullopt, "<fdt:CommunicationData> holds text"},
        {"data without its bytes",
         ours + "<ReadResponse slot='0' index='17'><fdt:CommunicationData/></ReadResponse></FDT>", std::nullopt,
         "<ReadResponse> carries <fdt:CommunicationData> without its byteArray"},
        {"an element inside the data",
         ours + "<ReadResponse slot='0' index='17'><fdt:CommunicationData "
                "byteArray='00'><Status/></fdt:CommunicationData></ReadResponse></FDT>",
         std::nullopt, "unknown element <Status> in the namespace " + dpv1 + " inside <fdt:CommunicationData>"},
        {"a response that holds text", ours + "<WriteResponse slot='0' index='34'>failed</WriteResponse></FDT>",
         std::nullopt, "<WriteResponse> holds text"},
        {"nested 300 levels deep", deep, std::nullopt, "deeper"},
        {"the data twice, the same bytes in another spelling",
         prefixed +
             "<c:ReadResponse slot='0' index='17'><t:CommunicationData byteArray='0a0B'/>"
             "<CommunicationData xmlns='" +
             types + "' byteArray='0A0b'/></c:ReadResponse></c:FDT>",
         DocumentKind::ReadResponse, "0/17 0A0B"},
        {"the data of a response twice, differing",
         ours + "<ReadResponse slot='0' index='17'><fdt:CommunicationData byteArray='0A'/>"
                "<fdt:CommunicationData byteArray='0B'/></ReadResponse></FDT>",
         std::nullopt, "<ReadResponse> carries two CommunicationData that differ"},
        {"the data of a request twice, differing",
         ours + "<WriteRequest slot='0' index='1'><fdt:CommunicationData byteArray='0A'/>"
                "<fdt:CommunicationData byteArray=''/></WriteRequest></FDT>",
         std::nullopt, "<WriteRequest> carries two CommunicationData that differ"},
    };
    // A short summary per kind: the failure's name, the connect tag or reference, or else
    // slot/index followed by the data in hex, or "error " and the error code when one is present.
    auto fields = [](const CommunicationDocument& d) -> std::string {
        switch (d.kind) {
            case DocumentKind::CommunicationError:
                return d.error ? d.error->communicationError : "";
            case DocumentKind::ConnectRequest:
                return "tag " + d.systemTag;
            case DocumentKind::ConnectResponse:
                return "ref " + d.communicationReference;
            default:
                return std::to_string(d.slot) + "/" + std::to_string(d.index) + " " +
                       (d.errorCode.empty() ? toHex(d.data) : "error " + toHex(d.errorCode));
        }
    };
    for (const auto& c : cases) {
        // As written, and in double quotes as the writer's own form would have them.
        std::string doubleQuoted = c.xml;
        std::replace(doubleQuoted.begin(), doubleQuoted.end(), '\'', '"');
        for (const std::string& xml : {c.xml, doubleQuoted}) {
            // Traces are cut to 400 characters because the nested cases run to hundreds of
            // elements.
            SCOPED_TRACE(std::string(c.what) + ": " + xml.substr(0, 400));
            try {
                const CommunicationDocument d = parseCommunicationDocument(xml);
                // A text that should be refused but is accepted fails here, and the assertion
                // skips the field checks for that form.
                ASSERT_TRUE(c.kind) << "accepted as " << elementName(d.kind);
                EXPECT_EQ(d.kind, *c.kind);
                EXPECT_EQ(fields(d), c.expect);
            } catch (const com::Error& e) {
                EXPECT_FALSE(c.kind) << e.description();
                EXPECT_NE(e.description().find(c.expect), std::string::npos) << e.description();
            }
        }
    }
}

namespace {

// Every field a document of its kind carries, as one line.
std::string fieldsOf(const CommunicationDocument& d) {
    // The line always starts with the element name and "ref=", even when the reference is empty.
    // An absent bus address prints as -1, and a failure without its error part prints "none".
    std::string line = std::string(elementName(d.kind)) + " ref=" + d.communicationReference;
    switch (d.kind) {
        case DocumentKind::CommunicationError:
            return line + " " +
                   (d.error ? d.error->communicationError + " tag=" + d.error->tag +
                                  " code=" + toHex(d.error->errorCode) + " " + d.error->descriptor
                            : std::string("none"));
        case DocumentKind::ConnectRequest:
            return line + " api=" + std::to_string(d.api) + " bus=" + std::to_string(d.busAddress.value_or(-1)) +
                   " tag=" + d.systemTag;
        case DocumentKind::ConnectResponse:
        case DocumentKind::DisconnectResponse:
            return line + " bus=" + std::to_string(d.busAddress.value_or(-1));
        case DocumentKind::Abort:
            return line + " reason=" + d.reason;
        default:
            return line + " " + std::to_string(d.slot) + "/" + std::to_string(d.index) + " data=" + toHex(d.data) +
                   " error=" + toHex(d.errorCode);
    }
}

// xml read as the fields expect gives, or refused naming expect.
void expectRead(const std::string& xml, const std::string& expect, bool refused) {
    // With refused false the whole summary must equal expect; with refused true expect is only a
    // fragment the refusal message must contain.
    try {
        const CommunicationDocument d = parseCommunicationDocument(xml);
        EXPECT_FALSE(refused) << "accepted as " << fieldsOf(d);
        EXPECT_EQ(fieldsOf(d), expect);
    } catch (const com::Error& e) {
        EXPECT_TRUE(refused) << e.description();
        EXPECT_NE(e.description().find(expect), std::string::npos) << e.description();
    }
}

// text with each mark ("{r}") replaced by its value.
std::string filled(std::string text, std::initializer_list<std::pair<std::string_view, std::string>> marks) {
    // Marks are applied in list order, so a value inserted for an earlier mark is still searched
    // for later marks. Each search resumes after the inserted value, so a value containing its own
    // mark is not replaced again. For example, "{n}{n}" with "{n}" as "x" gives "xx".
    for (const auto& [mark, value] : marks)
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    return text;
}

// body with "{r}" made the prefix of the DP-V1 schema's elements and "{t}" that of the data types'.
std::string inShape(const std::string& body, const std::string& r, const std::string& t) {
    return filled(body, {{"{r}", r}, {"{t}", t}});
}

}  // namespace

// A frame may write its responses in the shape with the schema's namespace (under any prefix) or in
// the earlier shape with none, its data in none or in the data types' namespace. Each kind reads
// the same in every shape: the data and failures in the shape the response has, never a read
// without its bytes or a failure read as an answer.
TEST(CommunicationDocuments, EveryKindReadsTheSameInEveryShape) {
    const std::string dpv1 = "x-schema:FDTProfibusDPV1CommunicationSchema.xml";
    const std::string types = "x-schema:FDTDataTypesSchema.xml";
    // Each shape gives the root start tag and the prefixes for the two namespaces. An empty prefix
    // puts an element in the root's default namespace, or in none when no default is declared.
    const struct {
        const char* name;
        std::string root;  // the start tag of FDT
        const char* r;     // the prefix of the schema's elements
        const char* t;     // the prefix of the data types' elements
    } shapes[] = {
        {"the writer's", "<FDT xmlns='" + dpv1 + "' xmlns:fdt='" + types + "'>", "", "fdt:"},
        {"other prefixes", "<c:FDT xmlns:c='" + dpv1 + "' xmlns:d='" + types + "'>", "c:", "d:"},
        {"no namespace", "<FDT>", "", ""},
        {"no namespace, the data types' declared but unused", "<FDT xmlns:fdt='" + types + "'>", "", ""},
        {"no namespace, the data in the data types'", "<FDT xmlns:fdt='" + types + "'>", "", "fdt:"},
    };
    // The text in documents carries the reference as an attribute, while refRead is how fieldsOf
    // prints it in an expected line.
    const std::string ref = "communicationReference='" + kReference + "'";
    const std::string refRead = "ref=" + kReference;  // as fieldsOf says it
    const std::string lost = "communicationError='deviceLost' tag='FT-101' descriptor='The device does not answer'";
    const struct {
        const char* what;
        std::string body;
        std::string expect;  // the fields read, or what the refusal says
        bool refused = false;
    } cases[] = {
        {"read",
         "<{r}ReadResponse " + ref +
             " slot='1' index='26'><{t}CommunicationData byteArray='42C80000'/></{r}ReadResponse>",
         "ReadResponse " + refRead + " 1/26 data=42C80000 error="},
        {"read of no bytes",
         "<{r}ReadResponse " + ref + " slot='1' index='26'><{t}CommunicationData byteArray=''/></{r}ReadResponse>",
         "ReadResponse " + refRead + " 1/26 data= error="},
        {"read refused by the device", "<{r}ReadResponse " + ref + " slot='1' index='26' errorCode='80B000'/>",
         "ReadResponse " + refRead + " 1/26 data= error=80B000"},
        {"write", "<{r}WriteResponse " + ref + " slot='1' index='26'/>",
         "WriteResponse " + refRead + " 1/26 data= error="},
        {"write refused by the device", "<{r}WriteResponse " + ref + " slot='1' index='26' errorCode='80B600'/>",
         "WriteResponse " + refRead + " 1/26 data= error=80B600"},
        {"connect", "<{r}ConnectResponse " + ref + " busAddress='126'/>", "ConnectResponse " + refRead + " bus=126"},
        {"disconnect", "<{r}DisconnectResponse " + ref + " busAddress='12'/>",
         "DisconnectResponse " + refRead + " bus=12"},
        {"abort", "<{r}Abort " + ref + " reason='deviceLost'/>", "Abort " + refRead + " reason=deviceLost"},
        {"a failure", "<{t}CommunicationError " + lost + " errorCode='80B000'/>",
         "fdt:CommunicationError ref= deviceLost tag=FT-101 code=80B000 The device does not answer"},
        {"a failure inside a read",
         "<{r}ReadResponse " + ref + " slot='1' index='26'><{t}CommunicationError " + lost + "/></{r}ReadResponse>",
         "fdt:CommunicationError ref= deviceLost tag=FT-101 code= The device does not answer"},
        {"a failure beside the data of a read",
         "<{r}ReadResponse " + ref +
             " slot='1' index='26'><{t}CommunicationData byteArray='00'/><{t}CommunicationError " + lost +
             "/></{r}ReadResponse>",
         "fdt:CommunicationError ref= deviceLost tag=FT-101 code= The device does not answer"},
        {"a failure inside a connect",
         "<{r}ConnectResponse " + ref + " busAddress='126'><{t}CommunicationError " + lost + "/></{r}ConnectResponse>",
         "fdt:CommunicationError ref= deviceLost tag=FT-101 code= The device does not answer"},
        {"a write request",
         "<{r}WriteRequest " + ref + " slot='1' index='26'><{t}CommunicationData byteArray='0999'/></{r}WriteRequest>",
         "WriteRequest " + refRead + " 1/26 data=0999 error="},
        {"a connect request", "<{r}ConnectRequest api='0' busAddress='126' {t}systemTag='FT-101'/>",
         "ConnectRequest ref= api=0 bus=126 tag=FT-101"},
        {"the data of a read twice, differing",
         "<{r}ReadResponse slot='1' index='26'><{t}CommunicationData byteArray='0A'/><{t}CommunicationData "
         "byteArray='0B'/></{r}ReadResponse>",
         "ReadResponse> carries two CommunicationData that differ", true},
        {"data in a write response",
         "<{r}WriteResponse slot='1' index='26'><{t}CommunicationData byteArray='00'/></{r}WriteResponse>",
         "cannot carry data", true},
        {"data in a disconnect response",
         "<{r}DisconnectResponse busAddress='12'><{t}CommunicationData byteArray='00'/></{r}DisconnectResponse>",
         "cannot carry data", true},
    };
    // Every case is read in every shape, 17 bodies in 5 shapes, and the closing root tag takes the
    // same prefix as the schema's elements.
    for (const auto& shape : shapes) {
        const std::string close = "</" + std::string(shape.r) + "FDT>";
        for (const auto& c : cases) {
            const std::string xml = shape.root + inShape(c.body, shape.r, shape.t) + close;
            SCOPED_TRACE(std::string(shape.name) + ", " + c.what + ": " + xml);
            expectRead(xml, c.expect, c.refused);
        }
    }
}

// Where a failure, the data or their bytes may stand in a response another frame writes: in the
// data types' namespace under any prefix or in none, in the schema's own, in a foreign one, under
// a rebound fdt prefix, wrapped in an element the reader does not know, as a prefixed attribute,
// in either shape. Each form reads as its usual form does or is refused naming what stands there:
// never a success, never a read of no bytes.
TEST(CommunicationDocuments, AFailureOrDataIsReadWhereTheSchemasPutItOrRefusedNamingWhatStandsThere) {
    const std::string dpv1 = "x-schema:FDTProfibusDPV1CommunicationSchema.xml";
    const std::string types = "x-schema:FDTDataTypesSchema.xml";
    const std::string fdtRoot = "<FDT xmlns='" + dpv1 + "' xmlns:fdt='" + types + "'>";
    const std::string earlierRoot = "<FDT>";
    const std::string earlierTypedRoot = "<FDT xmlns:fdt='" + types + "'>";
    const std::string ref = "communicationReference='" + kReference + "'";
    const std::string refRead = "ref=" + kReference;  // as fieldsOf says it
    const std::string lost = "communicationError='deviceLost' tag='FT-101' descriptor='The device does not answer'";
    const std::string failure = "fdt:CommunicationError ref= deviceLost tag=FT-101 code= The device does not answer";
    const std::string read = "ReadResponse " + refRead + " 1/26 data=42C80000 error=";

    // An element of the data types where it may stand ({n} its local name, {a} its attributes), and
    // what the refusal of a failure and of the data there names ("": read as the usual form).
    const struct {
        const char* what;
        std::string root;
        std::string element;
        std::string failureRefused, dataRefused;
    } elementPlaces[] = {
        {"fdt: as usual", fdtRoot, "<fdt:{n} {a}/>", "", ""},
        {"another prefix", fdtRoot, "<d:{n} xmlns:d='" + types + "' {a}/>", "", ""},
        {"the data types' as the default namespace", fdtRoot, "<{n} xmlns='" + types + "' {a}/>", "", ""},
        {"no namespace under the FDT root", fdtRoot, "<{n} xmlns='' {a}/>", "", ""},
        {"the DP-V1 namespace", fdtRoot, "<{n} {a}/>", "unknown element <{n}> in the namespace " + dpv1,
         "unknown element <{n}> in the namespace " + dpv1 + " inside <ReadResponse>"},
        {"a foreign namespace", fdtRoot, "<o:{n} xmlns:o='urn:other' {a}/>",
         "unknown element <o:{n}> in the namespace urn:other",
         "unknown element <o:{n}> in the namespace urn:other inside <ReadResponse>"},
        {"a rebound fdt prefix", fdtRoot, "<fdt:{n} xmlns:fdt='urn:other' {a}/>",
         "unknown element <fdt:{n}> in the namespace urn:other",
         "unknown element <fdt:{n}> in the namespace urn:other inside <ReadResponse>"},
        // A failure is one wherever it stands; data a reader would have to look for are not read.
        {"wrapped in an unknown element", fdtRoot, "<Extension><fdt:{n} {a}/></Extension>", "",
         "unknown element <Extension> in the namespace " + dpv1 + " inside <ReadResponse>, around <fdt:{n}>"},
        {"the earlier shape, in no namespace", earlierRoot, "<{n} {a}/>", "", ""},
        {"the earlier shape, in the data types'", earlierTypedRoot, "<fdt:{n} {a}/>", "", ""},
    };
    // The responses and where the element stands in each ({x}).
    const struct {
        const char* what;
        std::string body;
        bool data;  // else a failure
    } elementHolders[] = {
        {"a failure in a connect", "<ConnectResponse " + ref + " busAddress='126'>{x}</ConnectResponse>", false},
        {"a failure in a disconnect", "<DisconnectResponse " + ref + " busAddress='126'>{x}</DisconnectResponse>",
         false},
        {"a failure in a read", "<ReadResponse " + ref + " slot='1' index='26'>{x}</ReadResponse>", false},
        {"a failure in a write", "<WriteResponse " + ref + " slot='1' index='26'>{x}</WriteResponse>", false},
        {"a failure in place of a response", "{x}", false},
        {"the data of a read", "<ReadResponse " + ref + " slot='1' index='26'>{x}</ReadResponse>", true},
    };
    // An attribute where it may stand ({n} its name, {v} its value; {t} the data types' prefix in
    // that root), and what the refusal names ("": read as the usual form).
    const struct {
        const char* what;
        std::string root;
        const char* t;
        std::string attribute;
        std::string refused;
    } attributePlaces[] = {
        {"without a prefix as usual", fdtRoot, "fdt:", "{n}='{v}'", ""},
        {"fdt:", fdtRoot, "fdt:", "fdt:{n}='{v}'", "the attribute fdt:{n} in the namespace " + types},
        {"a foreign namespace", fdtRoot, "fdt:", "xmlns:o='urn:other' o:{n}='{v}'",
         "the attribute o:{n} in the namespace urn:other"},
        {"without a prefix and fdt: beside it", fdtRoot, "fdt:", "{n}='{v}' fdt:{n}='{v}'",
         "the attribute fdt:{n} in the namespace " + types},
        {"the earlier shape, without a prefix", earlierRoot, "", "{n}='{v}'", ""},
        {"the earlier shape, fdt:", earlierTypedRoot, "fdt:", "fdt:{n}='{v}'",
         "the attribute fdt:{n} in the namespace " + types},
    };
    const struct {
        const char* what;
        std::string body;  // {x} where the attribute stands
        const char* name;
        const char* value;
        std::string usual;  // the usual form's reading
    } attributeHolders[] = {
        {"the error code of a read", "<ReadResponse " + ref + " slot='1' index='26' {x}/>", "errorCode", "80B000",
         "ReadResponse " + refRead + " 1/26 data= error=80B000"},
        {"the error code of a write", "<WriteResponse " + ref + " slot='1' index='26' {x}/>", "errorCode", "80B600",
         "WriteResponse " + refRead + " 1/26 data= error=80B600"},
        {"the error code of a failure", "<{t}CommunicationError " + lost + " {x}/>", "errorCode", "80B000",
         "fdt:CommunicationError ref= deviceLost tag=FT-101 code=80B000 The device does not answer"},
        {"the bytes of the data",
         "<ReadResponse " + ref + " slot='1' index='26'><{t}CommunicationData {x}/></ReadResponse>", "byteArray",
         "42C80000", read},
    };

    // Each text is read three ways: as written, which goes through a tree; double-quoted, which is
    // read without one where it is the writer's form; and double-quoted with a newline, which goes
    // through a tree again. All three must give the same result.
    const auto check = [](const std::string& what, const std::string& xml, const std::string& usual,
                          const std::string& refused) {
        // As written (read as a tree), in the double quotes of the writer's own form (read without
        // one where it is that form), and so with a blank after it (read as a tree again).
        std::string doubleQuoted = xml;
        std::replace(doubleQuoted.begin(), doubleQuoted.end(), '\'', '"');
        for (const std::string& form : {xml, doubleQuoted, doubleQuoted + "\n"}) {
            SCOPED_TRACE(what + ": " + form);
            expectRead(form, refused.empty() ? usual : refused, !refused.empty());
        }
    };
    // Every element holder is tried with every element place, 6 by 10. The {n} mark in the refusal
    // fragment is filled with the same local name as the element.
    for (const auto& holder : elementHolders)
        for (const auto& place : elementPlaces) {
            const char* name = holder.data ? "CommunicationData" : "CommunicationError";
            const std::string element =
                filled(place.element, {{"{n}", name}, {"{a}", holder.data ? "byteArray='42C80000'" : lost}});
            const std::string xml = place.root + filled(holder.body, {{"{x}", element}}) + "</FDT>";
            check(std::string(holder.what) + ", " + place.what, xml, holder.data ? read : failure,
                  filled(holder.data ? place.dataRefused : place.failureRefused, {{"{n}", name}}));
        }
    // Every attribute holder is tried with every attribute place, 4 by 6. {x} is filled before
    // {t}, so a {t} in the body is still replaced with the place's prefix.
    for (const auto& holder : attributeHolders)
        for (const auto& place : attributePlaces) {
            const std::string attribute = filled(place.attribute, {{"{n}", holder.name}, {"{v}", holder.value}});
            const std::string xml = place.root + filled(holder.body, {{"{x}", attribute}, {"{t}", place.t}}) + "</FDT>";
            check(std::string(holder.what) + ", " + place.what, xml, holder.usual,
                  filled(place.refused, {{"{n}", holder.name}}));
        }
}

// A failure or data written where the reader does not read it (on the FDT root, in another letter
// case, on an element that does not carry it) refuses the response, named, for read as absent it
// would make a failure a success or data no bytes; so does text beside the response. What other
// frames write that carries neither (namespace declarations, xsi attributes, an attribute of their
// own) is read past.
TEST(CommunicationDocuments, AFailureOrDataWhereItIsNotReadRefusesTheResponseAndOtherAttributesDoNot) {
    // The root start tag is left open so that each case can add its own attributes before the
    // closing ">".
    const std::string fdtRoot =
        "<FDT xmlns='x-schema:FDTProfibusDPV1CommunicationSchema.xml' "
        "xmlns:fdt='x-schema:FDTDataTypesSchema.xml'";
    const std::string xsi = " xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'";
    const std::string ref = "communicationReference='" + kReference + "'";
    const std::string written = "WriteResponse ref=" + kReference + " 1/26 data= error=";
    const std::string read = "ReadResponse ref=" + kReference + " 1/26 data=42C80000 error=";
    const std::string data = "<fdt:CommunicationData byteArray='42C80000'/>";
    const struct {
        const char* what;
        std::string xml;
        std::string expect;  // the fields read, or what the refusal names
        bool refused;
    } cases[] = {
        {"a device's error on the root",
         fdtRoot + " errorCode='80B600'><WriteResponse " + ref + " slot='1' index='26'/></FDT>",
         "<FDT> carries the attribute errorCode, which is not read there", true},
        {"an error in another letter case",
         fdtRoot + "><WriteResponse " + ref + " slot='1' index='26' ErrorCode='80B600'/></FDT>",
         "<WriteResponse> carries the attribute ErrorCode, which is not read there", true},
        {"an error in capitals on a read",
         fdtRoot + "><ReadResponse " + ref + " slot='1' index='26' ERRORCODE='80B000'>" + data +
             "</ReadResponse></FDT>",
         "<ReadResponse> carries the attribute ERRORCODE", true},
        {"an error on a connect", fdtRoot + "><ConnectResponse " + ref + " busAddress='126' errorCode='80B600'/></FDT>",
         "<ConnectResponse> carries the attribute errorCode", true},
        {"an error in a foreign namespace on the root",
         fdtRoot + " xmlns:o='urn:other' o:errorCode='80B600'><WriteResponse " + ref + " slot='1' index='26'/></FDT>",
         "<FDT> carries the attribute o:errorCode", true},
        {"a failure named on the response",
         fdtRoot + "><WriteResponse " + ref + " slot='1' index='26' communicationError='deviceLost'/></FDT>",
         "<WriteResponse> carries the attribute communicationError", true},
        {"the bytes on the response",
         fdtRoot + "><ReadResponse " + ref + " slot='1' index='26' byteArray='42C80000'/></FDT>",
         "<ReadResponse> carries the attribute byteArray", true},
        {"an error on the data",
         fdtRoot + "><ReadResponse " + ref +
             " slot='1' index='26'><fdt:CommunicationData byteArray='42C80000' "
             "errorCode='80B000'/></ReadResponse></FDT>",
         "<fdt:CommunicationData> carries the attribute errorCode", true},
        {"text before the response", fdtRoot + ">done<WriteResponse " + ref + " slot='1' index='26'/></FDT>",
         "<FDT> holds text", true},
        {"text after the response", fdtRoot + "><WriteResponse " + ref + " slot='1' index='26'/>00</FDT>",
         "<FDT> holds text", true},
        {"text alone", fdtRoot + ">42C80000</FDT>", "<FDT> holds text", true},
        {"xsi attributes",
         fdtRoot + xsi + " xsi:schemaLocation='urn:x x.xsd'><WriteResponse " + ref +
             " slot='1' index='26' xsi:type='WriteResponse'/></FDT>",
         written, false},
        {"a frame's own attributes",
         fdtRoot + " xmlns:o='urn:other' o:sent='12:00'><ReadResponse " + ref +
             " slot='1' index='26' vendor='x' o:errorText='none'>" + data + "</ReadResponse></FDT>",
         read, false},
    };
    for (const auto& c : cases) {
        // As written (read as a tree) and in the double quotes of the writer's own form.
        std::string doubleQuoted = c.xml;
        std::replace(doubleQuoted.begin(), doubleQuoted.end(), '\'', '"');
        for (const std::string& xml : {c.xml, doubleQuoted}) {
            SCOPED_TRACE(std::string(c.what) + ": " + xml);
            expectRead(xml, c.expect, c.refused);
        }
    }
}

// A number (ui1) or bytes (bin.hex) are read as their types read them: the blanks around them
// collapsed, written as they are or as references, in the writer's own form (read without a tree)
// and in any other; a blank inside, or nothing but blanks, is no number and no bytes.
TEST(CommunicationDocuments, NumbersAndBytesAreReadWithTheBlanksAroundThemCollapsed) {
    // The root is in double quotes, so each text here is already the writer's own form. The loop
    // adds only the newline copy, to read each text as a tree as well.
    const std::string root =
        "<FDT xmlns=\"x-schema:FDTProfibusDPV1CommunicationSchema.xml\" xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\">";
    const auto read = [&](const std::string& slot, const std::string& index, const std::string& bytes) {
        return root + "<ReadResponse slot=\"" + slot + "\" index=\"" + index +
               "\"><fdt:CommunicationData byteArray=\"" + bytes + "\"/></ReadResponse></FDT>";
    };
    const auto connect = [&](const std::string& api, const std::string& busAddress) {
        return root + "<ConnectRequest api=\"" + api + "\" busAddress=\"" + busAddress + "\"/></FDT>";
    };
    const struct {
        const char* what;
        std::string xml;
        const char* expect;  // the fields read, or what the refusal names
        bool refused = false;
    } cases[] = {
        {"blanks as written", read(" 1 ", "  26", " 42C80000 "), "ReadResponse ref= 1/26 data=42C80000 error="},
        {"blanks as references", read("&#9;1&#10;", "&#13;&#10;26", "&#x20;42c80000&#9;"),
         "ReadResponse ref= 1/26 data=42C80000 error="},
        {"blanks in an error code", root + "<WriteResponse slot=\"0\" index=\"34\" errorCode=\" 80B600 \"/></FDT>",
         "WriteResponse ref= 0/34 data= error=80B600"},
        {"blanks in a failure's error code",
         root + "<fdt:CommunicationError communicationError=\"deviceLost\" errorCode=\"&#10;80B000\"/></FDT>",
         "fdt:CommunicationError ref= deviceLost tag= code=80B000 "},
        {"blanks in a request's data",
         root + "<WriteRequest slot=\"0\" index=\"34\"><fdt:CommunicationData byteArray=\" "
                "0999&#10;\"/></WriteRequest></FDT>",
         "WriteRequest ref= 0/34 data=0999 error="},
        {"blanks in a connect's api and address", connect(" 0 ", "&#9;126 "), "ConnectRequest ref= api=0 bus=126 tag="},
        {"blanks in a connect response's address", root + "<ConnectResponse busAddress=\" 12\"/></FDT>",
         "ConnectResponse ref= bus=12"},
        {"only blanks as data", read("1", "26", "  "), "ReadResponse ref= 1/26 data= error="},
        {"a blank inside the data", read("1", "26", "42 C80000"), "byteArray", true},
        {"a blank inside a slot", read("1 0", "26", "00"), "slot", true},
        {"only blanks as an index", read("1", " ", "00"), "index", true},
        {"a bus address past its range after the blanks", connect("0", " 127 "), "busAddress", true},
    };
    for (const auto& c : cases)
        // As written, and read as a tree (a blank at the end takes that way).
        for (const std::string& xml : {c.xml, c.xml + "\n"}) {
            SCOPED_TRACE(std::string(c.what) + ": " + xml);
            expectRead(xml, c.expect, c.refused);
        }
}
