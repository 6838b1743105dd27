#include <gtest/gtest.h>

#include "platform/fdt/CommunicationDocuments.h"

using namespace FDT;

TEST(CommunicationDocuments, EveryKindRoundTrips) {
    CommunicationDocument connect;
    connect.kind = DocumentKind::ConnectRequest;
    connect.busAddress = 126;
    connect.systemTag = "FT-101 <main> & \"spare\"";

    CommunicationDocument connected;
    connected.kind = DocumentKind::ConnectResponse;
    connected.communicationReference = "1";
    connected.busAddress = 12;
    connected.manufacturerId = "69";
    connected.deviceType = "QDV730          ";

    CommunicationDocument refused = connected;
    refused.communicationReference.clear();
    refused.error = CommunicationError{{}, kErrorConnectionRefused, "no answer"};

    CommunicationDocument read;
    read.kind = DocumentKind::ReadRequest;
    read.communicationReference = "1";
    read.slot = 9;
    read.index = 255;
    read.length = 240;

    CommunicationDocument answer;
    answer.kind = DocumentKind::ReadResponse;
    answer.communicationReference = "1";
    answer.slot = 0;
    answer.index = 17;
    answer.data = {0x00, 0x0C};

    CommunicationDocument write;
    write.kind = DocumentKind::WriteRequest;
    write.slot = 0;
    write.index = 34;
    write.data = {0x09, 0x99};

    CommunicationDocument failed;
    failed.kind = DocumentKind::WriteResponse;
    failed.communicationReference = "3";
    failed.slot = 0;
    failed.index = 34;
    failed.error = CommunicationError{{0x80, 0xB6, 0x00}, kErrorDpv1, "access denied"};

    auto plain = [](DocumentKind kind, const char* reference) {
        CommunicationDocument d;
        d.kind = kind;
        d.communicationReference = reference;
        return d;
    };
    CommunicationDocument disconnect = plain(DocumentKind::DisconnectRequest, "1");
    CommunicationDocument disconnected = plain(DocumentKind::DisconnectResponse, "1");
    CommunicationDocument abort = plain(DocumentKind::Abort, "2");
    abort.reason = kErrorDeviceLost;

    for (const auto& doc :
         {connect, connected, refused, read, answer, write, failed, disconnect, disconnected, abort}) {
        SCOPED_TRACE(elementName(doc.kind));
        EXPECT_EQ(parseCommunicationDocument(toXml(doc)), doc) << toXml(doc);
    }
}

TEST(CommunicationDocuments, TransactionShapeIsStable) {
    CommunicationDocument write;
    write.kind = DocumentKind::WriteRequest;
    write.communicationReference = "1";
    write.slot = 0;
    write.index = 34;
    write.data = {0x09, 0x99};
    EXPECT_EQ(toXml(write),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><FDT xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\">"
              "<WriteRequest communicationReference=\"1\">"
              "<fdt:CommunicationData slot=\"0\" index=\"34\" data=\"0999\"/></WriteRequest></FDT>");

    auto parsed = parseCommunicationDocument(
        "<FDT xmlns:fdt='x-schema:FDTDataTypesSchema.xml'><ReadResponse>"
        "<fdt:CommunicationData slot='0' index='17' data='00ff'/>"
        "<fdt:CommunicationError errorData='80C200' reason='dpv1Error'/></ReadResponse></FDT>");
    EXPECT_EQ(parsed.data, (std::vector<uint8_t>{0x00, 0xFF}));
    ASSERT_TRUE(parsed.error);
    EXPECT_EQ(parsed.error->code(), 0xC2);
}

TEST(CommunicationDocuments, MalformedDocumentsAreRefusedWithTheirFault) {
    const std::string data = "<fdt:CommunicationData slot='0' index='17'/>";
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
        {"no data element", "<FDT><ReadRequest/></FDT>", "lacks"},
        {"no slot", "<FDT><ReadRequest><fdt:CommunicationData index='1'/></ReadRequest></FDT>", "slot"},
        {"slot 256", "<FDT><ReadRequest><fdt:CommunicationData slot='256' index='1'/></ReadRequest></FDT>", "slot"},
        {"negative index", "<FDT><ReadRequest><fdt:CommunicationData slot='0' index='-1'/></ReadRequest></FDT>",
         "index"},
        {"index with junk", "<FDT><ReadRequest><fdt:CommunicationData slot='0' index='1x'/></ReadRequest></FDT>",
         "index"},
        {"length 0", "<FDT><ReadRequest><fdt:CommunicationData slot='0' index='1' length='0'/></ReadRequest></FDT>",
         "length"},
        {"write without data", "<FDT><WriteRequest>" + data + "</WriteRequest></FDT>", "no data"},
        {"data not hex",
         "<FDT><WriteRequest><fdt:CommunicationData slot='0' index='1' data='0G'/></WriteRequest></FDT>", "data"},
        {"data odd", "<FDT><WriteRequest><fdt:CommunicationData slot='0' index='1' data='ABC'/></WriteRequest></FDT>",
         "data"},
        {"error in a request", "<FDT><ReadRequest>" + data + "<fdt:CommunicationError reason='x'/></ReadRequest></FDT>",
         "error"},
        {"bus address 127", "<FDT><ConnectRequest busAddress='127'/></FDT>", "busAddress"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        try {
            parseCommunicationDocument(c.xml);
            ADD_FAILURE() << "accepted";
        } catch (const com::Error& e) {
            EXPECT_EQ(e.number(), kMalformedDocument);
            EXPECT_NE(e.description().find(c.mentions), std::string::npos) << e.description();
        }
        EXPECT_FALSE(tryParseCommunicationDocument(c.xml));
    }
}

TEST(CommunicationDocuments, AMissingManufacturerIdIsNotAnEmptyOne) {
    const std::string head = "<FDT xmlns:fdt='x-schema:FDTDataTypesSchema.xml'><ConnectResponse ";
    auto missing = tryParseCommunicationDocument(head + "deviceType='X'/></FDT>");
    auto empty = tryParseCommunicationDocument(head + "manufacturerId='' deviceType='X'/></FDT>");
    ASSERT_TRUE(missing && empty);
    EXPECT_EQ(missing->manufacturerId, std::nullopt);
    EXPECT_EQ(empty->manufacturerId, std::string());
    EXPECT_EQ(parseCommunicationDocument(toXml(*empty)), *empty);
}
