/*
 * Builds one configuration database per test and removes it again. The constructor picks a unique
 * upper-case account and a password built from the process id, then branches on the dialect. On
 * Oracle it creates a user granted dba, on SQL Server it recreates the fixed database VarunoPlexim
 * under a server lock with a sysadmin login, and on Access it creates a fresh temporary .mdb file.
 * Each branch sets accountConnection_ before Connect is called. The destructor deletes the Access
 * file or calls DropTwice unless a test already did.
 */
#include "config_database.h"

#include <unistd.h>

#include <cctype>
#include <filesystem>

#include "schema_statements.h"
#include "vpx/odbc/access_file.h"
#include "vpx/odbc/connection_string.h"

namespace vpx::odbc::test {

using testing::TestDb;

namespace {

// The cast to unsigned char keeps toupper defined for bytes above 127; Lower below does the same.
std::string Upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

}  // namespace

void RunAll(Connection& connection, const std::vector<std::string>& statements) {
    for (const std::string& sql : statements) {
        try {
            connection.execute(sql);
        } catch (const DbError& error) {
            // The SQL state and native code are passed on unchanged, so callers that classify the
            // error see the same codes; only the text gains the statement and the engine's
            // message.
            throw DbError(error.sqlState(), error.nativeCode(),
                          error.text() + "\n  in: " + sql + "\n  engine: " + error.driverText());
        }
    }
}

ConfigDatabase::ConfigDatabase(Dialect dialect, bool demo) : dialect_(dialect) {
    // Kept in upper case because that is the form the engine reports, as in the ORA-01918 text the
    // tests look for.
    account_ = Upper(testing::UniqueName("acct"));
    password_ = Upper("pw" + std::to_string(::getpid()) + "x");
    switch (dialect_) {
        case Dialect::Oracle:
            CreateOracle(demo);
            break;
        case Dialect::SqlServer:
            CreateSqlServer(demo);
            break;
        case Dialect::Access:
        case Dialect::PassThrough:
            accessFile_ =
                (std::filesystem::temp_directory_path() / (testing::UniqueName("access") + ".mdb"))
                    .string();
            CreateAccessDatabase(accessFile_);
            // An Access file has no account, so the connection string points straight at the file.
            accountConnection_ = AccessFileConnectionString(accessFile_);
            break;
    }
}

ConfigDatabase::~ConfigDatabase() {
    if (!accessFile_.empty()) {
        // The error_code overload keeps the destructor from throwing when the file is already
        // gone.
        std::error_code ignored;
        std::filesystem::remove(accessFile_, ignored);
        return;
    }
    if (!dropped_) {
        try {
            // Destructors must not throw, so a failed drop is swallowed.
            DropTwice();
        } catch (const std::exception&) {
            // Left for the server's end; names are the test's own.
        }
    }
}

Connection ConfigDatabase::Connect() const {
    Connection connection;
    connection.open(accountConnection_);
    return connection;
}

void ConfigDatabase::CreateOracle(bool demo) {
    Connection admin;
    admin.open(TestDb::AdminConnectionString(Dialect::Oracle));
    admin.beginTrans();
    // Unquoted names and passwords: the engine folds them to upper case.
    admin.execute("create user " + Lower(account_) + " identified by " + Lower(password_));
    admin.execute("grant dba to " + account_);
    admin.commitTrans();
    admin.close();

    // Must be set before Connect below, which opens this string.
    accountConnection_ =
        MakeConnectionString(TestDb::Dsn(Dialect::Oracle), Lower(account_), Lower(password_));
    Connection account = Connect();
    account.beginTrans();
    RunAll(account, OracleSchema());
    account.commitTrans();
    if (demo) {
        InstallDemo(account);
    }
}

void ConfigDatabase::CreateSqlServer(bool demo) {
    // The lock is a member, so it is released only after the destructor's drop has run.
    lock_ = std::make_unique<testing::ServerLock>("VarunoPlexim");
    Connection admin;
    admin.open(TestDb::AdminConnectionString(Dialect::SqlServer));
    // Removes any VarunoPlexim left behind, so the create below does not fail on an existing name.
    admin.execute("drop database if exists VarunoPlexim", {}, Rewrite::AsWritten);
    admin.beginTrans();
    admin.execute("create database VarunoPlexim");
    admin.execute("exec sp_addlogin '" + account_ + "', '" + password_ + "', 'VarunoPlexim'");
    admin.execute("exec sp_addsrvrolemember '" + account_ + "', 'sysadmin'");
    admin.commitTrans();
    admin.close();

    accountConnection_ =
        MakeConnectionString(TestDb::Dsn(Dialect::SqlServer), Lower(account_), Lower(password_));
    Connection account = Connect();
    account.beginTrans();
    RunAll(account, SqlServerSchema());
    account.commitTrans();
    if (demo) {
        InstallDemo(account);
    }
}

void ConfigDatabase::InstallDemo(Connection& connection) {
    const std::string dsn = "Demo O'DSN";  // a quote in the name is stored unchanged
    // The commit at the end is reached only when every insert before it succeeded.
    Transaction transaction(connection);
    if (dialect_ == Dialect::Oracle) {
        RunAll(connection, OracleDemo());
        connection.execute("insert into SMS_App_DataBase values (Seq_db_id.nextval, ?, ?, ?)",
                           {Lower(account_), dsn, Lower(password_)});
        // The APP_DB_ID of 1 refers to the SMS_App_DataBase row just inserted, which the tests
        // expect to have key 1.
        connection.execute(
            "insert into sms_application values(Seq_app_id.nextval, 'tickets', 1, 'mobile "
            "ticketing application', 'ticket', 'd', '', 0)");
    } else {
        RunAll(connection, SqlServerDemo());
        connection.execute(
            "insert into SMS_App_DataBase (APP_DB_USERID, APP_DSN, APP_DB_PASSWORD) values (?, "
            "?, ?)",
            {Lower(account_), dsn, Lower(password_)});
        connection.execute(
            "insert into sms_application (APP_NAME, APP_DB_ID, APP_SYNOPSIS, APP_KEYWORD, "
            "APP_STATUS, COMPILED, Access_Mode) values('tickets', 1, 'mobile ticketing "
            "application', 'ticket', 'd', '', 0)");
    }
    transaction.commit();
}

std::string ConfigDatabase::DropTwice() {
    // Set first, so that even a drop that throws is not tried again by the destructor.
    dropped_ = true;
    Connection admin;
    admin.open(TestDb::AdminConnectionString(dialect_));
    std::string second;
    if (dialect_ == Dialect::Oracle) {
        const std::string drop = "drop user " + account_ + " cascade";
        admin.beginTrans();
        admin.execute(drop);
        admin.commitTrans();
        try {
            admin.beginTrans();
            admin.execute(drop);
            admin.commitTrans();
        } catch (const DbError& error) {
            // Ends the transaction begun for the failed second drop and keeps its text as the
            // result.
            admin.rollback();
            second = error.text();
        }
    } else {
        admin.execute("sp_droplogin '" + account_ + "'");
        admin.execute("drop database VarunoPlexim");
        try {
            admin.execute("drop database VarunoPlexim");
        } catch (const DbError& error) {
            second = error.text();
        }
    }
    // Empty when the second drop did not fail.
    return second;
}

}  // namespace vpx::odbc::test
