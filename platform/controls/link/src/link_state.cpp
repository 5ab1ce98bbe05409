/*
 * Writes a link's state as an archive holding a version float, the transition value, the start and
 * end sides, a segment count and six longs per segment, and reads it back. Saving always writes
 * the 3.1 layout. Loading accepts three versions: 2, which holds only the value; 3.0, which adds
 * the segments without sides; and 3.1. Loading throws ole::StorageError on an unknown version, on
 * a segment count the remaining bytes cannot hold, on an out-of-range coordinate or on a flag that
 * is not 0 or 1. ReadableSegments turns a segment container into plain pointers or refuses it.
 */
#include <string>

#include "vpx/controls/link.h"
#include "vpx/ole/archive.h"

namespace vpx::controls {

namespace {

// Each segment record is six 4-byte longs: four coordinates and two flags.
constexpr std::size_t kSegmentBytes = 6 * 4;

std::int32_t Flag(ole::ArchiveReader& r, const char* what) {
    const std::int32_t value = r.Long();
    if (value != 0 && value != 1) {
        throw ole::StorageError(std::string("link segment ") + what +
                                " is neither 0 nor 1: " + std::to_string(value));
    }
    return value;
}

// A point beyond the diagram's coordinates would overflow the sums of whoever draws or routes the
// connector: such a state is refused as a damaged one.
std::int32_t Coordinate(ole::ArchiveReader& r) {
    const std::int32_t value = r.Long();
    if (!CoordinateWithin(value, kCoordinateLimit)) {
        throw ole::StorageError("link segment point " + std::to_string(value) +
                                " is out of range");
    }
    return value;
}

std::vector<LinkSegmentRecord> ReadSegments(ole::ArchiveReader& r) {
    const std::uint32_t count = r.Dword();
    // Checked against what the stream holds before anything is allocated.
    if (count > MaxLinkSegments || count > r.remaining() / kSegmentBytes) {
        throw ole::StorageError("link segment count " + std::to_string(count) +
                                " exceeds what the stream holds");
    }
    std::vector<LinkSegmentRecord> segments(count);
    for (LinkSegmentRecord& s : segments) {
        s.x1 = Coordinate(r);
        s.y1 = Coordinate(r);
        s.x2 = Coordinate(r);
        s.y2 = Coordinate(r);
        s.orientation = Flag(r, "orientation");
        s.endFlag = Flag(r, "end flag");
    }
    return segments;
}

}  // namespace

ole::Guid LinkClassId() {
    return *ole::Guid::Parse(LinkClassIdText);
}

ole::Bytes SaveLinkState(const LinkState& state) {
    ole::ArchiveWriter w;
    w.Float(LinkStateVersion31);
    w.String(state.transitionValue);
    w.Long(state.startSide);
    w.Long(state.endSide);
    w.Dword(static_cast<std::uint32_t>(state.segments.size()));
    for (const LinkSegmentRecord& s : state.segments) {
        w.Long(s.x1);
        w.Long(s.y1);
        w.Long(s.x2);
        w.Long(s.y2);
        w.Long(s.orientation);
        w.Long(s.endFlag);
    }
    return w.Take();
}

LinkState LoadLinkState(const ole::Bytes& bytes) {
    ole::ArchiveReader r(bytes);
    LinkState state;
    state.version = r.Float();
    // Compared exactly against the three known version floats.
    const bool v2 = state.version == LinkStateVersion2;
    const bool v30 = state.version == LinkStateVersion30;
    const bool v31 = state.version == LinkStateVersion31;
    if (!v2 && !v30 && !v31) {
        throw ole::StorageError("unknown link state version " + std::to_string(state.version));
    }
    state.transitionValue = r.String();
    if (v31) {
        state.startSide = r.Long();
        state.endSide = r.Long();
    }
    if (!v2) {
        state.segments = ReadSegments(r);
    }
    return state;
}

std::optional<std::vector<const LinkSegment*>> ReadableSegments(const LinkSegmentPtrs* list) {
    // Refuses a missing container, one longer than MaxLinkSegments, or one with any null entry, so
    // callers draw and hit-test nothing rather than follow a null segment.
    if (list == nullptr || list->size() > MaxLinkSegments) {
        return std::nullopt;
    }
    std::vector<const LinkSegment*> segments;
    segments.reserve(list->size());
    for (const std::unique_ptr<LinkSegment>& s : *list) {
        if (!s) {
            return std::nullopt;
        }
        segments.push_back(s.get());
    }
    return segments;
}

}  // namespace vpx::controls
