/*
 * Tests the text side of the configuration files: the character rules the page filters use, the
 * readers that turn each file's bytes into settings, and the writers that produce those bytes. The
 * readers run through table cases for each file, including files that are too short, use bare line
 * feeds or are empty and so fall back to defaults. Writers are checked against exact expected
 * bytes and by writing and then reading back. A randomised test then requires that, whatever text
 * a reader gets, its result obeys the page rules and survives a write and re-read.
 */
#include "vpx/servercfg/config_text.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

using namespace vpx::servercfg;

namespace {

// Exactly what FormatAppManLines writes for the usual values: six CRLF-ended lines of key, " = "
// and value.
const std::string kWrittenAppMan =
    "SESSIONTIMEOUT = 300\r\nMAXSESSIONS = 10\r\nRELOAD = true\r\nRELOADPERIOD = 120\r\n"
    "EMULATOR = false\r\nSESSIONTERMINATIONMESSAGE = true\r\n";

// Arguments follow the file's six lines: session timeout, maximum sessions, reload, reload period,
// emulator and termination message.
AppManSettings AppMan(std::string timeout, std::string max, bool reload, std::string period,
                      bool emulator, bool termination) {
    return {timeout, max, reload, period, emulator, termination};
}

}  // namespace

TEST(IsNumericText, AcceptsDigitsOnlyAndTheEmptyText) {
    // Only ASCII digits pass; a sign, blank or letter at either end fails, and the empty text
    // passes.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", true},    {"0", true},   {"0123456789", true}, {" 1", false},      {"1 ", false},
        {"+1", false}, {"-1", false}, {"1a", false},        {"\xd9\xa1", false}};
    for (const auto& [text, numeric] : cases) {
        EXPECT_EQ(IsNumericText(text), numeric) << '"' << text << '"';
    }
}

TEST(IsSmscAddressText, AcceptsOneLeadingPlusBeforeDigits) {
    // A single '+' may lead, and a lone '+' passes here, though the GSM reader turns it into an
    // empty address.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", true},      {"447911", true}, {"+447911", true}, {"+", true},
        {"++44", false}, {"44+11", false}, {"44 11", false},  {"4a", false}};
    for (const auto& [text, ok] : cases) {
        EXPECT_EQ(IsSmscAddressText(text), ok) << '"' << text << '"';
    }
}

TEST(TextBeforeZero, StopsAtTheFirstZeroByte) {
    // The length 15 is given because the embedded zero would otherwise end the literal: 7 bytes,
    // the zero, then 7 more.
    EXPECT_EQ(TextBeforeZero(std::string("A = 1\r\n\0B = 2\r\n", 15)), "A = 1\r\n");
    EXPECT_EQ(TextBeforeZero("no zero"), "no zero");
}

struct AppManCase {
    const char* name;
    std::string text;
    AppManSettings expected;
};

// Lets gtest print a case by its name instead of its contents.
void PrintTo(const AppManCase& c, std::ostream* os) {
    *os << c.name;
}

class AppManReader : public testing::TestWithParam<AppManCase> {};

// Keys are ignored; each of the first six lines gives one value by its position.
TEST_P(AppManReader, ReadsTheFirstSixLinesByPosition) {
    EXPECT_EQ(ParseAppManText(GetParam().text), GetParam().expected);
}

