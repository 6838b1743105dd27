/*
 * Reads and edits value lists, which are texts of entries "key:text" parted by "|", and copies a
 * list only when it changes. forEachEntry walks a list once and hands every entry that has a colon
 * to a callback, which may stop the walk. The lookups and edits all build on that walk, and the
 * edits splice new text into a copy at the offsets it records. ListOfKey works apart from it: it
 * cuts a set of lists at each ":{" and picks the list that follows a matching key.
 */
#include "datamodel/ValueList.h"

#include <limits>
#include <vector>

#include "platform/com/Error.h"
#include "platform/com/Variant.h"

namespace QDV730DTM::valuelist {

namespace {

// One entry as forEachEntry sees it; key and text view the caller's list, so an entry must not
// outlive that list.
struct ListEntry {
    int32_t number;
    std::string_view key;
    std::string_view text;
    size_t textPos;  // offset of text in the list
};

// Trims spaces, takes one optional sign and at most ten digits, so the int64 sum cannot overflow;
// " 7 " gives 7 and "+12" gives 12, while "3000000000", "1.5" and "" give -1, the same as the key
// "-1".
int32_t entryNumber(std::string_view key) {
    std::string_view k = key;
    while (!k.empty() && k.front() == ' ') k.remove_prefix(1);
    while (!k.empty() && k.back() == ' ') k.remove_suffix(1);
    if (k.empty()) return -1;
    bool negative = false;
    if (k.front() == '-' || k.front() == '+') {
        negative = k.front() == '-';
        k.remove_prefix(1);
    }
    if (k.empty() || k.size() > 10) return -1;
    int64_t n = 0;
    for (char c : k) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    n = negative ? -n : n;
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return -1;
    return static_cast<int32_t>(n);
}

// Calls f for every entry that has a ":", in list order; f returns false to stop.
template <class F>
void forEachEntry(std::string_view list, F&& f) {
    size_t start = 0;
    // The "<=" also visits the empty entry after a final "|"; an entry without a colon is skipped.
    while (start <= list.size()) {
        size_t end = list.find('|', start);
        if (end == std::string_view::npos) end = list.size();
        std::string_view entry = list.substr(start, end - start);
        // Only the first colon parts key from text, so "1:a:b" has the text "a:b".
        size_t colon = entry.find(':');
        if (colon != std::string_view::npos) {
            ListEntry e{entryNumber(entry.substr(0, colon)), entry.substr(0, colon), entry.substr(colon + 1),
                        start + colon + 1};
            if (!f(e)) return;
        }
        start = end + 1;
    }
}

}  // namespace

std::string EntryText(std::string_view list, int32_t number) {
    std::string result;
    forEachEntry(list, [&](const ListEntry& e) {
        if (e.number != number) return true;
        result = e.text;
        return false;
    });
    return result;
}

std::string CheckList(std::string_view list, int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    std::string result;
    forEachEntry(list, [&](const ListEntry& e) {
        // Entries numbered outside 0 to 31, including keys that are no number, are left out; value
        // 5 over "0:A|1:B|2:C" gives "[x] A, [ ] B, [x] C".
        if (e.number < 0 || e.number > 31) return true;
        if (!result.empty()) result += ", ";
        result += ((bits >> e.number) & 1u) ? "[x] " : "[ ] ";
        result += e.text;
        return true;
    });
    return result;
}

std::optional<std::string> WithEntryText(std::string_view list, int32_t number, std::string_view text) {
    std::optional<ListEntry> found;
    forEachEntry(list, [&](const ListEntry& e) {
        if (e.number != number) return true;
        found = e;
        return false;
    });
    if (!found || found->text == text) return std::nullopt;
    std::string changed(list);
    changed.replace(found->textPos, found->text.size(), text);
    return changed;
}

std::optional<std::string> WithNoneAs(std::string_view list, int32_t width) {
    // Rebuild from the back so earlier offsets stay valid.
    std::vector<size_t> keys;
    forEachEntry(list, [&](const ListEntry& e) {
        // textPos less five is where "none" and its colon start; the key must read exactly "none",
        // so one with spaces around it does not count.
        if (e.key == "none") keys.push_back(e.textPos - 5);
        return true;
    });
    if (keys.empty()) return std::nullopt;
    std::string changed(list);
    // With width 16, "none:All" becomes "16:All".
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) changed.replace(*it, 4, std::to_string(width));
    return changed;
}

std::string ListOfKey(std::string_view lists, int32_t key) {
    std::vector<std::string_view> pieces;
    std::string_view rest = lists;
    // For "{}0:{0:Off|1:On}5:{0:A}" the pieces are "{}0", "0:Off|1:On}5" and "0:A}": each piece
    // but the last ends in a key, and the piece after it starts with that key's list.
    for (size_t at; (at = rest.find(":{")) != std::string_view::npos; rest.remove_prefix(at + 2))
        pieces.push_back(rest.substr(0, at));
    pieces.push_back(rest);

    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
        std::string_view piece = pieces[i];
        size_t close = piece.find('}');
        // The key is whatever follows the piece's first "}", or the whole first piece when it has
        // no "}".
        std::string_view k = close == std::string_view::npos ? piece : piece.substr(close + 1);
        if (com::Variant(k).toLong() != key) continue;  // a key that is no number raises
        std::string_view list = pieces[i + 1];
        size_t end = list.find('}');
        if (end == std::string_view::npos) throw com::Error(com::err::TypeMismatch, "clsDataElement");
        return std::string(list.substr(0, end));
    }
    return {};
}

}  // namespace QDV730DTM::valuelist
