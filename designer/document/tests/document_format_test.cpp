// The document file byte for byte, its round trip, and files that must be refused.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>

#include "control_call.h"
#include "document_fixture.h"
#include "vpx/ole/control_factory.h"
#include "vpx/document/app_state.h"
#include "vpx/document/document.h"

namespace vpx::document {
namespace {

using Bytes = ole::Bytes;

// Builds expected bytes field by field.
struct Expect {
    Bytes bytes;
    // Fields are little-endian: U16(0x8001) pushes 0x01 and then 0x80.
    Expect& U16(std::uint16_t v) {
        bytes.push_back(v & 0xFF);
        bytes.push_back(v >> 8);
        return *this;
    }
    Expect& U32(std::uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back((v >> shift) & 0xFF);
        }
        return *this;
    }
    Expect& Chars(std::string_view text) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    Expect& Str(std::string_view text) {
        // The one-byte length form; a 300-byte name takes 0xFF and a two-byte length instead, as
        // LongNamesTakeTheWordLengthPrefix checks.
        bytes.push_back(static_cast<std::uint8_t>(text.size()));
        return Chars(text);
    }
    Expect& Rect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
        return U32(l).U32(t).U32(r).U32(b);
    }
    // Five fields of 4+4+4+2+4 = 18 bytes with the item number second; kFirstRectAt counts on that
    // size.
    Expect& ClientItem(std::uint32_t number) { return U32(256).U32(number).U32(1).U16(0).U32(1); }
};

class DocumentFormat : public testing::ShellTest {
  protected:
    // "Weather": a Message Box, a Query Box and a link from the first to the second.
    void BuildDiagram(CStatewrightDoc& doc) {
        // CurrentAppName is global and is what Store writes as the document's name.
        CurrentAppName = "Weather";
        message = doc.CreateMessageBoxItem();
        query = doc.CreateQueryBoxItem();
        link = doc.CreateLinkItem();
        ASSERT_TRUE(message && query && link);
        message->m_rect = {10, 20, 111, 80};
        query->m_rect = {-200, 20, -100, 81};
        link->m_rect = {-100, 50, 10, 51};
        // The link's ends point at the boxes, from which Store works out the centres written for
        // version 3.0.
        link->m_pStartBox = message;
        link->m_pEndBox = query;
    }

    static Bytes Contents(const ole::Storage& root) {
        // An empty byte string when the storage has no Contents stream.
        return root.ReadStream(ContentsStreamName).value_or(Bytes{});
    }

    CStatewrightCntrItem* message = nullptr;
    CStatewrightCntrItem* query = nullptr;
    CStatewrightCntrItem* link = nullptr;
};

