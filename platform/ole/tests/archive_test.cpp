/*
 * Round-trips strings and numbers through ArchiveWriter and ArchiveReader and checks the exact
 * bytes written. Each test writes first and then reads the same bytes back in the same order. The
 * last test checks that a reader given too few bytes throws StorageError instead of reading past
 * its buffer.
 */
#include "vpx/ole/archive.h"

#include <gtest/gtest.h>

namespace vpx::ole {
namespace {

TEST(ArchiveTest, StringLengthPrefixes) {
    struct Case {
        std::size_t length;
        Bytes prefix;
    };
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    // Each case writes a string of its length. It checks that the expected prefix bytes come
    // first, that exactly that many text bytes follow, and that reading consumes the whole buffer.
    for (const Case& c : cases) {
        const std::string text(c.length, 'q');
        ArchiveWriter w;
        w.String(text);
        const Bytes& bytes = w.bytes();
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length) << "length " << c.length;
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(c.prefix.size())),
                  c.prefix)
            << "length " << c.length;
        ArchiveReader r(bytes);
        EXPECT_EQ(r.String(), text) << "length " << c.length;
        EXPECT_EQ(r.remaining(), 0U);
    }
}

TEST(ArchiveTest, NumbersAreLittleEndian) {
    ArchiveWriter w;
    w.Dword(0x40400000);
    w.Word(0x8001);
    w.Long(-2);
    w.Float(2.0F);
    EXPECT_EQ(w.bytes(), (Bytes{0x00, 0x00, 0x40, 0x40, 0x01, 0x80, 0xFE, 0xFF, 0xFF, 0xFF, 0x00,
                                0x00, 0x00, 0x40}));
    ArchiveReader r(w.bytes());
    // The dword's bytes are read back as a float, so Dword and Float must share one byte order for
    // this to give 3.0F.
    EXPECT_EQ(r.Float(), 3.0F);
    EXPECT_EQ(r.Word(), 0x8001);
    EXPECT_EQ(r.Long(), -2);
    EXPECT_EQ(r.Float(), 2.0F);
}

TEST(ArchiveTest, ShortDataThrowsBeforeAllocating) {
    // A string that claims 4 GB in a 10-byte buffer must be refused, not allocated.
    const Bytes huge{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c'};
    ArchiveReader r(huge);
    try {
        r.String();
        FAIL() << "a string longer than its buffer was read";
    } catch (const StorageError& e) {
        // The message names the length claimed, the offset the text would start at, and the bytes
        // actually left.
        EXPECT_STREQ(e.what(), "archive ends early: 4294967295 bytes wanted at 7, 3 left");
    }
    const Bytes three{1, 2, 3};
    ArchiveReader r2(three);
    EXPECT_THROW(r2.Dword(), StorageError);
}

}  // namespace
}  // namespace vpx::ole
