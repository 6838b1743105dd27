#pragma once
// A growable byte buffer with a current position, made new for every DP-V1 request and
// response. Readers and writers act at the position and move it on by what they read or wrote.
//
// - Writers overwrite and extend; writing beyond the end fills the gap with zeros.
// - Reading past the end raises com::Error 9 and leaves the position where it was.
// - Numbers are most significant byte first (the bus order) unless byteOrder is true, which
//   turns them to least significant byte first. The signed 24-bit pair and the float pair
//   always use the bus order.
// - A value that does not fit its raw type raises com::Error 6 (Overflow).
// - Strings: encoding 1 is Windows-1252, one byte per character, padded with blanks and cut to
//   the byte count; encoding 0 is packed 6-bit ASCII (four characters in three bytes, most
//   significant bits first; a character is coded as its upper case And &H3F, a code below &H20
//   reads back as code + &H40), padded with blanks. A byte count n holds floor(n * 8 / 6)
//   packed characters. Texts are UTF-8 on our side. A Windows-1252 byte without a character
//   (0x81, 0x8D, 0x8F, 0x90, 0x9D) is not convertible: reading it raises com::Error 13.
// - Date format 1 is 8 bytes: seconds since 1900-01-01 00:00 as an unsigned 32-bit number, then
//   the fraction of a second as an unsigned 32-bit binary fraction, both in the bus order.
// Properties follow the get/let pattern: X() reads, X(value) writes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Object.h"
#include "platform/com/Variant.h"

namespace PXKRT02 {

namespace encoding {
inline constexpr int32_t Packed6Bit = 0;
inline constexpr int32_t Windows1252 = 1;
}  // namespace encoding

inline constexpr int32_t DateFormatSeconds1900 = 1;

struct IByteBuffer : virtual com::Object {
    // All bytes held; the let loads new bytes and puts the position at 0.
    virtual const std::vector<uint8_t>& Data() const = 0;
    virtual void Data(std::vector<uint8_t> bytes) = 0;
    // 0-based; may be set beyond Size (a following write fills the gap with zeros). Negative
    // raises com::Error 5.
    virtual int32_t Position() const = 0;
    virtual void Position(int32_t position) = 0;
    virtual int32_t Size() const = 0;

    virtual uint8_t ReadByte() = 0;
    virtual void WriteByte(uint8_t value) = 0;
    virtual int32_t ReadUInt16(bool byteOrder) = 0;
    virtual void WriteUInt16(int32_t value, bool byteOrder) = 0;
    virtual int32_t ReadUInt24(bool byteOrder) = 0;
    virtual void WriteUInt24(int32_t value, bool byteOrder) = 0;
    virtual int16_t ReadInt16(bool byteOrder) = 0;
    virtual void WriteInt16(int16_t value, bool byteOrder) = 0;
    virtual int32_t ReadInt24() = 0;
    virtual void WriteInt24(int32_t value) = 0;
    virtual int32_t ReadInt32(bool byteOrder) = 0;
    virtual void WriteInt32(int32_t value, bool byteOrder) = 0;
    // Unsigned 32-bit travels as a Double (a Long cannot hold it); the value is rounded to a
    // whole number half to even.
    virtual double ReadUInt32(bool byteOrder) = 0;
    virtual void WriteUInt32(double value, bool byteOrder) = 0;
    virtual float ReadFloat() = 0;
    virtual void WriteFloat(float value) = 0;
    // count is the number of bytes in the buffer; the read text keeps padding and NULs.
    virtual std::string ReadString(int32_t count, int32_t encoding) = 0;
    virtual void WriteString(std::string_view text, int32_t count, int32_t encoding) = 0;
    virtual com::Date ReadDateTime(int32_t format) = 0;
    virtual void WriteDateTime(com::Date value, int32_t format) = 0;
    virtual std::vector<uint8_t> ReadBytes(int32_t count) = 0;
    // Writes exactly count bytes: the array cut to count or padded with zeros (a negative
    // count writes the whole array).
    virtual void WriteBytes(const std::vector<uint8_t>& bytes, int32_t count) = 0;
};

}  // namespace PXKRT02
