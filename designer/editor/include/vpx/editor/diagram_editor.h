// The diagram view's logic without a window: tools, placing boxes, hit tests, selection, box
// moves with their links re-routed, links and self loops, the state commands, the rebuild of
// the diagram model on open, and the scroll model that moves the items themselves.
//
// The wx view turns mouse, key, scroll and timer events into these calls and paints the result;
// everything it must show goes through EditorWindow.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vpx/document/document.h"
#include "vpx/editor/box_tracker.h"
#include "vpx/editor/diagram_node.h"
#include "vpx/editor/editor_window.h"
#include "vpx/editor/undo_store.h"
#include "vpx/ole/guid.h"
#include "vpx/ole/variant.h"
#include "vpx/shared/link_rect.h"

namespace vpx::links {
class KeptCrossings;
class RoutedLink;
}  // namespace vpx::links

namespace vpx::editor {

using document::CStatewrightDoc;
class BoxLocator;

// Tools.
inline constexpr int ToolSelection = 0;
inline constexpr int ToolMessageBox = 1;
inline constexpr int ToolLink = 2;
inline constexpr int ToolQueryBox = 3;

// Commands of the view.
inline constexpr int CmdSelectionTool = 32779;
inline constexpr int CmdDrawMessageBox = 32780;
inline constexpr int CmdDrawQueryBox = 32781;
inline constexpr int CmdLinkStates = 32782;
inline constexpr int CmdDeleteSelection = 32783;
inline constexpr int CmdCompile = 32784;
inline constexpr int CmdSelfTransition = 32793;
inline constexpr int CmdTestQuery = 32820;
inline constexpr int CmdSetInitialState = 32821;
inline constexpr int CmdProperties = 32822;
inline constexpr int CmdProperties2 = 32823;
inline constexpr int CmdEnterMessage = 32825;
inline constexpr int CmdEnterQuery = 32826;

// The message with which "&Test Query" makes a Query Box run its stored query again.
inline constexpr std::uint32_t RerunQueryMessage = 123456789;
// A left double click, as the view's current mouse message.
inline constexpr std::uint32_t MessageLeftDoubleClick = 515;

inline constexpr const char* TransitionExistsMessage =
    "A transition already exists between these states.";
inline constexpr const char* SelfLoopOnBoxesOnlyMessage =
    "Self Loop can only be drawn on Query or Msg Boxes.";
inline constexpr const char* InvalidPasteMessage = "Cannot paste item. Invalid format.";
inline constexpr const char* LinkNotRestoredMessage = "The deleted transition cannot be restored.";
inline constexpr const char* ArrowTypeNotSetMessage = "Not Set";
inline constexpr const char* ArrowTypeValue = "ArrowType";

// Scroll units and the pixels they move.
inline constexpr std::int32_t ScrollRange = 499500;
inline constexpr std::int32_t ScrollLimitH = 499000;
inline constexpr std::int32_t ScrollLine = 500;
inline constexpr std::int32_t ScrollPage = 2500;
inline constexpr std::int32_t PixelsPerLine = 5;
inline constexpr std::int32_t PixelsPerPage = 25;

enum class ScrollCode {
    LineUp,
    LineDown,
    PageUp,
    PageDown,
    ThumbPosition,
    ThumbTrack,
    Top,
    Bottom,
    EndScroll
};

// The process-wide state of the editor, shared by every view.
struct EditorState {
    int currentTool = ToolSelection;
    int selfLoopMode = 0;
    CStatewrightCntrItem* trackedBox = nullptr;
    int mouseButtonPressed = 0;
    LinkPoint mouseDownPoint;
    LinkPoint mouseUpPoint;
    BoxTracker boxTracker;
    CStatewrightCntrItem* editItem = nullptr;
};
EditorState& Editor();
// Back to the state at program start (DiagramEditor::ReleaseDiagramModel, and tests).
void ResetEditorState();

LinkRect ToLinkRect(const ole::Rect& rect);
ole::Rect ToItemRect(const LinkRect& rect);

// The crossings of one paint (DiagramEditor::FindCrossingsForPaint): every link holds the points
// that its own pass records, which it is drawn with, until Finish adds the points of the later
// passes. A paint of a diagram that its window knows unchanged since its last paint, or only
// moved alike with its crossings (a line or page scroll), trusts the kept lists without looking
// at every link: each link drawn is drawn through Draw, which gives it the lists of its own pass
// for the time it draws.
// Links that a paint's window knows to be all that changed of the diagram's links since its
// last paint (a box's links rerouted, a link drawn or its segment dragged), and the regions of
// the window where each lay before the change and lies after: their crossings with the others
// lie there.
struct ChangedLinks {
    std::vector<CStatewrightCntrItem*> links;
    std::vector<LinkRect> regions;
    // The places, in increasing order, of the document's items among which are every link
    // with a vertical in the regions and every link that crosses one; none: any item may be.
    std::optional<std::vector<std::uint32_t>> near;
};

class PaintCrossings {
  public:
    // With `changed`, the lists of the verticals within its regions are found again and the
    // others kept (when crossings are kept); otherwise every link is looked at unless unchanged.
    PaintCrossings(links::KeptCrossings& kept, const CStatewrightDoc& document, bool unchanged,
                   const ChangedLinks* changed = nullptr);
    PaintCrossings(const PaintCrossings&) = delete;
    PaintCrossings& operator=(const PaintCrossings&) = delete;

