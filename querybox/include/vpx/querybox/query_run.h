// The test run of a Query Box statement against the application's own data source: a test
// execution that is always rolled back, then the SMS pages the mobile user would receive.
#pragma once

#include <string>

#include "vpx/odbc/connection.h"
#include "vpx/querybox/query_ui.h"
#include "vpx/shared/index_info.h"

namespace vpx::querybox {

inline constexpr const char* InvalidStatementKindMessage =
    "Please specify a valid select, insert, update or delete SQL query in the Database Query "
    "field.";

// The application's data source (QueryAppDsn), opened as every test run opens it: waiting for
// its engine no longer than the data source's answer wait (odbc::DataSourceAnswerWait) to log in
// and for each statement, a statement running or waiting for a lock or a file at most the
// data source's Timeout (else 30 seconds). Throws DbError with the driver's text.
odbc::Connection OpenAppDatabase();

// True when the text of WorkingQuery before its first space is SELECT, INSERT, UPDATE or DELETE
// ignoring letter case.
bool IsValidStatementKind();
bool IsValidStatementKind(const std::string& statement);
// The text before the first space ("" when there is none).
std::string FirstWord(const std::string& statement);

// Runs WorkingQuery once inside a transaction that is rolled back; sets RunSucceeded.
void TestExecuteQuery();

// Shows the result pages of WorkingQuery; true on success (the texts of the last successful
// run are then recorded). `list` may be null.
bool RunQuery(const IndexInfoList* list, int storeColumnFlag, QueryUi& ui);

// PlaceholderCount := the "&" of RunResFormat not preceded by a backslash.
void CountPlaceholders();
int CountPlaceholders(const std::string& resultMessage);
// Doubles every single quote of each string (a doubled pair is doubled again).
void DoubleSingleQuotes(std::string& first, std::string& second);
std::string DoubleSingleQuotes(const std::string& text);
// The records that are stored as session variables but not sent to the user.
int CountStoredNotSent(const IndexInfoList& list);

// Records the texts of the run as the last successful ones.
void RecordLastGoodRun();

}  // namespace vpx::querybox
