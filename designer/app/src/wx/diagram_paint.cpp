#include "diagram_paint.h"

#include <memory>

#include "vpx/links/link_crossings.h"
#include "vpx/links/link_drawing.h"
#include "vpx/ole/wx_draw_context.h"
#include "wx_link_painter.h"

namespace vpx::app {

void PaintDiagramItems(wxDC& dc, document::CStatewrightDoc& doc, editor::DiagramEditor& diagram,
                       ArrowTypeRecord record) {
    const bool writeArrowType = record == ArrowTypeRecord::Write;
    ole::WxDrawContext context(dc);
    WxLinkPainter painter(dc);
    // While auto-scrolling the links keep the crossings of the last paint.
    const std::unique_ptr<links::DiagramCrossings> crossings =
        diagram.AutoScrollRunning() ? nullptr : diagram.FindCrossingsForPaint();
    for (const auto& item : doc.Items()) {
        ole::Control* control = item->GetControl();
        if (control == nullptr) {
            continue;
        }
        if (item->IsLink() && !diagram.AutoScrollRunning()) {
            dc.SetPen(*wxBLACK_PEN);
            if (item->m_bSelfLoop != 0) {
                // The link control reads the kind of link it draws from the registry.
                if (writeArrowType) {
                    editor::DiagramEditor::WriteArrowTypeSelf();
                }
                diagram.Call(*item, "MakeSelfArrow");
                links::DrawSelfLoopArrow(painter, editor::ToLinkRect(item->m_rect));
                control->Draw(context, item->m_rect);
            } else {
                if (writeArrowType) {
                    editor::DiagramEditor::WriteArrowTypeNormal();
                }
                diagram.Call(*item, "MakeNormalArrow");
                control->Draw(context, item->m_rect);
                links::DrawLinkArrowHead(painter, *item->m_pSegmentList);
            }
            continue;
        }
        control->Draw(context, item->m_rect);
    }
    if (crossings != nullptr) {
        crossings->Finish();
    }
}

}  // namespace vpx::app
