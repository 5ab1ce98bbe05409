#include "vpx/editor/item_clipboard.h"

namespace vpx::editor {

void ItemClipboard::SetText(std::string text) {
    Empty();
    text_ = std::move(text);
    format_ = ClipboardFormat::Text;
}

void ItemClipboard::SetObject(std::unique_ptr<ole::MemoryStorage> storage) {
    Empty();
    if (storage != nullptr) {
        object_ = std::move(storage);
        format_ = ClipboardFormat::EmbeddedObject;
    }
}

void ItemClipboard::Empty() {
    format_ = ClipboardFormat::None;
    text_.clear();
    object_.reset();
}

ItemClipboard& Clipboard() {
    static ItemClipboard clipboard;
    return clipboard;
}

}  // namespace vpx::editor
