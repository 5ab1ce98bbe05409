// The Query Box control: its members' storing rules, its saved state byte for byte, the
// column-record hand-over with the designer, drawing and verbs.
#include <gtest/gtest.h>

#include <algorithm>

#include "scripted_ui.h"
#include "vpx/ole/recording_draw_context.h"
#include "vpx/querybox/inquiret_ctrl.h"
#include "vpx/querybox/query_run.h"
#include "vpx/ui/message.h"

namespace vpx::querybox {
namespace {

using ole::Variant;
using testing::Call;
using testing::Get;
using testing::Put;

// Settings such as QueryAppDsn are shared by every box, so module state is reset around each test.
// The box is built over a scripted ui so that the dialogs it opens are recorded.
class InquiretCtrlTest : public ::testing::Test {
  protected:
    void SetUp() override { testing::ResetModuleState(); }
    void TearDown() override { testing::ResetModuleState(); }

    std::shared_ptr<testing::ScriptedQueryUi> ui = std::make_shared<testing::ScriptedQueryUi>();
    CInquiretCtrl box{ui};
    ui::ScriptedMessages messages;
};

// Builds expected bytes field by field.
struct Expect {
    // This mirrors the save format for the fields used here. U32 writes four bytes, least
    // significant first. Str writes one length byte, so it suits only texts shorter than 256
    // bytes.
    ole::Bytes bytes;
    Expect& U32(std::uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<std::uint8_t>(v >> shift));
        }
        return *this;
    }
    Expect& Str(std::string_view text) {
        bytes.push_back(static_cast<std::uint8_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
};

// The DSN, user and password given to SetDBInfo are saved inside the box's own state, after its
// six empty texts and before its defaults.
TEST_F(InquiretCtrlTest, NewBoxSavesDefaultsAndTheModuleWideSettings) {
    Call(box, "SetDBInfo",
         {Variant::String("shop"), Variant::String("clerk"), Variant::String("pw")});
    Expect expected;
    expected.U32(0x40000000).Str("").Str("").Str("").Str("").Str("").Str("");
    expected.Str("shop").Str("clerk").Str("pw").U32(0).Str("FALSE").Str("").Str("");
    expected.U32(0).U32(0).Str("");
    EXPECT_EQ(box.Serialize(), expected.bytes);
}

TEST_F(InquiretCtrlTest, SavedStateWithRecordsReadsBackAndReplacesTheModuleSettings) {
    Call(box, "SetDBInfo",
         {Variant::String("shop"), Variant::String("clerk"), Variant::String("pw")});
    Call(box, "SetProperties",
         {Variant::String("Query_Box_1"), Variant::String("menu"), Variant::String("tip"),
          Variant::String("Price: &"), Variant::String("Send 1"),
          Variant::String("select PRICE from ITEMS where ID = &id")});
    // BuildQueryForDB derives the database form, in which "&id" becomes a bare "&", as checked on
    // the copy below.
    box.BuildQueryForDB();
    Call(box, "SetSessionVar", {Variant::Bool(true)});
    Call(box, "SetInitialState", {Variant::String("TRUE")});
    box.m_IndexInfoList = {{"PRICE", "0", "PriceID", 0, 1}, {"NAME", "1", "", 1, 0}};
    const ole::Bytes saved = box.Serialize();
    EXPECT_EQ(box.m_IndexInfoList.front().UniqueID, "priceid") << "saving lower-cases the id";

    // Settings are changed after saving, so the checks below prove that Deserialize restores them
    // from the stream.
    Call(box, "SetDBInfo", {Variant::String("other"), Variant::String("x"), Variant::String("y")});
    CInquiretCtrl copy{ui};
    copy.Deserialize(saved);
    EXPECT_EQ(QueryAppDsn, "shop") << "loading a box replaces the settings of every box";
    EXPECT_EQ(QueryAppUser, "clerk");
    EXPECT_EQ(QueryAppPassword, "pw");
    EXPECT_EQ(copy.m_strQueryForDB, "select PRICE from ITEMS where ID = &");
    EXPECT_EQ(copy.m_strQueryForControl, box.m_strQueryForControl);
    EXPECT_EQ(copy.m_strLabel, "Query_Box_1");
    EXPECT_EQ(copy.m_strKeyword, "menu");
    EXPECT_EQ(copy.m_strInitialState, "TRUE");
    EXPECT_EQ(copy.m_bStoreColumns, 1);
    EXPECT_EQ(copy.m_IndexInfoList, box.m_IndexInfoList);
    // Saving the copy reproduces the original bytes exactly, so no field is lost or reordered.
    EXPECT_EQ(copy.Serialize(), saved);
}

TEST_F(InquiretCtrlTest, DamagedStateIsRefusedAndChangesNothing) {
    box.m_IndexInfoList = {{"A", "0", "a", 1, 1}};
    Call(box, "SetDBInfo", {Variant::String("shop"), Variant::String("u"), Variant::String("p")});
    const ole::Bytes saved = box.Serialize();
    CInquiretCtrl target{ui};
    target.m_strLabel = "kept";
    // Every prefix of the saved state, from 0 bytes to one byte short, must be refused with
    // StorageError.
    for (std::size_t cut = 0; cut < saved.size(); ++cut) {
        EXPECT_THROW(target.Deserialize(ole::Bytes(saved.begin(), saved.begin() + long(cut))),
                     ole::StorageError)
            << "cut at " << cut;
    }
    // A record count far beyond what the stream holds is refused before anything is read.
    ole::Bytes huge = saved;
    // Stepping back over the trailing keyword prefix, the one record and the count's four bytes
    // reaches the count. Byte +3 is its most significant byte, so 0x7F there turns a count of 1
    // into 0x7F000001, about 2.13 billion.
    const std::size_t countAt = saved.size() - 1 /*keyword*/ - 11 - 2 /*record*/ - 4;
    huge[countAt + 3] = 0x7F;
    EXPECT_THROW(target.Deserialize(huge), ole::StorageError);
    // A refused load leaves both the target's label and the module DSN untouched.
    EXPECT_EQ(target.m_strLabel, "kept");
    EXPECT_EQ(QueryAppDsn, "shop");

    // The same damaged bytes, loaded through a storage stream, come back as HrFail rather than an
    // exception.
    ole::MemoryStorage storage;
    storage.WriteStream(QueryBoxStream, huge);
    EXPECT_EQ(target.Load(storage), ole::HrFail);
}

// Each case sets a member, clears m_bModified and sets it again. Any difference, including letter
// case alone, marks the box modified, and an identical text does not.
TEST_F(InquiretCtrlTest, PutsStoreEveryChangeLetterCaseIncluded) {
    struct Case {
        const char* member;
        bool property;
        const char* initial;
        const char* next;
        bool stores;
    };
    const Case cases[] = {
        {"QueryForControl", true, "select a from t where b = 'tea'",
         "select a from t where b = 'Tea'", true},
        {"QueryForControl", true, "select a from t", "select a from t", false},
        {"QueryForDB", true, "select a", "SELECT A", true},
        {"NavMsgForControl", true, "Send 1", "send 1", true},
        {"NavMsgForDB", true, "Send 1", "send 1", true},
        {"ResFormatForDB", true, "Found &", "found &", true},
        {"ResFormatForControl", true, "Price &", "Cost &", true},
        {"Label", true, "Query_Box_1", "query_box_1", true},
        {"Keyword", true, "menu", "MENU", true},
        {"SetQueryForDBUndo", false, "select a", "SELECT A", true},
        {"SetNavMsgForDBUndo", false, "Send 1", "send 1", true},
        {"SetResFormForDBUndo", false, "Price &", "Price &", false},
        {"SetComment", false, "tip", "Tip", true},
        {"SetInitialState", false, "FALSE", "false", true},
    };
    for (const Case& c : cases) {
        CInquiretCtrl control{ui};
        // Properties go through Put; the Set methods go through Call with one string argument.
        const auto set = [&](const char* text) {
            return c.property ? Put(control, c.member, text)
                              : Call(control, c.member, {Variant::String(text)});
        };
        ASSERT_EQ(set(c.initial), ole::HrOk) << c.member;
        control.m_bModified = false;
        ASSERT_EQ(set(c.next), ole::HrOk) << c.member;
        EXPECT_EQ(control.m_bModified, c.stores) << c.member << " with " << c.next;
        if (c.property) {
            EXPECT_EQ(Get(control, c.member), c.stores ? c.next : c.initial) << c.member;
        }
    }
}

// SetDBInfo writes module-wide settings, so the change made through box reaches other too, and the
// same call on other then marks nothing.
TEST_F(InquiretCtrlTest, SetDBInfoChangesEveryBoxAndMarksOnlyOnChange) {
    CInquiretCtrl other{ui};
    Call(box, "SetDBInfo", {Variant::String("shop"), Variant::String("u"), Variant::String("p")});
    EXPECT_TRUE(box.IsModified());
    other.m_bModified = false;
    Call(other, "SetDBInfo", {Variant::String("shop"), Variant::String("u"), Variant::String("p")});
    EXPECT_FALSE(other.IsModified()) << "the same settings change nothing";
    Call(other, "SetDBInfo", {Variant::String("shop"), Variant::String("u"), Variant::String("P")});
    EXPECT_TRUE(other.IsModified()) << "the password is compared with its letter case";
    Expect tail;
    tail.Str("shop").Str("u").Str("P");
    const ole::Bytes saved = box.Serialize();
    EXPECT_NE(std::search(saved.begin(), saved.end(), tail.bytes.begin(), tail.bytes.end()),
              saved.end())
        << "the next save of any box writes the new settings";
    // A box built after the change saves byte-identical state, because both hold defaults and the
    // same shared settings.
    EXPECT_EQ(CInquiretCtrl{ui}.Serialize(), saved) << "a new box saves the same settings";
}

// The Undo getters return flags as the texts "TRUE" or "FALSE" through a by-reference argument,
// while GetStatus returns a VtBool.
TEST_F(InquiretCtrlTest, FlagsAndTextsComeBackAsTheDesignerReadsThem) {
    Variant status, session, comment, label, keyword, result;
    Call(box, "SetStatus", {Variant::Bool(true)});
    Call(box, "GetStatusUndo", {Variant::RefTo(&status)}, &result);
    Call(box, "GetSessionVarUndo", {Variant::RefTo(&session)});
    EXPECT_EQ(status.type(), ole::VtBstr);
    EXPECT_EQ(status.str(), "TRUE");
    EXPECT_EQ(session.str(), "FALSE");
    EXPECT_TRUE(result.boolValue());
    Call(box, "GetStatus", {}, &result);
    EXPECT_EQ(result.type(), ole::VtBool);
    EXPECT_TRUE(result.boolValue());

    Call(box, "SetComment", {Variant::String("tip")});
    Call(box, "UpdateLabel", {Variant::String("Query_Box_2")});
    Call(box, "UpdateKeyword", {Variant::String("menu")});
    Call(box, "GetCommentLabel",
         {Variant::RefTo(&comment), Variant::RefTo(&label), Variant::RefTo(&keyword)});
    EXPECT_EQ(comment.str() + "|" + label.str() + "|" + keyword.str(), "tip|Query_Box_2|menu");

    box.m_IndexInfoList = {{"A", "0", "Town", 0, 1}, {"B", "1", "zip", 1, 0}};
    // "Town" is in a record whose last flag is 1 and matches "TOWN". "zip" is in a record whose
    // last flag is 0 and does not match.
    Call(box, "IsUniqueIDDefined", {Variant::String("TOWN")}, &result);
    EXPECT_TRUE(result.boolValue()) << "identifiers compare ignoring letter case";
    Call(box, "IsUniqueIDDefined", {Variant::String("zip")}, &result);
    EXPECT_FALSE(result.boolValue()) << "only stored columns define an identifier";
}

TEST_F(InquiretCtrlTest, ColumnListsCrossByAddressAndAreCopiedIn) {
    Variant out;
    out.SetTypeTag(ole::VtByRefVariant);
    // The control's own list address is handed out, not a copy.
    Call(box, "GetIndexInfoList", {Variant::RefTo(&out)});
    EXPECT_EQ(out.type(), ole::VtByRefVariant) << "the caller's type stays";
    EXPECT_EQ(out.address(), &box.m_IndexInfoList);

    IndexInfoList theirs{{"A", "0", "a", 1, 1}, {"B", "1", "b", 0, 1}, {"C", "2", "", 0, 0}};
    PointerList pointers{&theirs};
    Variant in = Variant::Address(&pointers);
    box.m_bModified = false;
    Call(box, "SetIndexInfoList", {Variant::RefTo(&in)});
    // This change to the source list after the call must not reach the box.
    theirs.front().UniqueID = "changed";
    ASSERT_EQ(box.m_IndexInfoList.size(), 3U);
    EXPECT_EQ(box.m_IndexInfoList.front().UniqueID, "a") << "the control keeps its own copies";
    EXPECT_TRUE(box.IsModified());

    PointerList none;
    Variant empty = Variant::Address(&none);
    box.m_bModified = false;
    Call(box, "SetIndexInfoList", {Variant::RefTo(&empty)});
    EXPECT_TRUE(box.m_IndexInfoList.empty());
    EXPECT_TRUE(box.IsModified());

    // own points at m_IndexInfoList itself. A copy-in that cleared its target first would empty
    // its own source, and the one record left shows it does not.
    PointerList own{&box.m_IndexInfoList};
    box.m_IndexInfoList = {{"X", "0", "x", 1, 1}};
    Variant self = Variant::Address(&own);
    Call(box, "SetIndexInfoList", {Variant::RefTo(&self)});
    EXPECT_EQ(box.m_IndexInfoList.size(), 1U) << "handing the control its own list keeps it";
}

// Only the exact text "FALSE" draws the #0.0.0 frame. "TRUE" and lower-case "false" add a bump and
// a #255.0.0 frame. Text is inset by 5 on each side, so 10,20,110,80 draws text at 15,25,105,75.
TEST_F(InquiretCtrlTest, OnlyTheExactTextFalseDrawsAnOrdinaryBox) {
    struct Case {
        const char* initialState;
        bool initial;
    };
    for (const Case& c : {Case{"FALSE", false}, Case{"TRUE", true}, Case{"false", true}}) {
        ole::RecordingDrawContext dc;
        box.m_strInitialState = c.initialState;
        box.m_strLabel = "Query_Box_1";
        box.m_strQueryForControl = "select a from t";
        box.Draw(dc, {10, 20, 110, 80});
        const std::string frame =
            c.initial ? "frame 10,20,110,80 #255.0.0" : "frame 10,20,110,80 #0.0.0";
        const std::vector<std::string> expected = [&] {
            std::vector<std::string> calls{"fill 10,20,110,80 #255.255.255",
                                           "fill 10,20,110,80 #255.255.206"};
            if (c.initial) {
                calls.push_back("bump 10,20,110,80");
            }
            calls.push_back(frame);
            calls.push_back("text 15,25,105,75 #0.0.0 Query_Box_1:");
            calls.push_back("text 15,25,105,75 #0.0.0 \n\nselect a from t font=Arial wrap");
            return calls;
        }();
        EXPECT_EQ(dc.calls, expected) << c.initialState;
        EXPECT_EQ(box.m_rcBounds, (ole::Rect{10, 20, 110, 80}));
    }
}

// RerunQueryMessage makes the primary verb run Test Query directly instead of opening the editor.
// With an empty statement it only shows InvalidStatementKindMessage and leaves m_bTested at 0.
TEST_F(InquiretCtrlTest, RerunMessageNeverOpensTheEditor) {
    const ole::WindowMessage rerun{RerunQueryMessage, 0, 0};
    EXPECT_EQ(box.DoVerb(ole::VerbPrimary, &rerun, {}), ole::HrOk);
    EXPECT_EQ(ui->editorRuns, 0);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{InvalidStatementKindMessage})
        << "an empty statement is refused as the editor refuses it";
    EXPECT_EQ(box.m_bTested, 0);

    EXPECT_EQ(box.DoVerb(ole::VerbHide, nullptr, {}), ole::HrOk);
    EXPECT_EQ(ui->editorRuns, 0) << "hiding the control opens nothing";
    // Any other message, and VerbOpen, open the editor, which makes two runs.
    const ole::WindowMessage other{42, 0, 0};
    EXPECT_EQ(box.DoVerb(ole::VerbPrimary, &other, {}), ole::HrOk);
    EXPECT_EQ(box.DoVerb(ole::VerbOpen, nullptr, {}), ole::HrOk);
    EXPECT_EQ(ui->editorRuns, 2);
}

// The editor receives the control's statement with checkState 0, and the typed text is discarded
// because exit is answered Yes without a run. The database forms are rebuilt from the kept texts,
// so single quotes are doubled: '&%n' becomes ''%&''.
TEST_F(InquiretCtrlTest, EditorClosedWithoutRunKeepsTextsAndDropsUnstoredColumns) {
    box.m_strQueryForControl = "select NAME from T where NAME like '&%n'";
    box.m_strNavMsgForControl = "Send 'back'";
    box.m_IndexInfoList = {{"NAME", "0", "n", 1, 1}};
    ui->editorScript = [](QueryEditor& editor) {
        EXPECT_EQ(editor.statement, "select NAME from T where NAME like '&%n'");
        EXPECT_EQ(editor.checkState, 0);
        editor.statement = "typed but never run";
        EXPECT_TRUE(editor.Exit()) << "Yes to the question";
    };
    messages.Push(ui::Answer::Yes);
    box.DoVerb(ole::VerbPrimary, nullptr, {});
    EXPECT_EQ(box.m_strQueryForControl, "select NAME from T where NAME like '&%n'");
    EXPECT_EQ(box.m_strQueryForDB, "select NAME from T where NAME like ''%&''");
    EXPECT_EQ(box.m_strNavMsgForDB, "Send ''back''");
    EXPECT_TRUE(box.m_IndexInfoList.empty()) << "the store-column flag is 0";
    EXPECT_EQ(box.m_bTested, 0);
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>{"The Query must be run successfully to ensure changes "
                                       "made are saved. Do you still want to exit?"});
}

