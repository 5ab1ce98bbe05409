// A link item as the link geometry sees it. The box rectangles are copied when the adapter is
// made, so it lives only for one routing step.
#pragma once

#include <vector>

#include "vpx/editor/diagram_editor.h"
#include "vpx/links/routed_link.h"
#include "vpx/document/cntr_item.h"

namespace vpx::editor {

class ItemRoutedLink : public links::RoutedLink {
  public:
    explicit ItemRoutedLink(CStatewrightCntrItem& link);

    CStatewrightCntrItem& Item() const { return *link_; }
    LinkSegmentList& Path() override { return *link_->m_pSegmentList; }
    const LinkSegmentList& Path() const override { return *link_->m_pSegmentList; }
    const LinkRect* StartBox() const override { return hasStart_ ? &start_ : nullptr; }
    const LinkRect* EndBox() const override { return hasEnd_ ? &end_ : nullptr; }
    int32_t StartSide() const override { return link_->m_nStartSide; }
    int32_t EndSide() const override { return link_->m_nEndSide; }
    void SetStartSide(int32_t side) override { link_->m_nStartSide = Path().startSide = side; }
    void SetEndSide(int32_t side) override { link_->m_nEndSide = Path().endSide = side; }
    bool IsSelfLoop() const override { return link_->m_bSelfLoop != 0; }
    LinkRect Rect() const override { return ToLinkRect(link_->m_rect); }
    void SetRect(const LinkRect& rect) override { link_->m_rect = ToItemRect(rect); }

  private:
    CStatewrightCntrItem* link_;
    LinkRect start_{};
    LinkRect end_{};
    bool hasStart_ = false;
    bool hasEnd_ = false;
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
