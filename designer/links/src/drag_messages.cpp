/*
 * Shows an OK-only message with no icon when a segment drag reports that the previous segment is
 * horizontal.
 */
#include "vpx/links/segment_drag.h"
#include "vpx/ui/message.h"
#include "vpx/shared/captions.h"

namespace vpx::links {

void ReportDragResult(const SegmentDragResult& result) {
    if (result.previousIsHorizontal) {
        ui::ShowMessage("Previous is Horizontal", StatewrightCaption, ui::Icon::None,
                        ui::Buttons::Ok);
    }
}

}  // namespace vpx::links
