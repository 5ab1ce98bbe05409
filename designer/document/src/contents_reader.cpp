/*
 * Reads little-endian words, double words and length-prefixed strings from a byte buffer. Every
 * read goes through Take, which refuses any size larger than what remains and otherwise advances
 * the position. A damaged length therefore ends in DocumentFormatError, never in a read past the
 * buffer.
 */
#include "contents_reader.h"

#include "vpx/document/document.h"

namespace vpx::document {

const std::uint8_t* ContentsReader::Take(std::size_t size) {
    if (size > remaining()) {
        throw DocumentFormatError("the file ends early");
    }
    const std::uint8_t* at = bytes_.data() + pos_;
    pos_ += size;
    return at;
}

std::uint16_t ContentsReader::Word() {
    const std::uint8_t* p = Take(2);
    // Low byte first: 0x34 followed by 0x12 gives 0x1234.
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t ContentsReader::Dword() {
    const std::uint8_t* p = Take(4);
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::string ContentsReader::String() {
    // Example: 0xFF, then 0x20 0x01, gives a length of 288. Chars checks that length through Take
    // before any string is built.
    std::size_t length = *Take(1);
    if (length == 0xFF) {
        length = Word();
        if (length == 0xFFFF) {
            length = Dword();
        }
    }
    return Chars(length);
}

std::string ContentsReader::Chars(std::size_t count) {
    const std::uint8_t* p = Take(count);
    return std::string(reinterpret_cast<const char*>(p), count);
}

}  // namespace vpx::document
