// The work of the "Delete Compiled Applications" and "Delete Uncompiled Applications" dialogs:
// the list of applications, and the deletion of one application with its document file. The
// user picks the application's own document; the designer opens it to check that it is the file
// saved for that application. The rows go in one transaction on the shared configuration
// connection, and the file is removed only once that transaction is committed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vpx/admin/admin_rules.h"

namespace vpx::admin {

enum class DeleteKind { Compiled, Uncompiled };

inline constexpr const char* NoSelectionToDeleteMessage =
    "Please select the application that you want to delete.";
inline constexpr const char* DeleteCompiledQuestion =
    "Deleting this application will permanently remove it from Varuno Plexim Database. Are you "
    "sure that you want to proceed?";
inline constexpr const char* DeleteUncompiledQuestion =
    "Deleting this application will permanently remove it from the Varuno Plexim Database. Are "
    "you sure that you want to proceed?";
inline constexpr const char* NotStatewrightFileMessage =
    "This is not a valid VPX Statewright file. Please select a valid VPX Statewright file.";
// "Application '%s' has been successfully removed from the database."
std::string RemovedMessage(const std::string& name);

// The windows a deletion needs.
class DeletionUi {
  public:
    virtual ~DeletionUi() = default;
    // The file-open dialog for a document ("sdg"); nullopt when cancelled.
    virtual std::optional<std::string> AskDocumentFile() = 0;
    // Opens the file as the designer's document, takes the application name stored in it and
    // closes it again; nullopt when it could not be opened (reported).
    virtual std::optional<std::string> OpenedAppName(const std::string& path);
};

struct DeleteList {
    bool show = false;         // false: the dialog closes before it is shown
    bool columns = false;      // false after a failed list statement: an empty list without columns
    std::vector<AppRow> rows;  // in the statement's order
};

class AppDeletion {
  public:
    AppDeletion(DeleteKind kind, DeletionUi& ui) : kind_(kind), ui_(ui) {}

    // The dialog's initialisation, on AdminDatabase (opened and closed again).
    DeleteList LoadList();
    // The Delete button with the selected row's name (nullopt: none selected). True when the
    // application was removed: its row leaves the list.
    bool Delete(const std::optional<std::string>& selectedName);

  private:
    bool DeleteRows(const std::string& name, std::string* status);
    // Shows a database error as the dialog does and closes the shared connection.
    void Failed(const odbc::DbError& error);
    // Ends the deletion's transaction without deleting; a failed roll-back is shown as Failed
    // shows it. Always false.
    bool RollBack();

    DeleteKind kind_;
    DeletionUi& ui_;
};

}  // namespace vpx::admin
