#pragma once
// Helpers the variant sources share; not for use outside platform/com.

#include <string>
#include <string_view>

#include "platform/com/Variant.h"

namespace com::detail {

// Text to number as the conversions read it: blanks around, a sign, group separators in the
// integer part, the locale's decimal separator, an exponent (E or D), or &H/&O. An out-of-range
// magnitude gives an infinity for the caller to report.
bool parseNumber(std::string_view text, double& out);

// A real number with up to significantDigits digits, exponent form as "1E+20" and "1.5E-07".
std::string realText(double x, int significantDigits);

// Date and time, date alone or time alone, in the locale's patterns.
std::string generalDateText(Date d);

// The ASCII/Latin case mapping of one code point.
char32_t upperChar(char32_t c);
char32_t lowerChar(char32_t c);

}  // namespace com::detail