    // Whether this paint looked for the crossings of every link (false: the last paint's
    // stood, found again only where links changed).
    bool Swept() const { return swept_; }
    // How many crossing lists this paint found again where links changed.
    std::size_t FoundAgain() const { return foundAgain_; }
    // Runs draw, which draws link, with the link's lists as its own pass leaves them.
    void Draw(CStatewrightCntrItem& link, const std::function<void()>& draw);
    void Finish();

  private:
    bool UpdateChanged(const ChangedLinks& changed);

    links::KeptCrossings* kept_;
    const CStatewrightDoc* document_;
    bool swept_ = false;
    bool trusted_ = false;  // the kept lists stand without a look at the links
    std::size_t foundAgain_ = 0;
};

class DiagramEditor {
  public:
    DiagramEditor(CStatewrightDoc& document, EditorWindow& window);
    ~DiagramEditor();
    DiagramEditor(const DiagramEditor&) = delete;
    DiagramEditor& operator=(const DiagramEditor&) = delete;

    CStatewrightDoc& Document() const { return *document_; }
    ole::Variant& ResultVariant() { return m_varResult; }

    // Tools and toolbar.
    void OnToolCommand(int command);
    void UpdateStateButtons(LinkPoint p);

    // Hit tests: links first (in document order), then boxes. A link hit selects the link
    // unless select is false (a look at what lies under the mouse, as for the toolbar).
    CStatewrightCntrItem* HitTestItems(LinkPoint p, bool select = true);
    static bool HitTestBox(const CStatewrightCntrItem& box, LinkPoint p);
    CStatewrightCntrItem* HitTestLink(LinkPoint p, CStatewrightCntrItem& link, bool select = true);
    void SelectItem(CStatewrightCntrItem* item);
    // The tracker of a box as the selection draws it; for a link every segment's tracker.
    void SetupTracker(CStatewrightCntrItem& item, BoxTracker* tracker) const;

    // Mouse. OnLButtonDown returns the box that the window's tracker drags now (null: no drag).
    CStatewrightCntrItem* OnLButtonDown(LinkPoint p);
    // A box drag's end; dragged is the tracker's rectangle, which the box takes as far as a
    // document can hold it (KeptWithinBoxLimit). A rectangle equal to the start rectangle is no
    // move.
    void FinishBoxDrag(CStatewrightCntrItem& box, const ole::Rect& dragged);
    // While drawing: the box rubber band's rectangle to draw (tools 1 and 3), none otherwise.
    std::optional<LinkRect> OnMouseMove(LinkPoint p);
    void OnLButtonUp(LinkPoint p);
    void OnLButtonDblClk(LinkPoint p);
    void OnRButtonDown(LinkPoint p);
    void OnRButtonUp(LinkPoint p);

