#include "platform/runtime/ByteBuffer.h"

#include <bit>
#include <cmath>

#include "platform/com/Error.h"

namespace PXKRT02 {

namespace {

constexpr const char* kSource = "PXKRT02.ByteBuffer";

[[noreturn]] void raise(int32_t number, const char* what) { throw com::Error(number, kSource, what); }

uint8_t upper1252(uint8_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
    return c;
}

void checkCount(int32_t count) {
    if (count < 0) raise(com::err::InvalidProcedureCall, "Negative byte count");
}

constexpr double kSecondsPerDay = 86400.0;
constexpr double kDay1900 = 2.0;  // 1900-01-01 on the OLE date scale (days since 1899-12-30)
constexpr double kTwo32 = 4294967296.0;

}  // namespace

void ByteBuffer::Data(std::vector<uint8_t> bytes) {
    bytes_ = std::move(bytes);
    pos_ = 0;
}

void ByteBuffer::Position(int32_t position) {
    if (position < 0) raise(com::err::InvalidProcedureCall, "Negative buffer position");
    pos_ = static_cast<size_t>(position);
}

std::vector<uint8_t> ByteBuffer::takeData() {
    pos_ = 0;
    return std::move(bytes_);
}

const uint8_t* ByteBuffer::take(size_t n) {
    if (pos_ > bytes_.size() || bytes_.size() - pos_ < n)
        raise(com::err::SubscriptOutOfRange, "Read past the end of the buffer");
    const uint8_t* p = bytes_.data() + pos_;
    pos_ += n;
    return p;
}

uint8_t* ByteBuffer::place(size_t n) {
    if (pos_ + n > bytes_.size()) bytes_.resize(pos_ + n, 0);
    uint8_t* p = bytes_.data() + pos_;
    pos_ += n;
    return p;
}

uint64_t ByteBuffer::readUnsigned(int n, bool littleEndian) {
    const uint8_t* p = take(n);
    uint64_t v = 0;
    for (int k = 0; k < n; ++k) v = (v << 8) | p[littleEndian ? n - 1 - k : k];
    return v;
}

void ByteBuffer::writeUnsigned(uint64_t v, int n, bool littleEndian) {
    uint8_t* p = place(n);
    for (int k = 0; k < n; ++k) p[littleEndian ? k : n - 1 - k] = static_cast<uint8_t>(v >> (8 * k));
}

uint8_t ByteBuffer::ReadByte() { return *take(1); }
void ByteBuffer::WriteByte(uint8_t value) { *place(1) = value; }

int32_t ByteBuffer::ReadUInt16(bool byteOrder) { return static_cast<int32_t>(readUnsigned(2, byteOrder)); }
void ByteBuffer::WriteUInt16(int32_t value, bool byteOrder) {
    if (value < 0 || value > 0xFFFF) raise(com::err::Overflow, "Value out of range for unsigned 16-bit");
    writeUnsigned(static_cast<uint64_t>(value), 2, byteOrder);
}

int32_t ByteBuffer::ReadUInt24(bool byteOrder) { return static_cast<int32_t>(readUnsigned(3, byteOrder)); }
void ByteBuffer::WriteUInt24(int32_t value, bool byteOrder) {
    if (value < 0 || value > 0xFFFFFF) raise(com::err::Overflow, "Value out of range for unsigned 24-bit");
    writeUnsigned(static_cast<uint64_t>(value), 3, byteOrder);
}

int16_t ByteBuffer::ReadInt16(bool byteOrder) { return static_cast<int16_t>(readUnsigned(2, byteOrder)); }
void ByteBuffer::WriteInt16(int16_t value, bool byteOrder) {
    writeUnsigned(static_cast<uint16_t>(value), 2, byteOrder);
}

int32_t ByteBuffer::ReadInt24() {
    auto v = static_cast<int32_t>(readUnsigned(3, false));
    return v & 0x800000 ? v - 0x1000000 : v;
}
void ByteBuffer::WriteInt24(int32_t value) {
    if (value < -0x800000 || value > 0x7FFFFF) raise(com::err::Overflow, "Value out of range for signed 24-bit");
    writeUnsigned(static_cast<uint32_t>(value) & 0xFFFFFF, 3, false);
}

int32_t ByteBuffer::ReadInt32(bool byteOrder) { return static_cast<int32_t>(readUnsigned(4, byteOrder)); }
void ByteBuffer::WriteInt32(int32_t value, bool byteOrder) {
    writeUnsigned(static_cast<uint32_t>(value), 4, byteOrder);
}

double ByteBuffer::ReadUInt32(bool byteOrder) { return static_cast<double>(readUnsigned(4, byteOrder)); }
void ByteBuffer::WriteUInt32(double value, bool byteOrder) {
    double r = std::nearbyint(value);  // default rounding: half to even
    if (!(r >= 0.0 && r <= 4294967295.0)) raise(com::err::Overflow, "Value out of range for unsigned 32-bit");
    writeUnsigned(static_cast<uint64_t>(r), 4, byteOrder);
}

float ByteBuffer::ReadFloat() { return std::bit_cast<float>(static_cast<uint32_t>(readUnsigned(4, false))); }
void ByteBuffer::WriteFloat(float value) { writeUnsigned(std::bit_cast<uint32_t>(value), 4, false); }

std::string ByteBuffer::ReadString(int32_t count, int32_t encoding) {
    checkCount(count);
    if (encoding == encoding::Windows1252) {
        const size_t at = pos_;
        const uint8_t* p = take(count);
        try {
            return windows1252ToUtf8(std::string_view(reinterpret_cast<const char*>(p), count));
        } catch (const com::Error&) {
            pos_ = at;  // a text that is not convertible is not read
            throw;
        }
    }
    if (encoding != encoding::Packed6Bit) raise(com::err::InvalidProcedureCall, "Unknown string encoding");
    const uint8_t* p = take(count);
    size_t chars = static_cast<size_t>(count) * 8 / 6;
    std::string out(chars, ' ');
    for (size_t c = 0; c < chars; ++c) {
        size_t bit = c * 6;  // first bit of the character, counted from the most significant
        unsigned pair = static_cast<unsigned>(p[bit / 8]) << 8;
        if (bit / 8 + 1 < static_cast<size_t>(count)) pair |= p[bit / 8 + 1];
        unsigned v = (pair >> (10 - bit % 8)) & 0x3F;
        out[c] = static_cast<char>(v < 0x20 ? v + 0x40 : v);
    }
    return out;
}

bool packs6Bit(uint8_t code) {
    const uint8_t c = upper1252(code);
    return c >= 0x20 && c <= 0x5F;
}

void ByteBuffer::WriteString(std::string_view text, int32_t count, int32_t encoding) {
    checkCount(count);
    if (encoding != encoding::Windows1252 && encoding != encoding::Packed6Bit)
        raise(com::err::InvalidProcedureCall, "Unknown string encoding");
    std::string raw = utf8ToWindows1252(text);
    uint8_t* p = place(count);
    if (encoding == encoding::Windows1252) {
        for (int32_t k = 0; k < count; ++k) p[k] = k < static_cast<int32_t>(raw.size()) ? raw[k] : ' ';
        return;
    }
    std::fill(p, p + count, 0);
    size_t chars = static_cast<size_t>(count) * 8 / 6;
    for (size_t c = 0; c < chars; ++c) {
        uint8_t ch = c < raw.size() ? upper1252(static_cast<uint8_t>(raw[c])) : ' ';
        unsigned v = ch & 0x3F;
        size_t bit = c * 6;
        unsigned pair = v << (10 - bit % 8);  // the character within a 16-bit window
        p[bit / 8] |= static_cast<uint8_t>(pair >> 8);
        if (bit / 8 + 1 < static_cast<size_t>(count)) p[bit / 8 + 1] |= static_cast<uint8_t>(pair);
    }
}

com::Date ByteBuffer::ReadDateTime(int32_t format) {
    if (format != DateFormatSeconds1900) raise(com::err::InvalidProcedureCall, "Unknown date format");
    const uint8_t* p = take(8);
    uint32_t seconds = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    uint32_t fraction = (uint32_t(p[4]) << 24) | (uint32_t(p[5]) << 16) | (uint32_t(p[6]) << 8) | p[7];
    return com::Date{kDay1900 + (seconds + fraction / kTwo32) / kSecondsPerDay};
}

void ByteBuffer::WriteDateTime(com::Date value, int32_t format) {
    if (format != DateFormatSeconds1900) raise(com::err::InvalidProcedureCall, "Unknown date format");
    double total = (value.value - kDay1900) * kSecondsPerDay;
    // Dates carry binary noise in their time of day; whole seconds should stay whole.
    if (std::fabs(total - std::nearbyint(total)) < 1e-6) total = std::nearbyint(total);
    double whole = std::floor(total);
    double fraction = std::nearbyint((total - whole) * kTwo32);
    if (fraction >= kTwo32) {
        whole += 1;
        fraction = 0;
    }
    if (!(whole >= 0.0 && whole <= 4294967295.0)) raise(com::err::Overflow, "Date out of range for format 1");
    uint8_t* p = place(8);
    auto s = static_cast<uint32_t>(whole);
    auto f = static_cast<uint32_t>(fraction);
    for (int k = 0; k < 4; ++k) {
        p[k] = static_cast<uint8_t>(s >> (24 - 8 * k));
        p[4 + k] = static_cast<uint8_t>(f >> (24 - 8 * k));
    }
}

std::vector<uint8_t> ByteBuffer::ReadBytes(int32_t count) {
    checkCount(count);
    const uint8_t* p = take(count);
    return std::vector<uint8_t>(p, p + count);
}

void ByteBuffer::WriteBytes(const std::vector<uint8_t>& bytes, int32_t count) {
    size_t n = count < 0 ? bytes.size() : static_cast<size_t>(count);
    size_t copy = std::min(n, bytes.size());
    uint8_t* p = place(n);
    std::copy(bytes.begin(), bytes.begin() + copy, p);
    std::fill(p + copy, p + n, 0);
}

}  // namespace PXKRT02
