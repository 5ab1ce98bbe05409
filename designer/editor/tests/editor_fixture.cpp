/*
 * Implements the editor test fixture. SetUp registers the control servers, resets the app-wide and
 * editor state and the node list, and builds a document carrying data-source settings. It then
 * builds an editor over that document and the recording window, and attaches a test view. The
 * helpers place boxes and links through the same tool command, press and release that a user's
 * mouse produces. Members of a control are called or set through editor->Call, and its answer is
 * read from m_varResult.
 */
#include "editor_fixture.h"

#include <array>

#include "vpx/ole/control_factory.h"
#include "vpx/document/app_state.h"

namespace vpx::editor::testing {

void RecordingWindow::ActivateItem(document::CStatewrightCntrItem& item,
                                   const ole::WindowMessage* message) {
    // An item without a control is left alone.
    if (ole::Control* control = item.GetControl()) {
        // The control's primary verb is run at the item's rect, with no parent window.
        control->DoVerb(ole::VerbPrimary, message, ole::VerbSite{nullptr, item.m_rect});
    }
}

void EditorTest::SetUp() {
    // An ASSERT failing in SetUp ends the test before its body runs.
    ASSERT_EQ(ole::RegisterServer(MESSAGE_BOX_MODULE), ole::HrOk);
    ASSERT_EQ(ole::RegisterServer(FAKE_CONTROLS_MODULE), ole::HrOk);
    // Globals and the node list are reset before the document is made, so nothing from an earlier
    // test reaches it.
    document::ResetAppState();
    ResetEditorState();
    ClearDiagramNodeList();
    doc = std::make_unique<document::CStatewrightDoc>();
    // These are the values the query box's Field answers are checked against.
    doc->m_strAppDsn = "bankdsn";
    doc->m_strAppUser = "teller";
    doc->m_strAppPassword = "pw";
    editor = std::make_unique<DiagramEditor>(*doc, window);
    view = std::make_unique<TestView>(*editor);
    doc->AddView(view.get());
}

void EditorTest::TearDown() {
    if (doc) {
        // The view is detached before the document is destroyed, and the editor state is reset
        // last.
        doc->RemoveView(view.get());
    }
    doc.reset();
    ResetEditorState();
}

document::CStatewrightCntrItem* EditorTest::MessageBox(const LinkRect& r) {
    editor->OnToolCommand(CmdDrawMessageBox);
    editor->OnLButtonDown({r.left, r.top});
    // No mouse move happens between press and release. m_pLastCreatedItem is not cleared first, so
    // a failed placement returns whatever item was created last.
    editor->OnLButtonUp({r.right, r.bottom});
    return editor->m_pLastCreatedItem;
}

document::CStatewrightCntrItem* EditorTest::QueryBox(const LinkRect& r) {
    editor->OnToolCommand(CmdDrawQueryBox);
    editor->OnLButtonDown({r.left, r.top});
    editor->OnLButtonUp({r.right, r.bottom});
    return editor->m_pLastCreatedItem;
}

document::CStatewrightCntrItem* EditorTest::DrawLink(LinkPoint from, LinkPoint to, bool selfLoop) {
    // Cleared first, so a null result means the gesture made no link.
    editor->m_pLastCreatedItem = nullptr;
    editor->OnToolCommand(selfLoop ? CmdSelfTransition : CmdLinkStates);
    editor->OnLButtonDown(from);
    editor->OnMouseMove(to);
    editor->OnLButtonUp(to);
    return editor->m_pLastCreatedItem;
}

std::string EditorTest::Ask(document::CStatewrightCntrItem& item, const std::string& member) {
    ole::Variant result;
    // A failed Call gives "".
    return editor->Call(item, member) ? editor->m_varResult.Text() : std::string();
}

void EditorTest::Set(document::CStatewrightCntrItem& item, const std::string& name,
                     const std::string& value) {
    // The value is passed first and the field name second.
    std::array<ole::Variant, 2> args{ole::Variant::String(value), ole::Variant::String(name)};
    ASSERT_TRUE(editor->Call(item, "TestSet", args));
}

void EditorTest::Press(document::CStatewrightCntrItem& item, const std::string& member,
                       const std::string& value) {
    std::array<ole::Variant, 1> args{ole::Variant::String(value)};
    // A failed call is reported with the member's name.
    ASSERT_TRUE(editor->Call(item, member, args)) << member;
}

}  // namespace vpx::editor::testing
