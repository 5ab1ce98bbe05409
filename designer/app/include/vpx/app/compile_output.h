// The compile output pane's lines and its life: the compile appends lines, then shows them in a
// fresh pane docked at the bottom of the main frame; the frame (CMainFrame) supplies the pane.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vpx::app {

inline constexpr std::string_view CompileOutputTitle = "Compile ...";

// The window side of the pane.
class CompileOutputPaneHost {
  public:
    virtual ~CompileOutputPaneHost() = default;
    // Builds a new pane docked at the bottom showing text; false when its window could not be
    // created.
    virtual bool CreatePane(std::string_view text) = 0;
    virtual void DestroyPane() = 0;
    virtual bool HasPane() const = 0;
};

class CompileOutput {
  public:
    explicit CompileOutput(CompileOutputPaneHost& host) : host_(host) {}

    // Adds one line (the caller puts its own line end in it); the pane changes at the next Show.
    void Append(std::string line) { lines_.push_back(std::move(line)); }
    // Replaces any pane with a new one showing every line gathered since the last Show or Close,
    // joined with nothing between them, and empties the lines. When the pane cannot be created
    // the lines are kept.
    void Show();
    // Destroys the pane when there is one and empties the lines.
    void Close();
    // Destroys the pane and keeps the lines (the document closed).
    void DropPane();

    const std::vector<std::string>& lines() const { return lines_; }

  private:
    CompileOutputPaneHost& host_;
    std::vector<std::string> lines_;
};

}  // namespace vpx::app