// Dispatch ids follow member position. Caption and AboutBox take the standard OLE ids -518 and
// -552.
TEST_F(InquiretCtrlTest, TypeInformationListsTheMembersByPosition) {
    auto info = box.GetClassInfo();
    ASSERT_NE(info, nullptr);
    std::shared_ptr<const ole::TypeInfo> dispatch;
    ASSERT_EQ(info->GetImplTypeInfo(0, &dispatch), ole::HrOk);
    ole::TypeAttr attr;
    dispatch->GetTypeAttr(&attr);
    EXPECT_EQ(attr.guid, *ole::Guid::Parse(QueryBoxInterfaceIdText));
    struct Member {
        const char* name;
        ole::MemberId id;
    };
    for (const Member& m :
         {Member{"QueryForDB", 1}, Member{"Keyword", 8}, Member{"SetDBInfo", 9},
          Member{"GetIndexInfoList", 19}, Member{"SetProperties", 22},
          Member{"SetAnonymousMode", 31}, Member{"Caption", -518}, Member{"AboutBox", -552}}) {
        ole::MemberId id = 0;
        ASSERT_EQ(box.GetDispatch()->GetIdOfName(m.name, &id), ole::HrOk) << m.name;
        EXPECT_EQ(id, m.id) << m.name;
    }
    EXPECT_EQ(box.GetMiscStatus(), 0x20191U);
}

