/*
 * Writes and reads a little-endian byte archive of words, dwords, floats (as their 32-bit pattern)
 * and length-prefixed strings. ArchiveWriter appends to its byte vector. ArchiveReader moves a
 * position through its bytes, and every read goes through Take, so a short archive throws
 * StorageError instead of reading past the end. A reader must ask for values in the order they
 * were written, since nothing in the bytes marks their types.
 */
#include "vpx/ole/archive.h"

#include <bit>
#include <cstring>

namespace vpx::ole {

void ArchiveWriter::Word(std::uint16_t value) {
    bytes_.push_back(static_cast<std::uint8_t>(value));
    bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
}

void ArchiveWriter::Dword(std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void ArchiveWriter::Float(float value) {
    Dword(std::bit_cast<std::uint32_t>(value));
}

void ArchiveWriter::String(std::string_view text) {
    const std::size_t n = text.size();
    // A length under 255 takes one byte. Up to 65533 it is 0xFF then a word, so 300 gives FF 2C
    // 01. Anything longer is 0xFF, 0xFFFF, then a dword, which keeps 0xFFFF free as the marker.
    if (n < 0xFF) {
        bytes_.push_back(static_cast<std::uint8_t>(n));
    } else if (n < 0xFFFE) {
        bytes_.push_back(0xFF);
        Word(static_cast<std::uint16_t>(n));
    } else {
        bytes_.push_back(0xFF);
        Word(0xFFFF);
        Dword(static_cast<std::uint32_t>(n));
    }
    Raw(reinterpret_cast<const std::uint8_t*>(text.data()), n);
}

void ArchiveWriter::Raw(const std::uint8_t* data, std::size_t size) {
    bytes_.insert(bytes_.end(), data, data + size);
}

// Returns a pointer to the taken bytes, valid while the reader's bytes stay unchanged.
const std::uint8_t* ArchiveReader::Take(std::size_t size) {
    if (size > remaining()) {
        throw StorageError("archive ends early: " + std::to_string(size) + " bytes wanted at " +
                           std::to_string(pos_) + ", " + std::to_string(remaining()) + " left");
    }
    const std::uint8_t* p = bytes_.data() + pos_;
    pos_ += size;
    return p;
}

std::uint16_t ArchiveReader::Word() {
    const std::uint8_t* p = Take(2);
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t ArchiveReader::Dword() {
    const std::uint8_t* p = Take(4);
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

float ArchiveReader::Float() {
    return std::bit_cast<float>(Dword());
}

std::string ArchiveReader::String() {
    // Take(n) checks a damaged length against what is left before any string is built, so it
    // cannot allocate more than the archive holds.
    std::size_t n = *Take(1);
    if (n == 0xFF) {
        n = Word();
        if (n == 0xFFFF) {
            n = Dword();
        }
    }
    const std::uint8_t* p = Take(n);
    return std::string(reinterpret_cast<const char*>(p), n);
}

}  // namespace vpx::ole
