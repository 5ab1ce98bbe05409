// The diagram view: the document's window in the main frame. The editing logic is the
// DiagramEditor's; this class turns wx events into its calls and shows what it asks for.
#pragma once

#include <wx/docview.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "diagram_paint.h"
#include "items_layer.h"
#include "scroll_catch_up.h"
#include "vpx/compiler/compile_checks.h"
#include "vpx/document/document.h"
#include "vpx/editor/diagram_editor.h"
#include "vpx/ole/variant.h"
#include "vpx/ole/wx_draw_context.h"

namespace vpx::app {

class CStatewrightView;

// The window that shows the diagram. It scrolls nothing itself: its scroll bars only show the
// position, and every scroll moves the items (a step of its bar moves what it shows of them at
// once, the items after).
class DiagramCanvas : public wxWindow {
  public:
    DiagramCanvas(wxWindow* parent, CStatewrightView& view);

    void SetRubberBand(std::optional<LinkRect> band) { rubberBand_ = band; }
    // A change of anything asks for a repaint through here, which paints every item in view
    // afresh; a paint that nothing asked for since the last one (the toolkit's own, as under a
    // fading overlay scroll bar) shows the items' picture that the last paint kept.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;
    // Asks for a repaint of the whole window after every item moved by (dx, dy) alike and
    // nothing else changed: unless something else asked for one too, the paint moves the kept
    // picture alike and paints the strips that the move uncovered.
    void RefreshMoved(std::int32_t dx, std::int32_t dy);
    // The same after the window's view of the items moved by (dx, dy), the items staying where
    // they are (the editor's ShownOffset).
    void RefreshScrolled(std::int32_t dx, std::int32_t dy);
    // Every item moved by (dx, dy) to where the window shows it: nothing to repaint.
    void ItemsCaughtUp(std::int32_t dx, std::int32_t dy) { changes_.CaughtUp(dx, dy); }
    // Asks for a repaint of the whole window after the item changed, or was added at the end of
    // the document: unless something else asked for one too, the paint keeps the picture of
    // the other items and paints where the item was and is.
    void RefreshItem(const document::CStatewrightCntrItem& item);
    // Asks for a repaint that shows only what the window draws over the items (the selection,
    // a dragged box's tracker, the rubber bands, a dragged segment's line), the items unchanged,
    // of the part of the window where the last paint drew them and where they stand now: what
    // changes an item asks through Refresh as well (the editor's own invalidations do), which
    // this leaves standing.
    void RefreshMarks();
    // What the next paint will take as changed since the last one.
    const PaintChange& PendingChange() const { return changes_.Pending(); }
    // The places of the document's items that may lie within reach of p (PaintIndex::Near).
    std::optional<std::vector<std::uint32_t>> ItemsNear(LinkPoint p, std::int32_t reach) const;
    // The picture of the items that the last paint kept.
    const ItemsLayer& KeptPicture() const { return layer_; }

  private:
    void OnPaint(wxPaintEvent&);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent&);
    void EndBoxDrag(bool completed);
    void EndSegmentDrag(bool completed);
    void PaintDiagram(wxDC& dc);
    // What the window draws over the items: the selection, a dragged box's tracker, the rubber
    // bands, a dragged segment's line.
    void PaintMarks(wxDC& dc);
    // Draws the marks on dc and tells the part of the window that they cover.
    LinkRect MarksOn(wxDC& dc);
    void ShowContextMenu(wxPoint at);

    CStatewrightView& view_;
    // The boxes' texts as laid out by the last paints.
    ole::TextLayoutCache layouts_;
    // The items' painted extents as the paints found them.
    PaintIndex index_;
    // What changed the diagram since the last paint, as far as the repaints asked for tell.
    DiagramChanges changes_;
    // The picture of the items as the last paint left it, and whether the view auto-scrolled.
    ItemsLayer layer_;
    bool pictureAutoScrolled_ = false;
    LinkRect marksShown_{};  // the part of the window that the last paint's marks cover
    std::optional<LinkRect> rubberBand_;
    std::vector<LinkPoint> linkBand_;
    // A segment drag in progress: the link, the segment and where it started.
    document::CStatewrightCntrItem* segmentLink_ = nullptr;
    std::size_t segmentIndex_ = 0;
    LinkPoint segmentFrom_;
    LinkPoint segmentAt_;
    // A box drag in progress: the box, the handle taken and where it started.
    document::CStatewrightCntrItem* dragged_ = nullptr;
    int dragHit_ = 0;
    LinkPoint dragFrom_;
    ole::Rect dragStartRect_;
    bool dragMoved_ = false;
};

