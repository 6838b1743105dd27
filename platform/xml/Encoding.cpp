#include "platform/xml/Encoding.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "platform/com/CodePage.h"
#include "platform/xml/Characters.h"

namespace xml {

Written writtenIn(std::string_view text) {
    using namespace std::string_view_literals;
    using pugi::encoding_utf16_be, pugi::encoding_utf16_le, pugi::encoding_utf32_be, pugi::encoding_utf32_le;
    // Longer forms first: a UTF-32LE mark starts as a UTF-16LE one.
    static constexpr std::pair<std::string_view, Written> kForms[] = {
        {"\xEF\xBB\xBF"sv, {pugi::encoding_utf8, "UTF-8", 3, 1, 0}},
        {"\0\0\xFE\xFF"sv, {encoding_utf32_be, "UTF-32BE", 4, 4, 3}},
        {"\xFF\xFE\0\0"sv, {encoding_utf32_le, "UTF-32LE", 4, 4, 0}},
        {"\xFE\xFF"sv, {encoding_utf16_be, "UTF-16BE", 2, 2, 1}},
        {"\xFF\xFE"sv, {encoding_utf16_le, "UTF-16LE", 2, 2, 0}},
        {"\0\0\0<"sv, {encoding_utf32_be, "UTF-32BE", 0, 4, 3}},
        {"<\0\0\0"sv, {encoding_utf32_le, "UTF-32LE", 0, 4, 0}},
        {"\0<"sv, {encoding_utf16_be, "UTF-16BE", 0, 2, 1}},
        {"<\0"sv, {encoding_utf16_le, "UTF-16LE", 0, 2, 0}},
    };
    for (const auto& [start, written] : kForms)
        if (text.starts_with(start)) return written;
    return {};
}

uint32_t Units::operator[](size_t i) const {
    const size_t at = written_.mark + i * written_.unit;
    uint32_t value = 0;
    for (size_t k = 0; k < written_.unit; ++k) {
        // low is where the least significant byte stands: first, or last.
        const size_t shift = written_.low == 0 ? k : written_.unit - 1 - k;
        value |= uint32_t{static_cast<unsigned char>(text_[at + k])} << (8 * shift);
    }
    return value;
}

bool Units::at(size_t i, std::string_view ascii) const {
    if (i + ascii.size() > size()) return false;
    for (size_t k = 0; k < ascii.size(); ++k)
        if ((*this)[i + k] != static_cast<unsigned char>(ascii[k])) return false;
    return true;
}

size_t Units::find(std::string_view ascii, size_t i) const {
    while (i < size() && !at(i, ascii)) ++i;
    return i;
}

namespace {

// The document's first characters after its mark, as far as they are ASCII and up to the end of
// a declaration: all a declaration needs to be read in any of the forms above.
std::string_view asciiStart(std::string_view text, const Written& written, std::string& buffer) {
    text.remove_prefix(written.mark);
    if (written.unit == 1) return text;
    for (size_t at = 0; at + written.unit <= text.size(); at += written.unit) {
        const auto c = static_cast<unsigned char>(text[at + written.low]);
        if (c == 0 || c >= 0x80) break;
        for (size_t k = 0; k < written.unit; ++k)
            if (k != written.low && text[at + k] != '\0') return buffer;
        buffer += static_cast<char>(c);
        if (c == '>') break;
    }
    return buffer;
}

// The encoding a declaration at the start of text gives ("" when it gives it empty); nullopt when
// there is no declaration or it gives none.
std::optional<std::string_view> declaredEncoding(std::string_view text) {
    if (!text.starts_with("<?xml") || text.size() < 6 || !std::strchr(" \t\r\n", text[5])) return std::nullopt;
    const std::string_view declaration = text.substr(0, text.find("?>"));
    size_t at = declaration.find("encoding");
    if (at == std::string_view::npos) return std::nullopt;
    at += 8;
    const auto skipBlanks = [&] {
        while (at < declaration.size() && std::strchr(" \t\r\n", declaration[at])) ++at;
    };
    skipBlanks();
    if (at >= declaration.size() || declaration[at] != '=') return std::nullopt;
    ++at;
    skipBlanks();
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\'')) return std::nullopt;
    const size_t end = declaration.find(declaration[at], at + 1);
    if (end == std::string_view::npos) return std::nullopt;
    return declaration.substr(at + 1, end - at - 1);
}

