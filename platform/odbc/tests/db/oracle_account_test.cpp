// "Oracle" accounts on MariaDB: an account is its own schema, a database of the same name. The
// bridge's "create user" never takes over a database that was there before, and "drop user ...
// cascade" drops only a database that "create user" made.
#include <gtest/gtest.h>

#include "vpx/odbc/connection.h"
#include "vpx/odbc/testing.h"

namespace vpx::odbc::test {
namespace {

using testing::TestDb;

class OracleAccountTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(TestDb::Available()) << "use scripts/test";
        admin_.open(TestDb::AdminConnectionString(Dialect::Oracle));
        Tidy();
    }
    void TearDown() override {
        if (admin_.isOpen()) {
            Tidy();
        }
    }

    void AsWritten(const std::string& sql, const Params& params = {}) {
        admin_.execute(sql, params, Rewrite::AsWritten);
    }
    std::string Scalar(const std::string& sql, const Params& params = {}) {
        ResultSet rows = admin_.query(sql, params, Rewrite::AsWritten);
        return rows.next() ? rows.textOrEmpty(0) : "<no row>";
    }
    std::string AccountCount() {
        return Scalar("SELECT COUNT(*) FROM mysql.user WHERE User = ?", {upper_});
    }
    // The database that was there before: one table with one row.
    void MakeOwnDatabase() {
        AsWritten("CREATE DATABASE `" + name_ + "`");
        AsWritten("CREATE TABLE `" + name_ + "`.kept (id INT)");
        AsWritten("INSERT INTO `" + name_ + "`.kept VALUES (42)");
    }
    std::string KeptRows() {
        try {
            return Scalar("SELECT GROUP_CONCAT(id) FROM `" + name_ + "`.kept");
        } catch (const DbError& error) {
            return error.driverText();
        }
    }
    void Tidy() {
        for (const std::string& sql : {"DROP USER IF EXISTS '" + upper_ + "'@'%'",
                                       "DROP DATABASE IF EXISTS `" + name_ + "`"}) {
            try {
                AsWritten(sql);
            } catch (const DbError&) {
            }
        }
    }

    const std::string name_ = testing::UniqueName("own");
    const std::string upper_ = [this] {
        std::string upper = name_;
        for (char& c : upper) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        return upper;
    }();
    Connection admin_;
};

// The engine's own answer: the name is taken. Nothing is made and nothing of the database changes,
// in a transaction as outside one.
TEST_F(OracleAccountTest, CreateUserRefusesADatabaseThatWasThereBefore) {
    MakeOwnDatabase();
    for (bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "autocommit");
        if (inTransaction) {
            admin_.beginTrans();
        }
        try {
            admin_.execute("create user " + name_ + " identified by pw");
            FAIL() << "the account was made over the database that was there";
        } catch (const DbError& error) {
            EXPECT_EQ(error.text(), "ORA-01920: user name '" + upper_ +
                                        "' conflicts with another user or role name");
        }
        admin_.rollback();
        EXPECT_EQ(AccountCount(), "0");
        EXPECT_EQ(KeptRows(), "42");
    }
    // Dropping the account that was never made leaves the database alone as well.
    EXPECT_THROW(admin_.execute("drop user " + name_ + " cascade"), DbError);
    EXPECT_EQ(KeptRows(), "42");
}

// An account made apart from the bridge beside a database of its name: the database is not the
// account's schema as far as the bridge knows, so dropping the account keeps it.
TEST_F(OracleAccountTest, DropUserCascadeKeepsADatabaseThatCreateUserDidNotMake) {
    MakeOwnDatabase();
    AsWritten("CREATE USER '" + upper_ + "'@'%' IDENTIFIED BY 'PW'");
    admin_.execute("drop user " + name_ + " cascade");
    EXPECT_EQ(AccountCount(), "0");
    EXPECT_EQ(KeptRows(), "42");
}

// What "create user" made, "drop user ... cascade" takes away whole: account and schema.
TEST_F(OracleAccountTest, DropUserCascadeDropsTheSchemaCreateUserMade) {
    admin_.execute("create user " + name_ + " identified by pw");
    AsWritten("CREATE TABLE `" + name_ + "`.t (id INT)");
    admin_.execute("drop user " + name_ + " cascade");
    EXPECT_EQ(AccountCount(), "0");
    EXPECT_EQ(
        Scalar("SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name = ?", {name_}),
        "0");
    // A database of that name made later belongs to someone else: the next drop keeps it.
    MakeOwnDatabase();
    AsWritten("CREATE USER '" + upper_ + "'@'%' IDENTIFIED BY 'PW'");
    admin_.execute("drop user " + name_ + " cascade");
    EXPECT_EQ(KeptRows(), "42");
}

}  // namespace
}  // namespace vpx::odbc::test
