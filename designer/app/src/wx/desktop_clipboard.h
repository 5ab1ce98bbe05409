// The desktop's clipboard behind the designer's Copy and Paste, so that boxes travel between
// running designers: a copied box is the designer's own registered format, which stands for
// "Embedded Object" and holds the box's saved state as a compound file.
#pragma once

#include "vpx/editor/item_clipboard.h"

namespace vpx::app {

// The name under which the designer's object format is registered with the desktop.
inline constexpr const char* EmbeddedObjectFormat = "application/x-vpx-statewright-object";

class DesktopClipboard : public editor::ItemClipboard {
  public:
    editor::ClipboardFormat FirstFormat() override;
    void SetText(std::string text) override;
    void SetObject(std::unique_ptr<ole::MemoryStorage> storage) override;
    // Takes the clipboard over with nothing on it, whoever held it.
    void Empty() override;
    std::unique_ptr<ole::MemoryStorage> Object() override;
};

}  // namespace vpx::app
