// A diagram drawn with the editor's own tools over the real Message Box and link controls, for
// the paint tests and the paint benchmark: Message Boxes (or Message and Query Boxes in turn) on
// a grid, each linked to the next, and self loops where asked. The controls must be registered
// in the current registry folder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "diagram_paint.h"

#include "vpx/document/app_state.h"
#include "vpx/document/document.h"
#include "vpx/editor/diagram_editor.h"
#include "vpx/editor/diagram_node.h"
#include "vpx/editor/editor_window.h"

namespace vpx::app::testing {

// A window that shows nothing, whose client area holds the whole diagram, so that drawing
// never auto-scrolls.
// It keeps what the repaints asked for tell of the diagram's change, as the view's window does.
class QuietWindow : public editor::NullEditorWindow {
  public:
    LinkRect ClientRect() const override { return {0, 0, 20000, 20000}; }
    void Invalidate() override { changes_.Any(); }
    void FullRedraw() override { changes_.Any(); }
    void DiagramMoved(std::int32_t dx, std::int32_t dy) override { changes_.Moved(dx, dy); }
    void ItemChanged(document::CStatewrightCntrItem& item) override { changes_.Changed(item); }
    void InvalidateSelection() override {}  // the selection is drawn over the items
    // The change since the last call; a paint takes it so.
    PaintChange TakeChange() { return changes_.Take(); }

  private:
    DiagramChanges changes_;
};

class QuietView : public document::DesignView {
  public:
    explicit QuietView(editor::DiagramEditor& editor) : editor_(editor) {}
    ole::Variant& ResultVariant() override { return editor_.ResultVariant(); }

  private:
    editor::DiagramEditor& editor_;
};

// Which boxes and links of a DrawnDiagram are drawn; all of them when a list is empty.
struct DiagramPart {
    std::vector<bool> boxes;  // by box number
    std::vector<bool> links;  // by the number of the box the link leaves
};

class DrawnDiagram {
  public:
    // `boxes` Message Boxes in rows of `columns`, box i linked to box i + 1 and the last one to
    // the first; with selfLoopEvery n > 0, every n-th box gets a self loop after its link; with
    // queryBoxes, every odd box is a Query Box. With `part`, only its boxes and links are drawn
    // (a link only when both its boxes are), each where it stands in the whole diagram.
    explicit DrawnDiagram(int boxes, int selfLoopEvery = 0, const DiagramPart& part = {},
                          int columns = 40, bool queryBoxes = false)
        : columns_(columns) {
        document::ResetAppState();
        editor::ResetEditorState();
        editor::ClearDiagramNodeList();
        doc_ = std::make_unique<document::CStatewrightDoc>();
        editor_ = std::make_unique<editor::DiagramEditor>(*doc_, window_);
        view_ = std::make_unique<QuietView>(*editor_);
        doc_->AddView(view_.get());
        const auto in = [](const std::vector<bool>& chosen, int i) {
            return chosen.empty() || chosen[static_cast<std::size_t>(i)];
        };
        boxes_.assign(static_cast<std::size_t>(boxes), nullptr);
        links_.assign(static_cast<std::size_t>(boxes), nullptr);
        for (int i = 0; i < boxes; ++i) {
            if (!in(part.boxes, i)) {
                continue;
            }
            const LinkPoint at = Corner(i);
            editor_->OnToolCommand(queryBoxes && i % 2 == 1 ? editor::CmdDrawQueryBox
                                                            : editor::CmdDrawMessageBox);
            editor_->OnLButtonDown(at);
            editor_->OnLButtonUp({at.x + 100, at.y + 60});
            boxes_[static_cast<std::size_t>(i)] = doc_->Items().back().get();
        }
        for (int i = 0; i < boxes && boxes > 1; ++i) {
            const int next = (i + 1) % boxes;
            if (!in(part.links, i) || boxes_[static_cast<std::size_t>(i)] == nullptr ||
                boxes_[static_cast<std::size_t>(next)] == nullptr) {
                continue;
            }
            links_[static_cast<std::size_t>(i)] = Link(i, next, editor::CmdLinkStates);
            if (selfLoopEvery > 0 && i % selfLoopEvery == 0) {
                Link(i, i, editor::CmdSelfTransition);
            }
        }
        editor_->OnToolCommand(editor::CmdDrawMessageBox);  // no tool that draws a selection
    }
    ~DrawnDiagram() {
        doc_->RemoveView(view_.get());
        doc_.reset();
        editor::ResetEditorState();
    }
    DrawnDiagram(const DrawnDiagram&) = delete;
    DrawnDiagram& operator=(const DrawnDiagram&) = delete;

    document::CStatewrightDoc& doc() { return *doc_; }
    editor::DiagramEditor& editor() { return *editor_; }
    int links() const { return linkCount_; }
    QuietWindow& window() { return window_; }
    // Box i, and the link that leaves it for box i + 1; null when not drawn.
    document::CStatewrightCntrItem* box(int i) const { return boxes_[static_cast<std::size_t>(i)]; }
    document::CStatewrightCntrItem* link(int i) const {
        return links_[static_cast<std::size_t>(i)];
    }

  private:
    LinkPoint Corner(int box) const {
        return {40 + (box % columns_) * 180, 40 + (box / columns_) * 140};
    }

    document::CStatewrightCntrItem* Link(int from, int to, int tool) {
        // Off the boxes' middle line: a link leaving the end of a row runs down that line
        // through the box below.
        const LinkPoint a{Corner(from).x + 20, Corner(from).y + 30};
        const LinkPoint b{Corner(to).x + 20 + (from == to ? 10 : 0), Corner(to).y + 30};
        editor_->m_pLastCreatedItem = nullptr;
        editor_->OnToolCommand(tool);
        editor_->OnLButtonDown(a);
        editor_->OnMouseMove(b);
        editor_->OnLButtonUp(b);
        linkCount_ += editor_->m_pLastCreatedItem != nullptr ? 1 : 0;
        return editor_->m_pLastCreatedItem;
    }

    int columns_;
    QuietWindow window_;
    std::unique_ptr<document::CStatewrightDoc> doc_;
    std::unique_ptr<editor::DiagramEditor> editor_;
    std::unique_ptr<QuietView> view_;
    std::vector<document::CStatewrightCntrItem*> boxes_;
    std::vector<document::CStatewrightCntrItem*> links_;
    int linkCount_ = 0;
};

}  // namespace vpx::app::testing
