// The designer's document: one SMS application, its items, its file and its registration.
//
// This is the plain logic; the program's wx document and view wrap it. The dialogs, the toolbar
// and the frame are reached through DocumentUi (one per process), the diagram view through
// DesignView (attached by the view).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "vpx/ole/archive.h"
#include "vpx/ole/storage.h"
#include "vpx/ole/variant.h"
#include "vpx/document/cntr_item.h"

namespace vpx::document {

// What the database details dialog's OK leaves.
struct AppDbDetails {
    std::string dsn;
    std::string user;
    std::string password;
};

// The windows the document layer needs; the program installs one, tests a scripted one.
class DocumentUi {
  public:
    virtual ~DocumentUi() = default;
    // A new "Application Database Details" dialog; nullopt when cancelled. Its OK has tested the
    // connection; the document copies the result into AppDbDsn, AppDbUser and AppDbPassword.
    virtual std::optional<AppDbDetails> RunDatabaseDetailsDialog() = 0;
    // AppDetailsDialog ("Application Details"); true on OK, whose CheckNewApplication has set
    // CurrentAppName, CurrentAppKeyword and CurrentAppSynopsis, and which has set
    // CurrentAppAnonymousMode. RegisteringOpenedApp is 1 while it runs for an opened document.
    virtual bool RunAppDetailsDialog() = 0;
    // The save-file dialog (extension "sdg", SaveFilter, asking before overwriting) proposing
    // proposedName; the chosen full path, nullopt when cancelled.
    virtual std::optional<std::string> AskSaveFilePath(const std::string& proposedName) = 0;
    // The toolbar's document state (true) or no-document state (false).
    virtual void SetToolbarState(bool documentState) = 0;
    // After a close: hide and destroy the compile output pane; relayout when a current
    // document was closed.
    virtual void OnDocumentClosed(bool hadCurrentDocument) { (void)hadCurrentDocument; }
    virtual void AddToRecentFiles(const std::string& path) { (void)path; }
    // The document's title changed.
    virtual void OnTitleChanged(CStatewrightDoc& document) { (void)document; }
};

// The process's DocumentUi; null until the program installs one (then nothing is shown and
// every dialog counts as cancelled).
DocumentUi* GetDocumentUi();
void SetDocumentUi(DocumentUi* ui);

// The diagram view as the document needs it.
class DesignView {
  public:
    virtual ~DesignView() = default;
    // Moves the items back to scroll position 0 (before the document is stored).
    virtual void ResetScrollOffset() {}
    // Invalidate, erase and update now.
    virtual void RepaintNow() {}
    // UpdateAllViews: repaint all (hint 0) or one item (HintItem).
    virtual void OnUpdate(int hint, CStatewrightCntrItem* item) {
        (void)hint;
        (void)item;
    }
    // The item's control changed what it holds (an in-place edit ended): the view takes its
    // texts again and repaints it.
    virtual void OnItemChanged(CStatewrightCntrItem& item) { OnUpdate(HintItem, &item); }
    // After a document was opened: a left-button press at (100, 0), flags 0x64.
    virtual void PostOpenClick() {}
    // Empties the diagram model and rebuilds it from the document's items.
    virtual void RebuildDiagramModel() {}
    // The document became the open one as a new document, or the open document closed: the
    // diagram model and the editor's state start empty.
    virtual void ReleaseDiagramModel() {}
    // The view's result VARIANT for calls into controls.
    virtual ole::Variant& ResultVariant() = 0;
};

// A document file that cannot be read (truncated, wrong tags, bounds).
class DocumentFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::uint32_t FormatVersion30Bits = 0x40400000;  // the float 3.0
inline constexpr const char* ContentsStreamName = "Contents";
inline constexpr const char* ItemClassName = "CStatewrightCntrItem";
inline constexpr const char* DocumentSignature = "sdg";

// The label of the next box numbered by `counter`, which it takes one further, in `format`
// ("Message_Box_%d"). A counter read from a document may stand at the type's end: numbering then
// starts again at 1 rather than run past it.
std::string NextBoxLabel(std::int32_t& counter, const char* format);

class CStatewrightDoc {
  public:
    CStatewrightDoc();
    ~CStatewrightDoc();
    CStatewrightDoc(const CStatewrightDoc&) = delete;
    CStatewrightDoc& operator=(const CStatewrightDoc&) = delete;

    // The document's fields.
    float m_fVersionRead = 3.0F;
    float m_fVersionWritten = 3.0F;
    std::int32_t m_nMessageBoxCount = 0;
    std::int32_t m_nQueryBoxCount = 0;
    std::string m_strSignature;
    std::string m_strAppDsn;
    std::string m_strAppUser;
    std::string m_strAppPassword;
    int m_bStored = 0;
    int m_bHoldsOpenLock = 0;

