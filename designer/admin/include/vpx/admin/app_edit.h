// The details dialog's OK: the checks in their order, then the update of the rows, the rename of
// the application in its document file, or the data-source change that invalidates its queries
// (and uncompiles an application with Query Boxes), with the reload signals that go with them.
#pragma once

#include <optional>
#include <string>

#include "vpx/admin/app_details.h"

namespace vpx::admin {

// What the rename and data-source paths need of the designer's one document window.
class AppFileAccess {
  public:
    virtual ~AppFileAccess() = default;
    // Runs the File Open command; the path it recorded when a document is open afterwards
    // (document::CurrentDocument), nothing when the user cancelled or the file did not open.
    virtual std::optional<std::string> OpenAppFile() = 0;
    // Closes document::CurrentDocument, which clears it.
    virtual void CloseAppFile() = 0;
};

enum class EditOutcome {
    Refused,                    // the dialog stays open with the values as typed
    Accepted,                   // the list is refilled
    AcceptedThroughDataSource,  // the list dialog ends
};

class AppDetailsEdit {
  public:
    // database stands for the shared administration connection.
    AppDetailsEdit(odbc::Connection& database, AppFileAccess& files);

    // OK with the values as typed, against EditAppOriginalValues.
    EditOutcome Apply(const AppDetails& edited);

    // The rows are updated in a transaction, the document's name is replaced and its new
    // contents written beside the file, the transaction is committed, and then the new contents
    // replace the file (saved without registration); a failed commit leaves the file untouched.
    // documentOpen: the data-source path has opened it already.
    bool RenameAppInFile(const AppDetails& edited, bool documentOpen);
    // Asks first; marks every Query Box untested, then renames and saves as above with the
    // uncompiling of an application that has Query Boxes and the server's signals committed in
    // the rows' transaction: all of it or none.
    bool ApplyDatabaseDetailsChange(const AppDetails& edited);

  private:
    bool OpenDocument();
    // The keyword's reload signal in the open row update, when the edit calls for it.
    bool SignalKeyword(const AppDetails& edited);
    // What the open row update commits besides the rows: the data-source change's uncompiling
    // and signal, and the keyword's signal.
    bool StepsWithRows(const AppDetails& edited);
    // True when the open document holds a Query Box: a data-source change then uncompiles.
    bool CountQueryBoxes() const;

    odbc::Connection& database_;
    AppFileAccess& files_;
    std::string openedPath_;
    bool throughDataSource_ = false;
    bool keywordSignal_ = false;
    bool dataSourceChange_ = false;
    bool uncompile_ = false;  // the data-source change meets Query Boxes
};

}  // namespace vpx::admin
