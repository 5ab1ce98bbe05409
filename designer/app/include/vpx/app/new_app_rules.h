// The rules of the two new-application dialogs, apart from their windows: "Application Database
// Details" (the application's own data source, with a connection test) and "Application
// Details" (name, keyword, synopsis, anonymous mode).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "vpx/document/document.h"

namespace vpx::app {

inline constexpr std::size_t DbDetailsMaxChars = 50;  // data source, user, password
inline constexpr std::size_t NameMaxChars = 50;
inline constexpr std::size_t KeywordMaxChars = 50;
inline constexpr std::size_t SynopsisMaxChars = 500;

inline constexpr std::string_view MsgEnterDsn = "Please enter a valid DSN.";
inline constexpr std::string_view MsgEnterUser = "Please enter a valid username.";
inline constexpr std::string_view MsgConnected =
    "Successfully connected to the specified database.\nPress OK on User Database Details dialog "
    "box to continue.";
inline constexpr std::string_view MsgWrongLogin =
    "Failed to connect to the database. Please verify that correct username and password was "
    "given.";
inline constexpr std::string_view MsgNoName = "You must specify an application name.";
inline constexpr std::string_view MsgNoKeyword = "You must specify an application keyword.";

// Opens a connection to the application's own data source; nullopt when it opened (it is closed
// again at once), else the driver's error text.
class AppDatabaseConnector {
  public:
    virtual ~AppDatabaseConnector() = default;
    virtual std::optional<std::string> TryConnect(const document::AppDbDetails& details) = 0;
};

// The connector of the program: unixODBC with "DSN=%s;UID=%s;PWD=%s", never prompting.
class OdbcAppDatabaseConnector : public AppDatabaseConnector {
  public:
    std::optional<std::string> TryConnect(const document::AppDbDetails& details) override;
};

// The class library's length check of an edit: false with "Please enter no more than %1
// characters." when value is longer than max.
bool CheckMaxChars(std::string_view value, std::size_t max);

// TestAppDatabaseConnection: true when the connection opened; otherwise its message is shown.
bool TestAppDatabaseConnection(AppDatabaseConnector& connector, const document::AppDbDetails& details);
// The "&Test Connection" button: refuses an empty data source or user name, else tests and
// reports success. The dialog stays open in every case.
void DatabaseDetailsTestButton(AppDatabaseConnector& connector, const document::AppDbDetails& details);
// OK of the database dialog: true when the dialog may end; then document::AppDbDsn, document::AppDbUser and
// document::AppDbPassword hold the details. An empty user name is accepted here.
bool DatabaseDetailsOk(AppDatabaseConnector& connector, const document::AppDbDetails& details);

// The field check of the details dialog: both name and keyword given, the keyword not reserved,
// and each field passing document::ValidateAppField.
bool AppDetailsFieldCheck(std::string_view name, std::string_view keyword,
                          std::string_view synopsis);
// OK of the details dialog: field check, document::CheckNewApplication, then document::CurrentAppAnonymousMode.
// True when the dialog may end.
bool AppDetailsOk(std::string_view name, std::string_view keyword, std::string_view synopsis,
                  bool anonymous);

// What the keyword edit makes of typed text: every letter in lower case.
std::string LowerCaseKeyword(std::string_view typed);

}  // namespace vpx::app
