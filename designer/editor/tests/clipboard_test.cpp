// Copy and Paste of boxes with the real Message Box and Query Box controls: the pasted box is a
// true copy made from the control's saved state, with its own label, no keyword and the fixed
// paste rectangle; anything else on the clipboard is refused.
#include <array>
#include <cstdint>
#include <limits>

#include "editor_fixture.h"
#include "vpx/editor/item_clipboard.h"
#include "vpx/ole/control_factory.h"

namespace vpx::editor::testing {
namespace {

using document::CStatewrightCntrItem;

// Fixture that starts and ends each test with an empty clipboard; the clipboard is one shared
// object, as the cross-diagram test shows, so a copy left by one test would otherwise offer Paste
// in the next.
class Clipboard : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        // The real Query Box takes the class over from the fake one.
        ASSERT_EQ(ole::RegisterServer(QUERY_BOX_MODULE), ole::HrOk);
        editor::Clipboard().Empty();
    }
    void TearDown() override {
        editor::Clipboard().Empty();
        EditorTest::TearDown();
    }

    // The member writes its answer through the by-reference variant; the value starts empty, so a
    // member that writes nothing gives an empty string.
    std::string OutText(CStatewrightCntrItem& item, const std::string& member) {
        ole::Variant value = ole::Variant::String("");
        std::array<ole::Variant, 1> args{ole::Variant::RefTo(&value)};
        editor->Call(item, member, args);
        return value.Text();
    }
    void SetFlag(CStatewrightCntrItem& item, const std::string& member, bool on) {
        std::array<ole::Variant, 1> args{ole::Variant::Bool(on)};
        ASSERT_TRUE(editor->Call(item, member, args)) << member;
    }
    // OnEditCopy copies the current item, so the source is made current first; the pasted item or
    // null is returned.
    CStatewrightCntrItem* CopyAndPaste(CStatewrightCntrItem& source) {
        editor->m_pCurrentItem = &source;
        editor->OnEditCopy();
        EXPECT_TRUE(editor->CanPaste()) << "a copied box offers Paste";
        return editor->PasteItem();
    }
};

// With the counter already at the largest int32 value, the next number is 1 rather than one past
// it.
TEST_F(Clipboard, APasteAfterACounterAtTheTypesEndIsNumberedOne) {
    CStatewrightCntrItem* source = MessageBox({300, 200, 400, 300});
    doc->m_nMessageBoxCount = std::numeric_limits<std::int32_t>::max();
    CStatewrightCntrItem* pasted = CopyAndPaste(*source);
    ASSERT_NE(pasted, nullptr) << (messages.texts().empty() ? "" : messages.texts()[0]);
    EXPECT_EQ(pasted->m_strLabel, "Message_Box_1");
}

