// The designer's statement shapes (registration, compiled rows, the administration dialogs,
// users and provisioning) run through the layer on each engine, written the way the designer
// writes them for that engine.
#include <gtest/gtest.h>

#include "config_database.h"
#include "engine_param.h"

namespace vpx::odbc::test {
namespace {

using I = std::int64_t;

// For each engine, the fixture builds a ConfigDatabase and a connection to it; the helpers issue
// the designer's statements, choosing per engine between leaving out the key column and taking it
// from a sequence.
class DesignerStatementsTest : public ::testing::TestWithParam<Dialect> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(testing::TestDb::Available()) << "use scripts/test";
        db_ = std::make_unique<ConfigDatabase>(GetParam(), false);
        connection_ = db_->Connect();
    }

    // SqlServer and Access inserts leave the key column out; Oracle inserts fill it from
    // Seq_*.nextval.
    bool sqlServerOrAccess() const { return db_->isSqlServerOrAccess(); }

    // RegisterApplicationInDb: the data-source row, its key read back, the application row.
    I Register(const std::string& name, const std::string& keyword) {
        if (sqlServerOrAccess()) {
            connection_.execute(
                "insert into SMS_App_DataBase (APP_DB_USERID, App_DSN, "
                "APP_DB_PASSWORD) values (?,?,?)",
                {"appuser", "AppDsn;UID=x", "p'w"});
        } else {
            // This form names no columns, so the values must follow the table's column order, with
            // the sequence's key first.
            connection_.execute("insert into SMS_App_DataBase values (Seq_db_id.nextval,?,?,?)",
                                {"appuser", "AppDsn;UID=x", "p'w"});
        }
        // The newest data-source row has the largest key, so ordering descending and reading the
        // first row finds the one just inserted.
        ResultSet key =
            connection_.query("select app_db_id from sms_app_database order by app_db_id desc");
        EXPECT_TRUE(key.next());
        const I dbId = *key.integer(0);
        key.close();
        // Values follow SMS_Application's columns after APP_ID: name, database key, synopsis as
        // NULL, keyword, status "d", compiled "", access mode 0.
        Params values{name, dbId, Null{}, keyword, "d", "", I{0}};
        if (sqlServerOrAccess()) {
            connection_.execute(
                "insert into SMS_Application (APP_NAME, APP_DB_ID, APP_SYNOPSIS, "
                "APP_KEYWORD, APP_STATUS, COMPILED, ACCESS_MODE) values "
                "(?,?,?,?,?,?,?)",
                values);
        } else {
            connection_.execute(
                "insert into SMS_Application values (Seq_app_id.nextval,?,?,?,?,?,?,?)", values);
        }
        // The key is read back by name, so each registered name must be unique, or another
        // application's key could come back.
        return AppId(name);
    }

    I AppId(const std::string& name) {
        ResultSet rows =
            connection_.query("select APP_ID from SMS_APPLICATION where APP_NAME = ?", {name});
        EXPECT_TRUE(rows.next()) << name;
        // The lower-case "app_id" relies on lookup by name ignoring case.
        return *rows.integer("app_id");
    }

    // The query must give a row whose first column is an integer, such as count(*).
    I Count(const std::string& sql, const Params& params = {}) {
        ResultSet rows = connection_.query(sql, params);
        EXPECT_TRUE(rows.next());
        return *rows.integer(0);
    }

    // This writes the rows of a compiled application (one stored column, a transition from state 0
    // to 1, two states) and then marks it compiled, with the key joined into the SQL text as well
    // as bound.
    void Compile(I appId) {
        const std::string id = std::to_string(appId);
        connection_.execute(
            "insert into Stored_Columns (App_Id, State_Id, Col_Index, Unique_id, "
            "Send_To_User) values (" +
                id + ", 1, 0, ?, 'y')",
            {"price"});
        connection_.execute("insert into state_transition values (0,1," + id + ",1)");
        connection_.execute("insert into STATES values (?,?,?,?,?,?,?)",
                            {I{0}, "start", appId, I{1}, "Welcome", "", ""});
        // State 1's query keeps the &&firstname&& placeholder, which must come back unchanged in
        // AdministrationDialogStatements.
        connection_.execute("insert into STATES values (?,?,?,?,?,?,?)",
                            {I{1}, "q", appId, I{0}, "Next",
                             "select * from Events where Event_Name = '&&firstname&&'", "%s"});
        connection_.execute("UPDATE SMS_APPLICATION SET COMPILED = 'y' WHERE APP_ID =" + id);
    }

    std::unique_ptr<ConfigDatabase> db_;
    Connection connection_;
};