// Rules shown by these cases: blanks and tabs are removed and the text after the last '=' is the
// value, so "1 2\t0" gives 120 and "a = 5" gives 5. A key with no value gives an empty text, while
// an empty line gives the default. Non-digit values such as -5, ten and 1.5 fall back to 300, 10
// and 120. A flag is false only for false in any case, so maybe and empty read true. A file
// without six CRLF-ended lines reads as all defaults.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppManReader,
    testing::Values(
        AppManCase{"written", kWrittenAppMan, AppMan("300", "10", true, "120", false, true)},
        AppManCase{"keys_ignored_values_by_line",
                   "X=45\r\nY = 7\r\nZ = FALSE\r\nW = 60\r\nV = False\r\nU = TRUE\r\n",
                   AppMan("45", "7", false, "60", false, true)},
        AppManCase{"blanks_and_tabs_removed_last_equals_counts",
                   "SESSIONTIMEOUT = 1 2\t0\r\nMAXSESSIONS = a = 5\r\nRELOAD = f a l s e\r\n"
                   "RELOADPERIOD =\r\nEMULATOR = maybe\r\nSESSIONTERMINATIONMESSAGE =\r\n",
                   AppMan("120", "5", false, "", true, true)},
        AppManCase{"key_alone_is_empty_empty_line_is_default",
                   "SESSIONTIMEOUT\r\n\r\nRELOAD\r\nRELOADPERIOD\r\nEMULATOR\r\n\r\n",
                   AppMan("", "10", true, "", true, true)},
        AppManCase{
            "non_digits_take_the_default",
            "SESSIONTIMEOUT = -5\r\nMAXSESSIONS = ten\r\nRELOAD = false\r\n"
            "RELOADPERIOD = 1.5\r\nEMULATOR = false\r\nSESSIONTERMINATIONMESSAGE = false\r\n",
            AppMan("300", "10", false, "120", false, false)},
        AppManCase{"five_lines_is_too_short",
                   "SESSIONTIMEOUT = 1\r\nMAXSESSIONS = 2\r\nRELOAD = false\r\n"
                   "RELOADPERIOD = 3\r\nEMULATOR = false\r\nSESSIONTERMINATIONMESSAGE = false",
                   AppManSettings::Defaults()},
        AppManCase{"line_feeds_alone",
                   "SESSIONTIMEOUT = 1\nMAXSESSIONS = 2\nRELOAD = false\n"
                   "RELOADPERIOD = 3\nEMULATOR = false\n"
                   "SESSIONTERMINATIONMESSAGE = false\n",
                   AppManSettings::Defaults()},
        AppManCase{"empty_file", "", AppManSettings::Defaults()},
        AppManCase{"carriage_return_last_byte_of_file",
                   "SESSIONTIMEOUT = 1\r\nMAXSESSIONS = 2\r\nRELOAD = false\r\n"
                   "RELOADPERIOD = 3\r\nEMULATOR = false\r",
                   AppManSettings::Defaults()}),
    [](const auto& info) { return std::string(info.param.name); });

struct GsmCase {
    const char* name;
    std::string text;
    GsmSettings expected;
};

void PrintTo(const GsmCase& c, std::ostream* os) {
    *os << c.name;
}

class GsmReader : public testing::TestWithParam<GsmCase> {};

// Settings are listed as address, rate, port, the reverse of the file's line order.
TEST_P(GsmReader, ReadsPortBaudRateAndSmscAddress) {
    EXPECT_EQ(ParseGsmText(GetParam().text), GetParam().expected);
}

