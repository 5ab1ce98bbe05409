// A step of the diagram window's scroll bar moves only what the window shows; before any other
// event the items catch up with it (DiagramEditor::SettleScroll), so that everything the
// designer does besides painting and scrolling reads the items where the window shows them.
#pragma once

#include <wx/eventfilter.h>

#include <functional>

namespace vpx::editor {
class DiagramEditor;
}

namespace vpx::app {

class ScrollCatchUp : public wxEventFilter {
  public:
    // Filters every event of the application while it lives; `diagram` gives the editor of
    // the view (null: none yet, or none any more).
    explicit ScrollCatchUp(std::function<editor::DiagramEditor*()> diagram);
    ~ScrollCatchUp() override;
    ScrollCatchUp(const ScrollCatchUp&) = delete;
    ScrollCatchUp& operator=(const ScrollCatchUp&) = delete;

    int FilterEvent(wxEvent& event) override;

  private:
    std::function<editor::DiagramEditor*()> diagram_;
};

}  // namespace vpx::app
