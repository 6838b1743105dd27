/*
 * Works out how a document's bytes are written and turns them into UTF-8 for the parser. writtenIn
 * picks a form from a byte order mark or from how the first '<' is written. Units reads code units
 * of that form, so the declaration can be read before anything is converted. decode weighs that
 * form against the declared encoding and then keeps the bytes, converts them (wide units through
 * WideReader, 8-bit bytes through readBytes) or refuses them with a message and an offset.
 * Decoded::inputOffset maps an offset in converted text back to the bytes given.
 */
#include "platform/xml/Encoding.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/com/CodePage.h"

namespace xml {

// The numbers in each entry are the mark's length in bytes, the unit's width and which byte of a
// unit holds its lowest bits: for "\0<" that is no mark, two-byte units and the low byte second.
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
    // No pattern matched, so the name is empty; decode then lets the declaration decide.
    return {};
}

uint32_t Units::wideAt(size_t i) const {
    // Example, UTF-16BE after its mark: unit 1 starts at byte 2 + 1*2 = 4, and bytes 00 3C give
    // (0x00 << 8) | 0x3C = 0x3C.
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
    // Counts in units, not bytes, so one call finds "<?xml" in every form; a match that would run
    // past the end is false.
    if (i + ascii.size() > size()) return false;
    if (written_.unit == 1) return text_.substr(written_.mark + i, ascii.size()) == ascii;
    for (size_t k = 0; k < ascii.size(); ++k)
        if ((*this)[i + k] != static_cast<unsigned char>(ascii[k])) return false;
    return true;
}

size_t Units::find(std::string_view ascii, size_t i) const {
    while (i < size() && !at(i, ascii)) ++i;
    return i;
}

namespace {

bool sameName(std::string_view a, std::string_view b) {
    // ASCII letters compare without case, so a declared "utf-8" matches "UTF-8"; the lengths must
    // agree, so "UTF-8 " does not.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool oneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::any_of(names.begin(), names.end(), [name](std::string_view n) { return sameName(name, n); });
}

// Whether name names the encoding a byte order mark or the code units show.
bool names(std::string_view name, pugi::xml_encoding encoding) {
    // A bare "UTF-16" or "UTF-32" matches either byte order, as the mark or the units have already
    // settled the order.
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

std::string hex(uint32_t value, int digits) {
    char text[16];
    // digits is a minimum width: hex(0x9, 2) gives "0x09", and hex(0xD800, 1) gives "0xD800".
    std::snprintf(text, sizeof text, "0x%0*X", digits, static_cast<unsigned>(value));
    return text;
}

// Where the first byte past ASCII stands at or after from; size() when none. Sixteen at a time,
// where such a byte is negative.
size_t pastAscii(std::string_view text, size_t from) {
    const char* const data = text.data();
#if defined(__SSE2__)
    // movemask gathers each byte's top bit, so a nonzero mask marks a byte of 0x80 or more, and
    // its lowest set bit is the first one. The byte loop finishes the tail, and without SSE2 it
    // does the whole text.
    for (; from + 16 <= text.size(); from += 16)
        if (const int bits = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from))))
            return from + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(bits)));
#endif
    while (from < text.size() && static_cast<unsigned char>(data[from]) < 0x80) ++from;
    return from;
}

// Code units of Width bytes, big-endian or not, read into UTF-8.
template <size_t Width, bool BigEndian>
class WideReader {
  public:
    static uint32_t unitAt(const char* p) {
        uint32_t value = 0;
        for (size_t k = 0; k < Width; ++k)
            value |= uint32_t{static_cast<unsigned char>(p[k])} << (8 * (BigEndian ? Width - 1 - k : k));
        return value;
    }

