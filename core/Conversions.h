#pragma once
// Value helpers shared by the data model, the parameter builders and the pages: hex text,
// deep equality of values, bit lists and the wildcard search for the last match.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Variant.h"

namespace QDV730DTM {

// Hex text ("0A1B", either case, two digits a byte) to a byte array indexed from 0. A text that
// is not whole bytes (empty, an odd number of digits, a character that is no hexadecimal digit)
// is not convertible: it raises Type mismatch and leaves result untouched.
void HexStrToByteArray(com::Variant& result, std::string_view hex);

// A byte array as upper-case hex text; anything else (and an empty array) gives "".
std::string ByteArrayToHexStr(const com::Variant& value);

// Whether a value differs from another in the sense of "the parameter changed": arrays by
// bounds and elements, Null and Empty only equal to themselves, numbers by their text.
bool IsVariantEqual(const com::Variant& a, const com::Variant& b);

// "1|0|1|0..." least significant bit first; "" for kinds without a bit width.
std::string ValueToBitString(const com::Variant& value);

// Splits a millisecond count; the remaining milliseconds are dropped.
void MsToHourMinSec(int32_t ms, int16_t& hours, int16_t& minutes, int16_t& seconds);

// 1-based character position where the last match of pattern starts, 0 when none.
// Wildcards: ? * # [list] [!list]; compare 1 ignores letter case.
int32_t FindLastLike(std::string_view text, std::string_view pattern, int32_t compare);

// The parts of text between separators; an empty text has none.
std::vector<std::string> Split(std::string_view text, char separator);

// The wildcard match of the whole text against pattern (binary comparison).
bool IsLike(std::string_view text, std::string_view pattern);

}  // namespace QDV730DTM
