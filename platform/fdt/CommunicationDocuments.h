#pragma once
// The communication documents for PROFIBUS DP-V1 that both sides of the FDT interface speak:
// requests travel from the DTM to the frame and responses back. Every document has the root FDT
// in the DP-V1 communication schema's namespace, with "fdt" bound to the FDT data types:
//
//   <FDT xmlns={xml::schema::kDpv1Communication}
//        xmlns:fdt={xml::schema::kDataTypes}> ... one of the elements below ... </FDT>
//
//   <ConnectRequest api="0" busAddress="126" fdt:systemTag="..."/>     systemTag optional
//   <ConnectResponse communicationReference="uuid" busAddress="126"/>
//   <DisconnectRequest communicationReference="uuid"/>
//   <DisconnectResponse communicationReference="uuid" busAddress="126"/>
//   <ReadRequest communicationReference="uuid" slot="0" index="17"/>
//   <ReadResponse communicationReference="uuid" slot="0" index="17">
//     <fdt:CommunicationData byteArray="000C"/>
//   </ReadResponse>
//   <WriteRequest communicationReference="uuid" slot="0" index="34">
//     <fdt:CommunicationData byteArray="0999"/>
//   </WriteRequest>
//   <WriteResponse communicationReference="uuid" slot="0" index="34"/>
//   <fdt:CommunicationError communicationError="deviceLost" tag="..." errorCode="" descriptor="..."/>
//   <Abort communicationReference="uuid" reason="deviceLost"/>                the frame stand-in's own
//
// slot, index and api are decimal 0..255, busAddress decimal 0..126, byte arrays upper-case
// hexadecimal, two digits a byte, first byte first. communicationReference is a uuid the frame
// gives each connection; a request without one means the frame's only connection.
//
// A device that answers a read or write with a DP-V1 error gives a ReadResponse or WriteResponse
// with errorCode: the error response bytes (Error_Decode, Error_Code_1, Error_Code_2), and no
// data. A request the bus could not carry out (no connection, refused, device lost) is answered
// by fdt:CommunicationError in place of the response; communicationError is one of the kError*
// names below.
//
// Reading goes by namespace URI and local name, never by prefix: any prefixes, a default namespace
// on an inner element, attributes in any order and blanks between elements read the same. A root
// outside the DP-V1 namespace is refused, except one in no namespace at all (the earlier shape,
// whose elements are then in none either). The data types' CommunicationData and
// CommunicationError are read in their namespace or in none, so the earlier shape's data and
// failures are read as this shape's are. A CommunicationError anywhere in a document, below FDT
// or inside a response, makes the document that error: a failure is never read as an answer
// without data. Anything else the reader does not know where it stands refuses the document,
// named with its namespace, for it may be a failure or data the reader would miss: an element
// (CommunicationError or CommunicationData in the DP-V1 namespace or a foreign one, one that wraps
// the data), text, or one of the attributes read written with a prefix (fdt:errorCode,
// fdt:byteArray). A response or request that carries CommunicationData twice is refused unless
// both give the same bytes. The numbers (ui1) and bytes (bin.hex) are read as their types read
// them, without the blanks around them (slot=" 1 "). Writing gives the shape above unless asked
// for the earlier one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Error.h"

namespace FDT {

// Error number of a document that is not one of the shapes above.
inline constexpr int32_t kMalformedDocument = com::err::ObjectError + 0x1100;

inline constexpr const char* kErrorConnectionRefused = "connectionRefused";
inline constexpr const char* kErrorDeviceLost = "deviceLost";
inline constexpr const char* kErrorNotConnected = "notConnected";
inline constexpr const char* kErrorAborted = "aborted";

enum class DocumentKind {
    ConnectRequest,
    ConnectResponse,
    DisconnectRequest,
    DisconnectResponse,
    ReadRequest,
    ReadResponse,
    WriteRequest,
    WriteResponse,
    CommunicationError,
    Abort,
};

struct CommunicationError {
    std::string communicationError;  // one of the kError* names
    std::string tag;                 // the system tag of the DTM, when known
    std::vector<uint8_t> errorCode;  // empty when the bus failed before the device answered
    std::string descriptor;

    friend bool operator==(const CommunicationError&, const CommunicationError&) = default;
};

struct CommunicationDocument {
    DocumentKind kind = DocumentKind::ConnectRequest;
    std::string communicationReference;
    // Connect and disconnect
    std::optional<int> busAddress;  // required in ConnectRequest
    int api = 0;                    // ConnectRequest
    std::string systemTag;          // ConnectRequest
    // Read and write
    int slot = 0;
    int index = 0;
    std::vector<uint8_t> data;       // WriteRequest, ReadResponse
    std::vector<uint8_t> errorCode;  // ReadResponse, WriteResponse: the DP-V1 error bytes, empty when done
    // Abort
    std::string reason;
    // CommunicationError
    std::optional<CommunicationError> error;

    // Error_Code_1 of a DP-V1 error answer, 0 when errorCode does not hold it.
    uint8_t errorCode1() const { return errorCode.size() > 1 ? errorCode[1] : 0; }
    friend bool operator==(const CommunicationDocument&, const CommunicationDocument&) = default;
};

const char* elementName(DocumentKind kind);

// The shapes a document is written in: the one above, or the earlier one some frames still
// answer in (the same elements and attributes, the root and everything below it in no namespace).
enum class Shape { Fdt, NoNamespace };
std::string toXml(const CommunicationDocument& doc, Shape shape = Shape::Fdt);
// Raises com::Error kMalformedDocument naming the fault (XML syntax, DTD, root, element,
// missing or bad attribute).
CommunicationDocument parseCommunicationDocument(std::string_view xml);
// The same for a receiver that only needs to know the document is unusable: nullopt instead.
std::optional<CommunicationDocument> tryParseCommunicationDocument(std::string_view xml);

// Upper-case hexadecimal, two digits a byte.
std::string toHex(const std::vector<uint8_t>& bytes);
// nullopt for an odd length or a character that is no hexadecimal digit.
std::optional<std::vector<uint8_t>> fromHex(std::string_view text);

// A communication reference in the uuid form "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", made from a
// number so that a frame's references are the same in every run.
std::string communicationReference(uint64_t number);

}  // namespace FDT
