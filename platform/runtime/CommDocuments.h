#pragma once
// The communication documents the runtime exchanges with the frame for PROFIBUS DP-V1. Every
// document has the root <FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml"> with one element:
//
//   requests   <ConnectRequest systemTag="..."/>
//              <DisconnectRequest communicationReference="1"/>
//              <ReadRequest communicationReference="1"><fdt:CommunicationData slot="0" index="17"/>
//              <WriteRequest ...><fdt:CommunicationData slot="0" index="34" data="0999"/>
//   responses  <ConnectResponse communicationReference="1" manufacturerId="69" deviceType="..."/>
//              <DisconnectResponse/>, <ReadResponse> and <WriteResponse> with their
//              fdt:CommunicationData (data only in a read response), <Abort/>
//
// A failed response carries <fdt:CommunicationError errorData="80B000" reason="..."/>; errorData
// holds the DP-V1 error bytes and is missing when the bus itself failed. Slot and index are
// decimal 0..255, data upper-case hexadecimal, two digits a byte.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace PXKRT02::commdoc {

std::string connectRequest(std::string_view systemTag);
std::string disconnectRequest(std::string_view reference);
std::string readRequest(std::string_view reference, uint8_t slot, uint8_t index);
std::string writeRequest(std::string_view reference, uint8_t slot, uint8_t index,
                         const std::vector<uint8_t>& data);

enum class Kind { Connect, Disconnect, Read, Write, Abort };

struct Response {
    Kind kind = Kind::Abort;
    std::string reference;
    std::optional<std::string> manufacturerId;  // connect
    std::string deviceType;                     // connect
    int slot = -1, index = -1;                  // read and write
    std::vector<uint8_t> data;                  // read
    bool failed = false;                        // a CommunicationError came with it
    std::vector<uint8_t> errorData;             // DP-V1 error bytes; empty when the bus failed
    std::string reason;
};

// nullopt for anything that is not one of the response shapes above: bad XML, a DTD, another
// root or element, a slot, index or data attribute that does not read.
std::optional<Response> parseResponse(std::string_view text);

}  // namespace PXKRT02::commdoc
