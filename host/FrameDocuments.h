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

// The UserInformation document a frame hands to Config for a user level ("planningEngineer" ...).
std::string userInformation(std::string_view level);

// True when a function list (IDtm.GetFunctions) offers function functionId; false as well when
// the list is no XML.
bool offersFunction(const std::string& functions, int32_t functionId);

// The first element below from (depth first) whose name without its prefix is localName; an
// empty node when there is none.
xml::Node findElement(const xml::Node& from, std::string_view localName);

// The FDT document a frame hands to InitNew for the first device type that an information
// document (IDtmInformation.GetInformation) names; nullopt when it is no XML or names none.
std::optional<std::string> deviceTypeDocument(const std::string& information);

}  // namespace host
