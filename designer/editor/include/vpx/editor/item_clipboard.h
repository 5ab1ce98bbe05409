// The designer's clipboard: what Copy put there for a later Paste in any view of the designer.
// It holds either nothing, a text, or one box as an embedded object (the control's saved storage,
// which carries the control's class id). The program puts the desktop's clipboard behind it; the
// in-process store stands in wherever there is no desktop.
#pragma once

#include <memory>
#include <string>

#include "vpx/ole/storage.h"

namespace vpx::editor {

enum class ClipboardFormat { None, Text, EmbeddedObject };

class ItemClipboard {
  public:
    virtual ~ItemClipboard() = default;
    virtual ClipboardFormat FirstFormat() = 0;
    virtual void SetText(std::string text) = 0;
    virtual void SetObject(std::unique_ptr<ole::MemoryStorage> storage) = 0;
    virtual void Empty() = 0;
    // The object on the clipboard; null when it holds none or one that does not read.
    virtual std::unique_ptr<ole::MemoryStorage> Object() = 0;
};

// A clipboard inside the process.
class ProcessClipboard : public ItemClipboard {
  public:
    ClipboardFormat FirstFormat() override { return format_; }
    void SetText(std::string text) override;
    void SetObject(std::unique_ptr<ole::MemoryStorage> storage) override;
    void Empty() override;
    std::unique_ptr<ole::MemoryStorage> Object() override;
    const std::string& Text() const { return text_; }

  private:
    ClipboardFormat format_ = ClipboardFormat::None;
    std::string text_;
    std::unique_ptr<ole::MemoryStorage> object_;
};

// The clipboard every view uses: the one installed, else the process's own.
ItemClipboard& Clipboard();
// Puts `clipboard` behind Clipboard() (null: the process's own again). The program installs the
// desktop's at start and removes it at exit.
void InstallClipboard(ItemClipboard* clipboard);

}  // namespace vpx::editor