// An encoding's name as XML writes one: a letter, then letters, digits, '.', '_' and '-'.
bool encodingName(std::string_view name) {
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (name.empty() || !letter(name[0])) return false;
    return std::all_of(name.begin() + 1, name.end(),
                       [&](char c) { return letter(c) || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-'; });
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool oneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::any_of(names.begin(), names.end(), [name](std::string_view n) { return sameName(name, n); });
}

// Whether name names the encoding a byte order mark or the code units show.
bool names(std::string_view name, pugi::xml_encoding encoding) {
    switch (encoding) {
        case pugi::encoding_utf8:
            return oneOf(name, {"UTF-8", "UTF8"});
        case pugi::encoding_utf16_le:
            return oneOf(name, {"UTF-16", "UTF-16LE"});
        case pugi::encoding_utf16_be:
            return oneOf(name, {"UTF-16", "UTF-16BE"});
        case pugi::encoding_utf32_le:
            return oneOf(name, {"UTF-32", "UTF-32LE"});
        case pugi::encoding_utf32_be:
            return oneOf(name, {"UTF-32", "UTF-32BE"});
        default:
            return false;
    }
}

std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
    return text;
}

// The UTF-8 text of code units wider than a byte; a unit that gives no character refuses it.
void readWide(std::string_view text, const Written& written, Decoded& out) {
    const Units units(text, written);
    const bool utf16 = written.unit == 2;
    const auto fault = [&](size_t i, std::string why) {
        out.fault = std::move(why);
        out.offset = units.offset(i);
    };
    if ((text.size() - written.mark) % written.unit != 0)
        return fault(units.size(), "it ends inside a code unit of " + std::string(written.name));
    out.isConverted = true;
    out.converted.reserve(text.size() / written.unit + 16);
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t c = units[i];
        if (utf16 && c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            com::appendUtf8(out.converted, c);
            ++i;
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF)
            return fault(i, utf16 ? "it holds a lone surrogate " + hex(c) + ", which is no character in UTF-16"
                                  : "it holds the surrogate " + hex(c) + ", which is no character in UTF-32");
        if (c > 0x10FFFF) return fault(i, "it holds " + hex(c) + ", which is beyond Unicode (past U+10FFFF)");
        if (c == 0) return fault(i, "it holds the character U+0000, which XML does not allow");
        com::appendUtf8(out.converted, c);
    }
}

void readLatin1(std::string_view text, Decoded& out) {
    out.isConverted = true;
    out.converted.reserve(text.size() + text.size() / 8);
    for (const char c : text) com::appendUtf8(out.converted, static_cast<unsigned char>(c));
}

}  // namespace

Decoded decode(std::string_view text, const Written& written) {
    Decoded out;
    out.given = text;
    std::string start;
    const std::optional<std::string_view> declared = declaredEncoding(asciiStart(text, written, start));
    const auto declares = [&] { return "it declares the encoding \"" + std::string(*declared) + "\""; };
    const auto refuse = [&](std::string why) {
        out.fault = std::move(why);
        return out;
    };
    if (declared && !encodingName(*declared))
        return refuse("its declaration gives encoding=\"" + std::string(*declared) + "\", which is no encoding name");
    if (!written.name.empty()) {
        const std::string form = written.mark
                                     ? "its byte order mark is " + std::string(written.name)
                                     : "it is written in " + std::string(written.name) + " without a byte order mark";
        if (!declared && !written.mark) return refuse("it is not UTF-8 and declares no encoding (" + form + ")");
        if (declared && !names(*declared, written.encoding)) return refuse(form + ", but " + declares());
        if (written.encoding != pugi::encoding_utf8) {
            readWide(text, written, out);
            return out;
        }
        out.notUtf8 = declared ? ", though " + declares() : ", though its byte order mark says so";
        return out;
    }
    if (declared && !oneOf(*declared, {"UTF-8", "UTF8", "US-ASCII", "ASCII"})) {
        if (oneOf(*declared, {"ISO-8859-1", "ISO_8859-1", "latin1", "L1"})) {
            readLatin1(text, out);
            return out;
        }
        if (oneOf(*declared, {"windows-1252", "cp1252"})) {
            if (const size_t bad = com::firstUnassigned1252(text); bad != std::string_view::npos) {
                char byte[8];
                std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(text[bad]));
                out.offset = static_cast<std::ptrdiff_t>(bad);
                return refuse(declares() + ", which gives the byte " + byte + " no character: it is not convertible");
            }
            out.isConverted = true;
            out.converted = com::windows1252ToUtf8(text);
            return out;
        }
        if (oneOf(*declared, {"UTF-16", "UTF-16LE", "UTF-16BE", "UTF-32", "UTF-32LE", "UTF-32BE"}))
            return refuse(declares() + " but is written in 8-bit bytes");
        return refuse(declares() + ", which is not read");
    }
    out.notUtf8 = declared ? ", though " + declares() : std::string(" and declares no encoding");
    return out;
}

}  // namespace xml