TEST_P(DesignerStatementsTest, RegistrationStoresBoundValuesUnchanged) {
    const I appId = Register("Quote's;App", "kw");
    EXPECT_GT(appId, 0);
    ResultSet apps =
        connection_.query("select APP_NAME,APP_KEYWORD,APP_SYNOPSIS from sms_application");
    ASSERT_TRUE(apps.next());
    EXPECT_EQ(apps.text("App_Name"), "Quote's;App");
    EXPECT_EQ(apps.text("app_synopsis"), std::nullopt);
    ResultSet source = connection_.query(
        "select APP_DB_USERID,APP_DB_PASSWORD,APP_DSN from SMS_APP_DATABASE where APP_DB_ID = 1");
    ASSERT_TRUE(source.next());
    EXPECT_EQ(source.textOrEmpty("APP_DSN"), "AppDsn;UID=x");
    EXPECT_EQ(source.textOrEmpty("APP_DB_PASSWORD"), "p'w");
}

TEST_P(DesignerStatementsTest, CompiledRowsAreWrittenAndDeleted) {
    const I appId = Register("tickets", "ticket");
    Compile(appId);
    // Compile wrote exactly two states.
    EXPECT_EQ(Count("select count(*) from states where app_id = " + std::to_string(appId)), 2);
    EXPECT_EQ(connection_.query("select COMPILED from sms_application").next(), true);
    // The config database must hold exactly one app_reload row for this count to be 1.
    EXPECT_EQ(connection_.execute("update app_reload set reload = 'true'"), 1);
    connection_.execute("update app_reload set appkeyword = 'changed'");
    connection_.execute("update app_reload set users = 'edited'");
    connection_.execute("update app_reload set access_mode = 'changed'");
    ResultSet reload = connection_.query("select * from app_reload");
    ASSERT_TRUE(reload.next());
    EXPECT_EQ(reload.text("RELOAD"), "true");
    EXPECT_EQ(reload.text("APPKEYWORD"), "changed");

    // Child rows go by application name through a sub-select, as the designer deletes them.
    connection_.execute(
        "delete from STATES where App_id in (select APP_ID from "
        "SMS_APPLICATION where APP_NAME = ?)",
        {"tickets"});
    connection_.execute(
        "delete from STATE_TRANSITION where App_id in (select APP_ID from "
        "SMS_APPLICATION where APP_NAME = ?)",
        {"tickets"});
    connection_.execute("delete from stored_columns where app_id = " + std::to_string(appId));
    EXPECT_EQ(Count("select count(*) from states"), 0);
    EXPECT_EQ(Count("select count(*) from stored_columns"), 0);
}

TEST_P(DesignerStatementsTest, AdministrationDialogStatements) {
    const I compiled = Register("one", "k1");
    Register("two", "k2");
    Compile(compiled);
    // Only "one" gets access mode 1, and only compiled applications appear in state_transition, so
    // "one" is the only row expected.
    connection_.execute("update sms_application set ACCESS_MODE = 1 where APP_KEYWORD = ?", {"k1"});
    ResultSet anonymous = connection_.query(
        "select APP_NAME,APP_KEYWORD,APP_SYNOPSIS from sms_application where ACCESS_MODE = 1 "
        "and app_id in (select app_id from state_transition)");
    ASSERT_TRUE(anonymous.next());
    EXPECT_EQ(anonymous.text("APP_NAME"), "one");
    anonymous.close();
    // Contents_Type 0 picks state 1, whose query holds the placeholder.
    ResultSet queries = connection_.query(
        "select Query from States where App_id in (select App_id from SMS_Application where "
        "App_KeyWord = ?) and Contents_Type = 0",
        {"k1"});
    ASSERT_TRUE(queries.next());
    EXPECT_NE(queries.textOrEmpty("QUERY").find("&&firstname&&"), std::string::npos);
    queries.close();

    // The enable statement qualifies its SET column with the table.
    EXPECT_EQ(
        connection_.execute("update sms_application set sms_application.app_status = 'e' where "
                            "sms_application.app_id in (select state_transition.app_id from "
                            "state_transition group by state_transition.app_id)"),
        1);
    EXPECT_EQ(Count("select count(*) from sms_application where APP_STATUS = 'e' and app_id in "
                    "(select app_id from state_transition)"),
              1);
    // With access mode 0 on every compiled application, none is left both anonymous and enabled.
    connection_.execute(
        "UPDATE SMS_APPLICATION SET ACCESS_MODE = 0 WHERE app_id in (select "
        "app_id from state_transition)");
    EXPECT_EQ(Count("select count(*) from sms_application where ACCESS_MODE = 1 and APP_STATUS "
                    "= 'e' and app_id in (select app_id from state_transition)"),
              0);
    // Renaming and adding a synopsis by key must leave the status 'e' set before.
    connection_.execute(
        "update SMS_APPLICATION set APP_NAME = ?, APP_SYNOPSIS = ? where APP_ID = ?",
        {"renamed", "now with a synopsis", compiled});
    ResultSet status =
        connection_.query("select APP_STATUS from SMS_APPLICATION where APP_NAME = ?", {"renamed"});
    ASSERT_TRUE(status.next());
    EXPECT_EQ(status.text("APP_STATUS"), "e");
}

