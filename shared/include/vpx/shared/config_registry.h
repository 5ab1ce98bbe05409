// Where the configuration database is recorded: the registry values that Schemion writes and
// the designer and the Query Box read, the database account's settings with their defaults, and
// the engine names. Every module that meets the configuration database names them from here.
#pragma once

namespace vpx::config {

// HKEY_LOCAL_MACHINE key of the designer.
inline constexpr const char* DesignerKey = "Software\\Varuno Plexim\\Statewright";
inline constexpr const char* UserDsnValue = "User DSN";
inline constexpr const char* DatabaseServerValue = "DataBase Server";

// The database account's settings (designer's key); missing values take the defaults.
inline constexpr const char* AccountNameValue = "DataBase Account";
inline constexpr const char* AccountPasswordValue = "DataBase Password";
inline constexpr const char* DefaultAccountName = "tamberlinroute";
inline constexpr const char* DefaultAccountPassword = "hexrawlob538tqjmfud";

// Engine names as "DataBase Server" records them (compared exactly).
inline constexpr const char* EngineOracle = "Oracle";
inline constexpr const char* EngineSqlServer = "SQL Server";
inline constexpr const char* EngineAccess = "Access";

}  // namespace vpx::config
