// The application's rows in the configuration database: the uniqueness check of a new name and
// keyword, the registration in SMS_App_DataBase and SMS_Application, and the lookup of a
// registered application's own data source.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vpx::odbc {
class Connection;
}

namespace vpx::document {

class CStatewrightDoc;

// What an application's new name and keyword are checked against: the names and keywords of
// the other applications.
struct NameCheck {
    std::optional<std::string> name;     // none: the name is not checked
    std::optional<std::string> keyword;  // none: the keyword is not checked
    std::optional<std::int64_t> ownDbId;  // the App_Db_Id of the application being changed
};
enum class NameClash { None, Name, Keyword };

// Takes the lock that keeps apart the transactions that check application names and keywords
// before they write them (LockForUniqueCheck on SMS_Application). Each takes it as its first
// statement, before any of the application's rows: SMS_Application stays the first thing every
// transaction locks. Throws odbc::DbError.
void LockApplicationNames(odbc::Connection& connection);

// The first clash in the order the rows come, the name of a row tested before its keyword:
// another application (not the one of ownDbId) holding the name or the keyword as the engine
// compares them (SameOnEngine). Inside the transaction that writes the name and keyword, after
// LockApplicationNames, every other designer's write of a name or keyword has been committed
// and is seen, or comes after this transaction's. Throws odbc::DbError.
NameClash FindNameClash(odbc::Connection& connection, const NameCheck& check);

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
// written in one transaction, the second naming the first's own key, after the check, under
// LockApplicationNames, that no other application holds the name or the keyword (another
// designer may have registered one since the details dialog checked), and the transaction is
// run again when the engine refused it for another designer's work. False after a clash or a
// failure, which has been shown and which leaves no row.
bool RegisterApplicationInDb(CStatewrightDoc& document, std::string_view dsn);

enum class AppLookup { Found, NotFound, Failed };
// Reads the registered application's access mode and data source: CurrentAppAnonymousMode,
// AppDbDsn, AppDbUser, AppDbPassword, and hands the data source to the Query Boxes.
// Failed after a database error, which has been shown.
AppLookup LookupApplicationDbDetails(CStatewrightDoc& document, std::string_view name);
// LookupApplicationDbDetails(...) == Found.
bool LoadApplicationDbDetails(CStatewrightDoc& document, std::string_view name);

}  // namespace vpx::document
