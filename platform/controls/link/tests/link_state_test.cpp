// The link control's saved state: every version it reads, and streams it must refuse without
// reading past their end or allocating what they only claim to hold.
#include <gtest/gtest.h>

#include "vpx/controls/link.h"
#include "vpx/ole/archive.h"

namespace vpx::controls {
namespace {

// A three-segment route from (200, 130) to (250, 130) to (250, 280) to (300, 280), with a value
// and both side codes set. Each test copies it and changes one field.
LinkState Route() {
    LinkState s;
    s.transitionValue = "12";
    s.startSide = kSideRight;
    s.endSide = kSideLeft;
    s.segments = {{200, 130, 250, 130, kHorizontal, 1},
                  {250, 130, 250, 280, kVertical, 0},
                  {250, 280, 300, 280, kHorizontal, 1}};
    return s;
}

// Whatever state goes in, the reloaded one reports version 3.1, the form SaveLinkState writes.
TEST(LinkStateTest, SavedStatesComeBackWhole) {
    LinkState empty;
    LinkState negative = Route();
    // A coordinate exactly at the negative limit must still load; the limit test below shows that
    // one past it is refused.
    negative.segments[0].x1 = -kCoordinateLimit;
    negative.segments[2].y2 = -35;
    LinkState longText = Route();
    longText.transitionValue = std::string(300, '9');  // a length prefix past one byte
    for (const LinkState& state : {empty, Route(), negative, longText}) {
        const LinkState loaded = LoadLinkState(SaveLinkState(state));
        EXPECT_EQ(loaded, state) << "value " << state.transitionValue.size() << " chars, "
                                 << state.segments.size() << " segments";
        EXPECT_EQ(loaded.version, LinkStateVersion31);
    }
}

// Version 2 holds just the version float and the value string, and 3.0 adds a segment count and
// six longs per segment. Neither has the two side longs that 3.1 writes before the count, so both
// sides load as 0.
TEST(LinkStateTest, OlderVersionsLoadWhatTheyHold) {
    struct Case {
        float version;
        bool segments;
    };
    for (const Case c : {Case{LinkStateVersion2, false}, Case{LinkStateVersion30, true}}) {
        ole::ArchiveWriter w;
        w.Float(c.version);
        w.String("7");
        if (c.segments) {
            w.Dword(1);
            // These are one record's six fields, in the order the expected record lists them.
            for (std::int32_t v : {10, 20, 10, 90, kVertical, 1}) {
                w.Long(v);
            }
        }
        const LinkState loaded = LoadLinkState(w.Take());
        EXPECT_EQ(loaded.version, c.version);
        EXPECT_EQ(loaded.transitionValue, "7");
        EXPECT_EQ(loaded.startSide, 0) << "only 3.1 carries side codes";
        EXPECT_EQ(loaded.endSide, 0);
        const std::vector<LinkSegmentRecord> expected =
            c.segments ? std::vector<LinkSegmentRecord>{{10, 20, 10, 90, kVertical, 1}}
                       : std::vector<LinkSegmentRecord>{};
        EXPECT_EQ(loaded.segments, expected) << "version " << c.version;
    }
}

// Every proper prefix, from zero bytes up to one byte short of the whole stream, must throw rather
// than return part of a state.
TEST(LinkStateTest, EveryTruncationIsRefused) {
    const ole::Bytes whole = SaveLinkState(Route());
    for (std::size_t size = 0; size < whole.size(); ++size) {
        // The iterator offset takes a signed difference type, hence the cast.
        const ole::Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_THROW(LoadLinkState(part), ole::StorageError) << "cut at " << size;
    }
}

TEST(LinkStateTest, DamagedStreamsAreRefusedWithTheReason) {
    struct Case {
        const char* what;
        float version;
        std::uint32_t count;
        std::int32_t orientation;
        const char* message;
    };
    // Each case writes a 3.1 stream with one segment record and changes one thing. Counts of
    // 0xFFFFFFFF and 2 both claim more records than follow and get the same "exceeds" reason. 4.0
    // is not a known version, and 7 is neither orientation flag.
    const Case cases[] = {
        {"count beyond the stream", LinkStateVersion31, 0xFFFFFFFFU, kVertical, "exceeds"},
        {"one segment too many", LinkStateVersion31, 2, kVertical, "exceeds"},
        {"unknown version", 4.0F, 1, kVertical, "unknown link state version"},
        {"orientation not a flag", LinkStateVersion31, 1, 7, "orientation"},
    };
    for (const Case& c : cases) {
        ole::ArchiveWriter w;
        w.Float(c.version);
        w.String("5");
        w.Long(kSideBottom);
        w.Long(kSideBottom);
        w.Dword(c.count);
        for (std::int32_t v : {0, 0, 0, 40, c.orientation, 1}) {
            w.Long(v);
        }
        try {
            LoadLinkState(w.Take());
            // This is reached only when the load did not throw; an exception of any other type
            // escapes and fails the test.
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const ole::StorageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
}

TEST(LinkStateTest, PointsBeyondTheCoordinateLimitAreRefused) {
    using Field = std::int32_t LinkSegmentRecord::*;
    struct Case {
        const char* name;
        Field field;
        std::int32_t sign;
    };
    // Each coordinate is tried at least once, and x1 and y2 are tried with both signs.
    const Case cases[] = {
        {"x1", &LinkSegmentRecord::x1, -1},
        {"y1", &LinkSegmentRecord::y1, -1},
        {"x2", &LinkSegmentRecord::x2, 1},
        {"y2", &LinkSegmentRecord::y2, 1},
        {"x1", &LinkSegmentRecord::x1, 1},
        {"y2", &LinkSegmentRecord::y2, -1},
    };
    for (const Case& c : cases) {
        // The limit itself must load back equal, while one past it and the largest int32 must be
        // refused. The sign times 2147483647 is at most -2147483647 in magnitude, which fits.
        for (const std::int32_t magnitude :
             {kCoordinateLimit, kCoordinateLimit + 1, 2147483647}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.sign * magnitude));
            LinkState state = Route();
            state.segments[1].*c.field = c.sign * magnitude;
            const ole::Bytes bytes = SaveLinkState(state);
            if (magnitude == kCoordinateLimit) {
                EXPECT_EQ(LoadLinkState(bytes), state);
                continue;
            }
            try {
                LoadLinkState(bytes);
                ADD_FAILURE() << "loaded";
            } catch (const ole::StorageError& e) {
                // The message carries the rejected value, for example "link segment point
                // -2147483647 is out of range".
                EXPECT_EQ(std::string(e.what()), "link segment point " +
                                                     std::to_string(c.sign * magnitude) +
                                                     " is out of range");
            }
        }
    }
}

TEST(LinkStateTest, ListsThatCannotBeReadSafelyAreNotRead) {
    LinkSegmentList noContainer;
    noContainer.segments.reset();
    LinkSegmentList missingSegment;
    missingSegment.AddSegment(0, 0, 0, 10, kVertical, 1);
    missingSegment.Segments().push_back(nullptr);
    LinkSegmentList tooLong;
    // The loop runs MaxLinkSegments + 1 times, leaving one entry past the maximum.
    for (std::size_t i = 0; i <= MaxLinkSegments; ++i) {
        tooLong.AddSegment(0, 0, 0, 10, kVertical, 0);
    }
    EXPECT_FALSE(ReadableSegments(noContainer));
    EXPECT_FALSE(ReadableSegments(missingSegment));
    EXPECT_FALSE(ReadableSegments(tooLong));
    // The cast selects the overload taking a segment pointer list, here a null one.
    EXPECT_FALSE(ReadableSegments(static_cast<const LinkSegmentPtrs*>(nullptr)));
    // With one entry removed, the list is exactly MaxLinkSegments long and is accepted whole.
    tooLong.Segments().pop_back();
    ASSERT_TRUE(ReadableSegments(tooLong));
    EXPECT_EQ(ReadableSegments(tooLong)->size(), MaxLinkSegments);
}

}  // namespace
}  // namespace vpx::controls