    // Placement (tools 1 and 3, on release).
    CStatewrightCntrItem* PlaceMessageBox();
    CStatewrightCntrItem* PlaceQueryBox();
    // Places a new box at the drag's rectangle with its node and create record (null: none).
    CStatewrightCntrItem* PlaceBox(CStatewrightCntrItem* item);
    static void SetBoxRect(CStatewrightCntrItem& item, const LinkRect& dragged);

    // Links. FinishLink returns the link or self loop it made (null: none).
    CStatewrightCntrItem* FinishLink(LinkPoint p);
    CStatewrightCntrItem* CreateArrowLink(LinkPoint p);
    static void PlaceSelfLoop(CStatewrightCntrItem& link, const CStatewrightCntrItem& box);
    // Routes every link of a moved box again and places its self loops over it.
    void RerouteLinksOfBox(CStatewrightCntrItem& box);
    // The segment of link whose handle square lies under p; none when no handle is there.
    std::optional<std::size_t> SegmentHandleAt(CStatewrightCntrItem& link, LinkPoint p);
    // The handle square of a segment of the current link: drawn there and taken there.
    static ole::Rect SegmentHandleRect(const LinkSegment& segment);
    // A segment drag's end: segment `index` now lies at `coordinate` (the new y of a horizontal
    // segment, the new x of a vertical one; held within kBoxCoordinateLimit in stored
    // coordinates); the path is repaired and the drag recorded.
    void DragLinkSegment(CStatewrightCntrItem& link, std::size_t index, std::int32_t coordinate);
    // The rubber band of the link being drawn, from the press to the mouse.
    std::vector<LinkPoint> NewLinkBand(LinkPoint mouse);
    // Records where the links cross each other (drawn as hops), once for a whole paint: each
    // link then holds the points that its own pass records, which it is drawn with; the paint
    // ends with Finish on the result, which adds the points of the later passes. The points
    // are looked for again only when a link changed since the last paint (KeptCrossings).
    // unchanged: the window knows that nothing changed the diagram since its last paint but a
    // move of every item and crossing alike, so the links are not looked at
    // (PaintCrossings::Draw).
    std::unique_ptr<PaintCrossings> FindCrossingsForPaint(bool unchanged = false,
                                                          const ChangedLinks* changed = nullptr);
    // Hands a link's path to its control.
    void UpdateConnectorList(CStatewrightCntrItem& link);
    // ArrowType before a self loop / any other link is drawn.
    static void WriteArrowTypeSelf();
    static void WriteArrowTypeNormal();

    // The state commands.
    void EditCurrentItem();
    void OnTestQuery();
    // "&Test Query" is offered only for a current Query Box that holds a query.
    bool CanTestQuery();
    void OnSetInitialState();

    // Diagram model. A node made while nodes indexes the list is appended through it. Gives
    // the node made.
    DiagramNode& AddBoxNode(CStatewrightCntrItem& item, DiagramNodeIndex* nodes = nullptr);
    void AddLinkNode(CStatewrightCntrItem& link);
    // The same, with the link's boxes found through boxes.
    void AddLinkNode(CStatewrightCntrItem& link, const BoxLocator& boxes, DiagramNodeIndex& nodes);
    // Takes the current item's nodes out of the list; the caller decides when they die.
    DiagramNodes RemoveDiagramNode();
    void RefreshNodeTexts(CStatewrightCntrItem& item);
    void RefreshAllNodeTexts();
    void RefreshBoxTips();
    DiagramNode* FindInitialStateNode();
    CStatewrightCntrItem* FindBoxAt(LinkPoint p, const CStatewrightCntrItem* excluded) const;
    float GetLinkControlVersion(CStatewrightCntrItem& link);
    void ReattachLinkControl(CStatewrightCntrItem& link);
    void RebuildDiagramModel();
    // The diagram model and the editor's state belong to the open document: this empties both
    // (the tool goes back to the selection tool) when a document becomes the open one or closes.
    void ReleaseDiagramModel();