TEST_F(DocumentFormat, EmptyDocumentStoresTheHeaderAndNoItems) {
    CStatewrightDoc doc;
    CurrentAppName = "Demo";
    doc.SetModifiedFlag();
    ole::MemoryStorage root;
    doc.Store(root);
    // Version 3.0 as a little-endian float (0x40400000), "sdg" and "Demo" each with a one-byte
    // length, then three 32-bit zeros, the last of which is the item count that kCountAt points
    // to.
    const Bytes golden{0x00, 0x00, 0x40, 0x40, 0x03, 's',  'd',  'g',  0x04, 'D',  'e',  'm', 'o',
                       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(Contents(root), golden);
    EXPECT_TRUE(root.StorageNames().empty());
    // Store marks the document stored and clears its modified flag.
    EXPECT_EQ(doc.m_bStored, 1);
    EXPECT_EQ(doc.m_strSignature, "") << "the signature is only set while writing";
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(DocumentFormat, BoxesAndLinkStoreTheirRecordsAndStorages) {
    CStatewrightDoc doc;
    BuildDiagram(doc);
    ole::MemoryStorage root;
    doc.Store(root);
    Expect expected;
    // After the name come 1, 1 and the item count 3, matching the round trip's restored counters.
    expected.U32(0x40400000).Str("sdg").Str("Weather").U32(1).U32(1).U32(3);
    // The first record names its class: tag 0xFFFF, schema 0, then a 20-byte class name; later
    // records use tag 0x8001 instead.
    expected.U16(0xFFFF).U16(0).U16(20).Chars("CStatewrightCntrItem");
    expected.ClientItem(1).Str("Simple").Rect(10, 20, 111, 80);
    expected.U16(0x8001).ClientItem(2).Str("Simple").Rect(-200, 20, -100, 81);
    // A link of a 3.0 document: the centres of its start and end boxes follow its rectangle.
    expected.U16(0x8001).ClientItem(3).Str("Simple").Rect(-100, 50, 10, 51);
    // Centres by integer halving: the message box gives ((10+111)/2, (20+80)/2) = (60, 50) and the
    // query box ((-200-100)/2, (20+81)/2) = (-150, 50).
    expected.U32(60).U32(50).U32(static_cast<std::uint32_t>(-150)).U32(50);
    EXPECT_EQ(Contents(root), expected.bytes);

    // One storage for each item number, carrying the class id of that item's control.
    ASSERT_EQ(root.StorageNames(),
              (std::vector<std::string>{"Embedding 1", "Embedding 2", "Embedding 3"}));
    EXPECT_EQ(root.OpenStorage("Embedding 1")->ClassId(), MessageBoxClassId);
    EXPECT_EQ(root.OpenStorage("Embedding 2")->ClassId(), QueryBoxClassId);
    EXPECT_EQ(root.OpenStorage("Embedding 3")->ClassId(), LinkClassId);
}

TEST_F(DocumentFormat, SelfLoopAndOtherVersionsChangeOnlyTheirFields) {
    CStatewrightDoc doc;
    BuildDiagram(doc);
    link->m_bSelfLoop = 1;
    doc.m_fVersionWritten = 2.0F;
    ole::MemoryStorage root;
    doc.Store(root);
    Bytes bytes = Contents(root);
    Expect tail;
    // A self loop writes "Self" where other links write "Simple".
    tail.U16(0x8001).ClientItem(3).Str("Self").Rect(-100, 50, 10, 51);
    ASSERT_GE(bytes.size(), tail.bytes.size());
    EXPECT_EQ(Bytes(bytes.end() - tail.bytes.size(), bytes.end()), tail.bytes)
        << "no centres outside version 3.0";
    // Version 2.0 as a float is 0x40000000, so only the top byte differs from 3.0.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0x00, 0x00, 0x00, 0x40}));
}

TEST_F(DocumentFormat, FileRoundTripKeepsItemsCountersAndControls) {
    std::string path = files.File("weather.sdg");
    {
        CStatewrightDoc doc;
        BuildDiagram(doc);
        link->m_bSelfLoop = 1;
        doc.WriteFile(path);
    }
    // Cleared so the read must restore the name from the file.
    CurrentAppName.clear();
    CStatewrightDoc doc;
    doc.ReadFile(path);
    EXPECT_EQ(CurrentAppName, "Weather");
    EXPECT_EQ(doc.m_strSignature, "sdg");
    EXPECT_EQ(doc.m_fVersionRead, 3.0F);
    // Only Store sets m_bStored; reading leaves it at 0.
    EXPECT_EQ(doc.m_bStored, 0);
    EXPECT_EQ(doc.m_nMessageBoxCount, 1);
    EXPECT_EQ(doc.m_nQueryBoxCount, 1);
    ASSERT_EQ(doc.Items().size(), 3U);
    const auto& items = doc.Items();
    EXPECT_EQ(items[0]->Kind(), ItemKind::MessageBox);
    EXPECT_EQ(items[1]->Kind(), ItemKind::QueryBox);
    EXPECT_EQ(items[2]->Kind(), ItemKind::Link);
    EXPECT_EQ(items[1]->m_rect, (ole::Rect{-200, 20, -100, 81}));
    EXPECT_EQ(Describe(*items[0]), "Message_Box_1||||untested");
    EXPECT_EQ(Describe(*items[1]), "Query_Box_1||||untested");
    EXPECT_EQ(items[2]->m_bSelfLoop, 1);
    EXPECT_EQ(items[2]->m_ptStartCentre, (ItemPoint{60, 50}));
    EXPECT_EQ(items[2]->m_ptEndCentre, (ItemPoint{-150, 50}));
    EXPECT_EQ(items[0]->m_bSelfLoop, 0);
    // New items continue the numbering and the counters.
    CStatewrightCntrItem* next = doc.CreateMessageBoxItem();
    ASSERT_NE(next, nullptr);
    // Numbering goes on after the three loaded items, and the label counter goes on from the
    // restored 1.
    EXPECT_EQ(next->ItemNumber(), 4U);
    EXPECT_EQ(next->m_strLabel, "Message_Box_2");
}

TEST_F(DocumentFormat, OlderVersionLoadsLinksWithoutCentres) {
    ole::MemoryStorage root;
    {
        CStatewrightDoc doc;
        BuildDiagram(doc);
        doc.m_fVersionWritten = 2.0F;
        doc.Store(root);
    }
    CStatewrightDoc doc;
    doc.Load(root);
    EXPECT_EQ(doc.m_fVersionRead, 2.0F);
    ASSERT_EQ(doc.Items().size(), 3U);
    // A version 2.0 link has no centres in the file, so they keep their default value.
    EXPECT_EQ(doc.Items()[2]->m_ptStartCentre, (ItemPoint{}));
    EXPECT_EQ(doc.Items()[2]->m_rect, (ole::Rect{-100, 50, 10, 51}));
}

TEST_F(DocumentFormat, EmptyNameLoadsNoItems) {
    ole::MemoryStorage root;
    {
        CStatewrightDoc doc;
        BuildDiagram(doc);
        // The name is cleared before storing, so the file records an empty name although it holds
        // three items.
        CurrentAppName.clear();
        doc.Store(root);
    }
    CStatewrightDoc doc;
    doc.Load(root);
    // An empty name ends the load before any item is read.
    EXPECT_TRUE(doc.Items().empty());
    EXPECT_EQ(CurrentAppName, "");
}

// One damage done to a good file, and the reason the load must give.
struct Damage {
    const char* name;
    std::function<void(ole::MemoryStorage&, Bytes&)> apply;
    // Exact text that DocumentFormatError must carry for this damage.
    const char* reason;
};

void Put32(Bytes& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        // Overwrites four bytes in place; `at + 3` must lie inside `bytes`.
        bytes[at + i] = (v >> (8 * i)) & 0xFF;
    }
}

// Offsets in the "Weather" file's Contents.
constexpr std::size_t kCountAt = 4 + 4 + 8 + 4 + 4;
// After the 4-byte item count: here 24 + 4 = 28.
constexpr std::size_t kFirstTagAt = kCountAt + 4;
// Tag, schema and name length (2 bytes each) and the 20-byte class name: 28 + 26 = 54, where the
// first client item's 256 lies; the first rectangle is then at 54 + 18 + 7 = 79.
constexpr std::size_t kFirstMarkerAt = kFirstTagAt + 2 + 2 + 2 + 20;
// The first item's rectangle, after its client item data and "Simple".
constexpr std::size_t kFirstRectAt = kFirstMarkerAt + 18 + 7;

TEST_F(DocumentFormat, DamagedFilesAreRefusedWithoutItems) {
    const Damage damages[] = {
        {"huge item count", [](auto&, Bytes& b) { Put32(b, kCountAt, 0xFFFFFFFF); },
         "the item count is larger than the file"},
        {"first tag is a class index",
         [](auto&, Bytes& b) { b[kFirstTagAt] = 0x01, b[kFirstTagAt + 1] = 0x80; },
         "the first item record does not name its class"},
        {"schema 1", [](auto&, Bytes& b) { b[kFirstTagAt + 2] = 1; },
         "the item class has an unknown schema"},
        {"other class name", [](auto&, Bytes& b) { b[kFirstMarkerAt - 1] = 'X'; },
         "an item record is not of the item class"},
        {"client item marker", [](auto&, Bytes& b) { Put32(b, kFirstMarkerAt, 255); },
         "an item record is damaged"},
        {"string longer than the file",
         [](auto&, Bytes& b) {
             // Keeps only the version and signature (8 bytes), so the name that follows declares
             // more bytes than remain.
             b.resize(8);
             b.insert(b.end(), {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x10});
         },
         "the file ends early"},
        {"stream far longer than its items",
         [](auto&, Bytes& b) { b.resize(b.size() + (1U << 20), 0xAB); },
         "the \"Contents\" stream is larger than its items can fill"},
        // A box's rectangle may lie only so far out that the paths around it stay in range.
        {"box right beyond the limit",
         [](auto&, Bytes& b) { Put32(b, kFirstRectAt + 8, kBoxCoordinateLimit + 1); },
         "the rectangle of item 1 is out of range"},
        {"box top at the lowest LONG",
         [](auto&, Bytes& b) { Put32(b, kFirstRectAt + 4, 0x80000000U); },
         "the rectangle of item 1 is out of range"},
        // The link's centres are the last four LONGs of the stream.
        {"start centre beyond the limit",
         [](auto&, Bytes& b) { Put32(b, b.size() - 16, kCoordinateLimit + 1); },
         "a box centre of link 3 is out of range"},
        {"end centre at the lowest LONG",
         [](auto&, Bytes& b) { Put32(b, b.size() - 4, 0x80000000U); },
         "a box centre of link 3 is out of range"},
        {"missing embedding", [](ole::MemoryStorage& root, Bytes&) { root.Remove("Embedding 2"); },
         "the file has no storage for item 2"},
        {"unknown control class",
         [](ole::MemoryStorage& root, Bytes&) {
             root.OpenStorage("Embedding 3")
                 ->SetClassId(*ole::Guid::Parse("{01234567-89AB-CDEF-0123-456789ABCDEF}"));
         },
         "Failed to create object.  Make sure the object is entered in the system registry. "
         "({01234567-89AB-CDEF-0123-456789ABCDEF})"},
    };
    // Built once; each damage works on its own copy, so damages never pile up.
    ole::MemoryStorage good;
    {
        CStatewrightDoc doc;
        BuildDiagram(doc);
        doc.Store(good);
    }
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        std::unique_ptr<ole::MemoryStorage> root = ole::MemoryStorage::CopyOf(good);
        Bytes bytes = Contents(*root);
        damage.apply(*root, bytes);
        // The bytes are written back even when the damage only changed storages, which leaves them
        // as they were.
        root->WriteStream(ContentsStreamName, bytes);
        CStatewrightDoc doc;
        try {
            doc.Load(*root);
            ADD_FAILURE() << "loaded";
        } catch (const DocumentFormatError& error) {
            EXPECT_STREQ(error.what(), damage.reason);
        }
        // A refused load must not keep items that were read before the failure was found.
        EXPECT_TRUE(doc.Items().empty());
    }
}

