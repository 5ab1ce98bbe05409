/*
 * Tests the checks behind the new-application dialogs. The first part covers the field check on
 * name, keyword and synopsis, keyword lowering and the length limit. The second covers the
 * database details step through a scripted connector, and the last covers the details step against
 * a real configuration database. Each test makes a ScriptedMessages first and afterwards reads
 * back the text, caption and icon of each message shown. DatabaseDetails resets the app state on
 * both sides because accepted details land in the AppDb globals. NewApplicationOnSqlite seeds rows
 * so that AppDetailsOk meets a name and a keyword already taken.
 */
#include "vpx/app/new_app_rules.h"

#include <gtest/gtest.h>

#include "config_db_fixture.h"
#include "vpx/odbc/connection.h"
#include "vpx/document/app_state.h"
#include "vpx/ui/message.h"

using namespace vpx::document;
using namespace vpx::app;
using vpx::ui::Icon;
using vpx::ui::ScriptedMessages;

namespace {

// ---- Application Details: the field check ---------------------------------------------------

struct FieldCase {
    // Names the gtest instance through the INSTANTIATE lambda and PrintTo, so it must be a valid
    // test-name part.
    const char* name;
    const char* appName;
    const char* keyword;
    const char* synopsis;
    const char* message;  // null: passes
    Icon icon;
};

// Only the first fault is shown. NeitherNameNorKeyword expects the name message, so the name is
// checked before the keyword. The last row shows that digits, blanks and a full stop pass in a
// name, and that punctuation other than the apostrophe passes in a synopsis.
const FieldCase FieldCases[] = {
    {"NoName", "", "bank", "", "You must specify an application name.", Icon::Information},
    {"NoKeyword", "Bank", "", "", "You must specify an application keyword.", Icon::Information},
    {"NeitherNameNorKeyword", "", "", "", "You must specify an application name.",
     Icon::Information},
    {"ReservedGo", "Bank", "Go", "",
     "'Go' cannot be specified as an application's keyword. Please specify a different keyword.",
     Icon::None},
    {"ReservedMore", "Bank", "MORE", "",
     "'MORE' cannot be specified as an application's keyword. Please specify a different "
     "keyword.",
     Icon::None},
    {"HyphenInName", "Bank-Demo", "bank", "",
     "Special characters are not allowed in Application Name.\nPlease enter valid Application "
     "Name.",
     Icon::Information},
    {"TwoWordKeyword", "Bank", "my bank", "",
     "Please specify a single word as Application Keyword.", Icon::None},
    {"DigitsOnlyKeyword", "Bank", "123", "", "Invalid keyword. Keyword cannot be a number.",
     Icon::None},
    {"ApostropheInSynopsis", "Bank", "b1", "Ann's bank",
     "' is not allowed in application synopsis.", Icon::Information},
    {"NameWithDigitsBlanksAndFullStop", "Bank Demo 2.0", "b1", "Any *other* text; ok!", nullptr,
     Icon::None},
};

// Lets gtest print a failing parameter as its case name rather than as the struct's bytes.
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

class AppDetailsFields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(AppDetailsFields, CheckShowsTheFirstFault) {
    const FieldCase& c = GetParam();
    ScriptedMessages messages;
    // Every failing row expects exactly one message, captioned "VPX Statewright", with the row's
    // icon.
    const bool passed = AppDetailsFieldCheck(c.appName, c.keyword, c.synopsis);
    if (c.message == nullptr) {
        EXPECT_TRUE(passed);
        EXPECT_TRUE(messages.shown().empty());
        return;
    }
    EXPECT_FALSE(passed);
    // ASSERT, not EXPECT, so shown()[0] below is never read from an empty list.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, c.message);
    EXPECT_EQ(messages.shown()[0].caption, "VPX Statewright");
    EXPECT_EQ(messages.shown()[0].icon, c.icon);
}

// Each instance is named after its row, for example
// NewApplication/AppDetailsFields.CheckShowsTheFirstFault/ReservedGo.
INSTANTIATE_TEST_SUITE_P(NewApplication, AppDetailsFields, ::testing::ValuesIn(FieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AppDetailsKeyword, TypedLettersBecomeLowerCase) {
    // Only letters change; the digit and the full stop stay as typed.
    EXPECT_EQ(LowerCaseKeyword("BaNK2.x"), "bank2.x");
}

// The limit is inclusive: 50 characters pass silently, and 51 are refused with one message naming
// the limit.
TEST(AppDetailsLength, LongerThanTheEditTakesIsRefused) {
    ScriptedMessages messages;
    EXPECT_TRUE(CheckMaxChars(std::string(50, 'a'), 50));
    EXPECT_FALSE(CheckMaxChars(std::string(51, 'a'), 50));
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>{"Please enter no more than 50 characters."});
}

// ---- Application Database Details ----------------------------------------------------------

struct ScriptedConnector : AppDatabaseConnector {
    // With nullopt every attempt succeeds; with a string, every attempt fails with that driver
    // text.
    std::optional<std::string> error;
    // Each attempted AppDbDetails, so a test can tell whether a connection was tried at all.
    std::vector<AppDbDetails> tried;
    std::optional<std::string> TryConnect(const AppDbDetails& d) override {
        tried.push_back(d);
        return error;
    }
};

class DatabaseDetails : public ::testing::Test {
  protected:
    // Resetting before and after keeps one test's stored DSN, user and password out of the next.
    void SetUp() override { ResetAppState(); }
    void TearDown() override { ResetAppState(); }
    ScriptedConnector connector;
    ScriptedMessages messages;
};

TEST_F(DatabaseDetails, OkWithoutDataSourceAsksForOneAndTriesNothing) {
    // An empty DSN is refused before any connection attempt, and nothing is stored.
    EXPECT_FALSE(DatabaseDetailsOk(connector, {"", "u", "p"}));
    EXPECT_TRUE(connector.tried.empty());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Please enter a valid DSN.");
    EXPECT_EQ(messages.shown()[0].icon, Icon::Information);
    EXPECT_EQ(AppDbDsn, "");
}

// The OK path accepts an empty user, unlike the Test button below, and stores all three fields
// only after a successful attempt.
TEST_F(DatabaseDetails, OkAcceptsAnEmptyUserAndKeepsTheDetails) {
    EXPECT_TRUE(DatabaseDetailsOk(connector, {"Bank", "", "pw"}));
    ASSERT_EQ(connector.tried.size(), 1u);
    EXPECT_EQ(connector.tried[0].user, "");
    EXPECT_EQ(AppDbDsn, "Bank");
    EXPECT_EQ(AppDbUser, "");
    EXPECT_EQ(AppDbPassword, "pw");
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(DatabaseDetails, FailedOkStaysOpenWithTheDriversText) {
    // A failure shows the driver's text after a fixed prefix and a space, with a warning icon.
    connector.error = "[unixODBC][Driver Manager]Data source name not found";
    EXPECT_FALSE(DatabaseDetailsOk(connector, {"Nope", "u", "p"}));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text,
              "Failed to connect to the database. [unixODBC][Driver Manager]Data source name not "
              "found");
    EXPECT_EQ(messages.shown()[0].icon, Icon::Warning);
    EXPECT_EQ(AppDbDsn, "") << "nothing is taken from a failed dialog";
}

// Both login errors replace the driver text with one fixed message, so two failed attempts give
// two identical texts.
TEST_F(DatabaseDetails, WrongLoginGetsTheFixedPasswordMessage) {
    for (const char* error : {"ORA-01017: invalid username/password; logon denied",
                              "[Oracle] ORA-01005: null password given"}) {
        connector.error = error;
        EXPECT_FALSE(TestAppDatabaseConnection(connector, {"Ora", "scott", "x"}));
    }
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>(2,
                                       "Failed to connect to the database. Please verify that "
                                       "correct username and password was given."));
}

