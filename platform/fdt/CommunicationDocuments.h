#pragma once
// The communication documents for PROFIBUS DP-V1 that both sides of the FDT interface speak:
// requests travel from the DTM to the frame and responses back. The shape is fixed; every
// document has the root element FDT with the "fdt" prefix bound to the FDT data types:
//
//   <FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml"> ... one of the elements below ... </FDT>
//
//   <ConnectRequest busAddress="126" systemTag="..."/>               both attributes optional
//   <ConnectResponse communicationReference="1" busAddress="126" manufacturerId="69"
//                    deviceType="QDV730          "/>                  deviceType as the device holds it
//   <DisconnectRequest communicationReference="1"/>
//   <DisconnectResponse communicationReference="1"/>
//   <ReadRequest communicationReference="1">
//     <fdt:CommunicationData slot="0" index="17" length="240"/>        length optional (1..240)
//   </ReadRequest>
//   <ReadResponse communicationReference="1">
//     <fdt:CommunicationData slot="0" index="17" data="000C"/>
//   </ReadResponse>
//   <WriteRequest communicationReference="1">
//     <fdt:CommunicationData slot="0" index="34" data="0999"/>
//   </WriteRequest>
//   <WriteResponse communicationReference="1">
//     <fdt:CommunicationData slot="0" index="34"/>
//   </WriteResponse>
//   <Abort communicationReference="1" reason="deviceLost"/>
//
// slot and index are decimal 0..255, busAddress decimal 0..126, data upper-case hexadecimal,
// two digits a byte, first byte first. communicationReference is optional in requests (the
// frame then takes its only connection).
//
// A failed response carries, after its CommunicationData, one
//   <fdt:CommunicationError errorData="80B000" reason="dpv1Error" description="..."/>
// errorData holds the DP-V1 error response bytes (Error_Decode, Error_Code_1, Error_Code_2) and
// is left out when the bus itself failed; reason is one of the kError* names below.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Error.h"

namespace FDT {

// Error number of a document that is not one of the shapes above.
inline constexpr int32_t kMalformedDocument = com::err::ObjectError + 0x1100;

inline constexpr const char* kErrorDpv1 = "dpv1Error";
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
    Abort,
};

struct CommunicationError {
    std::vector<uint8_t> errorData;  // empty when the bus failed
    std::string reason;
    std::string description;

    // Error_Code_1, 0 when errorData does not hold it.
    uint8_t code() const { return errorData.size() > 1 ? errorData[1] : 0; }
    friend bool operator==(const CommunicationError&, const CommunicationError&) = default;
};

struct CommunicationDocument {
    DocumentKind kind = DocumentKind::ConnectRequest;
    std::string communicationReference;
    // Connect
    std::optional<int> busAddress;
    std::string systemTag;                      // ConnectRequest
    std::optional<std::string> manufacturerId;  // ConnectResponse; a missing id is not an empty one
    std::string deviceType;                     // ConnectResponse
    // Read and write
    int slot = 0;
    int index = 0;
    std::vector<uint8_t> data;
    std::optional<int> length;  // ReadRequest
    // Abort
    std::string reason;
    std::optional<CommunicationError> error;

    friend bool operator==(const CommunicationDocument&, const CommunicationDocument&) = default;
};

const char* elementName(DocumentKind kind);

std::string toXml(const CommunicationDocument& doc);
// Raises com::Error kMalformedDocument naming the fault (XML syntax, DTD, root, element,
// missing or bad attribute).
CommunicationDocument parseCommunicationDocument(std::string_view xml);
// The same for a receiver that only needs to know the document is unusable: nullopt instead.
std::optional<CommunicationDocument> tryParseCommunicationDocument(std::string_view xml);

// Upper-case hexadecimal, two digits a byte.
std::string toHex(const std::vector<uint8_t>& bytes);
// nullopt for an odd length or a character that is no hexadecimal digit.
std::optional<std::vector<uint8_t>> fromHex(std::string_view text);

}  // namespace FDT