TEST_F(DocumentFormat, EveryTruncationIsRefused) {
    ole::MemoryStorage good;
    {
        CStatewrightDoc doc;
        BuildDiagram(doc);
        doc.Store(good);
    }
    const Bytes full = Contents(good);
    // Every shorter prefix, down to zero bytes, must be refused.
    for (std::size_t size = 0; size < full.size(); ++size) {
        std::unique_ptr<ole::MemoryStorage> root = ole::MemoryStorage::CopyOf(good);
        root->WriteStream(ContentsStreamName, Bytes(full.begin(), full.begin() + size));
        CStatewrightDoc doc;
        EXPECT_THROW(doc.Load(*root), DocumentFormatError) << "cut at " << size;
        EXPECT_TRUE(doc.Items().empty());
    }
    ole::MemoryStorage noContents;
    CStatewrightDoc doc;
    // A storage with no Contents stream is refused as well.
    EXPECT_THROW(doc.Load(noContents), DocumentFormatError);
}

TEST_F(DocumentFormat, FactoriesCountLabelsAcrossTheDocument) {
    CStatewrightDoc doc;
    // With the counter preset to 2, the next label is _3 and the counter ends at 3.
    doc.m_nMessageBoxCount = 2;
    CStatewrightCntrItem* box = doc.CreateMessageBoxItem();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_strLabel, "Message_Box_3");
    EXPECT_EQ(Describe(*box), "Message_Box_3||||untested");
    EXPECT_EQ(doc.m_nMessageBoxCount, 3);
    CStatewrightCntrItem* linkItem = doc.CreateLinkItem();
    ASSERT_NE(linkItem, nullptr);
    // Links get no label and leave both box counters alone.
    EXPECT_EQ(linkItem->m_strLabel, "");
    EXPECT_EQ(doc.m_nQueryBoxCount, 0);
}

