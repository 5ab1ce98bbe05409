// The framework's document around the designer's document: the document manager creates,
// opens, saves and closes it; the work is the designer document's (vpx/document/document.h).
#pragma once

#include <wx/docview.h>

#include "vpx/document/document.h"

namespace vpx::app {

class WxStatewrightDoc : public wxDocument {
  public:
    WxStatewrightDoc();
    ~WxStatewrightDoc() override;

    document::CStatewrightDoc& doc() { return doc_; }
    static WxStatewrightDoc* Wrapping(const document::CStatewrightDoc* doc);

    bool OnNewDocument() override;
    bool OnOpenDocument(const wxString& file) override;
    bool OnSaveDocument(const wxString& file) override;
    bool OnCloseDocument() override;
    bool OnSaveModified() override;
    bool Save() override;
    bool IsModified() const override;
    void Modify(bool modified) override;
    bool DeleteContents() override;

    // Takes the designer document's title (the application's name) into the frames.
    void SyncTitle();

  private:
    document::CStatewrightDoc doc_;
    bool closed_ = false;

    wxDECLARE_DYNAMIC_CLASS(WxStatewrightDoc);
};

}  // namespace vpx::app
