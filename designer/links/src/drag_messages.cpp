#include "vpx/links/segment_drag.h"
#include "vpx/ui/message.h"

namespace vpx::links {

void ReportDragResult(const SegmentDragResult& result) {
    if (result.previousIsHorizontal) {
        ui::ShowMessage("Previous is Horizontal", "VPX Statewright", ui::Icon::None,
                        ui::Buttons::Ok);
    }
}

}  // namespace vpx::links