// The Test button needs a DSN first, then a user, showing one message per refusal; an empty
// password is still tried.
TEST_F(DatabaseDetails, TestButtonRefusesMissingFieldsThenReportsSuccess) {
    DatabaseDetailsTestButton(connector, {"", "u", ""});
    DatabaseDetailsTestButton(connector, {"Bank", "", ""});
    EXPECT_TRUE(connector.tried.empty()) << "the Test button needs a data source and a user";
    DatabaseDetailsTestButton(connector, {"Bank", "u", ""});
    EXPECT_EQ(connector.tried.size(), 1u);
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{
                                    "Please enter a valid DSN.", "Please enter a valid username.",
                                    "Successfully connected to the specified database.\nPress "
                                    "OK on User Database Details dialog box to continue."}));
    EXPECT_EQ(AppDbDsn, "") << "the Test button changes nothing";
}

// ---- Against a real configuration database --------------------------------------------------

class NewApplicationOnSqlite : public PrivateConfigDatabase {};

TEST_F(NewApplicationOnSqlite, RealConnectorReportsTheDriverManagersText) {
    OdbcAppDatabaseConnector connector;
    // Dsn is the fixture's configuration source, which connects here with any user and password;
    // an unknown source yields the driver manager's "not found" text.
    EXPECT_EQ(connector.TryConnect({Dsn, "any", "thing"}), std::nullopt);
    std::optional<std::string> error = connector.TryConnect({"NoSuchSource", "u", "p"});
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("not found"), std::string::npos) << *error;
}

