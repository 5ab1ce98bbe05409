/*
 * Joins the diagram editor to the wx document/view framework and to the main frame's window.
 * OnCreate builds a DiagramEditor over the designer document and a hidden CChildFrame that holds
 * the DiagramCanvas, binds the view's command ids and registers with the document. OnClose ends
 * any in-place edit and destroys the child. Menu and update-UI events are turned into editor
 * calls. The EditorWindow methods turn the editor's repaint, scroll, timer and menu requests into
 * canvas and frame calls, and each one does nothing while no child exists.
 */
#include "statewright_view.h"

#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/renderer.h>
#include <wx/sizer.h>

#include "diagram_printing.h"
#include "editor_dialogs_wx.h"
#include "insert_object.h"
#include "statewright_document.h"
#include "vpx/app/command_ids.h"
#include "vpx/app/wx/designer_frame.h"

namespace vpx::app {

wxIMPLEMENT_DYNAMIC_CLASS(CStatewrightView, wxView);

namespace {

// The view's own commands.
constexpr int ViewCommands[] = {
    ID_SELECTION_TOOL,    ID_DRAW_MESSAGE_BOX,   ID_DRAW_QUERY_BOX,       ID_LINK_STATES,
    ID_SELF_TRANSITION,   ID_SET_INITIAL_STATE,  editor::CmdEnterMessage, editor::CmdEnterQuery,
    editor::CmdTestQuery, editor::CmdProperties, editor::CmdProperties2,  ID_DELETE_SELECTION,
    ID_EDIT_UNDO,         ID_EDIT_COPY,          ID_EDIT_PASTE,           ID_COMPILE_APP,
    ID_FILE_PRINT,        ID_FILE_PRINT_DIRECT,  ID_FILE_PRINT_PREVIEW,   ID_CANCEL_EDIT_CNTR,
    ID_OLE_INSERT_NEW,    ID_PASTE_CONTEXT};

// The width of the sunken edge around the diagram window.
constexpr int EdgeWidth = 1;

}  // namespace

CChildFrame::CChildFrame(wxWindow* parent, CStatewrightView& view)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE) {
    // The edge is drawn here rather than by the toolkit's border, which is drawn again beneath
    // every repaint of the diagram window, over all of it, where none of it shows.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CChildFrame::OnPaint, this);
    // The canvas is a child window of the panel, so it is destroyed along with the panel.
    canvas_ = new DiagramCanvas(this, view);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // A border of EdgeWidth on every side leaves a ring of that width around the canvas, which
    // OnPaint fills.
    sizer->Add(canvas_, 1, wxEXPAND | wxALL, EdgeWidth);
    SetSizer(sizer);
}

void CChildFrame::OnPaint(wxPaintEvent&) {
    // The paint DC is created before any early return, as a wx paint handler must do.
    wxPaintDC dc(this);
    const wxRect all = GetClientRect();
    wxRegion edge = GetUpdateRegion();
    // The region left is the update region minus the client rect shrunk by EdgeWidth. For a
    // 200x100 client the interior is (1,1,198,98), so only the one-pixel frame remains; an update
    // lying wholly inside the canvas leaves it empty.
    edge.Subtract(wxRect(all).Deflate(EdgeWidth));
    if (edge.IsEmpty()) {
        return;
    }
    dc.SetBackground(GetBackgroundColour());
    dc.Clear();
    // Draws the native text-control frame over the whole client rect; the canvas covers everything
    // inside the ring.
    wxRendererNative::Get().DrawTextCtrl(this, dc, all);
}

CStatewrightView::~CStatewrightView() {
    // The timer's handler calls editor_, so it is stopped before the rest of teardown.
    autoScroll_.Stop();
    if (document::CStatewrightDoc* doc = designDoc()) {
        doc->RemoveView(this);
    }
}

document::CStatewrightDoc* CStatewrightView::designDoc() const {
    // Null when there is no document or it is not a WxStatewrightDoc.
    auto* w = dynamic_cast<WxStatewrightDoc*>(GetDocument());
    return w != nullptr ? &w->doc() : nullptr;
}

