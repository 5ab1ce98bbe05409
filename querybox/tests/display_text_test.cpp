// Byte strings shown in windows and written back: UTF-8 as it is, any other text as Latin-1,
// and an unchanged text comes back byte for byte.
#include <gtest/gtest.h>

#include "scripted_ui.h"
#include "vpx/ole/recording_draw_context.h"
#include "vpx/querybox/display_text.h"
#include "vpx/querybox/inquiret_ctrl.h"

namespace vpx::querybox {
namespace {

// Each case checks both directions: DisplayText turns the bytes into UTF-8 for showing, and
// StoredText, given the unchanged shown text and the original bytes, returns the original. Invalid
// UTF-8 (truncated, overlong or surrogate) is taken byte by byte as Latin-1, so \xE9 becomes
// \xC3\xA9.
TEST(DisplayText, ShowsUtf8AsItIsAndAnyOtherTextAsLatin1) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string shown;
    };
    const Case cases[] = {
        {"plain ASCII", "select A", "select A"},
        {"UTF-8", "Caf\xC3\xA9", "Caf\xC3\xA9"},
        {"a lone Latin-1 byte", "Caf\xE9", "Caf\xC3\xA9"},
        {"a truncated sequence", "a\xE2\x82", "a\xC3\xA2\xC2\x82"},
        {"an overlong form", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
        {"an encoded surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DisplayText(c.bytes), c.shown) << c.what;
        EXPECT_EQ(StoredText(c.shown, c.bytes), c.bytes) << c.what << ": unchanged, same bytes";
    }
}

// A changed text is re-encoded in the original's encoding, unless it holds a character Latin-1
// cannot hold. A plain ASCII original leaves UTF-8 as UTF-8.
TEST(DisplayText, AChangedTextKeepsTheEncodingItWasGivenIn) {
    EXPECT_EQ(StoredText("Caf\xC3\xA9s", "Caf\xE9"), "Caf\xE9s") << "Latin-1 stays Latin-1";
    EXPECT_EQ(StoredText("Caf\xC3\xA9s", "Caf\xC3\xA9"), "Caf\xC3\xA9s") << "UTF-8 stays UTF-8";
    EXPECT_EQ(StoredText("\xE2\x82\xAC \xC3\xA9", "\xE9"), "\xE2\x82\xAC \xC3\xA9")
        << "a character beyond Latin-1 makes the text UTF-8";
    EXPECT_EQ(EncodeLike("\xC3\xA9", "plain"), "\xC3\xA9");
}

// "Message Length" of a result page: what the author judges an SMS by, so characters, whatever
// the encoding of the page.
TEST(DisplayText, CountsTheCharactersTheTextShowsAs) {
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t characters;
    };
    // The UTF-8 line is 21 bytes but 20 characters, and its Latin-1 form is 20 bytes and 20
    // characters. Bytes that are not valid UTF-8 count one character each.
    const Case cases[] = {
        {"empty", "", 0},
        {"UTF-8", "Caf\xC3\xA9 Fish & Chips n ", 20},
        {"Latin-1", "Caf\xE9 Fish & Chips n ", 20},
        {"three- and four-byte characters", "\xE2\x82\xAC\xF0\x9F\x98\x80!", 3},
        {"not UTF-8: a byte a character", "a\xE2\x82", 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CharacterCount(c.bytes), c.characters) << c.what;
    }
}

// The control keeps Latin-1 bytes in its members. Only the drawn text is converted, with the label
// followed by a colon and the statement after two line breaks.
TEST(DisplayText, BoxDrawsALatin1LabelAndStatement) {
    CInquiretCtrl box{std::make_shared<testing::ScriptedQueryUi>()};
    box.m_strLabel = "Caf\xE9";
    box.m_strQueryForControl = "select A from T where B = '\xE9t\xE9'";
    ole::RecordingDrawContext dc;
    box.Draw(dc, {0, 0, 100, 60});
    // Only the last two draw calls are checked: the label text, then the statement text.
    ASSERT_GE(dc.calls.size(), 2U);
    EXPECT_EQ(dc.calls[dc.calls.size() - 2], "text 5,5,95,55 #0.0.0 Caf\xC3\xA9:");
    EXPECT_EQ(dc.calls.back(),
              "text 5,5,95,55 #0.0.0 \n\nselect A from T where B = '\xC3\xA9t\xC3\xA9' "
              "font=Arial wrap");
    EXPECT_EQ(box.m_strLabel, "Caf\xE9") << "the control keeps its bytes";
}

}  // namespace
}  // namespace vpx::querybox