// The limits are 4000 bytes for the statement, 145 for the navigation message and 1000 for the
// result message. A text over a limit is refused whole, with a message giving both sizes. The long
// statement is 27 + 4111 + 1 = 4139 bytes.
TEST_F(InquiretCtrlTest, TextsLongerThanTheDatabaseHoldsAreRefusedWhole) {
    const std::string longQuery = "select A from T where B = '" + std::string(4111, 'x') + "'";
    ASSERT_EQ(longQuery.size(), 4139U);
    struct Case {
        std::string what, resFormat, navMsg, query, message;
    };
    const Case cases[] = {
        {"statement", "&", "Nav", longQuery,
         "The Database Query field can hold at most 4000 bytes, but it has 4139. Please "
         "shorten it."},
        {"navigation message", "&", std::string(146, 'n'), "select A from T",
         "The Navigation Message field can hold at most 145 bytes, but it has 146. Please "
         "shorten it."},
        {"result message", std::string(1012, 'r'), "Nav", "select A from T",
         "The Result Message field can hold at most 1000 bytes, but it has 1012. Please "
         "shorten it."},
    };
    for (const Case& c : cases) {
        CInquiretCtrl control{ui};
        ui::ScriptedMessages shown;
        Variant result;
        ASSERT_EQ(Call(control, "SetProperties",
                       {Variant::String("Query_Box_2"), Variant::String("k"),
                        Variant::String("c"), Variant::String(c.resFormat),
                        Variant::String(c.navMsg), Variant::String(c.query)},
                       &result),
                  ole::HrOk)
            << c.what;
        EXPECT_FALSE(result.boolValue()) << c.what;
        EXPECT_EQ(shown.texts(), std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(control.m_strLabel, "") << c.what << ": nothing is stored";
        EXPECT_EQ(control.m_strQueryForControl, "") << c.what;
        EXPECT_FALSE(control.IsModified()) << c.what;
    }
    Variant result;
    // "select " (7) plus 3993 characters is exactly 4000 bytes, which fits.
    ASSERT_EQ(Call(box, "SetProperties",
                   {Variant::String("L"), Variant::String("K"), Variant::String("C"),
                    Variant::String(std::string(1000, 'r')), Variant::String(std::string(145, 'n')),
                    Variant::String("select " + std::string(3993, 'a'))},
                   &result),
              ole::HrOk);
    EXPECT_TRUE(result.boolValue()) << "texts of exactly the limits fit";
    EXPECT_EQ(box.m_strQueryForControl.size(), 4000U);
}

TEST_F(InquiretCtrlTest, LoadedStateWithATooLongTextIsNotTested) {
    CInquiretCtrl source{ui};
    source.m_strQueryForControl = "select A from T where B = '" + std::string(4111, 'x') + "'";
    source.m_strNavMsgForControl = "Nav";
    source.m_strResFormatForControl = "&";
    source.m_bTested = 1;
    ole::MemoryStorage storage;
    ASSERT_EQ(source.Save(storage, true), ole::HrOk);
    // Loading keeps the over-long statement but clears m_bTested, even though the source saved it
    // as 1.
    ASSERT_EQ(box.Load(storage), ole::HrOk);
    EXPECT_EQ(box.m_strQueryForControl, source.m_strQueryForControl) << "the text is kept";
    EXPECT_EQ(box.m_bTested, 0) << "but it cannot count as tested";

    // The designer's Test Query refuses it before anything runs.
    const ole::WindowMessage rerun{RerunQueryMessage, 0, 0};
    // The rerun stops at the length check, so no substitution prompt is shown.
    box.DoVerb(ole::VerbPrimary, &rerun, {});
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>{"The Database Query field can hold at most 4000 "
                                       "bytes, but it has 4139. Please shorten it."});
    EXPECT_TRUE(ui->substitutionPrompts.empty());
}

