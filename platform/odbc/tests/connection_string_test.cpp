/*
 * Checks the connection-string helpers: a value is put in braces only when it holds something that
 * could end it early, and a literal '}' inside braces is doubled. The DSN, UID and PWD string is
 * built in that order with the password quoted. Redaction removes the password even when it is
 * braced, and WithCredentials sets an account that reads back exactly, whatever the string held
 * before.
 */
#include "vpx/odbc/connection_string.h"

#include <gtest/gtest.h>

#include "connection_string_parts.h"

namespace vpx::odbc {
namespace {

struct QuoteCase {
    const char* value;
    const char* quoted;
};

class QuoteConnectionValueTest : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteConnectionValueTest, QuotesOnlyWhatCouldEndTheValue) {
    EXPECT_EQ(QuoteConnectionValue(GetParam().value), GetParam().quoted)
        << "value: " << GetParam().value;
}

// "pass}word" has a '}' that could end a braced value, so it is wrapped and that brace doubled:
// "{pass}}word}"; an apostrophe or a plain value needs nothing.
INSTANTIATE_TEST_SUITE_P(
    Values, QuoteConnectionValueTest,
    ::testing::Values(QuoteCase{"tamberlinroute", "tamberlinroute"}, QuoteCase{"", ""},
                      QuoteCase{"a;DATABASE=mysql", "{a;DATABASE=mysql}"},
                      QuoteCase{"pass}word", "{pass}}word}"}, QuoteCase{"{x}", "{{x}}}"},
                      QuoteCase{" lead", "{ lead}"}, QuoteCase{"it's", "it's"}));

TEST(MakeConnectionStringTest, FillsDsnUidPwdInOrder) {
    EXPECT_EQ(MakeConnectionString("VPXConfig", "TAMBERLINROUTE", "HEXRAW"),
              "DSN=VPXConfig;UID=TAMBERLINROUTE;PWD=HEXRAW");
    // The braces keep ";UID=root" inside the password so it cannot add a second UID attribute.
    EXPECT_EQ(MakeConnectionString("d", "u", "p;UID=root"), "DSN=d;UID=u;PWD={p;UID=root}");
}

TEST(RedactConnectionStringTest, DropsThePasswordEvenWhenBraced) {
    EXPECT_EQ(RedactConnectionString("DSN=d;UID=u;PWD=secret"), "DSN=d;UID=u");
    // "{a;b}}c}" is read as one value, a;b}c, so the ";UID=u" after it survives.
    EXPECT_EQ(RedactConnectionString("DSN=d;PWD={a;b}}c};UID=u"), "DSN=d;UID=u");
}

}  // namespace
}  // namespace vpx::odbc

namespace vpx::odbc::detail {
namespace {

// The account and password put into a connection string are the ones read back from it,
// whatever the string held before.
TEST(WithCredentialsTest, PutsTheAccountInWhateverTheStringHeld) {
    // The last two never close a brace, so the credentials must still read back when the old text
    // cannot be parsed.
    const char* held[] = {
        "DSN=shop;UID=old;PWD=old",
        "DSN={my;dsn};PWD={a}}b}",
        "DSN=shop;OPTION={never closed",
        "DSN={never closed;UID=x",
    };
    for (const char* text : held) {
        SCOPED_TRACE(text);
        const std::string with = WithCredentials(text, "CLERK", "p;w}d");
        EXPECT_EQ(ConnectionAttributeValue(with, "UID"), "CLERK") << with;
        EXPECT_EQ(ConnectionAttributeValue(with, "PWD"), "p;w}d") << with;
    }
    // UID is replaced where it stood and PWD is appended, with the spaces around '=' and ';' left
    // alone.
    EXPECT_EQ(WithCredentials("DSN = shop ;UID=old", "u", "p"), "DSN = shop ;UID=u;PWD=p")
        << "what is well formed is kept as written";
}

}  // namespace
}  // namespace vpx::odbc::detail