    // Appends the characters of units (count of them) to out; where one gives no character,
    // answers its index and says why.
    static size_t read(const char* units, size_t count, std::string& out, std::string& why) {
        for (size_t i = 0; i < count;) {
            // A fast ASCII run comes first. What it leaves (a unit past ASCII, NUL, or the last
            // few units) is read one at a time below.
            i += asciiRun(units + i * Width, count - i, out);
            if (i == count) break;
            uint32_t c = unitAt(units + i * Width);
            // A high surrogate followed by a low one makes one character: D83D DE00 gives 0x10000
            // + (0x3D << 10) + 0x200 = 0x1F600. A high surrogate that is last, or that comes
            // before anything else, falls through to the lone-surrogate refusal.
            if (Width == 2 && c >= 0xD800 && c <= 0xDBFF && i + 1 < count) {
                const uint32_t low = unitAt(units + (i + 1) * Width);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    com::appendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                    i += 2;
                    continue;
                }
            }
            if (c >= 0xD800 && c <= 0xDFFF) {
                why = Width == 2 ? "it holds a lone surrogate " + hex(c, 1) + ", which is no character in UTF-16"
                                 : "it holds the surrogate " + hex(c, 1) + ", which is no character in UTF-32";
                return i;
            }
            if (c > 0x10FFFF) {
                why = "it holds " + hex(c, 1) + ", which is beyond Unicode (past U+10FFFF)";
                return i;
            }
            // NUL is refused here by its unit index, so the offset the caller reports lands on
            // that unit in the given bytes.
            if (c == 0) {
                why = "it holds the character U+0000, which XML does not allow";
                return i;
            }
            com::appendUtf8(out, c);
            ++i;
        }
        return count;
    }

  private:
    // Appends the run of ASCII characters (NUL aside) that starts the units, 32 bytes at a time;
    // answers how many units it took: the whole run, or all but its last few at the end.
    static size_t asciiRun(const char* units, size_t count, std::string& out) {
#if defined(__SSE2__)
        constexpr size_t kBlock = 32 / Width;
        const __m128i zero = _mm_setzero_si128();
        // The bits of a unit that are clear for ASCII, as the unit stands in a lane.
        const __m128i high = Width == 2 ? _mm_set1_epi16(static_cast<short>(BigEndian ? 0x80FF : 0xFF80))
                                        : _mm_set1_epi32(static_cast<int>(BigEndian ? 0x80FFFFFFu : 0xFFFFFF80u));
        // The bytes of the lanes that hold ASCII but NUL.
        const auto ascii = [&](__m128i v) {
            // A lane holds ASCII when its bits past 0x7F are clear. Lanes load little-endian, so a
            // big-endian unit stands byte-swapped in its lane: UTF-16BE 00 41 is lane 0x4100, and
            // 0x4100 & 0x80FF is 0.
            const __m128i clear = Width == 2 ? _mm_cmpeq_epi16(_mm_and_si128(v, high), zero)
                                             : _mm_cmpeq_epi32(_mm_and_si128(v, high), zero);
            // A zero lane is NUL, which must reach the slow path to be refused, so it ends the
            // run.
            const __m128i nul = Width == 2 ? _mm_cmpeq_epi16(v, zero) : _mm_cmpeq_epi32(v, zero);
            return static_cast<uint32_t>(_mm_movemask_epi8(_mm_andnot_si128(nul, clear)));
        };
        char block[16];
        size_t taken = 0;
        for (; taken + kBlock <= count; taken += kBlock) {
            const char* p = units + taken * Width;
            __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
            // One bit per byte gives Width bits per unit, and b's sixteen bytes fill the upper
            // half.
            const uint32_t good = ascii(a) | ascii(b) << 16;
            // The character each lane holds, in its lowest byte, packed to one byte a unit.
            if constexpr (Width == 2) {
                if constexpr (BigEndian) {
                    a = _mm_srli_epi16(a, 8);
                    b = _mm_srli_epi16(b, 8);
                }
                // packus saturates each lane to one byte. ASCII lanes come through unchanged, and
                // other lanes are never appended.
                _mm_storeu_si128(reinterpret_cast<__m128i*>(block), _mm_packus_epi16(a, b));
            } else {
                if constexpr (BigEndian) {
                    a = _mm_srli_epi32(a, 24);
                    b = _mm_srli_epi32(b, 24);
                }
                // Two packs narrow the 32-bit lanes to bytes, so the eight characters end up in
                // the low half of block.
                const __m128i words = _mm_packs_epi32(a, b);
                _mm_storel_epi64(reinterpret_cast<__m128i*>(block), _mm_packus_epi16(words, words));
            }
            if (good != 0xFFFFFFFFu) {
                // The first clear bit ends the run. For Width 2 with the third unit past ASCII,
                // bits 0 to 3 are set, so countr_zero(~good) is 4 and run is 2.
                const size_t run = static_cast<size_t>(std::countr_zero(~good)) / Width;
                out.append(block, run);
                return taken + run;
            }
            out.append(block, kBlock);
        }
        // Fewer units than a block remain, and the caller's unit loop takes them; without SSE2 it
        // takes every unit.
        return taken;
#else
        return 0;
#endif
    }
};