    // Scrolling.
    void OnScroll(ScrollAxis axis, ScrollCode code, std::int32_t trackPosition = 0);
    // A step of the window's scroll bar: the window shows the items moved by the step at once,
    // and the items themselves catch up with what it shows when SettleScroll is next called
    // (the window calls it before anything else that it hands to the editor), so that a run of
    // steps costs what the window shows rather than what the diagram holds. Short of a window
    // that shows the items so, or while the view auto-scrolls or an undo runs, it is OnScroll.
    void OnScrollBar(ScrollAxis axis, ScrollCode code, std::int32_t trackPosition = 0);
    // Moves the items (and the points that page steps move) where the window shows them.
    void SettleScroll();
    // How far the window shows the items from where they are: nonzero only between a step of
    // the scroll bar and the next SettleScroll.
    LinkPoint ShownOffset() const { return m_ptShownOffset; }
    void ResetScrollOffset();
    void ScrollToEnd();
    void ScrollVertTo(std::int32_t target);
    void ScrollHorzTo(std::int32_t target);
    void RestoreScrollPosition(std::int32_t horizontal, std::int32_t vertical);
    // What ResetScrollOffset adds to a point of the view: the point's stored coordinates are
    // the view's plus these.
    LinkPoint StoredOffset() const;
    // Key codes of the scroll keys (Page Up ... Down, comma, period); false for other keys.
    bool OnScrollKey(int virtualKey);

    // Auto-scroll.
    void OnTrackerChangedRect(const ole::Rect& rect);
    void OnAutoScrollTimer();
    void StartAutoScroll();
    void StopAutoScroll();
    bool AutoScrollRunning() const { return m_nAutoScrollTimer != 0; }

    // Undo records.
    void AppendUndoRecord(const UndoRecord& record);
    const std::deque<UndoRecord>& UndoHistory() const { return m_pUndoStore->records; }
    UndoStore& Undo() { return *m_pUndoStore; }

    // Editing commands: deletion of the current item, undo of the newest record, and the
    // snapshots that an undo needs.
    void DeleteSelection();
    void UndoLastAction();
    void SnapshotMovedBox();
    // The path, sides and rectangle of link as an undo of a drag restores them.
    static RouteSnapshot LinkRouteSnapshot(const CStatewrightCntrItem& link);
    void RestoreLinkRoute(CStatewrightCntrItem& link);

    // Copy of the current box to the designer's clipboard (links are not copied); Paste makes a
    // new box from it. Paste is offered only while the clipboard holds a copied box.
    void OnEditCopy();
    CStatewrightCntrItem* PasteItem();
    bool CanPaste() const;
    // A new state box of a registered class, made fresh and placed where a pasted box goes. A
    // class that does not make a Message Box or Query Box, or that cannot be created, shows
    // "Failed to create object. ..." and leaves no item behind.
    CStatewrightCntrItem* InsertObject(const ole::Guid& clsid);

    // Calls a control member by name with the view's result VARIANT; false when the control
    // has no such member (its result is then left as it was).
    bool Call(CStatewrightCntrItem& item, std::string_view member,
              std::span<ole::Variant> args = {});
    // The same with one pointer argument (the address of a designer object).
    bool CallWithPointer(CStatewrightCntrItem& item, std::string_view member, void* address);

