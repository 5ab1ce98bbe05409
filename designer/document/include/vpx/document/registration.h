// The application's rows in the configuration database: the uniqueness check of a new name and
// keyword, the registration in SMS_App_DataBase and SMS_Application, and the lookup of a
// registered application's own data source.
#pragma once

#include <string>
#include <string_view>

namespace vpx::document {

class CStatewrightDoc;

// What the application details dialog's OK checks: a configuration data source is recorded
// (else false without a message) and CheckNewAppNameKeyword passes. On success CurrentAppName,
// CurrentAppKeyword and CurrentAppSynopsis take the typed values.
bool CheckNewApplication(std::string_view name, std::string_view keyword,
                         std::string_view synopsis);
// True when neither name nor keyword is registered (each compared exactly); shows why not.
bool CheckNewAppNameKeyword(std::string_view dsn, std::string_view name, std::string_view keyword,
                            std::string_view synopsis);

// Registers the open application (CurrentAppName, CurrentAppKeyword, CurrentAppSynopsis,
// CurrentAppAnonymousMode, AppDbDsn, AppDbUser, AppDbPassword) with status 'd'. Both rows are
// written in one transaction, the second naming the first's own key. False after a failure,
// which has been shown and which leaves no row.
bool RegisterApplicationInDb(CStatewrightDoc& document, std::string_view dsn);

enum class AppLookup { Found, NotFound, Failed };
// Reads the registered application's access mode and data source: CurrentAppAnonymousMode,
// AppDbDsn, AppDbUser, AppDbPassword, and hands the data source to the Query Boxes.
// Failed after a database error, which has been shown.
AppLookup LookupApplicationDbDetails(CStatewrightDoc& document, std::string_view name);
// LookupApplicationDbDetails(...) == Found.
bool LoadApplicationDbDetails(CStatewrightDoc& document, std::string_view name);

}  // namespace vpx::document