TEST_F(NewApplicationOnSqlite, OkChecksUniquenessAndSetsTheAnonymousMode) {
    // Records the private database; the last test shows that without this, OK checks nothing.
    Record();
    {
        // The block closes this connection before AppDetailsOk reads the rows.
        vpx::odbc::Connection c;
        c.open(ConfigConnectionString());
        c.execute(
            "insert into SMS_App_DataBase (APP_DB_USERID, App_DSN, APP_DB_PASSWORD) values "
            "('u', 'd', 'p')");
        c.execute(
            "insert into SMS_Application (APP_NAME, APP_DB_ID, APP_SYNOPSIS, APP_KEYWORD, "
            "APP_STATUS, COMPILED, ACCESS_MODE) values ('Bank', 1, '', 'bank', 'd', '', 0)");
    }
    ScriptedMessages messages;
    // A taken name, then a taken keyword, give one message each, and a refusal leaves the
    // anonymous mode at 0.
    EXPECT_FALSE(AppDetailsOk("Bank", "other", "", true));
    EXPECT_FALSE(AppDetailsOk("Shop", "bank", "", true));
    EXPECT_EQ(messages.texts(),
              (std::vector<std::string>{
                  "An application already exists with this name. Please specify a different "
                  "application name.",
                  "An application already exists with this keyword. Please specify a different "
                  "keyword."}));
    EXPECT_EQ(CurrentAppAnonymousMode, 0);

    // The file engine's name column ignores letter case: another case would make a twin.
    EXPECT_FALSE(AppDetailsOk("bank", "bank2", "", true));
    EXPECT_EQ(messages.texts().back(),
              "An application already exists with this name. Please specify a different "
              "application name.");

    // A success stores the name, keyword and synopsis, and the true argument gives an anonymous
    // mode of 1.
    EXPECT_TRUE(AppDetailsOk("Vault", "bank2", "Balances", true));
    EXPECT_EQ(CurrentAppName, "Vault");
    EXPECT_EQ(CurrentAppKeyword, "bank2");
    EXPECT_EQ(CurrentAppSynopsis, "Balances");
    EXPECT_EQ(CurrentAppAnonymousMode, 1);
}

// Without Record(), OK is refused without any message and sets no current application.
TEST_F(NewApplicationOnSqlite, WithoutARecordedDatabaseOkDoesNothingAndSaysNothing) {
    ScriptedMessages messages;
    EXPECT_FALSE(AppDetailsOk("Bank", "bank", "", true));
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(CurrentAppName, "");
}

}  // namespace
