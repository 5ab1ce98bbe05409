/*
 * Checks setup rules that need no database: which recorded engine blocks a chosen one, which paths
 * count as data.mdb, how a connection error picks its message, what the Access data-source
 * attribute list holds, and which words may go into account statements.
 */
#include <gtest/gtest.h>

#include "vpx/odbc/installer.h"
#include "vpx/setup/account.h"
#include "vpx/setup/rules.h"

using namespace vpx::setup;

// An empty record or the same engine gives nullptr (no conflict); otherwise the message names the
// recorded engine.
TEST(EngineChoice, RefusesAnEngineOtherThanTheRecordedOne) {
    struct Case {
        Engine chosen;
        const char* recorded;
        const char* message;
    } cases[] = {
        {Engine::Oracle, "", nullptr},
        {Engine::Oracle, "Oracle", nullptr},
        {Engine::Oracle, "SQL Server", msg::CreatedAgainstSqlServer},
        {Engine::Oracle, "Access", msg::CreatedAgainstAccess},
        {Engine::SqlServer, "Oracle", msg::ChoiceCreatedAgainstOracle},
        {Engine::SqlServer, "Access", msg::CreatedAgainstAccess},
        {Engine::SqlServer, "SQL Server", nullptr},
        {Engine::Access, "Oracle", msg::ChoiceCreatedAgainstOracle},
        {Engine::Access, "SQL Server", msg::CreatedAgainstSqlServer},
        {Engine::Access, "Access", nullptr},
        {Engine::Access, "", nullptr},
    };
    for (const Case& c : cases) {
        const char* got = EngineChoiceConflict(c.chosen, c.recorded);
        // EXPECT_STREQ treats two null pointers as equal, so the cases with no conflict compare
        // correctly; the engine is printed as its number.
        EXPECT_STREQ(got, c.message)
            << static_cast<int>(c.chosen) << " over '" << c.recorded << "'";
    }
    EXPECT_EQ(std::string(msg::ChoiceCreatedAgainstOracle),
              "The Varuno Plexim database has already been created against an Oracle "
              "Server.\nPlease remove this before creating another.");
}

// Only the last path component counts, and it must equal data.mdb in any letter case; a suffix, a
// prefix or data.mdb used as a directory is refused, and so is the empty path.
TEST(InstallDir, AcceptsOnlyDataMdbIgnoringCase) {
    EXPECT_TRUE(IsDataMdbFile("/srv/vpx/data.mdb"));
    EXPECT_TRUE(IsDataMdbFile("/srv/vpx/Data.MDB"));
    EXPECT_TRUE(IsDataMdbFile("data.mdb"));
    EXPECT_FALSE(IsDataMdbFile("/srv/vpx/data.mdb.bak"));
    EXPECT_FALSE(IsDataMdbFile("/srv/data.mdb/other.mdb"));
    EXPECT_FALSE(IsDataMdbFile("/srv/vpx/mydata.mdb"));
    EXPECT_FALSE(IsDataMdbFile(""));
}

TEST(Messages, ConnectionFailuresChooseTheirTextByOracleCode) {
    // ORA-01017 and ORA-01005 both map to the bad-login text, while any other code gets the
    // generic prefix followed by the engine's own text.
    EXPECT_EQ(ConnectMessage("[x] ORA-01017: invalid username/password; logon denied"),
              msg::ConnectBadLogin);
    EXPECT_EQ(ConnectMessage("ORA-01005: null password given"), msg::ConnectBadLogin);
    EXPECT_EQ(ConnectMessage("ORA-12545: target host does not exist"),
              "Failed to connect to the database. ORA-12545: target host does not exist");
    // FormatMessage places the given prefix before the message text.
    EXPECT_EQ(FormatMessage(msg::SqlServerDropFailed, "E1. "),
              "E1. Unable to remove Varuno Plexim database.\nPlease verify that you have "
              "sufficient rights for database creation.");
}

TEST(AccessDsn, AttributeListHoldsTheFilePathWholeAndNoPassword) {
    // The list ends in two zero bytes; the path with a space and a dollar sign stays one whole DBQ
    // value, and UID is present while PWD is not.
    std::string list = AccessDsnAttributeList("/opt/VPX $erver/data.mdb", "tamberlinroute");
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list.substr(list.size() - 2), std::string("\0\0", 2));
    vpx::odbc::DsnAttributes expected = {
        {"DSN", "VPXConfigAccessDb"},
        {"DBQ", "/opt/VPX $erver/data.mdb"},
        {"Description", "Configuation Schema For Varuno Plexim."},
        {"DRIVER", "\\odbcjt32.dll"},
        {"UID", "tamberlinroute"},
    };
    EXPECT_EQ(vpx::odbc::ParseAttributeList(list), expected);
    EXPECT_EQ(list.find("PWD"), std::string::npos);
}

TEST(Account, OnlyPlainWordsGoIntoAccountStatements) {
    for (const char* good : {"tamberlinroute", "HEXRAWLOB538TQJMFUD", "a_1"}) {
        EXPECT_TRUE(IsPlainAccountWord(good)) << good;
    }
    // Rejected: empty, a leading digit, a space, a semicolon, a quote, a hyphen, and a
    // 32-character word, while a 19-character word passes, so the length is bounded too.
    for (const char* bad :
         {"", "1abc", "x y", "x;drop user sys", "a'b", "a-b", "abcdefghijklmnopqrstuvwxyz012345"}) {
        EXPECT_FALSE(IsPlainAccountWord(bad)) << bad;
    }
}
