// A link item as the link geometry sees it. The box rectangles are copied when first asked for
// (the crossings of a paint never ask), so it lives only for one routing step.
#pragma once

#include <optional>
#include <vector>

#include "vpx/editor/diagram_editor.h"
#include "vpx/links/routed_link.h"
#include "vpx/document/cntr_item.h"

namespace vpx::editor {

class ItemRoutedLink : public links::RoutedLink {
  public:
    explicit ItemRoutedLink(CStatewrightCntrItem& link) : link_(&link) {}

    CStatewrightCntrItem& Item() const { return *link_; }
    LinkSegmentList& Path() override { return *link_->m_pSegmentList; }
    const LinkSegmentList& Path() const override { return *link_->m_pSegmentList; }
    const LinkRect* StartBox() const override { return BoxRect(link_->m_pStartBox, start_); }
    const LinkRect* EndBox() const override { return BoxRect(link_->m_pEndBox, end_); }
    int32_t StartSide() const override { return link_->m_nStartSide; }
    int32_t EndSide() const override { return link_->m_nEndSide; }
    void SetStartSide(int32_t side) override { link_->m_nStartSide = Path().startSide = side; }
    void SetEndSide(int32_t side) override { link_->m_nEndSide = Path().endSide = side; }
    bool IsSelfLoop() const override { return link_->m_bSelfLoop != 0; }
    LinkRect Rect() const override { return ToLinkRect(link_->m_rect); }
    void SetRect(const LinkRect& rect) override { link_->m_rect = ToItemRect(rect); }

  private:
    // The rectangle of box as kept in `kept`, copied there at the first ask; null without a box.
    static const LinkRect* BoxRect(const CStatewrightCntrItem* box, std::optional<LinkRect>& kept) {
        if (box == nullptr) {
            return nullptr;
        }
        if (!kept) {
            kept = ToLinkRect(box->m_rect);
        }
        return &*kept;
    }

    CStatewrightCntrItem* link_;
    mutable std::optional<LinkRect> start_;
    mutable std::optional<LinkRect> end_;
};

// What the view does when routing changes a link: trackers refreshed, path handed to the
// control.
class EditorRouteListener : public links::RouteListener {
  public:
    explicit EditorRouteListener(DiagramEditor& editor) : editor_(&editor) {}
    void RefreshTrackers(links::RoutedLink& link) override;
    void UpdateConnectorList(links::RoutedLink& link) override;

  private:
    DiagramEditor* editor_;
};

}  // namespace vpx::editor