bool CStatewrightView::OnCreate(wxDocument* doc, long flags) {
    if (!wxView::OnCreate(doc, flags)) {
        return false;
    }
    DesignerFrame* frame = MainFrame();
    // Without a main frame or a designer document the view cannot be created.
    if (frame == nullptr || designDoc() == nullptr) {
        return false;
    }
    // Every view uses the main frame's window as its frame.
    SetFrame(&frame->Window());
    editor_ = std::make_unique<editor::DiagramEditor>(*designDoc(), *this);
    // Hidden until the document is really open: a refused second document must leave the open
    // one's window alone.
    child_ = new CChildFrame(&frame->Window(), *this);
    child_->Hide();
    // The canvas owns the timer, so its ticks reach the handler bound on the canvas on the next
    // line.
    autoScroll_.SetOwner(child_->canvas());
    child_->canvas()->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { editor_->OnAutoScrollTimer(); });
    BindCommands();
    // Registered last, once the editor and child exist, so the document's callbacks find them in
    // place.
    designDoc()->AddView(this);
    return true;
}

void CStatewrightView::BindCommands() {
    for (int id : ViewCommands) {
        // Ids go through WxId when bound, and OnCommand and OnUpdateCommand map them back through
        // CommandOf.
        Bind(wxEVT_MENU, &CStatewrightView::OnCommand, this, WxId(id));
        Bind(wxEVT_UPDATE_UI, &CStatewrightView::OnUpdateCommand, this, WxId(id));
    }
}

void CStatewrightView::OnCommand(wxCommandEvent& event) {
    const int id = CommandOf(event.GetId());
    switch (id) {
        case ID_SET_INITIAL_STATE:
            editor_->OnSetInitialState();
            break;
        case editor::CmdEnterMessage:
        case editor::CmdEnterQuery:
            // The editor is given the current item as the one to edit before EditCurrentItem runs.
            editor::Editor().editItem = editor_->m_pCurrentItem;
            editor_->EditCurrentItem();
            break;
        case editor::CmdTestQuery:
            editor_->OnTestQuery();
            break;
        case editor::CmdProperties:
        case editor::CmdProperties2: {
            CStatePropertiesDlg dialog(child_, *editor_, *this);
            dialog.ShowModal();
            break;
        }
        case ID_DELETE_SELECTION:
            editor_->DeleteSelection();
            break;
        case ID_EDIT_UNDO:
            editor_->UndoLastAction();
            break;
        case ID_EDIT_COPY:
            editor_->OnEditCopy();
            break;
        case ID_EDIT_PASTE:
        case ID_PASTE_CONTEXT:
            editor_->PasteItem();
            // The view is repainted after a paste, whatever the paste did.
            Invalidate();
            break;
        case ID_COMPILE_APP:
            OnCompileApplication();
            break;
        case ID_FILE_PRINT:
        case ID_FILE_PRINT_DIRECT:
        case ID_FILE_PRINT_PREVIEW:
            PrintDiagram(*this, id);
            break;
        case ID_CANCEL_EDIT_CNTR:
            CloseInPlaceItem();
            break;
        case ID_OLE_INSERT_NEW:
            InsertObject(*this);
            break;
        case ID_LINK_STATES: {
            // The hint is shown before the tool switches to linking.
            CConnectorHintDlg hint(child_);
            hint.ShowUnlessSuppressed();
            editor_->OnToolCommand(id);
            break;
        }
        default:
            // Ids with no case of their own, such as the selection and drawing tools, are treated
            // as tool choices.
            editor_->OnToolCommand(id);
            break;
    }
}

namespace {

// The compile's output lines go to the main frame's compile output pane.
class FrameCompileOutput : public compiler::CompileOutput {
  public:
    explicit FrameCompileOutput(DesignerFrame& frame) : frame_(frame) {}
    void Append(const std::string& line) override { frame_.AppendCompileOutput(line); }
    void Show() override { frame_.ShowCompileOutput(); }
    void Close() override { frame_.CloseCompileOutput(); }

  private:
    DesignerFrame& frame_;
};

}  // namespace

