/*
 * Seeds and reads rows of the test's own configuration database through check_, a connection
 * opened in SetUp and closed in TearDown, while db_ gets a fresh, unopened connection object. Each
 * insert branches on the engine: on SQL Server and Access the engine assigns the key, so only the
 * data columns are named, and on Oracle the key comes from a sequence's nextval in the first
 * column. New keys are read back with max() or by application name. Reads turn rows into
 * "|"-joined strings or sorted "name=flag" lists that tests compare whole.
 */
#include "users_db_fixture.h"

#include <algorithm>

#include "vpx/admin/app_details.h"
#include "vpx/odbc/fault.h"
#include "vpx/document/config_db.h"

namespace vpx::admin::testing {

void UsersDbTest::SetUp() {
    ConfigDbTest::SetUp();
    // If the base class skipped the test or failed fatally, no connection is opened, and db_ stays
    // null.
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    check_ = Connect();
    db_ = std::make_unique<odbc::Connection>();
}

void UsersDbTest::TearDown() {
    // db_ is null when SetUp returned early.
    if (db_) {
        db_->close();
    }
    check_.close();
    // Both connections are closed before the base class's tear-down runs, the reverse of SetUp's
    // order.
    ConfigDbTest::TearDown();
}

std::int64_t UsersDbTest::AddUserRow(const std::string& first, const std::string& last,
                                     const std::string& mobile) {
    return AddUserRowOn(check_, first, last, mobile);
}

std::int64_t UsersDbTest::AddUserRowAsLatin1(const std::string& first, const std::string& last,
                                             const std::string& mobile) {
    odbc::Connection latin1;
    // Access gets the plain connection string; the other engines get ";CHARSET=latin1" added, so
    // the driver sends the texts as Latin-1.
    latin1.open(document::ConfigConnectionString() +
                (engine() == document::EngineAccess ? "" : ";CHARSET=latin1"));
    return AddUserRowOn(latin1, first, last, mobile);
}

std::int64_t UsersDbTest::AddUserRowOn(odbc::Connection& on, const std::string& first,
                                       const std::string& last, const std::string& mobile) {
    const odbc::Params values{first, last, mobile};
    if (sqlServerOrAccess()) {
        on.execute(
            "insert into APP_USER (App_User_First_Name, App_User_Sur_Name, App_User_Mobile_No) "
            "values (?,?,?)",
            values);
    } else {
        // Without a column list, the values must follow APP_USER's column order: key, first name,
        // surname, mobile number.
        on.execute("insert into APP_USER values (seq_user_id.nextval,?,?,?)", values);
    }
    // The newest row: another may hold a number the engine takes for equal.
    odbc::ResultSet rows = on.query("select max(APP_USER_ID) from APP_USER");
    EXPECT_TRUE(rows.next()) << mobile;
    // Gives -1 when max() returns NULL.
    return rows.integer(0).value_or(-1);
}

UsersDbTest::Twins UsersDbTest::AddTwins() {
    Twins twins{{"Ann", "One", "5550"}, {"Bob", "Two", "5550"}};
    twins.ann.id = AddUserRow("Ann", "One", "5550");
    // On Oracle the second user of 5550 must throw DbError; Bob then gets 5551, so the insert
    // after this block succeeds on every engine.
    if (!sqlServerOrAccess()) {
        EXPECT_THROW(AddUserRow("Bob", "Two", "5550"), odbc::DbError)
            << "the Oracle schema keeps one user per number";
        twins.bob.mobileNo = "5551";
    }
    twins.bob.id = AddUserRow("Bob", "Two", twins.bob.mobileNo);
    return twins;
}

std::int64_t UsersDbTest::AddApplication(const std::string& name, const std::string& keyword,
                                         bool compiled,
                                         const std::optional<std::string>& synopsis) {
    const odbc::Params source{"appuser", "AppDsn", "pw"};
    if (sqlServerOrAccess()) {
        check_.execute(
            "insert into SMS_App_DataBase (APP_DB_USERID, App_DSN, APP_DB_PASSWORD) values "
            "(?,?,?)",
            source);
    } else {
        check_.execute("insert into SMS_App_DataBase values (Seq_db_id.nextval,?,?,?)", source);
    }
    // Count is used here for a max(), which gives the data-source row just inserted.
    const std::int64_t dbId = Count("select max(app_db_id) from sms_app_database");
    // The values follow SMS_Application's columns after the key: name, data-source id, synopsis or
    // NULL, keyword, status "e", an empty COMPILED and access mode 0.
    odbc::Params values{
        name,           dbId, synopsis ? odbc::Param{*synopsis} : odbc::Param{odbc::Null{}},
        keyword,        "e",  "",
        std::int64_t{0}};
    if (sqlServerOrAccess()) {
        check_.execute(
            "insert into SMS_Application (APP_NAME, APP_DB_ID, APP_SYNOPSIS, APP_KEYWORD, "
            "APP_STATUS, COMPILED, ACCESS_MODE) values (?,?,?,?,?,?,?)",
            values);
    } else {
        check_.execute("insert into SMS_Application values (Seq_app_id.nextval,?,?,?,?,?,?,?)",
                       values);
    }
    // Looked up by name, so two applications of one name in a test would make this pick an
    // arbitrary one.
    const std::int64_t appId =
        Count("select APP_ID from SMS_APPLICATION where APP_NAME = ?", {name});
    if (compiled) {
        // `compiled` is recorded only as this state_transition row for the application; the
        // COMPILED column above stays empty either way.
        check_.execute("insert into state_transition values (0,1,?,2)", {appId});
    }
    return appId;
}

void UsersDbTest::Provision(std::int64_t appId, std::int64_t userId, const std::string& isDefault) {
    check_.execute("insert into SMS_APPLICATION_APP_USER values (?,?,?)",
                   {appId, userId, isDefault});
}

std::int64_t UsersDbTest::Count(const std::string& sql, const odbc::Params& params) {
    odbc::ResultSet rows = check_.query(sql, params);
    EXPECT_TRUE(rows.next()) << sql;
    return rows.integer(0).value_or(-1);
}

std::string UsersDbTest::UsersReload() {
    odbc::ResultSet rows = check_.query("select users from app_reload");
    EXPECT_TRUE(rows.next());
    return rows.textOrEmpty(0);
}

std::string UsersDbTest::ReloadRow() {
    odbc::ResultSet rows =
        check_.query("select appkeyword, reload, users, access_mode from app_reload");
    EXPECT_TRUE(rows.next());
    // A NULL column becomes an empty field, so a row with only the keyword "news" set reads
    // "news|||".
    return rows.textOrEmpty(0) + "|" + rows.textOrEmpty(1) + "|" + rows.textOrEmpty(2) + "|" +
           rows.textOrEmpty(3);
}

namespace {

// "name=flag" of each row of (APP_NAME, APP_DEFAULT), sorted.
std::vector<std::string> Flags(odbc::ResultSet rows) {
    std::vector<std::string> out;
    while (rows.next()) {
        out.push_back(rows.textOrEmpty(0) + "=" + rows.textOrEmpty(1));
    }
    // Sorting makes the result independent of the order the engine returns rows in.
    std::ranges::sort(out);
    return out;
}

}  // namespace

std::vector<std::string> UsersDbTest::Provisioned(const std::string& mobile) {
    return Flags(check_.query(
        "select a.APP_NAME, p.APP_DEFAULT from SMS_APPLICATION a, SMS_APPLICATION_APP_USER p, "
        "APP_USER u where a.APP_ID = p.APP_ID and p.APP_USER_ID = u.APP_USER_ID and "
        "u.APP_USER_MOBILE_NO = ?",
        {mobile}));
}

std::vector<std::string> UsersDbTest::ProvisionedTo(std::int64_t userId) {
    return Flags(check_.query(
        "select a.APP_NAME, p.APP_DEFAULT from SMS_APPLICATION a, SMS_APPLICATION_APP_USER p "
        "where a.APP_ID = p.APP_ID and p.APP_USER_ID = ?",
        {userId}));
}

std::string UsersDbTest::Rows() {
    odbc::Connection db = Connect();
    odbc::ResultSet rows = db.query(
        "select a.App_name, a.App_KeyWord, a.App_Synopsis, a.App_Status, d.App_DSN, "
        "d.APP_DB_USERID, d.APP_DB_PASSWORD from SMS_Application a, SMS_App_DataBase d "
        "where a.App_Db_Id = d.App_Db_Id and a.App_Db_Id = ?",
        {std::int64_t{EditAppDbId}});
    EXPECT_TRUE(rows.next());
    std::string out;
    // One field for each of the seven selected columns, joined with "|" and with no leading
    // separator.
    for (int i = 0; i < 7; ++i) {
        out += (i > 0 ? "|" : "") + rows.textOrEmpty(i);
    }
    return out;
}

long UsersDbTest::ExecsPerOpen() {
    // The failure is armed at a call index far beyond what one open reaches, so the open runs
    // normally while its SQLExecDirect calls are counted; Clear then disarms the fault so later
    // statements are not affected.
    odbc::fault::FailAt(1000000, "SQLExecDirect");
    odbc::Connection probe = Connect();
    const long count = odbc::fault::CallCount();
    odbc::fault::Clear();
    return count;
}

std::vector<std::string> UsersDbTest::Shown() const {
    return messages.texts();
}

std::vector<std::string> UsersDbTest::ShownFull() const {
    return ShownFull(messages);
}

std::vector<std::string> UsersDbTest::ShownFull(const ui::ScriptedMessages& script) {
    std::vector<std::string> out;
    for (const ui::ShownMessage& m : script.shown()) {
        // For example, a caption "VPX Statewright." with an information icon gives "VPX
        // Statewright.|" followed by IconName's text for that icon, then "|" and the message.
        out.push_back(m.caption + "|" + ui::IconName(m.icon) + "|" + m.text);
    }
    return out;
}

}  // namespace vpx::admin::testing