// The document window inside the main frame: one per open document, a sunken edge around the
// diagram window.
class CChildFrame : public wxPanel {
  public:
    CChildFrame(wxWindow* parent, CStatewrightView& view);
    DiagramCanvas* canvas() const { return canvas_; }

  private:
    void OnPaint(wxPaintEvent& event);

    DiagramCanvas* canvas_;
};

class CStatewrightView : public wxView, public document::DesignView, public editor::EditorWindow {
  public:
    CStatewrightView() = default;
    ~CStatewrightView() override;

    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC* dc) override;
    void OnUpdate(wxView* sender, wxObject* hint) override;
    bool OnClose(bool deleteWindow) override;
    // The main frame's caption: "VPX Statewright - <application>".
    void OnChangeFilename() override;

    // DesignView
    void ResetScrollOffset() override;
    void RepaintNow() override;
    void OnUpdate(int hint, document::CStatewrightCntrItem* item) override;
    void OnItemChanged(document::CStatewrightCntrItem& item) override;
    void PostOpenClick() override;
    void RebuildDiagramModel() override;
    void ReleaseDiagramModel() override;
    ole::Variant& ResultVariant() override;

    // EditorWindow
    void Invalidate() override;
    void FullRedraw() override;
    void DiagramMoved(std::int32_t dx, std::int32_t dy) override;
    bool ShowsOffsetItems() const override { return child_ != nullptr; }
    void DiagramScrolled(std::int32_t dx, std::int32_t dy) override;
    void DiagramCaughtUp(std::int32_t dx, std::int32_t dy) override;
    void UpdateNow() override;
    void InvalidateSelection() override;
    void ItemChanged(document::CStatewrightCntrItem& item) override;
    std::optional<std::vector<std::uint32_t>> ItemsNear(LinkPoint p, std::int32_t reach) override;
    LinkRect ClientRect() const override;
    void PressToolButton(int id) override;
    void ShowInitialStateButton(bool enabled) override;
    void EnableUndoCommand(bool enable) override;
    void EnableCopyCommand(bool enable) override;
    void SetScrollBar(editor::ScrollAxis axis, std::int32_t position) override;
    void StartAutoScrollTimer() override;
    void StopAutoScrollTimer() override;
    void SetItemTip(document::CStatewrightCntrItem& item, const std::string& text) override;
    void ActivateItem(document::CStatewrightCntrItem& item,
                      const ole::WindowMessage* message) override;
    void EditTransitionValue(document::CStatewrightCntrItem& link) override;

    document::CStatewrightDoc* designDoc() const;
    CChildFrame* childFrame() const { return child_; }
    editor::DiagramEditor* diagram() const { return editor_.get(); }
    // The tooltip of the box under p ("" when none).
    std::string TipAt(LinkPoint p) const;

  private:
    void BindCommands();
    void OnCommand(wxCommandEvent& event);
    // "&Compile Current Application": checks the diagram and replaces its compiled rows.
    void OnCompileApplication();
    void OnUpdateCommand(wxUpdateUIEvent& event);
    // Escape: an item open in place is closed, keeping what was typed.
    void CloseInPlaceItem();

    CChildFrame* child_ = nullptr;
    std::unique_ptr<editor::DiagramEditor> editor_;
    // Gone before the editor, which it hands the events to.
    ScrollCatchUp catchUp_{[this] { return editor_.get(); }};
    compiler::CompileViewState compileState_;  // the transition chain and id of the last compile
    ole::Variant ownResult_;
    wxTimer autoScroll_;
    std::map<const document::CStatewrightCntrItem*, std::string> tips_;
    bool undoEnabled_ = false;
    bool copyEnabled_ = false;

    wxDECLARE_DYNAMIC_CLASS(CStatewrightView);
};

}  // namespace vpx::app