void CStatewrightView::OnCompileApplication() {
    DesignerFrame* frame = MainFrame();
    document::CStatewrightDoc* doc = designDoc();
    if (frame == nullptr || doc == nullptr) {
        return;
    }
    // Text still being typed in place is committed first, so the compile sees it.
    doc->EndInPlaceEdit();
    FrameCompileOutput output(*frame);
    compiler::ControlAnswers answers;
    // compileState_ is a member and outlives each compile, while the answers are fresh each time;
    // the repaint callback redraws this view fully and at once.
    compileState_.repaint = [this] { FullRedraw(); };
    compiler::CompileApplication(*doc, answers, output, compileState_);
}

void CStatewrightView::OnUpdateCommand(wxUpdateUIEvent& event) {
    const int id = CommandOf(event.GetId());
    // Cancel edit is enabled only while an item is active in place, Test query when the editor
    // allows it, and every other id except the context Paste always.
    if (id == ID_CANCEL_EDIT_CNTR) {
        event.Enable(designDoc() != nullptr && designDoc()->InPlaceActiveItem() != nullptr);
        return;
    }
    if (id == editor::CmdTestQuery) {
        event.Enable(editor_->CanTestQuery());
        return;
    }
    // The Edit menu's Paste is always there, and refuses what it cannot paste; the background
    // menu offers Paste only while a copied box is first on the clipboard.
    event.Enable(id != ID_PASTE_CONTEXT || editor_->CanPaste());
}

void CStatewrightView::CloseInPlaceItem() {
    document::CStatewrightDoc* doc = designDoc();
    document::CStatewrightCntrItem* active = doc != nullptr ? doc->InPlaceActiveItem() : nullptr;
    if (active == nullptr) {
        return;
    }
    if (ole::Control* control = active->GetControl()) {
        control->DeactivateInPlace();  // keeps what was typed
    }
    // The item's UI is deactivated even when it has no control.
    active->OnDeactivateUI();
    Invalidate();
}

void CStatewrightView::OnUpdate(wxView*, wxObject*) {
    // Any framework update repaints the whole canvas.
    Invalidate();
}

bool CStatewrightView::OnClose(bool deleteWindow) {
    // If the base refuses, as when a save prompt is cancelled, nothing is torn down.
    if (!wxView::OnClose(deleteWindow)) {
        return false;
    }
    Activate(false);
    autoScroll_.Stop();
    if (document::CStatewrightDoc* doc = designDoc()) {
        if (document::CStatewrightCntrItem* active = doc->InPlaceActiveItem()) {
            if (ole::Control* control = active->GetControl()) {
                control->DeactivateInPlace();
            }
            active->OnDeactivateUI();
        }
    }
    if (child_ != nullptr) {
        if (DesignerFrame* frame = MainFrame()) {
            // The child is detached from the main frame before it is destroyed.
            frame->DetachChildFrame(child_);
        }
        child_->Destroy();
        child_ = nullptr;
    }
    return true;
}

void CStatewrightView::OnChangeFilename() {
    wxDocument* doc = GetDocument();
    // Only the open document names the frame: one still being opened may yet be refused.
    if (child_ == nullptr || !child_->IsShown()) {
        return;
    }
    if (GetFrame() != nullptr && doc != nullptr && doc->GetDocumentManager() != nullptr) {
        // The caption comes from the document manager, from the title that SyncTitle set.
        GetFrame()->SetLabel(doc->GetDocumentManager()->MakeFrameTitle(doc));
    }
}

void CStatewrightView::ResetScrollOffset() {
    editor_->ResetScrollOffset();
}

void CStatewrightView::RepaintNow() {
    FullRedraw();
}

void CStatewrightView::OnUpdate(int hint, document::CStatewrightCntrItem* item) {
    // With HintItem and an item, only that item is repainted; every other hint repaints the whole
    // canvas.
    if (hint == document::HintItem && item != nullptr) {
        ItemChanged(*item);
    } else {
        Invalidate();
    }
}

void CStatewrightView::OnItemChanged(document::CStatewrightCntrItem& item) {
    // The compiler reads the texts of the diagram model: they follow what was typed in place.
    if (editor_) {
        editor_->RefreshNodeTexts(item);
    }
    Invalidate();
}

