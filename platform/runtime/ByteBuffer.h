#pragma once
// The runtime's byte buffer (see IByteBuffer.h for the rules every reader and writer keeps).

#include "platform/com/CodePage.h"
#include "platform/runtime/IByteBuffer.h"

namespace PXKRT02 {

class ByteBuffer : public IByteBuffer {
  public:
    ByteBuffer() = default;
    explicit ByteBuffer(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    std::string typeName() const override { return "ByteBuffer"; }

    const std::vector<uint8_t>& Data() const override { return bytes_; }
    void Data(std::vector<uint8_t> bytes) override;
    int32_t Position() const override { return static_cast<int32_t>(pos_); }
    void Position(int32_t position) override;
    int32_t Size() const override { return static_cast<int32_t>(bytes_.size()); }

    uint8_t ReadByte() override;
    void WriteByte(uint8_t value) override;
    int32_t ReadUInt16(bool byteOrder) override;
    void WriteUInt16(int32_t value, bool byteOrder) override;
    int32_t ReadUInt24(bool byteOrder) override;
    void WriteUInt24(int32_t value, bool byteOrder) override;
    int16_t ReadInt16(bool byteOrder) override;
    void WriteInt16(int16_t value, bool byteOrder) override;
    int32_t ReadInt24() override;
    void WriteInt24(int32_t value) override;
    int32_t ReadInt32(bool byteOrder) override;
    void WriteInt32(int32_t value, bool byteOrder) override;
    double ReadUInt32(bool byteOrder) override;
    void WriteUInt32(double value, bool byteOrder) override;
    float ReadFloat() override;
    void WriteFloat(float value) override;
    std::string ReadString(int32_t count, int32_t encoding) override;
    void WriteString(std::string_view text, int32_t count, int32_t encoding) override;
    com::Date ReadDateTime(int32_t format) override;
    void WriteDateTime(com::Date value, int32_t format) override;
    std::vector<uint8_t> ReadBytes(int32_t count) override;
    void WriteBytes(const std::vector<uint8_t>& bytes, int32_t count) override;

    // Moves the bytes out (the buffer is empty afterwards): saves a copy when a request is built.
    std::vector<uint8_t> takeData();

  private:
    const uint8_t* take(size_t n);  // bytes to read, or raises past the end
    uint8_t* place(size_t n);       // room to write, extending and zero-filling
    uint64_t readUnsigned(int n, bool littleEndian);
    void writeUnsigned(uint64_t v, int n, bool littleEndian);

    std::vector<uint8_t> bytes_;
    size_t pos_ = 0;
};

// Windows-1252 <-> UTF-8, as device texts travel.
using com::utf8ToWindows1252;
using com::windows1252ToUtf8;

// Whether 6-bit packing carries a character (its Windows-1252 code): the codes 0x20 to 0x5F, a
// small letter as its capital. Any other would come back as another character.
bool packs6Bit(uint8_t code);

}  // namespace PXKRT02
