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

// The one reader of a GUID's text, in every form programs write one: 32 hexadecimal digits of
// either case, grouped 8-4-4-4-12 by hyphens or not grouped at all, in braces or without them.
// Anything else (another length, hyphens elsewhere, one brace, blanks) gives nullopt.
std::optional<Guid> guidFromString(std::string_view text);
// Whether two texts name the same GUID, whatever form each is written in; texts that are no GUID
// compare as written.
bool sameGuid(std::string_view a, std::string_view b);

}  // namespace os
