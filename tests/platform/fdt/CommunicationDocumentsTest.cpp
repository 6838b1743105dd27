#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "platform/fdt/CommunicationDocuments.h"
#include "platform/xml/Document.h"
#include "platform/xml/Node.h"

using namespace FDT;

namespace {

const std::string kReference = communicationReference(1);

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

    for (const auto& doc :
         {connect, connected, read, answer, write, denied, refused, disconnect, disconnected, abort}) {
        SCOPED_TRACE(elementName(doc.kind));
        const std::string text = toXml(doc);
        EXPECT_EQ(parseCommunicationDocument(text), doc) << text;
        // Written straight or through the XML writer, the text is the same; read straight or as
        // a tree (a blank at the end takes that way), the document is the same.
        EXPECT_EQ(xml::toString(*xml::parseText(text)), text);
        EXPECT_EQ(parseCommunicationDocument(text + "\n"), doc);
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
    const std::regex uuid("[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        auto doc = xml::parseText(toXml(c.doc));
        xml::Node root = doc->document_element();
        EXPECT_STREQ(root.name(), "FDT");
        EXPECT_EQ(xml::attribute(root, "xmlns"), "x-schema:FDTProfibusDPV1CommunicationSchema.xml");
        EXPECT_EQ(xml::attribute(root, "xmlns:fdt"), "x-schema:FDTDataTypesSchema.xml");
        xml::Node e = root.first_child();
        EXPECT_STREQ(e.name(), c.element);
        std::vector<std::string> names;
        for (auto a : e.attributes()) names.emplace_back(a.name());
        ASSERT_EQ(names.size(), c.attributes.size());
        for (size_t k = 0; k < names.size(); ++k) {
            EXPECT_EQ(names[k], c.attributes[k].first);
            if (c.attributes[k].second) {
                EXPECT_EQ(xml::attribute(e, names[k]), c.attributes[k].second);
            }
        }
        if (auto reference = xml::attribute(e, "communicationReference")) {
            EXPECT_TRUE(std::regex_match(*reference, uuid)) << *reference;
        }
        xml::Node data = e.child("fdt:CommunicationData");
        EXPECT_EQ(bool(data), c.byteArray != nullptr);
        if (data) {
            EXPECT_EQ(xml::attribute(data, "byteArray"), c.byteArray);
            EXPECT_EQ(std::distance(data.attributes_begin(), data.attributes_end()), 1);
        }
    }
    EXPECT_NE(communicationReference(1), communicationReference(2));
    EXPECT_TRUE(std::regex_match(communicationReference(0xFFFFFFFFFFFFull), uuid));
}

TEST(CommunicationDocuments, ReadingTakesAnyPrefixAndAnOldSystemTag) {
    auto parsed = parseCommunicationDocument(
        "<c:FDT xmlns:c='x-schema:FDTProfibusDPV1CommunicationSchema.xml' xmlns:d='x-schema:FDTDataTypesSchema.xml'>"
        "<c:ReadResponse slot='0' index='17'><d:CommunicationData byteArray='00ff'/></c:ReadResponse></c:FDT>");
    EXPECT_EQ(parsed.data, (std::vector<uint8_t>{0x00, 0xFF}));
    auto connect = parseCommunicationDocument("<FDT><ConnectRequest busAddress='5' systemTag='A'/></FDT>");
    EXPECT_EQ(connect.systemTag, "A");
    EXPECT_EQ(connect.api, 0);
}

TEST(CommunicationDocuments, MalformedDocumentsAreRefusedWithTheirFault) {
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
         "<FDT><WriteRequest slot='0' index='1'><fdt:CommunicationData byteArray='0G'/></WriteRequest></FDT>",
         "byteArray"},
        {"data odd",
         "<FDT><WriteRequest slot='0' index='1'><fdt:CommunicationData byteArray='ABC'/></WriteRequest></FDT>",
         "byteArray"},
        {"data in a request without",
         "<FDT><ReadRequest slot='0' index='1'><fdt:CommunicationData byteArray='00'/></ReadRequest></FDT>",
         "cannot carry data"},
        {"error code not hex", "<FDT><ReadResponse slot='0' index='1' errorCode='8'/></FDT>", "errorCode"},
        {"connect without address", "<FDT><ConnectRequest api='0'/></FDT>", "busAddress"},
        {"bus address 127", "<FDT><ConnectRequest api='0' busAddress='127'/></FDT>", "busAddress"},
        {"api 256", "<FDT><ConnectRequest api='256' busAddress='1'/></FDT>", "api"},
    };
    for (const auto& c : cases) {
        // In single quotes and in the double quotes of the writer's own form.
        std::string doubleQuoted = c.xml;
        std::replace(doubleQuoted.begin(), doubleQuoted.end(), '\'', '"');
        for (const std::string& xml : {c.xml, doubleQuoted}) {
            SCOPED_TRACE(std::string(c.why) + ": " + xml);
            try {
                parseCommunicationDocument(xml);
                ADD_FAILURE() << "accepted";
            } catch (const com::Error& e) {
                EXPECT_EQ(e.number(), kMalformedDocument);
                EXPECT_NE(e.description().find(c.mentions), std::string::npos) << e.description();
            }
            EXPECT_FALSE(tryParseCommunicationDocument(xml));
        }
    }
}
