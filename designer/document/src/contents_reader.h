// Reads the "Contents" stream with every length checked against what is left of it.
#pragma once

#include <cstdint>
#include <string>

#include "vpx/ole/storage.h"

namespace vpx::document {

class ContentsReader {
  public:
    explicit ContentsReader(const ole::Bytes& bytes) : bytes_(bytes) {}

    std::uint16_t Word();
    std::uint32_t Dword();
    std::int32_t Long() { return static_cast<std::int32_t>(Dword()); }
    // A length-prefixed string (one byte below 255, else 0xFF and a WORD, else 0xFFFF and a
    // DWORD).
    std::string String();
    // count single-byte characters.
    std::string Chars(std::size_t count);

    std::size_t remaining() const { return bytes_.size() - pos_; }

  private:
    const std::uint8_t* Take(std::size_t size);

    const ole::Bytes& bytes_;
    std::size_t pos_ = 0;
};

}  // namespace vpx::document