TEST_F(DocumentFormat, ControlThatCannotBeCreatedLeavesNoItem) {
    // With the class unregistered, creation fails: no item, no counter change and one message.
    ASSERT_EQ(ole::UnregisterControlClass(QueryBoxClassId), ole::HrOk);
    CStatewrightDoc doc;
    EXPECT_EQ(doc.CreateQueryBoxItem(), nullptr);
    EXPECT_TRUE(doc.Items().empty());
    EXPECT_EQ(doc.m_nQueryBoxCount, 0);
    ASSERT_EQ(messages.shown().size(), 1U);
    EXPECT_EQ(messages.shown()[0].text,
              "Failed to create object.  Make sure the object is entered in the system registry.");
}

}  // namespace
}  // namespace vpx::document

namespace vpx::document {
namespace {

// The real Message Box control: the label the factory gives it survives a save and an open.
TEST_F(DocumentFormat, MessageBoxControlKeepsItsLabelThroughTheFile) {
    // The real module is registered for this test.
    ASSERT_EQ(ole::RegisterServer(MESSAGE_BOX_MODULE), ole::HrOk);
    std::string path = files.File("real.sdg");
    {
        CStatewrightDoc doc;
        CurrentAppName = "Real";
        doc.m_nMessageBoxCount = 2;
        ASSERT_NE(doc.CreateMessageBoxItem(), nullptr);
        doc.WriteFile(path);
    }
    CStatewrightDoc doc;
    doc.ReadFile(path);
    ASSERT_EQ(doc.Items().size(), 1U);
    ole::Variant comment, label, keyword, result;
    // The method fills its arguments through these references; the label is the second.
    std::array<ole::Variant, 3> args{ole::Variant::RefTo(&keyword), ole::Variant::RefTo(&label),
                                     ole::Variant::RefTo(&comment)};
    ASSERT_TRUE(CallControlMethod(*doc.Items()[0]->GetControl(), "GetCommentLabel", result, args));
    EXPECT_EQ(label.Text(), "Message_Box_3");
    // The counter comes back from the file as the factory left it.
    EXPECT_EQ(doc.m_nMessageBoxCount, 3);
}

}  // namespace
}  // namespace vpx::document