    // Lifecycle (what the program's File New, File Open, Save, Save As and close call).
    // True when a new application was defined (dialogs done; not registered until saved).
    bool OnNewDocument();
    // True when the file was opened as the one application; false has been reported.
    bool OnOpenDocument(const std::string& path);
    // Writes the file and registers the application when it is not yet registered. False when
    // the write or the registration failed (reported; the document stays modified).
    bool OnSaveDocument(const std::string& path);
    // OnSaveDocument in two phases, for an edit that commits rows between them: PrepareSave
    // writes the new contents beside the file and flushes them (none: reported, the file as it
    // was); FinishSave puts them in place and does the rest of the save (false: reported).
    std::optional<files::FileReplacement> PrepareSave(const std::string& path);
    bool FinishSave(files::FileReplacement& file, const std::string& path);
    // The document's part of closing (the program closes frame and view).
    void OnCloseDocument();
    // The first part of the document's File New and File Open: asks whether to save unsaved
    // changes and saves on Yes. True when the caller goes on to close the document.
    bool PrepareForNewOrOpen();
    // Save As: the diagram as a new application under a new name. True when saved.
    bool OnFileSaveAs();

    // File contents. Store writes "Contents" and every item's "Embedding N" storage into root;
    // Load reads them, throwing DocumentFormatError (items are then removed again).
    void Store(ole::Storage& root);
    void Load(const ole::Storage& root);
    // The class library's save and open of the file alone (compound file, written through the
    // file writer's temporary file). Throw ole::StorageError, files::FileError or
    // DocumentFormatError.
    void WriteFile(const std::string& path);
    void ReadFile(const std::string& path);
    // The save's first phase: the file's new contents beside it, flushed, not yet in place.
    files::FileReplacement PrepareFile(const std::string& path);

    // Items, in the document's order; the document owns them.
    const std::vector<std::unique_ptr<CStatewrightCntrItem>>& Items() const { return items_; }
    // Changes whenever an item is added or removed, to a value that no other document's items
    // had or have: while it stays, Items() holds the same items in the same order.
    std::uint64_t ItemsVersion() const { return itemsVersion_; }
    // A blank item with a new item number, appended.
    CStatewrightCntrItem& NewItem();
    void RemoveItem(CStatewrightCntrItem* item);
    // Removes and releases every item.
    void DeleteContents();
    // The factories; null when the control cannot be created (reported; no item is left).
    CStatewrightCntrItem* CreateMessageBoxItem();
    CStatewrightCntrItem* CreateQueryBoxItem();
    CStatewrightCntrItem* CreateLinkItem();

    // The item active in place in the view, if any.
    CStatewrightCntrItem* InPlaceActiveItem() const { return inPlaceActive_; }
    void SetInPlaceActiveItem(CStatewrightCntrItem* item) { inPlaceActive_ = item; }
    // Closes an open in-place editor, keeping what was typed, so that a save, a compile or the
    // save question sees it.
    void EndInPlaceEdit();

    // Views.
    void AddView(DesignView* view);
    void RemoveView(DesignView* view);
    const std::vector<DesignView*>& Views() const { return views_; }
    void UpdateAllViews(int hint = 0, CStatewrightCntrItem* item = nullptr);

    const std::string& GetPathName() const { return path_; }
    void SetPathName(const std::string& path) { path_ = path; }
    const std::string& GetTitle() const { return title_; }
    void SetTitle(const std::string& title);
    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified = true) { modified_ = modified; }

  private:
    friend ole::Variant& DesignResultVariant(CStatewrightDoc& document);
    void StoreContents(ole::ArchiveWriter& out, ole::Storage& root);
    void LoadContents(const ole::Bytes& contents, const ole::Storage& root);
    CStatewrightCntrItem* CreateBoxItem(const ole::Guid& clsid, std::int32_t* counter,
                                        const char* labelFormat);
    bool RegisterIfNeeded();
    void RestoreApplication(const struct SavedApplication& saved);

    // Gives the items a new ItemsVersion.
    void ItemsChanged();

    std::vector<std::unique_ptr<CStatewrightCntrItem>> items_;
    std::uint64_t itemsVersion_ = 0;
    std::uint32_t nextItemNumber_ = 1;
    CStatewrightCntrItem* inPlaceActive_ = nullptr;
    std::vector<DesignView*> views_;
    ole::Variant ownResult_;
    std::string path_;
    std::string title_;
    bool modified_ = false;
    // Refused because another application is open: its close leaves that one alone.
    bool refusedAsSecond_ = false;
    // The application was defined in this document (New, Save As, an open that defined it anew)
    // and is not registered yet: its save registers it, also when another designer has
    // registered an application of that name since, which the registration then refuses.
    bool registrationPending_ = false;
};

// The document's first design view, or null.
DesignView* GetDesignView(CStatewrightDoc& document);
// The design view's result VARIANT, or the document's own when it has no view.
ole::Variant& DesignResultVariant(CStatewrightDoc& document);

// Hands the application's data source to every Query Box ("SetDBInfo"). With
// markModifiedOnItemChanges (Save As), an item with unsaved changes marks the document modified.
void PushDbInfoToQueryBoxes(CStatewrightDoc& document, const std::string& dsn,
                            const std::string& user, const std::string& password,
                            bool markModifiedOnItemChanges = false);
// Every Query Box counts as untested ("SetStatus" false).
void PushStatusToQueryBoxes(CStatewrightDoc& document);
void CopyDbDetails(CStatewrightDoc& document, const AppDbDetails& details);

}  // namespace vpx::document
