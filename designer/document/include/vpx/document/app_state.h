// The process-wide state of the open application. Only the user-interface thread touches it.
#pragma once

#include <string>

namespace vpx::document {

class CStatewrightDoc;

// Set from a successful new or open to the close.
extern CStatewrightDoc* CurrentDocument;
extern std::string CurrentAppName;
extern std::string CurrentAppKeyword;
extern std::string CurrentAppSynopsis;
extern int CurrentAppAnonymousMode;  // 1: anonymous users allowed
// "New" or "Open"; Save As runs only in one of them.
extern std::string DocumentOpenMode;
inline constexpr const char* OpenModeNew = "New";
inline constexpr const char* OpenModeOpen = "Open";

// The application's own data source, from the database details dialog or the registered row.
extern std::string AppDbDsn;
extern std::string AppDbUser;
extern std::string AppDbPassword;

// 1 while an opened document holds the one-application lock.
extern int AppOpenLock;
// 0 at start; the program's start-up request for a new document sets it to 1 without a dialog;
// every close increments it.
extern int NewDocumentArmed;
// 1 while the application details dialog runs for an opened, unregistered document (its name
// is then given and read-only).
extern int RegisteringOpenedApp;
// Set by the rename of an application: the next save writes the file only.
extern int SaveWithoutRegistration;

// Back to the start-of-program values (tests).
void ResetAppState();

}  // namespace vpx::document