namespace vpx::document {
namespace {

// Random damage anywhere in the stream: every load either succeeds or refuses the file with a
// DocumentFormatError, and a refused document keeps no items.
TEST_F(DocumentFormat, RandomDamageNeverCrashesTheLoad) {
    ole::MemoryStorage good;
    {
        CStatewrightDoc doc;
        BuildDiagram(doc);
        doc.Store(good);
    }
    const Bytes full = Contents(good);
    // A fixed seed damages the same bytes on every run, so any failure can be repeated.
    std::mt19937 random(20261214);
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        Bytes bytes = full;
        // One to four bytes are overwritten in each round; a new value may equal the old one.
        int flips = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < flips; ++i) {
            bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        }
        std::unique_ptr<ole::MemoryStorage> root = ole::MemoryStorage::CopyOf(good);
        root->WriteStream(ContentsStreamName, bytes);
        CStatewrightDoc doc;
        try {
            doc.Load(*root);
            // A load that succeeds on damaged bytes may keep fewer items, never more than the
            // three that were stored.
            EXPECT_LE(doc.Items().size(), 3U);
        } catch (const DocumentFormatError&) {
            ++refused;
            EXPECT_TRUE(doc.Items().empty());
        }
    }
    // At least one refusal shows the damage reaches the load's checks.
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace vpx::document

namespace vpx::document {
namespace {

TEST_F(DocumentFormat, LongNamesTakeTheWordLengthPrefix) {
    const std::string name(300, 'n');
    ole::MemoryStorage root;
    {
        CStatewrightDoc doc;
        CurrentAppName = name;
        doc.Store(root);
    }
    Bytes bytes = Contents(root);
    ASSERT_GT(bytes.size(), 11U);
    // 300 is 0x012C, so after the version and "sdg" (8 bytes) the name starts with 0xFF and then
    // 0x2C, 0x01.
    EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.begin() + 11), (Bytes{0xFF, 0x2C, 0x01}));
    CurrentAppName.clear();
    CStatewrightDoc doc;
    doc.Load(root);
    EXPECT_EQ(CurrentAppName, name);
}

}  // namespace
}  // namespace vpx::document
