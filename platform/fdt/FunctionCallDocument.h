#pragma once
// The function call document, as the frame hands it to the DTM and the DTM to the frame:
//
//   <FDT xmlns={xml::schema::kFunctionCall} xmlns:fdt={xml::schema::kDataTypes}
//        xmlns:func={xml::schema::kFunctions}><FDTFunctionCall func:functionId="10" selector="3"/></FDT>
//
// written on one line without a declaration; the selector only when there is one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace FDT {

std::string functionCallDocument(int32_t functionId, std::optional<std::string_view> selector = std::nullopt);

}  // namespace FDT