// Statements of kinds the editor refuses, a bare "select" included, stop before any run and leave
// m_bTested at 0.
TEST_F(InquiretCtrlTest, TestQueryRefusesStatementKindsTheEditorRefuses) {
    for (const char* statement : {"drop table ITEMS", "create table X (A int)", "select"}) {
        ui::ScriptedMessages shown;
        box.m_strQueryForControl = statement;
        box.m_strNavMsgForControl = "Nav";
        const ole::WindowMessage rerun{RerunQueryMessage, 0, 0};
        box.DoVerb(ole::VerbPrimary, &rerun, {});
        EXPECT_EQ(shown.texts(), std::vector<std::string>{InvalidStatementKindMessage})
            << statement << ": refused before connecting";
        EXPECT_EQ(box.m_bTested, 0) << statement;
    }
}

TEST_F(InquiretCtrlTest, DialogsOfAVerbBelongToTheHostWindow) {
    // Any address stands for the host's window: the scripted dialogs only record it.
    auto* window = reinterpret_cast<wxWindow*>(static_cast<std::uintptr_t>(0x1000));
    // The verb's window becomes the editor's parent but is not kept in ui->parent.
    box.DoVerb(ole::VerbPrimary, nullptr, {window, {}});
    EXPECT_EQ(ui->editorParents, std::vector<wxWindow*>{window});
    EXPECT_EQ(ui->parent, nullptr) << "the window is the verb's only";

    box.m_strQueryForControl = "select A from T where B = &b";
    box.m_strNavMsgForControl = "Nav";
    const ole::WindowMessage rerun{RerunQueryMessage, 0, 0};
    box.DoVerb(ole::VerbPrimary, &rerun, {window, {}});  // Test Query; the author cancels
    EXPECT_EQ(ui->substitutionParents, std::vector<wxWindow*>{window});

    // A verb that gives no window hands the editor a null parent.
    box.DoVerb(ole::VerbPrimary, nullptr, {});
    EXPECT_EQ(ui->editorParents.back(), nullptr) << "a host that gives no window";
}

// The properties verb shows one General page in the "Inquiret Control" frame. It neither opens the
// editor nor marks the box modified.
TEST_F(InquiretCtrlTest, PropertiesVerbShowsTheGeneralPage) {
    EXPECT_EQ(box.DoVerb(VerbProperties, nullptr, {}), ole::HrOk);
    EXPECT_EQ(ui->propertyFrames, std::vector<std::string>{"Inquiret Control"});
    EXPECT_EQ(ui->propertyPages, std::vector<std::string>{"General"});
    EXPECT_EQ(ui->editorRuns, 0);
    EXPECT_FALSE(box.IsModified());
}

}  // namespace
}  // namespace vpx::querybox