// The UTF-8 text of code units wider than a byte; a unit that gives no character refuses it.
void readWide(std::string_view text, const Written& written, Decoded& out, std::string& converted) {
    const char* const units = text.data() + written.mark;
    const size_t count = (text.size() - written.mark) / written.unit;
    // A length the unit width does not divide is refused at the cut unit: a mark of 2 and 7 bytes
    // give count 2 and offset 2 + 2*2 = 6.
    if ((text.size() - written.mark) % written.unit != 0) {
        out.fault = "it ends inside a code unit of " + std::string(written.name);
        out.offset = static_cast<std::ptrdiff_t>(written.mark + count * written.unit);
        return;
    }
    converted.reserve(count + count / 8 + 16);
    // A nonzero position for the low byte means the most significant byte comes first.
    const bool big = written.low != 0;
    const size_t read = written.unit == 2 ? (big ? WideReader<2, true>::read(units, count, converted, out.fault)
                                                 : WideReader<2, false>::read(units, count, converted, out.fault))
                                          : (big ? WideReader<4, true>::read(units, count, converted, out.fault)
                                                 : WideReader<4, false>::read(units, count, converted, out.fault));
    // read is the index of the refused unit, turned here into a byte offset in the given text; the
    // reader has already set the message.
    if (read < count) out.offset = static_cast<std::ptrdiff_t>(written.mark + read * written.unit);
}

// The UTF-8 text of 8-bit text in which each byte past ASCII is the character high gives it: runs
// of ASCII are taken as they stand.
template <class High>
void readBytes(std::string_view text, std::string& converted, High high) {
    converted.reserve(text.size() + text.size() / 8 + 16);
    for (size_t at = 0; at < text.size();) {
        // Whole ASCII runs are copied as they stand, and only each byte past ASCII goes through
        // high, one at a time.
        const size_t run = pastAscii(text, at);
        converted.append(text.data() + at, run - at);
        if (run == text.size()) break;
        high(converted, static_cast<unsigned char>(text[run]));
        at = run + 1;
    }
}

}  // namespace

std::ptrdiff_t Decoded::inputOffset(std::ptrdiff_t at) const {
    // Text that was not converted keeps its offsets, and a negative offset stays as it is.
    if (!converted_ || at < 0) return at;
    // Each character read is one unit, or two for a pair of surrogates (four bytes of UTF-8).
    std::ptrdiff_t input = static_cast<std::ptrdiff_t>(mark_);
    for (size_t pos = 0; pos < text_.size();) {
        const auto lead = static_cast<unsigned char>(text_[pos]);
        // The length comes from the lead byte of the converted text, and an offset inside a
        // character maps to that character's first unit.
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (pos + length > static_cast<size_t>(at)) break;
        pos += length;
        // Example, UTF-16LE with a 2-byte mark: at 4, after "a" and a 3-byte "€", gives 2 + 2 + 2
        // = 6. A 4-byte character counts two units in UTF-16 and one in UTF-32.
        input += static_cast<std::ptrdiff_t>(unit_ * (unit_ == 2 && length == 4 ? 2 : 1));
    }
    return input;
}