TEST_F(Clipboard, APastedMessageBoxIsACopyWithTheNextLabelNoKeywordAndThePasteRectangle) {
    CStatewrightCntrItem* source = MessageBox({300, 200, 400, 300});
    Press(*source, "SetComment", "greeting tip");
    Press(*source, "UpdateKeyword", "hello");
    Press(*source, "SetMsgTextForDB", "Welcome to the bank");
    Press(*source, "SetInitialState", "TRUE");
    // Counts and the modified flag are taken after the setup presses, so the checks below see only
    // what the paste changes.
    const std::size_t records = editor->UndoHistory().size();
    const std::size_t items = doc->Items().size();
    doc->SetModifiedFlag(false);

    CStatewrightCntrItem* pasted = CopyAndPaste(*source);
    ASSERT_NE(pasted, nullptr) << (messages.texts().empty() ? "" : messages.texts()[0]);
    ASSERT_NE(pasted, source);
    EXPECT_EQ(doc->Items().size(), items + 1);
    EXPECT_EQ(pasted->m_strLabel, "Message_Box_2");
    // The label is checked both on the item and through the control, so the control was given the
    // new label too.
    EXPECT_EQ(Ask(*pasted, "Label"), "Message_Box_2");
    EXPECT_EQ(Ask(*pasted, "Keyword"), "");
    EXPECT_EQ(Ask(*pasted, "MessageTextForDB"), "Welcome to the bank");
    // The source's initial state was set TRUE; the copy comes back FALSE, and its rectangle is the
    // fixed paste one, not the source's (300, 200, 400, 300).
    EXPECT_EQ(Ask(*pasted, "GetInitialState"), "FALSE");
    EXPECT_EQ(pasted->m_rect, (ole::Rect{-25, -10, 55, 55}));
    EXPECT_EQ(window.tips.back(), "greeting tip");
    const DiagramNode* node = FindDiagramNode(pasted);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->label, "Message_Box_2");
    EXPECT_EQ(node->text, "Welcome to the bank");
    // The diagram model gets a node of its own for the copy, with a state id apart from the
    // source's.
    EXPECT_NE(node->stateId, FindDiagramNode(source)->stateId);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(editor->UndoHistory().size(), records) << "a paste is not recorded";
    EXPECT_EQ(editor->m_pCurrentItem, source) << "a paste keeps the current item";

    // The source is untouched and the clipboard still holds the copy for a second paste.
    EXPECT_EQ(Ask(*source, "Keyword"), "hello");
    EXPECT_EQ(Ask(*source, "Label"), "Message_Box_1");
    CStatewrightCntrItem* again = editor->PasteItem();
    ASSERT_NE(again, nullptr);
    // The counter stood at 2 after the first paste, so a second paste from the same clipboard
    // content gives 3.
    EXPECT_EQ(again->m_strLabel, "Message_Box_3");
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(Clipboard, APastedQueryBoxKeepsItsQueryButIsUntestedAndUsesThisDocumentsDataSource) {
    CStatewrightCntrItem* source = QueryBox({300, 200, 400, 300});
    ASSERT_EQ(source->ClassId(), document::QueryBoxClassId);
    Press(*source, "SetQueryForDBUndo", "select name from accounts");
    Press(*source, "SetNavMsgForDBUndo", "1 next");
    Press(*source, "SetResFormForDBUndo", "%name%");
    Press(*source, "UpdateKeyword", "balance");
    SetFlag(*source, "SetStatus", true);
    // The status is set and read back TRUE first, so the FALSE on the copy comes from the paste
    // itself.
    ASSERT_EQ(OutText(*source, "GetStatusUndo"), "TRUE");

    CStatewrightCntrItem* pasted = CopyAndPaste(*source);
    ASSERT_NE(pasted, nullptr) << (messages.texts().empty() ? "" : messages.texts()[0]);
    EXPECT_EQ(pasted->Kind(), document::ItemKind::QueryBox);
    EXPECT_EQ(pasted->m_strLabel, "Query_Box_2");
    EXPECT_EQ(Ask(*pasted, "Keyword"), "");
    EXPECT_EQ(OutText(*pasted, "GetStatusUndo"), "FALSE") << "a pasted query counts as untested";
    EXPECT_EQ(Ask(*pasted, "QueryForDB"), "select name from accounts");
    EXPECT_EQ(pasted->m_rect, (ole::Rect{-25, -10, 55, 55}));
    const DiagramNode* node = FindDiagramNode(pasted);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->query, "select name from accounts");
    EXPECT_EQ(node->navigationMessage, "1 next");
    EXPECT_EQ(node->resultFormat, "%name%");
    EXPECT_EQ(OutText(*source, "GetStatusUndo"), "TRUE") << "the source stays tested";
}

// The copy is made in the fixture's editor and pasted by a second editor on its own document; that
// document's counter at 7 makes the label Message_Box_8, and only its item list grows.
TEST_F(Clipboard, ABoxCopiedInOneDiagramPastesIntoAnother) {
    CStatewrightCntrItem* source = MessageBox({300, 200, 400, 300});
    Press(*source, "SetMsgTextForDB", "Shared text");
    editor->m_pCurrentItem = source;
    editor->OnEditCopy();

    document::CStatewrightDoc other;
    other.m_nMessageBoxCount = 7;
    RecordingWindow otherWindow;
    DiagramEditor otherEditor(other, otherWindow);
    ASSERT_TRUE(otherEditor.CanPaste());
    CStatewrightCntrItem* pasted = otherEditor.PasteItem();
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(&pasted->GetDocument(), &other);
    EXPECT_EQ(pasted->m_strLabel, "Message_Box_8");
    EXPECT_EQ(other.Items().size(), 1u);
}

