#pragma once
// XML's characters: which code points a document may hold, the one table that sorts a byte of
// UTF-8 text for every pass that looks at characters (the loader's pass over a document's bytes,
// its check of values, the writer's repair), the one reader of references, and the repair of
// written text.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace xml {

// Whether XML 1.0 allows the code point c in a document (as itself or as a reference).
bool allowedInXml(uint32_t c);
// "U+0001", as refusals name a character.
std::string codePointText(uint32_t c);

// A value of a schema type that collapses its blanks (a number, xs:hexBinary, xs:boolean, a date)
// as that type reads it: without the blanks XML knows (space, tab, line feed, carriage return)
// around it. A blank inside stays, as the collapse keeps one there and no such type reads it.
std::string_view collapsed(std::string_view value);

// Whether XML 1.0 (fifth edition) lets c begin a name (NameStartChar), and stand in one (NameChar).
bool nameStartCharPastAscii(uint32_t c);
inline bool nameStartChar(uint32_t c) {
    if (c >= 0x80) return nameStartCharPastAscii(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}
bool nameChar(uint32_t c);

// Length of the well-formed UTF-8 sequence at text[pos] and its code point; 0 when it is none
// (cut off, overlong, a surrogate, past U+10FFFF).
size_t utf8Sequence(std::string_view text, size_t pos, uint32_t& code);

// What a byte of UTF-8 text is to a look at its characters. Nearly every byte is plain.
enum class ByteClass : uint8_t {
    Plain,
    End,        // NUL: no character, and where the parser's strings end
    Control,    // a control character other than tab, line feed and carriage return
    Reference,  // '&'
    Less,       // '<': markup, never in an attribute's value
    Bracket,    // ']': "]]>" ends a CDATA section and nothing else
    Multi,      // a byte of a sequence past ASCII
};

extern const std::array<ByteClass, 256> kByteClasses;

inline ByteClass byteClass(char c) { return kByteClasses[static_cast<unsigned char>(c)]; }

// A reference as written at its '&': the character it gives and its length, or why it is none.
struct Reference {
    enum Kind : uint8_t { Character, NoCharacter, Malformed, Undeclared, None };
    Kind kind = None;
    uint32_t character = 0;
    size_t length = 0;  // up to and with its ';'; 0 when kind is None
    std::string fault;  // "" when kind is Character
};
// text points at an '&', with available bytes after it (a NUL ends them too).
Reference referenceAt(const char* text, size_t available = SIZE_MAX);

// What the one pass over a document's UTF-8 bytes found.
struct Scanned {
    enum Fault : uint8_t { Nothing, NotUtf8, Nul };
    Fault fault = Nothing;
    size_t at = std::string_view::npos;  // the fault's offset
    // The first character XML does not allow that the pass saw but did not refuse (a control
    // character, U+FFFE, U+FFFF): the check of the tree names it where it stands.
    size_t firstForbidden = std::string_view::npos;
    uint32_t forbidden = 0;  // the character there
    // No '&', no character XML does not allow: no value needs its characters read, as in nearly
    // every document.
    bool plain = true;
    // No character past ASCII stands where a name may (after "<", "</" or "<?", or before "=").
    // The parser checks a name's characters as ASCII gives them and takes the others unchecked;
    // in nearly every document they stand only in values and text.
    bool asciiNames = true;
};
// copy, when given, receives the bytes passed (text.size() of them when no fault is found): the
// pass is the only copy the parse needs.
Scanned scanBytes(std::string_view text, char* copy = nullptr);

// wellFormedText (Document.h), taking over the text when it is well-formed already (as it nearly always is).
std::string takeWellFormed(std::string&& text);

}  // namespace xml
