#pragma once
// GUIDs: random (version 4) creation and the braced upper-case text form
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace os {

// The 16 bytes in the order in which the text form shows them.
struct Guid {
    std::array<uint8_t, 16> bytes{};

    bool isNil() const;
    friend bool operator==(const Guid&, const Guid&) = default;
    friend auto operator<=>(const Guid&, const Guid&) = default;
};

// A new random GUID (version 4, variant 10xx).
Guid createGuid();

// "{8-4-4-4-12}" in upper-case hexadecimal, 38 characters.
std::string guidToString(const Guid& g);

// Reads the braced form (hexadecimal digits of either case); anything else gives nullopt.
std::optional<Guid> guidFromString(std::string_view text);
// Reads the form with or without braces, as other programs write a GUID.
std::optional<Guid> guidFromAnyForm(std::string_view text);
// Whether two texts name the same GUID (letter case and braces aside); texts that are no GUID
// compare as written.
bool sameGuid(std::string_view a, std::string_view b);

}  // namespace os