// The form found in the bytes is settled first, and the declaration must name it; only when no
// form is found does the declared name choose. notUtf8 is set only where the bytes are kept as
// UTF-8, so that it can finish the scan's message.
Decoded decode(std::string_view text, const Written& written, const std::optional<std::string>& declared) {
    Decoded out;
    out.given_ = text;
    out.mark_ = written.mark;
    out.unit_ = written.unit;
    const auto declares = [&] { return "it declares the encoding \"" + *declared + "\""; };
    const auto refuse = [&](std::string why) {
        out.fault = std::move(why);
        return out;
    };
    const auto convert = [&] { out.converted_ = true; };
    // A byte the 8-bit encoding declared gives no character.
    const auto noCharacter = [&](size_t at) {
        out.offset = static_cast<std::ptrdiff_t>(at);
        return refuse(declares() + ", which gives the byte " + hex(static_cast<unsigned char>(text[at]), 2) +
                      " no character: it is not convertible");
    };
    if (!written.name.empty()) {
        const std::string form = written.mark
                                     ? "its byte order mark is " + std::string(written.name)
                                     : "it is written in " + std::string(written.name) + " without a byte order mark";
        // Wide units without a mark need a declaration that names them, so "<\0" with no
        // declaration is refused.
        if (!declared && !written.mark) return refuse("it is not UTF-8 and declares no encoding (" + form + ")");
        if (declared && !names(*declared, written.encoding)) return refuse(form + ", but " + declares());
        if (written.encoding != pugi::encoding_utf8) {
            convert();
            readWide(text, written, out, out.text_);
            return out;
        }
        // With a UTF-8 mark the bytes stay as they are, and the later pass over them tests them.
        out.notUtf8 = declared ? ", though " + declares() : ", though its byte order mark says so";
        return out;
    }
    if (!declared || oneOf(*declared, {"UTF-8", "UTF8"})) {
        out.notUtf8 = declared ? ", though " + declares() : std::string(" and declares no encoding");
        return out;
    }
    if (oneOf(*declared, {"US-ASCII", "ASCII"})) {
        // ASCII is UTF-8 as it stands, so nothing is converted; the first byte of 0x80 or more is
        // refused at its offset.
        if (const size_t bad = pastAscii(text, 0); bad < text.size()) return noCharacter(bad);
        return out;
    }
    if (oneOf(*declared, {"ISO-8859-1", "ISO_8859-1", "latin1", "L1"})) {
        convert();
        readBytes(text, out.text_, [](std::string& to, unsigned char byte) { com::appendUtf8(to, byte); });
        return out;
    }
    if (oneOf(*declared, {"windows-1252", "cp1252"})) {
        // Bytes that 1252 leaves unassigned are refused before any conversion, at the first one's
        // offset.
        if (const size_t bad = com::firstUnassigned1252(text); bad != std::string_view::npos) return noCharacter(bad);
        convert();
        readBytes(text, out.text_, [](std::string& to, unsigned char byte) {
            // Only bytes past ASCII arrive here. Bytes 0x80 to 0x9F go through the code page, and
            // 0xA0 and up are taken as the same code point.
            if (byte < 0xA0)
                to += com::windows1252ToUtf8(std::string_view(reinterpret_cast<const char*>(&byte), 1));
            else
                com::appendUtf8(to, byte);
        });
        return out;
    }
    // A wide encoding is declared, but neither a mark nor the units show one, so the text is 8-bit
    // and is refused.
    if (oneOf(*declared, {"UTF-16", "UTF-16LE", "UTF-16BE", "UTF-32", "UTF-32LE", "UTF-32BE"}))
        return refuse(declares() + " but is written in 8-bit bytes");
    return refuse(declares() + ", which is not read");
}

}  // namespace xml
