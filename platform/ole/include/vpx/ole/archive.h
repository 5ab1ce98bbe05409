// Little-endian archive encodings for the streams that controls and documents write: 16- and
// 32-bit integers, 32-bit floats and length-prefixed byte strings (one byte below 255, else 0xFF
// and a 16-bit length below 0xFFFE, else 0xFF, 0xFFFF and a 32-bit length).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "vpx/ole/storage.h"

namespace vpx::ole {

class ArchiveWriter {
  public:
    void Word(std::uint16_t value);
    void Dword(std::uint32_t value);
    void Long(std::int32_t value) { Dword(static_cast<std::uint32_t>(value)); }
    void Float(float value);
    void String(std::string_view text);
    void Raw(const std::uint8_t* data, std::size_t size);

    const Bytes& bytes() const { return bytes_; }
    Bytes Take() { return std::move(bytes_); }

  private:
    Bytes bytes_;
};

// Reads from a byte buffer that it does not own. Every read past the end throws StorageError
// ("archive ends early"), and a string length is checked against what is left before anything
// is allocated.
class ArchiveReader {
  public:
    explicit ArchiveReader(const Bytes& bytes) : bytes_(bytes) {}

    std::uint16_t Word();
    std::uint32_t Dword();
    std::int32_t Long() { return static_cast<std::int32_t>(Dword()); }
    float Float();
    std::string String();

    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }

  private:
    const std::uint8_t* Take(std::size_t size);

    const Bytes& bytes_;
    std::size_t pos_ = 0;
};

}  // namespace vpx::ole