void CStatewrightView::PostOpenClick() {
    if (child_ == nullptr) {
        return;
    }
    // A left-button press at client point (100, 0), as the opened diagram expects.
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.m_x = 100;
    press.m_y = 0;
    press.SetEventObject(child_->canvas());
    // Posted rather than processed, so the click is handled later by the event loop.
    wxPostEvent(child_->canvas(), press);
}

void CStatewrightView::RebuildDiagramModel() {
    editor_->RebuildDiagramModel();
}

void CStatewrightView::ReleaseDiagramModel() {
    editor_->ReleaseDiagramModel();
}

ole::Variant& CStatewrightView::ResultVariant() {
    // Before OnCreate has made an editor, the view's own variant is returned.
    return editor_ ? editor_->ResultVariant() : ownResult_;
}

void CStatewrightView::Invalidate() {
    if (child_ != nullptr) {
        // No background erase; the canvas's Refresh override records the request for its next
        // paint.
        child_->canvas()->Refresh(false);
    }
}

void CStatewrightView::DiagramMoved(std::int32_t dx, std::int32_t dy) {
    if (child_ != nullptr) {
        child_->canvas()->RefreshMoved(dx, dy);
    }
}

void CStatewrightView::DiagramScrolled(std::int32_t dx, std::int32_t dy) {
    if (child_ != nullptr) {
        child_->canvas()->RefreshScrolled(dx, dy);
    }
}

void CStatewrightView::DiagramCaughtUp(std::int32_t dx, std::int32_t dy) {
    if (child_ != nullptr) {
        child_->canvas()->ItemsCaughtUp(dx, dy);
    }
}

void CStatewrightView::ItemChanged(document::CStatewrightCntrItem& item) {
    if (child_ != nullptr) {
        child_->canvas()->RefreshItem(item);
    }
}

std::optional<std::vector<std::uint32_t>> CStatewrightView::ItemsNear(LinkPoint p,
                                                                      std::int32_t reach) {
    if (child_ == nullptr) {
        return std::nullopt;
    }
    return child_->canvas()->ItemsNear(p, reach);
}

void CStatewrightView::InvalidateSelection() {
    if (child_ != nullptr) {
        child_->canvas()->RefreshMarks();
    }
}

void CStatewrightView::UpdateNow() {
    if (child_ != nullptr) {
        child_->canvas()->Update();
    }
}

void CStatewrightView::FullRedraw() {
    if (child_ != nullptr) {
        // Asks for a repaint with erase, then paints at once instead of waiting for the event
        // loop.
        child_->canvas()->Refresh(true);
        child_->canvas()->Update();
    }
}

LinkRect CStatewrightView::ClientRect() const {
    if (child_ == nullptr) {
        // Empty while there is no child. Otherwise the canvas's client size, e.g. 640x480, gives
        // {0, 0, 640, 480}.
        return {};
    }
    const wxSize size = child_->canvas()->GetClientSize();
    return {0, 0, size.x, size.y};
}

void CStatewrightView::PressToolButton(int id) {
    if (DesignerFrame* frame = MainFrame()) {
        frame->PressToolButton(id);
    }
}

void CStatewrightView::ShowInitialStateButton(bool enabled) {
    if (DesignerFrame* frame = MainFrame()) {
        frame->ShowInitialStateButton(enabled);
    }
}

void CStatewrightView::SetScrollBar(editor::ScrollAxis axis, std::int32_t position) {
    if (child_ != nullptr) {
        // Only the scroll bar's position is moved; the canvas does not scroll its contents itself.
        child_->canvas()->SetScrollPos(
            axis == editor::ScrollAxis::Vertical ? wxVERTICAL : wxHORIZONTAL, position, true);
    }
}

void CStatewrightView::StartAutoScrollTimer() {
    // Ticks every 50 ms, about 20 times a second, while the editor auto-scrolls.
    autoScroll_.Start(50);
}

void CStatewrightView::StopAutoScrollTimer() {
    autoScroll_.Stop();
}

