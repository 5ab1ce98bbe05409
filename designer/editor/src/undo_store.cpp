/*
 * Clones link segments one by one, and repoints the item pointers held in undo records and move
 * snapshots from one item to another.
 */
#include "vpx/editor/undo_store.h"

namespace vpx::editor {

LinkSegmentPtrs CopySegments(const LinkSegmentPtrs& segments) {
    LinkSegmentPtrs copies;
    for (const auto& segment : segments) {
        copies.push_back(segment->Clone());
    }
    return copies;
}

void UndoStore::Redirect(const CStatewrightCntrItem* from, CStatewrightCntrItem* to) {
    for (UndoRecord& record : records) {
        // Each field is compared alone, so one record may change in several fields.
        for (CStatewrightCntrItem** named : {&record.item, &record.startBox, &record.endBox}) {
            if (*named == from) {
                *named = to;
            }
        }
    }
    for (MoveSnapshot& move : moves) {
        for (LinkSnapshot& link : move.links) {
            if (link.link == from) {
                link.link = to;
            }
        }
    }
}

}  // namespace vpx::editor
