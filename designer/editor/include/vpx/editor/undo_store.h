// The undo history of the diagram view: the records of creations, deletions and moves, and the
// snapshots that an undo needs beside a record. Every list keeps its newest entries only; an
// undo pairs a record with the newest snapshot of the list it needs.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <list>
#include <string>
#include <vector>

#include "vpx/ole/draw.h"
#include "vpx/ole/guid.h"
#include "vpx/shared/index_info.h"
#include "vpx/shared/link_segment.h"

namespace vpx::document {
class CStatewrightCntrItem;
}

namespace vpx::editor {

using document::CStatewrightCntrItem;

inline constexpr std::int32_t UndoActionCreate = 826826;
inline constexpr std::int32_t UndoActionDelete = 832832;
inline constexpr std::int32_t UndoActionMove = 837837;
inline constexpr std::size_t DefaultUndoDepth = 10;

struct UndoRecord {
    CStatewrightCntrItem* item = nullptr;
    // Deleted box: its rectangle's corners; deleted link: the centres of its two boxes.
    LinkPoint firstPoint;
    LinkPoint secondPoint;
    std::int32_t action = 0;
    ole::Guid clsid;
    ole::Rect oldRect;  // moved box: its rectangle before the move
    int selfLoop = 0;
    std::string transitionValue;
    std::int32_t scrollV = 0;
    std::int32_t scrollH = 0;
    LinkPoint point;  // the press that started a move
    // Deleted link: the boxes it joined (not owned); an undo makes it again between them.
    CStatewrightCntrItem* startBox = nullptr;
    CStatewrightCntrItem* endBox = nullptr;
};

// What a deleted box's control held; texts numbered 1 to 10 (index 0 unused).
struct PropertySnapshot {
    std::array<std::string, 11> text;
    int storedColumns = 0;
    int tested = 0;
    // With storedColumns: one copy of the Query Box's stored result columns.
    std::list<IndexInfoList> columnLists;
};

// A copy of the segments of a path, every field but the crossings.
LinkSegmentPtrs CopySegments(const LinkSegmentPtrs& segments);

struct RouteSnapshot {
    std::int32_t startSide = 0;
    std::int32_t endSide = 0;
    LinkSegmentPtrs segments;
    ole::Rect rect;
};

struct LinkSnapshot {
    CStatewrightCntrItem* link = nullptr;
    LinkSegmentPtrs segments;
    ole::Rect rect;
};

struct MoveSnapshot {
    std::vector<LinkSnapshot> links;
    std::size_t count = 0;
    std::int32_t scrollH = 0;
    std::int32_t scrollV = 0;
};

class UndoStore {
  public:
    explicit UndoStore(std::size_t depth = DefaultUndoDepth) : depth_(depth) {}

    void AddRecord(UndoRecord record) { Append(records, std::move(record), depth_); }
    void AddProperties(PropertySnapshot snapshot) {
        Append(properties, std::move(snapshot), depth_);
    }
    void AddDraggedRoute(RouteSnapshot snapshot) {
        Append(draggedRoutes, std::move(snapshot), depth_);
    }
    void AddDeletedRoute(RouteSnapshot snapshot) {
        Append(deletedRoutes, std::move(snapshot), depth_);
    }
    void AddMove(MoveSnapshot snapshot) { Append(moves, std::move(snapshot), depth_ * 10); }

    // Every record and link snapshot that names `from` names `to` after.
    void Redirect(const CStatewrightCntrItem* from, CStatewrightCntrItem* to);

    std::deque<UndoRecord> records;
    std::deque<PropertySnapshot> properties;
    std::deque<RouteSnapshot> draggedRoutes;
    std::deque<RouteSnapshot> deletedRoutes;
    std::deque<MoveSnapshot> moves;

  private:
    template <typename T>
    static void Append(std::deque<T>& list, T entry, std::size_t limit) {
        list.push_back(std::move(entry));
        while (list.size() > limit) {
            list.pop_front();
        }
    }

    std::size_t depth_;
};

}  // namespace vpx::editor