    // The view's fields.
    ole::Rect m_rectAutoScroll;
    std::uint32_t m_nAutoScrollTimer = 0;
    CStatewrightCntrItem* m_pSelectedItem = nullptr;
    CStatewrightCntrItem* m_pLastCreatedItem = nullptr;
    CStatewrightCntrItem* m_pLinkStartBox = nullptr;
    CStatewrightCntrItem* m_pLinkEndBox = nullptr;
    std::int32_t m_nScrollPosH = 0;
    std::int32_t m_nScrollPosV = 0;
    std::int32_t m_nNodeCount = 0;
    int m_bUndoRunning = 0;
    CStatewrightCntrItem* m_pCurrentItem = nullptr;
    LinkPoint m_ptPrevMouse;
    int m_bRubberBandDrawn = 0;
    int m_bDrawing = 0;
    int m_bButtonDown = 1;
    int m_bOverSegmentHandle = 0;
    ole::Variant m_varResult;
    std::size_t m_nUndoDepth = DefaultUndoDepth;
    std::unique_ptr<UndoStore> m_pUndoStore = std::make_unique<UndoStore>(m_nUndoDepth);
    LinkPoint m_ptLinkStart;
    LinkPoint m_ptLinkLast;
    ole::Rect m_rectTrackStart;
    // The scroll positions at the press that started a box drag: m_rectTrackStart belongs to
    // them, also when the drag pages the view.
    std::int32_t m_nTrackStartScrollH = 0;
    std::int32_t m_nTrackStartScrollV = 0;
    int m_bQueryBoxMenu = 0;
    int m_bMessageBoxMenu = 0;
    // The mouse message being handled (HitTestLink's double-click test); 0 once consumed.
    std::uint32_t m_nCurrentMouseMessage = 0;
    // Steps of the scroll bar that the items have not caught up with (ShownOffset), and what
    // the page steps among them move the press and the link's start by.
    LinkPoint m_ptShownOffset;
    LinkPoint m_ptPagedPoints;
    // The version of the link data of the link being rebuilt.
    float m_fLinkVersion = 0.0F;

  private:
    void DeactivateCurrentItem();
    void SelectOrDragAt(LinkPoint p, CStatewrightCntrItem** dragged);
    void AppendCreateRecord(CStatewrightCntrItem& item);
    void ActivateForEditing(CStatewrightCntrItem& item);
    void PageMovesPoints(ScrollAxis axis, std::int32_t pixels);
    // The step's move of the diagram along axis and the scroll position it leads to; false
    // when the step changes nothing.
    bool ScrollStep(ScrollAxis axis, ScrollCode code, std::int32_t trackPosition,
                    std::int32_t& shift, std::int32_t& next) const;
    // Moves every box and self loop by (dx, dy), and the segments of every other link.
    void MoveDiagram(std::int32_t dx, std::int32_t dy, bool moveCrossings, bool invalidate);
    void ScrollAxisTo(ScrollAxis axis, std::int32_t target);
    // The view coordinates along axis whose stored coordinates lie within plus or minus limit.
    std::pair<std::int32_t, std::int32_t> StoredSpan(ScrollAxis axis, std::int32_t limit) const;
    // r with its stored coordinates within kBoxCoordinateLimit, so that a box that the author
    // moves or stretches stays where a document can hold it: a moved box is moved back by the
    // least it takes, and what still lies beyond (a stretched edge) is cut.
    ole::Rect KeptWithinBoxLimit(ole::Rect r, bool move) const;
    std::int32_t& Position(ScrollAxis axis);
    void WireLink(CStatewrightCntrItem& link, CStatewrightCntrItem& start,
                  CStatewrightCntrItem& end);
    void AppendLinkNode(CStatewrightCntrItem& link, DiagramNodeIndex* nodes = nullptr);
    // The default route of a new or version-2 link and the rectangle that holds it.
    static void BuildNewLinkRoute(links::RoutedLink& link);
    void RebuildLink(CStatewrightCntrItem& link, const BoxLocator& boxes, DiagramNodeIndex& nodes);
    // RefreshNodeTexts with the item's node (none: nothing to refresh).
    void RefreshNodeTexts(CStatewrightCntrItem& item, DiagramNode* node);
    void RecordBoxDeletion(CStatewrightCntrItem& box);
    void RecordLinkDeletion(CStatewrightCntrItem& link);
    void UnwireLink(CStatewrightCntrItem& link);
    void RemoveCurrentItem();
    void UndoBoxDeletion(const UndoRecord& record);
    void UndoLinkDeletion(const UndoRecord& record);
    // Whether the deleted link of record can be made again between its own two boxes.
    bool CanRestoreLink(const UndoRecord& record) const;
    void UndoBoxMove(const UndoRecord& record);
    void FinishPastedBox(CStatewrightCntrItem& item);

    CStatewrightDoc* document_;
    EditorWindow* window_;
    // The crossings finder, with the crossings of the last paint.
    std::unique_ptr<links::KeptCrossings> crossings_;
};

}  // namespace vpx::editor
