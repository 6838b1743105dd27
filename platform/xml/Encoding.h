#pragma once
// How a document is written: the encoding its byte order mark, its code units or its declaration
// give, and its text read into UTF-8 (the one form every later stage of the loader reads).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace xml {

// How a document's first bytes are written: in the encoding its byte order mark names, or, without
// a mark, in the code units its first '<' is written in; 8-bit text is UTF-8 unless it declares
// another encoding.
struct Written {
    pugi::xml_encoding encoding = pugi::encoding_utf8;
    std::string_view name;  // "" for 8-bit text without a mark
    size_t mark = 0;        // bytes of the byte order mark
    size_t unit = 1;        // bytes of a code unit
    size_t low = 0;         // where in a unit an ASCII character's byte stands
};
Written writtenIn(std::string_view text);

// The document's code units after its byte order mark, one at a time, as the form it is written
// in gives them.
class Units {
  public:
    Units(std::string_view text, const Written& written) : text_(text), written_(written) {}

    size_t size() const { return (text_.size() - written_.mark) / written_.unit; }
    uint32_t operator[](size_t i) const {
        return written_.unit == 1 ? static_cast<unsigned char>(text_[written_.mark + i]) : wideAt(i);
    }
    std::ptrdiff_t offset(size_t i) const { return static_cast<std::ptrdiff_t>(written_.mark + i * written_.unit); }
    // Whether the characters from i on are those of ascii.
    bool at(size_t i, std::string_view ascii) const;
    // Where ascii stands first at or after i; size() when nowhere.
    size_t find(std::string_view ascii, size_t i) const;
    bool markAt(size_t i) const { return written_.unit == 1 ? at(i, "\xEF\xBB\xBF") : (*this)[i] == 0xFEFF; }
    // Whether a unit is wider than a byte: it then gives a character of its own, past ASCII too.
    bool wide() const { return written_.unit > 1; }

  private:
    uint32_t wideAt(size_t i) const;

    std::string_view text_;
    const Written& written_;
};

// A document's text in UTF-8, or why it cannot be read as text.
class Decoded {
  public:
    std::string fault;           // "" when read
    std::ptrdiff_t offset = -1;  // where the fault stands in the bytes given
    // What "it is not UTF-8" adds when bytes given as UTF-8 are not.
    std::string notUtf8;

    std::string_view utf8() const { return converted_ ? std::string_view(text_) : given_; }
    // Where the character at offset at of utf8() stands in the bytes given: the same offset for
    // bytes given as UTF-8, counted again from the start for text read from another encoding (a
    // refusal asks it once).
    std::ptrdiff_t inputOffset(std::ptrdiff_t at) const;
    // Where the unit after units of the text's ASCII start (its declaration) stands in utf8(): as
    // many bytes, after the byte order mark where the bytes are given.
    size_t asciiOffset(size_t units) const { return converted_ ? units : mark_ + units; }

  private:
    friend Decoded decode(std::string_view, const Written&, const std::optional<std::string>&);

    std::string_view given_;
    std::string text_;  // the text read from another encoding
    bool converted_ = false;
    size_t mark_ = 0, unit_ = 1;
};

// A byte order mark decides the encoding, and a declaration (declared, the encoding it gives) may
// only agree; without one the declaration does: UTF-8 and US-ASCII, ISO-8859-1 and Windows-1252
// are read, any other encoding is refused by name, never taken for UTF-8; with neither the text
// must be UTF-8 (which the pass over its bytes tells). A byte that the 8-bit encoding declared
// gives no character (past 0x7F in US-ASCII, Windows-1252's five) refuses the text where it stands,
// and so does a unit of UTF-16 or UTF-32 that is no character (a lone surrogate, a code point past
// Unicode, NUL).
Decoded decode(std::string_view text, const Written& written, const std::optional<std::string>& declared);

}  // namespace xml
