// Working state of one segment drag: the path, the two boxes, the dragged segment S and its
// neighbours prev and next as indices (-1 when absent), and the tracker rectangle T whose
// coordinates are S's old ones with the new position in T.bottom (horizontal) or T.left
// (vertical).
#pragma once

#include "vpx/links/segment_drag.h"

namespace vpx::links::detail {

class PathRepair {
  public:
    PathRepair(SegmentPath path, const LinkRect& startBox, const LinkRect& endBox, int index);

    void ReconnectAfterHorizontalDrag(int32_t level);
    void SimplifyAfterHorizontalDrag();
    void ReconnectAfterVerticalDrag(int32_t x);
    void SimplifyAfterVerticalDrag();

    SegmentDragResult Result() &&;

  private:
    // Places of a horizontal drag.
    void HorizontalNextIsLast(int32_t y);
    void HorizontalStartSide(int32_t y);
    void StretchStartStub(int32_t y, int32_t side);
    void DropStartStub(int32_t y);
    void LeaveStartBoxWithoutStub(int32_t y, int32_t side);
    void HorizontalNearStart(int32_t y);
    void HorizontalGeneral(int32_t y);
    void AddEndStubAfterFirstRows(int32_t y, int farEnd);
    void JoinHorizontalTowardEnd(int32_t y);
    void JoinHorizontalTowardStart(int32_t y);
    // Joins across a collapsed neighbour of the vertical S.
    bool JoinVerticalTowardEnd();
    void JoinVerticalTowardStart();

    // The end of a vertical neighbour that met S at level (or of a horizontal one that met it at
    // x): the routes store neighbours either way, so the end is found by where it lay. Falls
    // back to the end named by the rule when neither or both ends lay there.
    static bool SecondEndAtLevel(const PathSegment& seg, int32_t level, bool ruleNamesSecond);
    static int32_t& EndAtLevel(PathSegment& seg, int32_t level, bool ruleNamesSecond);
    static int32_t& EndAtX(PathSegment& seg, int32_t x, bool ruleNamesSecond);

    PathSegment& At(int i) { return path_[static_cast<std::size_t>(i)]; }
    PathSegment& S() { return At(s_); }
    int Last() const { return static_cast<int>(path_.size()) - 1; }
    bool Exists(int i) const { return i >= 0 && i <= Last(); }
    // Inserts seg at position i and moves the indices at or after it.
    void Insert(int i, const PathSegment& seg);
    // Takes segment i out of the path and moves the indices after it; an index at i is cleared.
    void Remove(int i);

    bool AboveE(int32_t y) const { return y < e_.top; }
    bool BelowE(int32_t y) const { return y > e_.bottom; }
    bool WithinE(int32_t y) const { return !AboveE(y) && !BelowE(y); }
    bool OutsideB(int32_t y) const { return y < b_.top || y > b_.bottom; }

    SegmentPath path_;
    LinkRect b_;
    LinkRect e_;
    int s_;
    int prev_;
    int next_;
    LinkRect t_{};
    bool previousIsHorizontal_ = false;
};

}  // namespace vpx::links::detail
