// Schemion's own texts: its string resources, its messages and the names it records.
#pragma once

#include "vpx/shared/config_registry.h"

namespace vpx::setup {

// The engine choice of the engine dialog.
enum class Engine { Oracle = 0, SqlServer = 1, Access = 2 };

// String resources.
inline constexpr int IdsAbout = 101;
inline constexpr int IdsGenerating = 104;
inline constexpr int IdsRemoving = 105;
inline constexpr const char* AboutItemText = "&About Varuno Plexim Schemion";
inline constexpr const char* GeneratingCaption = "Generating Varuno Plexim Database";
inline constexpr const char* RemovingCaption = "Removing Varuno Plexim Database";
inline constexpr const char* AccessDsnName = "VPXConfigAccessDb";
inline constexpr const char* DsnNotConsistent =
    "The DSN entered is not consistent with database type selected.";
// The caption of a string id (104 or 105; 0 and anything else read as 104).
const char* CaptionText(int captionId);

inline constexpr const char* Caption = "VPX Schemion";
// The program's title, the caption of its plain message boxes.
inline constexpr const char* ProgramTitle = "Schemion";
// The engine dialog's caption.
inline constexpr const char* EngineDialogCaption = "Varuno Plexim Schemion";
inline constexpr const char* SqlServerDatabase = "VarunoPlexim";

// Registry: where the configuration database is recorded, and the server's signal values.
using config::DesignerKey;
inline constexpr const char* ServerKey = "Software\\Varuno Plexim\\Application Manager";
using config::DatabaseServerValue;
using config::UserDsnValue;
inline constexpr const char* ReloadValue = "Reload";
inline constexpr const char* AppKeywordValue = "App Keyword";
inline constexpr const char* UsersValue = "Users";
// The database account settings and the engine names, shared with the designer.
using config::AccountNameValue;
using config::AccountPasswordValue;
using config::DefaultAccountName;
using config::DefaultAccountPassword;
using config::EngineAccess;
using config::EngineOracle;
using config::EngineSqlServer;

// The Access data source.
inline constexpr const char* AccessDriver = "Microsoft Access Driver (*.mdb)";
inline constexpr const char* AccessDescription = "Configuation Schema For Varuno Plexim.";
inline constexpr const char* AccessDriverFile = "\\odbcjt32.dll";

namespace msg {
inline constexpr const char* ConnectBadLogin =
    "Failed to connect to the database. Please verify that correct username and password was "
    "given.";
inline constexpr const char* ConnectFailed = "Failed to connect to the database. %s";
inline constexpr const char* OracleAccountFailed =
    "%sUnable to generate Varuno Plexim database.\nPlease verify that you have sufficient rights "
    "for database creation.";
inline constexpr const char* SqlServerAccountFailed =
    "%sUnable to generate Varuno Plexim database.\nPlease verify that you have sufficient\nrights "
    "for database creation.";
inline constexpr const char* SqlServerSchemaFailed =
    "Could not generate Varuno Plexim database. The following error was returned by the database "
    "server:\n%s";
inline constexpr const char* OracleDropFailed =
    "Could not remove Varuno Plexim database. The following error was returned by the database "
    "server:\n%s";
inline constexpr const char* SqlServerDropFailed =
    "%sUnable to remove Varuno Plexim database.\nPlease verify that you have sufficient rights for "
    "database creation.";
inline constexpr const char* SqlServerDatabaseMissing =
    "Cannot drop the database 'VarunoPlexim', because it does not exist in the system catalog.";

inline constexpr const char* SpecifyDsn = "Please specify a valid DSN";
inline constexpr const char* SpecifyUser = "Please specify a valid username";
inline constexpr const char* CreatedAgainstSqlServer =
    "The Varuno Plexim database has already been created against SQL Server.\nPlease remove this "
    "database before creating another.";
inline constexpr const char* CreatedAgainstOracle =
    "The Varuno Plexim database has already been created against an Oracle Server.\nPlease remove "
    "this database before creating another.";
inline constexpr const char* CreatedAgainstAccess =
    "The Varuno Plexim database has already been created against Microsoft Access.\nPlease remove "
    "this before creating another.";
// The engine dialog's Oracle message differs from Create's by one word.
inline constexpr const char* ChoiceCreatedAgainstOracle =
    "The Varuno Plexim database has already been created against an Oracle Server.\nPlease remove "
    "this before creating another.";
inline constexpr const char* CreatedSuccessfully = "Varuno Plexim database created successfully.";
inline constexpr const char* ConfirmRemove =
    "Removing the Varuno Plexim database will cause all applications created through the VPX "
    "Statewright to be deleted. Are you sure that you want to delete the Varuno Plexim database?";
inline constexpr const char* DoesNotExist = "Varuno Plexim database does not exist.";
inline constexpr const char* RemoveFailed = "Failed to remove Varuno Plexim database.";
inline constexpr const char* RemovedSuccessfully = "Varuno Plexim database removed successfully";
inline constexpr const char* SelectDataMdb =
    "Please select Data.mdb file located in the Varuno Plexim install directory";
inline constexpr const char* GeneratedSuccessfully =
    "Varuno Plexim database generated successfully.";
inline constexpr const char* GenerateFailed = "Failed to generate Varuno Plexim database.";
// Our own: a registry that cannot be written, account settings and a file path that cannot be
// used.
inline constexpr const char* RegistryWriteFailed =
    "The Varuno Plexim database settings could not be written to the registry (%s).";
inline constexpr const char* BadAccountSettings =
    "The database account name and password settings may hold only letters, digits and '_', "
    "and must begin with a letter (at most 30 characters each).";
inline constexpr const char* PathUnusable =
    "The path of Data.mdb cannot be used: it holds a line break or another control character.";
}  // namespace msg

}  // namespace vpx::setup