namespace {

// Switches the entry at `position` of the "&Edit" menu between its live and its inert id.
void SwitchEditEntry(std::size_t position, int live, int inert, const char* text, bool enable) {
    DesignerFrame* frame = MainFrame();
    wxMenuBar* bar = frame != nullptr ? frame->Window().GetMenuBar() : nullptr;
    const int index = bar != nullptr ? bar->FindMenu("&Edit") : wxNOT_FOUND;
    if (index == wxNOT_FOUND) {
        return;
    }
    wxMenu* edit = bar->GetMenu(static_cast<std::size_t>(index));
    // A menu with fewer entries than position is left alone.
    if (position >= edit->GetMenuItemCount()) {
        return;
    }
    const int current = edit->FindItemByPosition(position)->GetId();
    const int wanted = WxId(enable ? live : inert);
    // The entry is swapped only while it holds the opposite id. Repeated calls with the same
    // enable therefore change nothing, and an entry with any other id is never touched. For
    // example, enabling Undo replaces ID_UNDO_GREYED at position 2 with ID_EDIT_UNDO.
    if (current != WxId(enable ? inert : live)) {
        return;
    }
    // The entry is removed and a new one is inserted at the same position, carrying only the given
    // text.
    edit->Destroy(current);
    edit->Insert(position, wanted, text);
}

}  // namespace

void CStatewrightView::EnableUndoCommand(bool enable) {
    // The flag is kept whether or not the menu entry was found and swapped.
    undoEnabled_ = enable;
    SwitchEditEntry(2, ID_EDIT_UNDO, ID_UNDO_GREYED, "&Undo", enable);
    // No item changes with it: what changed an item asks for its repaint itself.
    InvalidateSelection();
}

void CStatewrightView::EnableCopyCommand(bool enable) {
    copyEnabled_ = enable;
    SwitchEditEntry(0, ID_EDIT_COPY, ID_COPY_DISABLED, "&Copy", enable);
    InvalidateSelection();  // it follows the selection
}

void CStatewrightView::EditTransitionValue(document::CStatewrightCntrItem& link) {
    // The dialog edits the link's condition modally, and the view is repainted once it closes.
    CTransitionConditionDlg dialog(child_, *editor_, link);
    dialog.ShowModal();
    Invalidate();
}

void CStatewrightView::SetItemTip(document::CStatewrightCntrItem& item, const std::string& text) {
    // Tips are keyed by the item's address, and a later call for the same item replaces its text.
    tips_[&item] = text;
}

std::string CStatewrightView::TipAt(LinkPoint p) const {
    document::CStatewrightDoc* doc = designDoc();
    if (doc == nullptr) {
        return {};
    }
    for (const auto& item : doc->Items()) {
        const ole::Rect& r = item->m_rect;
        // The first box in document order that contains p decides. Each rect is half-open: a box
        // spanning x from 10 to 50 contains x = 10 but not x = 50. If that box has no tip, the
        // result is empty even when a later box would have one.
        if (item->IsBox() && p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) {
            auto found = tips_.find(item.get());
            return found != tips_.end() ? found->second : std::string();
        }
    }
    return {};
}

void CStatewrightView::ActivateItem(document::CStatewrightCntrItem& item,
                                    const ole::WindowMessage* message) {
    ole::Control* control = item.GetControl();
    document::CStatewrightDoc* doc = designDoc();
    if (control == nullptr || doc == nullptr || child_ == nullptr) {
        return;
    }
    document::CStatewrightCntrItem* active = doc->InPlaceActiveItem();
    // At most one item is active in place: a different active item is deactivated first.
    if (active != nullptr && active != &item) {
        if (ole::Control* other = active->GetControl()) {
            other->DeactivateInPlace();
        }
        active->OnDeactivateUI();
    }
    // The control runs its primary verb on the canvas, within the item's rect.
    control->DoVerb(ole::VerbPrimary, message, ole::VerbSite{child_->canvas(), item.m_rect});
    if (control->IsInPlaceActive()) {
        // The item is recorded as active only if the control actually went active in place.
        doc->SetInPlaceActiveItem(&item);
    }
}

}  // namespace vpx::app