// From these cases: an address with a '+' anywhere but first, or only a '+', reads as empty. A
// rate outside the five listed rates, or not made of digits, reads as 9600. A key alone gives an
// empty value, but an empty first line gives the port com1. Fewer than three CRLF-ended lines, or
// bare line feeds, give all defaults.
INSTANTIATE_TEST_SUITE_P(
    Cases, GsmReader,
    testing::Values(
        GsmCase{"written",
                "SERIALPORT = com2\r\nBAUDRATE = 19200\r\nSMSCADDRESS = 447911\r\n",
                {"447911", "19200", "com2"}},
        GsmCase{"international_smsc_address_survives",
                "SERIALPORT = /dev/ttyS0\r\nBAUDRATE = 2400\r\nSMSCADDRESS = +447911\r\n",
                {"+447911", "2400", "/dev/ttyS0"}},
        GsmCase{"damaged_smsc_addresses_are_empty",
                "SERIALPORT = com1\r\nBAUDRATE = 4800\r\nSMSCADDRESS = 44+79\r\n",
                {"", "4800", "com1"}},
        GsmCase{"lone_plus_is_no_address",
                "SERIALPORT = com1\r\nBAUDRATE = 9600\r\nSMSCADDRESS = +\r\n",
                {"", "9600", "com1"}},
        GsmCase{"baud_rate_outside_the_list",
                "SERIALPORT = com3\r\nBAUDRATE = 57600\r\nSMSCADDRESS\r\n",
                {"", "9600", "com3"}},
        GsmCase{"baud_rate_not_digits",
                "SERIALPORT = com3\r\nBAUDRATE = fast\r\nSMSCADDRESS = 1\r\n",
                {"1", "9600", "com3"}},
        GsmCase{"key_alone_and_empty_lines", "SERIALPORT\r\n\r\n\r\n", {"", "9600", ""}},
        GsmCase{"empty_port_line_is_default",
                "\r\nBAUDRATE = 38400\r\nSMSCADDRESS = 12\r\n",
                {"12", "38400", "com1"}},
        GsmCase{"two_lines_is_too_short", "SERIALPORT = com4\r\nBAUDRATE = 2400\r\nSMSCADDRESS = 1",
                GsmSettings::Defaults()},
        GsmCase{"line_feeds_alone", "SERIALPORT = com4\nBAUDRATE = 2400\nSMSCADDRESS = 1\n",
                GsmSettings::Defaults()},
        GsmCase{"empty_file", "", GsmSettings::Defaults()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TraceReader, OnlyTrueInAnyCaseTurnsTracingOn) {
    // Unlike the application manager's flags, tracing needs the value true in any case on a
    // CRLF-ended line; any other value, a key alone, a missing line end or an empty file leaves it
    // off.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"TRACING = true\r\n", true}, {"TRACING = TrUe\r\n", true},
        {"X=true\r\n", true},         {"TRACING = maybe\r\n", false},
        {"TRACING\r\n", false},       {"TRACING = true", false},
        {"TRACING = true\n", false},  {"", false}};
    for (const auto& [text, on] : cases) {
        EXPECT_EQ(ParseTraceText(text).tracing, on) << '"' << text << '"';
    }
}

struct PushCase {
    const char* name;
    std::string text;
    SmsPushSettings expected;
};

void PrintTo(const PushCase& c, std::ostream* os) {
    *os << c.name;
}

class SmsPushReader : public testing::TestWithParam<PushCase> {};

// Push settings are found by key, so they can follow the application manager's six lines in one
// text.
TEST_P(SmsPushReader, FindsThePushSettingsByKey) {
    EXPECT_EQ(ParseSmsPushText(GetParam().text), GetParam().expected);
}

// From these cases: switches are on only for true in any case, so yes reads off. A number takes
// its digits after blanks are removed and stops at the first other character: "1 2" gives 12,
// "12abc" gives 12 and "abc" gives 0. Numbers saturate at 4294967295, and empty values give 2, 8
// and 5. A missing PULLFACTOR line, a final bare line feed or a lower-case key gives all defaults.
INSTANTIATE_TEST_SUITE_P(
    Cases, SmsPushReader,
    testing::Values(
        PushCase{"written",
                 kWrittenAppMan +
                     "SMSPUSH = true\r\nPUSHPOLLINTERVAL = 30\r\nPUSHEXPIRYTIME = 24\r\n"
                     "STOREPUSHEDMESSAGES = TRUE\r\nPULLFACTOR = 7\r\n",
                 {true, true, 30, 24, 7}},
        PushCase{"leading_digits_form_the_number",
                 "SMSPUSH = yes\r\nPUSHPOLLINTERVAL = abc\r\nPUSHEXPIRYTIME = 1 2\r\n"
                 "STOREPUSHEDMESSAGES = false\r\nPULLFACTOR = 12abc\r\n",
                 {false, false, 0, 12, 12}},
        PushCase{"empty_values_take_defaults",
                 "SMSPUSH\r\nPUSHPOLLINTERVAL\r\nPUSHEXPIRYTIME =\r\nSTOREPUSHEDMESSAGES\r\n"
                 "PULLFACTOR =  \r\n",
                 {false, false, 2, 8, 5}},
        PushCase{"huge_number_saturates",
                 "SMSPUSH = true\r\nPUSHPOLLINTERVAL = 99999999999999\r\nPUSHEXPIRYTIME = 1\r\n"
                 "STOREPUSHEDMESSAGES = true\r\nPULLFACTOR = 4294967295\r\n",
                 {true, true, 4294967295u, 1, 4294967295u}},
        PushCase{"keys_out_of_order_give_empty_texts",
                 "PUSHPOLLINTERVAL = 40\r\nSMSPUSH = true\r\nPUSHEXPIRYTIME = 3\r\n"
                 "STOREPUSHEDMESSAGES = true\r\nPULLFACTOR = 9\r\n",
                 {false, true, 0, 3, 9}},
        PushCase{"no_pull_factor_line",
                 "SMSPUSH = true\r\nPUSHPOLLINTERVAL = 40\r\nPUSHEXPIRYTIME = 3\r\n"
                 "STOREPUSHEDMESSAGES = true\r\n",
                 SmsPushSettings::Defaults()},
        PushCase{"pull_factor_without_line_end",
                 "SMSPUSH = true\r\nPUSHPOLLINTERVAL = 40\r\nPUSHEXPIRYTIME = 3\r\n"
                 "STOREPUSHEDMESSAGES = true\r\nPULLFACTOR = 9\n",
                 SmsPushSettings::Defaults()},
        PushCase{"keys_are_case_sensitive",
                 "smspush = true\r\nPUSHPOLLINTERVAL = 40\r\nPUSHEXPIRYTIME = 3\r\n"
                 "STOREPUSHEDMESSAGES = true\r\nPULLFACTOR = 9\r\n",
                 SmsPushSettings::Defaults()},
        PushCase{"empty_file", "", SmsPushSettings::Defaults()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Writers, WriteTheGoldenBytesOfEachFile) {
    EXPECT_EQ(FormatAppManLines(AppMan("300", "10", true, "120", false, true)), kWrittenAppMan);
    // Empty texts are written as the key alone, which the reader reads back as empty.
    EXPECT_EQ(FormatAppManLines(AppMan("", "", false, "", false, false)),
              "SESSIONTIMEOUT\r\nMAXSESSIONS\r\nRELOAD = false\r\nRELOADPERIOD\r\n"
              "EMULATOR = false\r\nSESSIONTERMINATIONMESSAGE = false\r\n");
    // Numbers are written in full decimal, up to the largest 32-bit unsigned value.
    EXPECT_EQ(FormatSmsPushLines({true, false, 0, 90000, 4294967295u}),
              "SMSPUSH = true\r\nPUSHPOLLINTERVAL = 0\r\nPUSHEXPIRYTIME = 90000\r\n"
              "STOREPUSHEDMESSAGES = false\r\nPULLFACTOR = 4294967295\r\n");
    // Blanks are dropped from the port; an empty rate is written as 9600, a blank port as com1 and
    // an empty address as the key alone.
    EXPECT_EQ(FormatGsmLines({"+447911", "38400", " com 2 "}),
              "SERIALPORT = com2\r\nBAUDRATE = 38400\r\nSMSCADDRESS = +447911\r\n");
    EXPECT_EQ(FormatGsmLines({"", "", "   "}),
              "SERIALPORT = com1\r\nBAUDRATE = 9600\r\nSMSCADDRESS\r\n");
    EXPECT_EQ(FormatTraceLines({true}), "TRACING = true\r\n");
    EXPECT_EQ(FormatTraceLines({false}), "TRACING = false\r\n");
}

TEST(Writers, WhatIsWrittenIsReadBackUnchanged) {
    const AppManSettings appMan = AppMan("", "25", false, "0", true, false);
    const SmsPushSettings push{true, true, 90000, 0, 123456};
    // Both settings are read from one text, with the push lines following the six application
    // manager lines.
    const std::string appManText = FormatAppManLines(appMan) + FormatSmsPushLines(push);
    EXPECT_EQ(ParseAppManText(appManText), appMan);
    EXPECT_EQ(ParseSmsPushText(appManText), push);

    const GsmSettings gsm{"+12345", "4800", "/dev/ttyUSB0"};
    EXPECT_EQ(ParseGsmText(FormatGsmLines(gsm)), gsm);
    // The blanks in the port and the empty rate do not survive: they come back as com and 9600.
    EXPECT_EQ(ParseGsmText(FormatGsmLines({"", "", "c o m"})), (GsmSettings{"", "9600", "com"}));
    EXPECT_EQ(ParseTraceText(FormatTraceLines({true})).tracing, true);
}

// Whatever a file holds, what is read obeys the pages' rules, and writing it and reading it back
// gives the same page (an empty port comes back as "com1").
TEST(ReadersOnArbitraryText, KeepThePagesRulesAndReadBackWhatTheyWrite) {
    // The fragments mix keys, separators, every line-end form, numbers including one beyond 32
    // bits, plus signs and flag words, so random joins give both valid and broken lines.
    const std::vector<std::string> fragments = {"SESSIONTIMEOUT",
                                                "BAUDRATE",
                                                "SMSPUSH",
                                                "PUSHPOLLINTERVAL",
                                                "PUSHEXPIRYTIME",
                                                "STOREPUSHEDMESSAGES",
                                                "PULLFACTOR",
                                                " = ",
                                                "=",
                                                " ",
                                                "\t",
                                                "\r\n",
                                                "\r",
                                                "\n",
                                                "12",
                                                "9600",
                                                "38400",
                                                "99999999999",
                                                "+",
                                                "+44",
                                                "true",
                                                "FALSE",
                                                "x"};
    // A fixed seed makes every run generate the same texts, so a failure can be repeated.
    std::mt19937 random(20261214);
    for (int round = 0; round < 4000; ++round) {
        std::string text;
        const int count = std::uniform_int_distribution<int>(0, 90)(random);
        for (int i = 0; i < count; ++i) {
            text += fragments[std::uniform_int_distribution<std::size_t>(
                0, fragments.size() - 1)(random)];
        }
        // Each failure is reported with the text that caused it.
        SCOPED_TRACE(testing::PrintToString(text));

        const AppManSettings appMan = ParseAppManText(text);
        // Whatever the file holds, the three application manager numbers are digit-only or empty,
        // as the page's filter requires.
        EXPECT_TRUE(IsNumericText(appMan.sessionTimeout) && IsNumericText(appMan.maxSessions) &&
                    IsNumericText(appMan.reloadPeriod));
        EXPECT_EQ(ParseAppManText(FormatAppManLines(appMan)), appMan);

        const GsmSettings gsm = ParseGsmText(text);
        // The lone '+' that the typing rule allows never comes out of the reader.
        EXPECT_TRUE(IsSmscAddressText(gsm.smscAddress) && gsm.smscAddress != "+");
        EXPECT_TRUE(std::set<std::string>({"2400", "4800", "9600", "19200", "38400"})
                        .contains(gsm.baudRate));
        GsmSettings expected = gsm;
        // The writer turns an empty port into com1, so only that field may change on re-reading.
        if (expected.serialPort.empty()) {
            expected.serialPort = "com1";
        }
        EXPECT_EQ(ParseGsmText(FormatGsmLines(gsm)), expected);

        const SmsPushSettings push = ParseSmsPushText(text);
        EXPECT_EQ(ParseSmsPushText(FormatSmsPushLines(push)), push);
        const TraceSettings trace = ParseTraceText(text);
        EXPECT_EQ(ParseTraceText(FormatTraceLines(trace)), trace);
        // Stops at the first failing text so one failure is not repeated across thousands of
        // rounds.
        if (HasFailure()) {
            break;
        }
    }
}