TEST_P(DesignerStatementsTest, UsersAndProvisioning) {
    const I appId = Register("one", "k1");
    const Params user{"Ann", "Lee", "+44 700"};
    if (sqlServerOrAccess()) {
        connection_.execute(
            "insert into APP_USER (App_User_First_Name, App_User_Sur_Name, "
            "App_User_Mobile_No) values (?,?,?)",
            user);
    } else {
        connection_.execute("insert into APP_USER values (seq_user_id.nextval,?,?,?)", user);
    }
    // The text ends in a semicolon, which every engine must accept.
    ResultSet numbers = connection_.query("select APP_USER_MOBILE_NO from app_user;");
    ASSERT_TRUE(numbers.next());
    EXPECT_EQ(numbers.text(0), "+44 700");
    numbers.close();
    ResultSet all = connection_.query("select  * from app_user;");
    ASSERT_TRUE(all.next());
    // Four columns: APP_USER_ID and the three inserted values.
    EXPECT_EQ(all.columnCount(), 4);
    const I userId = *all.integer("APP_USER_ID");
    all.close();

    const std::string provision = "insert into SMS_APPLICATION_APP_USER values (?,?,?)";
    connection_.execute(provision, {appId, userId, "y"});
    // The same application and user pair a second time must be refused.
    EXPECT_THROW(connection_.execute(provision, {appId, userId, "n"}), DbError)
        << "the same application twice for one user";
    // Access gets no DISTINCT; with one provisioning row the join gives one row either way.
    const std::string distinct = GetParam() == Dialect::Access ? "" : "distinct ";
    ResultSet provisioned = connection_.query(
        "select " + distinct +
            "a.APP_NAME, a.APP_KEYWORD, a.APP_SYNOPSIS from SMS_APPLICATION a, "
            "SMS_APPLICATION_APP_USER p, APP_USER u where a.APP_ID = p.APP_ID and p.APP_USER_ID "
            "= u.APP_USER_ID and u.APP_USER_MOBILE_NO = ?",
        {"+44 700"});
    ASSERT_TRUE(provisioned.next());
    EXPECT_EQ(provisioned.text("app_keyword"), "k1");
    EXPECT_FALSE(provisioned.next());

    // A user with provisioned applications cannot go before its rows do.
    EXPECT_THROW(connection_.execute("delete from APP_USER where APP_USER_ID = ?", {userId}),
                 DbError);
    connection_.execute("delete from SMS_APPLICATION_APP_USER where APP_USER_ID = ?", {userId});
    EXPECT_EQ(connection_.execute("delete from APP_USER where APP_USER_ID = ?", {userId}), 1);
}

TEST_P(DesignerStatementsTest, DeletingACompiledApplicationInOneTransaction) {
    const I appId = Register("gone", "g");
    Compile(appId);
    // On every engine the user gets an explicit key of 50, bypassing sequence and identity.
    connection_.execute("insert into APP_USER values (?,?,?,?)", {I{50}, "A", "B", "1"});
    connection_.execute("insert into SMS_APPLICATION_APP_USER values (?,?,?)", {appId, I{50}, "y"});
    // Uncompiling first touches the application's own row through a sub-select on its table.
    connection_.execute(
        "update SMS_Application set App_Status = 'd' where App_id in (select App_id "
        "from SMS_Application where App_name = ?)",
        {"gone"});
    // The data-source key is read before the deletes, because the application row that holds it is
    // deleted first.
    ResultSet key =
        connection_.query("select APP_DB_ID from SMS_APPLICATION where APP_NAME = ?", {"gone"});
    ASSERT_TRUE(key.next());
    const I dbId = *key.integer(0);
    key.close();
    // The deletes run in one transaction; SMS_APPLICATION goes last among the by-name deletes
    // because byName selects from it, and SMS_APP_DATABASE after it.
    Transaction transaction(connection_);
    const std::string byName = "(select APP_ID from SMS_APPLICATION where APP_NAME = ?)";
    connection_.execute("delete from STATE_TRANSITION where APP_ID in " + byName, {"gone"});
    connection_.execute("delete from STATES where APP_ID in " + byName, {"gone"});
    connection_.execute("delete from SMS_APPLICATION_APP_USER where APP_ID in " + byName, {"gone"});
    connection_.execute("delete from stored_columns where app_id = " + std::to_string(appId));
    EXPECT_EQ(
        connection_.execute("delete from SMS_APPLICATION where APP_ID in " + byName, {"gone"}), 1);
    EXPECT_EQ(connection_.execute("delete from SMS_APP_DATABASE where APP_DB_ID = ?", {dbId}), 1);
    transaction.commit();
    EXPECT_EQ(Count("select count(*) from sms_application"), 0);
    // Deleting the application removes its provisioning but not the user.
    EXPECT_EQ(Count("select count(*) from app_user"), 1) << "the user stays";
}

// Every DesignerStatementsTest runs on Oracle, SqlServer and Access.
INSTANTIATE_TEST_SUITE_P(Engines, DesignerStatementsTest, VPX_ALL_ENGINES);

}  // namespace
}  // namespace vpx::odbc::test
