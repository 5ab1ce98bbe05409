// The stored-column record's saved form, byte for byte, and its read-back.
#include <gtest/gtest.h>

#include "vpx/querybox/index_info_archive.h"

namespace vpx::querybox {
namespace {

// This takes a non-const record because WriteIndexInfo lower-cases UniqueID in the record itself.
ole::Bytes Saved(IndexInfo& record) {
    ole::ArchiveWriter out;
    WriteIndexInfo(out, record);
    return out.Take();
}

// The layout is the length-prefixed lower-cased identifier, "CITY" with prefix 4, "1" with prefix
// 1, then two 32-bit little-endian flags in reverse order: the fifth field's 0 before the fourth
// field's 1.
TEST(IndexInfo, WritesIdentifierLowerCasedThenNameIndexAndFlagsReversed) {
    IndexInfo record{"CITY", "1", "TownID", 1, 0};
    const ole::Bytes expected{6,   't', 'o', 'w', 'n', 'i', 'd', 4, 'C', 'I', 'T',
                              'Y', 1,   '1', 0,   0,   0,   0,   1, 0,   0,   0};
    EXPECT_EQ(Saved(record), expected) << "StoreColumnValue (0) comes before SendToUser (1)";
    EXPECT_EQ(record.UniqueID, "townid") << "the record keeps the lower-cased identifier";
}

TEST(IndexInfo, ReadsBackEveryFieldIncludingEmptyAndLongTexts) {
    struct Case {
        const char* what;
        IndexInfo record;
        std::size_t nameLengthBytes;  // bytes of the ColumnName's length prefix
    };
    const Case cases[] = {
        {"empty identifier is one zero byte", {"A", "0", "", 0, 0}, 1},
        {"254 characters keep the short prefix", {std::string(254, 'n'), "3", "x", 0, 1}, 1},
        {"255 characters take 0xFF and a 16-bit length",
         {std::string(255, 'n'), "4", "y", 1, 1},
         3},
    };
    // A ColumnName of up to 254 bytes takes one length byte. One of 255 or more takes a 0xFF
    // marker, then a 16-bit little-endian length, so 255 is written FF FF 00. Read-back must also
    // consume every byte.
    for (const Case& c : cases) {
        IndexInfo record = c.record;
        const ole::Bytes bytes = Saved(record);
        // The identifier's one-byte prefix plus its text, so bytes[idBytes] is where the
        // ColumnName prefix starts.
        const std::size_t idBytes = 1 + record.UniqueID.size();
        ASSERT_GT(bytes.size(), idBytes) << c.what;
        if (c.nameLengthBytes == 3) {
            EXPECT_EQ(bytes[idBytes], 0xFF) << c.what;
            EXPECT_EQ(bytes[idBytes + 1] | (bytes[idBytes + 2] << 8), 255) << c.what;
        } else {
            EXPECT_EQ(bytes[idBytes], record.ColumnName.size()) << c.what;
        }
        ole::ArchiveReader in(bytes);
        const IndexInfo back = ReadIndexInfo(in);
        EXPECT_EQ(back, record) << c.what;
        EXPECT_EQ(in.remaining(), 0U) << c.what;
    }
}

// Dropping the last byte leaves the final flag short, and reading it must raise StorageError.
TEST(IndexInfo, TruncatedRecordIsRefused) {
    IndexInfo record{"CITY", "1", "town", 1, 1};
    ole::Bytes bytes = Saved(record);
    bytes.pop_back();
    ole::ArchiveReader in(bytes);
    EXPECT_THROW(ReadIndexInfo(in), ole::StorageError);
}

}  // namespace
}  // namespace vpx::querybox