TEST_F(Clipboard, CopyOfALinkOrOfNothingLeavesTheClipboardAlone) {
    CStatewrightCntrItem* a = MessageBox({100, 100, 200, 160});
    CStatewrightCntrItem* b = MessageBox({400, 100, 500, 160});
    CStatewrightCntrItem* link = DrawLink({150, 130}, {450, 130});
    ASSERT_NE(link, nullptr);
    // The link and then no current item are tried in turn; neither puts a format on the emptied
    // clipboard.
    for (CStatewrightCntrItem* current : {link, static_cast<CStatewrightCntrItem*>(nullptr)}) {
        editor->m_pCurrentItem = current;
        editor->OnEditCopy();
        EXPECT_EQ(editor::Clipboard().FirstFormat(), ClipboardFormat::None);
        EXPECT_FALSE(editor->CanPaste());
    }
    // The two boxes serve only as the link's ends.
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
}

// Undo of a deleted Query Box gives the new box the stored result columns of the deleted one.
TEST_F(Clipboard, UndoOfADeletedQueryBoxRestoresItsStoredColumns) {
    CStatewrightCntrItem* box = QueryBox({300, 200, 400, 300});
    const IndexInfoList columns{{"name", "0", "custname", 1, 1}, {"balance", "1", "bal", 0, 1}};
    PointerList pointers{const_cast<IndexInfoList*>(&columns)};
    // The columns go in through a pointer call and the session flag through a Bool call before the
    // box is deleted.
    ASSERT_TRUE(editor->CallWithPointer(*box, "SetIndexInfoList", &pointers));
    SetFlag(*box, "SetSessionVar", true);
    editor->m_pCurrentItem = box;
    editor->DeleteSelection();
    ASSERT_EQ(doc->Items().size(), 0u) << "the box was deleted";
    editor->UndoLastAction();
    ASSERT_EQ(doc->Items().size(), 1u);
    // The restored box is a new item, read from the list rather than through the deleted pointer.
    CStatewrightCntrItem* back = doc->Items()[0].get();
    EXPECT_EQ(OutText(*back, "GetSessionVarUndo"), "TRUE");
    ole::Variant list;
    std::array<ole::Variant, 1> out{ole::Variant::RefTo(&list)};
    ASSERT_TRUE(editor->Call(*back, "GetIndexInfoList", out));
    ASSERT_NE(list.address(), nullptr);
    // The list comes back as an address in the variant; its contents, not the pointer, are
    // compared with the columns stored.
    EXPECT_EQ(*static_cast<const IndexInfoList*>(list.address()), columns);
}

// One kind of clipboard content that Paste must refuse.
struct Refusal {
    const char* name;
    // Puts the content on the clipboard after the fixture has emptied it.
    void (*fill)();
    // Paste is offered for any object; what the object holds shows only when it is pasted.
    bool offered;
};

class PasteRefused : public Clipboard, public ::testing::WithParamInterface<Refusal> {};

TEST_P(PasteRefused, WithTheMessageNoNewItemAndAnEmptiedClipboard) {
    MessageBox({100, 100, 200, 160});
    GetParam().fill();
    const std::size_t items = doc->Items().size();
    // Only the Text and Empty cases are not offered; the three object cases are offered and then
    // refused on Paste.
    EXPECT_EQ(editor->CanPaste(), GetParam().offered);
    EXPECT_EQ(editor->PasteItem(), nullptr);
    EXPECT_EQ(doc->Items().size(), items);
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_EQ(messages.texts()[0], "Cannot paste item. Invalid format.");
    // A refused paste also empties the clipboard, so Paste is not offered again for the same
    // content.
    EXPECT_EQ(editor::Clipboard().FirstFormat(), ClipboardFormat::None);
}

// A storage that carries only a class id and no saved state, so even a Message Box class id gives
// a box that cannot be read.
std::unique_ptr<ole::MemoryStorage> StorageOfClass(const ole::Guid& clsid) {
    auto storage = std::make_unique<ole::MemoryStorage>();
    storage->SetClassId(clsid);
    return storage;
}

// Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Clipboard, PasteRefused,
    ::testing::Values(
        Refusal{"Text", [] { editor::Clipboard().SetText("hello"); }, false},
        Refusal{"Empty", [] { editor::Clipboard().Empty(); }, false},
        Refusal{"Link", [] { editor::Clipboard().SetObject(StorageOfClass(document::LinkClassId)); },
                true},
        Refusal{"UnknownClass",
                [] {
                    editor::Clipboard().SetObject(
                        StorageOfClass(ole::Guid{0x1, 0x2, 0x3, {0, 0, 0, 0, 0, 0, 0, 4}}));
                },
                true},
        Refusal{"UnreadableBox",
                [] { editor::Clipboard().SetObject(StorageOfClass(document::MessageBoxClassId)); },
                true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vpx::editor::testing
