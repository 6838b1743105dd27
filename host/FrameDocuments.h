#pragma once
// What the frame looks up in the documents a DTM hands it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/xml/Document.h"

namespace host {

// The FunctionCall document that asks for function functionId.
std::string functionCall(int32_t functionId);

// The OperationPhase document a frame hands to GetFunctions ("engineering" ...).
std::string operationPhase(std::string_view phase);

// The user information a frame hands to Config: FDTUserInformation with the project, the user and
// the level ("observer" ... "planningEngineer", or "administrator" and "OEMService", written as
// planningEngineer with the booleans administrator and oemService; a digit 0-5 stands for the
// level of that rank).
std::string userInformation(std::string_view level, std::string_view projectName, std::string_view userName);

// True when a function list (IDtm.GetFunctions) offers function functionId; false as well when
// the list is no XML.
bool offersFunction(const std::string& functions, int32_t functionId);

// The first element below from (depth first) of the FDT data types' namespace named localName,
// whatever its prefix; an empty node when there is none.
xml::Node findElement(const xml::Node& from, std::string_view localName);

// The FDT document a frame hands to InitNew for the first device type that an information
// document (IDtmInformation.GetInformation) names; nullopt when it is no XML or names none.
std::optional<std::string> deviceTypeDocument(const std::string& information);

}  // namespace host
