/*
 * Holds at most one clipboard content at a time, either text or an embedded-object storage: each
 * setter empties the clipboard first, and Empty resets the format to None. Clipboard() returns the
 * installed ItemClipboard when one is set, and otherwise a ProcessClipboard kept for the whole
 * process; InstallClipboard(nullptr) switches back to that one.
 */
#include "vpx/editor/item_clipboard.h"

namespace vpx::editor {

void ProcessClipboard::SetText(std::string text) {
    Empty();
    text_ = std::move(text);
    format_ = ClipboardFormat::Text;
}

void ProcessClipboard::SetObject(std::unique_ptr<ole::MemoryStorage> storage) {
    Empty();
    // A null storage leaves the clipboard empty, with format None.
    if (storage != nullptr) {
        object_ = std::move(storage);
        format_ = ClipboardFormat::EmbeddedObject;
    }
}

void ProcessClipboard::Empty() {
    format_ = ClipboardFormat::None;
    text_.clear();
    object_.reset();
}

// Returns a fresh copy on every call, so the held storage stays available for later pastes;
// returns null when nothing is held.
std::unique_ptr<ole::MemoryStorage> ProcessClipboard::Object() {
    return object_ != nullptr ? ole::MemoryStorage::CopyOf(*object_) : nullptr;
}

namespace {

ItemClipboard*& Installed() {
    static ItemClipboard* installed = nullptr;
    return installed;
}

}  // namespace

ItemClipboard& Clipboard() {
    static ProcessClipboard own;
    return Installed() != nullptr ? *Installed() : own;
}

void InstallClipboard(ItemClipboard* clipboard) {
    Installed() = clipboard;
}

}  // namespace vpx::editor
