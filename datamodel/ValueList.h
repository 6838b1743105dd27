#pragma once
// Value lists: texts of entries "number:text" parted by "|" that name an element's values (or,
// for a bit enumeration, its bits), and the sets of such lists an element keeps by key
// ("{...}key:{list}...").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace QDV730DTM::valuelist {

// The text of entry number; "" when the list has none.
std::string EntryText(std::string_view list, int32_t number);
// "[x] text, [ ] text" for each of the bits 0 to 31 of value that the list names, in list order.
std::string CheckList(std::string_view list, int32_t value);
// The list with the text of entry number replaced; nothing when there is no such entry or it
// reads so already.
std::optional<std::string> WithEntryText(std::string_view list, int32_t number, std::string_view text);
// The list with every key "none" replaced by width; nothing when it has no such key.
std::optional<std::string> WithNoneAs(std::string_view list, int32_t width);
// The list stored under key in lists; "" when there is none. A key that is no number, or a list
// that is not closed, raises a conversion error.
std::string ListOfKey(std::string_view lists, int32_t key);

}  // namespace QDV730DTM::valuelist
