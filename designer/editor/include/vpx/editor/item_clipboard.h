// The designer's clipboard: what Copy put there for a later Paste in any view of the designer.
// It holds either nothing, a text, or one box as an embedded object (the control's saved storage,
// which carries the control's class id).
#pragma once

#include <memory>
#include <string>

#include "vpx/ole/storage.h"

namespace vpx::editor {

enum class ClipboardFormat { None, Text, EmbeddedObject };

class ItemClipboard {
  public:
    ClipboardFormat FirstFormat() const { return format_; }
    void SetText(std::string text);
    void SetObject(std::unique_ptr<ole::MemoryStorage> storage);
    void Empty();
    // The copied object's storage; null unless the clipboard holds an object.
    const ole::Storage* Object() const { return object_.get(); }
    const std::string& Text() const { return text_; }

  private:
    ClipboardFormat format_ = ClipboardFormat::None;
    std::string text_;
    std::unique_ptr<ole::MemoryStorage> object_;
};

// The one clipboard of the process, shared by every view.
ItemClipboard& Clipboard();

}  // namespace vpx::editor
