#include "desktop_clipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filename.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace vpx::app {
namespace {

const wxDataFormat& ObjectFormat() {
    static const wxDataFormat format(EmbeddedObjectFormat);
    return format;
}

// A temporary file that goes when this goes: the compound-file code reads and writes files.
class TempFile {
  public:
    TempFile() : path_(wxFileName::CreateTempFileName("vpx-clip").utf8_string()) {}
    ~TempFile() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

std::string Serialise(const ole::Storage& storage) {
    TempFile file;
    ole::WriteCompoundFile(file.path(), storage);
    std::ifstream in(file.path(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::unique_ptr<ole::MemoryStorage> Deserialise(const void* data, std::size_t size) {
    TempFile file;
    {
        std::ofstream out(file.path(), std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) {
            return nullptr;
        }
    }
    try {
        return ole::ReadCompoundFile(file.path());
    } catch (const ole::StorageError&) {
        return nullptr;  // not a box's saved state: Paste refuses it
    }
}

// Holds the clipboard open for one exchange.
class OpenClipboard {
  public:
    OpenClipboard() : open_(wxTheClipboard->Open()) {}
    ~OpenClipboard() {
        if (open_) {
            wxTheClipboard->Close();
        }
    }
    explicit operator bool() const { return open_; }

  private:
    bool open_;
};

}  // namespace

editor::ClipboardFormat DesktopClipboard::FirstFormat() {
    OpenClipboard open;
    if (!open) {
        return editor::ClipboardFormat::None;
    }
    // The designer puts its object on the clipboard alone, so when it is there it is first.
    if (wxTheClipboard->IsSupported(ObjectFormat())) {
        return editor::ClipboardFormat::EmbeddedObject;
    }
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) {
        return editor::ClipboardFormat::Text;
    }
    return editor::ClipboardFormat::None;
}

void DesktopClipboard::SetText(std::string text) {
    OpenClipboard open;
    if (open) {
        wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
    }
}

void DesktopClipboard::SetObject(std::unique_ptr<ole::MemoryStorage> storage) {
    if (storage == nullptr) {
        return;
    }
    std::string bytes;
    try {
        bytes = Serialise(*storage);
    } catch (const ole::StorageError&) {
        return;  // nothing copied, as when the control does not save
    }
    OpenClipboard open;
    if (open) {
        auto* object = new wxCustomDataObject(ObjectFormat());
        object->SetData(bytes.size(), bytes.data());
        wxTheClipboard->SetData(object);
    }
}

void DesktopClipboard::Empty() {
    OpenClipboard open;
    if (open) {
        // Owning the clipboard with no formats empties it for every program.
        wxTheClipboard->SetData(new wxDataObjectComposite);
        wxTheClipboard->Clear();
    }
}

std::unique_ptr<ole::MemoryStorage> DesktopClipboard::Object() {
    OpenClipboard open;
    if (!open || !wxTheClipboard->IsSupported(ObjectFormat())) {
        return nullptr;
    }
    wxCustomDataObject object(ObjectFormat());
    if (!wxTheClipboard->GetData(object) || object.GetSize() == 0) {
        return nullptr;
    }
    return Deserialise(object.GetData(), object.GetSize());
}

}  // namespace vpx::app
