/*
 * Implements the Message Box control's behaviour. Dispatch members registered by name and id read
 * and write the four text fields and the initial-state flag, while Save and Load go through the
 * state stream and Draw goes to DrawMessageBox. Changes made through Store or SetInitialState mark
 * the control modified only when a value actually differs; a successful Load always clears the
 * mark, and Save clears it on request. DoVerb opens the text editor with a callback to
 * EditorClosed, which later stores the typed text and tells the site, set through SetSite, that
 * the control changed and deactivated.
 */
#include <utility>

#include "vpx/controls/messagebox.h"

namespace vpx::controls {

namespace {

using ole::HResult;
using ole::ParamList;
using ole::Variant;

// Member ids of the dispatch interface, by position.
enum MemberIds : ole::MemberId {
    // Members are registered under these ids in AddMembers, so each id must stay distinct.
    IdLabel = 1,
    IdKeyword = 2,
    IdMessageTextForDB = 3,
    IdUpdateLabel = 4,
    IdSetComment = 5,
    IdUpdateKeyword = 6,
    IdGetCommentLabel = 7,
    IdGetComment = 8,
    IdSetInitialState = 9,
    IdGetInitialState = 10,
    IdSetMsgTextForDB = 11,
    IdGetProperties = 12,
    IdSetProperties = 13,
};

// The message a host sends with a verb to re-run a Query Box's statement; a Message Box has
// nothing to re-run, and opening its editor then would surprise the author.
constexpr std::uint32_t kRerunQueryMessage = 123456789;

// In-parameters are strings, and out-parameters are variants passed by reference, which FillOut
// writes through.
ole::ParamDesc Text(const char* name) {
    return {name, ole::VtBstr};
}

ole::ParamDesc Out(const char* name) {
    return {name, ole::VtByRefVariant};
}

// Returns the exact "TRUE" text that SetInitialState compares against, so a value read by
// GetInitialState sets the same flag back.
const char* FlagText(bool flag) {
    return flag ? "TRUE" : "FALSE";
}

}  // namespace

MessageBoxControl::MessageBoxControl(std::unique_ptr<TextEditor> editor)
    : editor_(std::move(editor)) {
    AddMembers();
    // Every control of the class has the same members: one description serves them all.
    static const std::shared_ptr<const ole::TypeInfo> classInfo =
        dispatch_.BuildClassInfo(MessageBoxClassId(), *ole::Guid::Parse(MessageBoxInterfaceIdText),
                                 *ole::Guid::Parse(MessageBoxEventsIdText));
    classInfo_ = classInfo;
}

MessageBoxControl::~MessageBoxControl() {
    // An editor closing now must not call back into a control that is going away.
    site_ = nullptr;
    // Close runs the Done callback into EditorClosed; with site_ already null, that callback only
    // stores the text and makes no site calls.
    if (editor_ && editor_->IsOpen()) {
        editor_->Close();
    }
}

void MessageBoxControl::Store(std::string& field, const std::string& value) {
    // The comparison is exact, so "Abc" replacing "abc" counts as a change, but setting the same
    // text leaves the modified mark as it is.
    if (field != value) {
        field = value;
        modified_ = true;
    }
}

void MessageBoxControl::AddMembers() {
    // The getter and setter hold a reference to a field of state_. Load assigns into state_ rather
    // than replacing it, so those references stay valid. Any value that is not a string is refused
    // with HrTypeMismatch and nothing is stored.
    const auto textProperty = [this](const char* name, ole::MemberId id, std::string& field) {
        dispatch_.AddProperty(
            name, id, ole::VtBstr, [&field](Variant* r) { r->SetString(field); },
            [this, &field](const Variant& v) {
                if (v.type() != ole::VtBstr) {
                    return ole::HrTypeMismatch;
                }
                Store(field, v.str());
                return ole::HrOk;
            });
    };
    textProperty("Label", IdLabel, state_.label);
    textProperty("Keyword", IdKeyword, state_.keyword);
    textProperty("MessageTextForDB", IdMessageTextForDB, state_.messageText);

    // These methods take their text through the parameter list, which reports its own failure; the
    // field is stored only when the read succeeds.
    const auto setter = [this](const char* name, ole::MemberId id, const char* param,
                               std::string& field) {
        dispatch_.AddMethod(name, id, {Text(param)}, ole::VtEmpty,
                            [this, &field](const ParamList& p, Variant*) {
                                std::string text;
                                HResult hr = p.Text(0, &text);
                                if (ole::Succeeded(hr)) {
                                    Store(field, text);
                                }
                                return hr;
                            });
    };
    setter("UpdateLabel", IdUpdateLabel, "sLabel", state_.label);
    setter("SetComment", IdSetComment, "sComment", state_.comment);
    setter("UpdateKeyword", IdUpdateKeyword, "sKeyword", state_.keyword);
    setter("SetMsgTextForDB", IdSetMsgTextForDB, "sMessageText", state_.messageText);

    dispatch_.AddMethod("GetComment", IdGetComment, {}, ole::VtBstr,
                        [this](const ParamList&, Variant* r) {
                            r->SetString(state_.comment);
                            return ole::HrOk;
                        });
    // Only the exact text "TRUE" sets the flag, and any other text, such as "true" or "1", clears
    // it. The control is marked modified only when the flag changes.
    dispatch_.AddMethod("SetInitialState", IdSetInitialState, {Text("sStatus")}, ole::VtEmpty,
                        [this](const ParamList& p, Variant*) {
                            std::string text;
                            HResult hr = p.Text(0, &text);
                            if (ole::Succeeded(hr) && (text == "TRUE") != state_.initialState) {
                                state_.initialState = text == "TRUE";
                                modified_ = true;
                            }
                            return hr;
                        });
    dispatch_.AddMethod("GetInitialState", IdGetInitialState, {}, ole::VtBstr,
                        [this](const ParamList&, Variant* r) {
                            r->SetString(FlagText(state_.initialState));
                            return ole::HrOk;
                        });
    // The out-parameters come in the order comment, label, keyword, unlike GetProperties, which
    // starts with the label.
    dispatch_.AddMethod("GetCommentLabel", IdGetCommentLabel,
                        {Out("pvarComment"), Out("pvarLabel"), Out("pvarKeyword")}, ole::VtBool,
                        [this](const ParamList& p, Variant* r) {
                            return FillOut(p, {&state_.comment, &state_.label, &state_.keyword}, r);
                        });
    dispatch_.AddMethod(
        "GetProperties", IdGetProperties,
        {Out("pvarLabel"), Out("pvarKeyword"), Out("pvarComment"), Out("pvarMessageText")},
        ole::VtBool, [this](const ParamList& p, Variant* r) {
            return FillOut(
                p, {&state_.label, &state_.keyword, &state_.comment, &state_.messageText}, r);
        });
    dispatch_.AddMethod(
        "SetProperties", IdSetProperties,
        {Text("sLabel"), Text("sKeyword"), Text("sComment"), Text("sMessageText")}, ole::VtBool,
        [this](const ParamList& p, Variant* r) {
            // Each field is stored separately, so the control is marked modified when any one of
            // the four differs.
            std::string texts[4];
            for (unsigned i = 0; i < 4; ++i) {
                if (HResult hr = p.Text(i, &texts[i]); ole::Failed(hr)) {
                    return hr;  // nothing is stored from a call with a wrong argument
                }
            }
            Store(state_.label, texts[0]);
            Store(state_.keyword, texts[1]);
            Store(state_.comment, texts[2]);
            Store(state_.messageText, texts[3]);
            r->SetBool(true);
            return ole::HrOk;
        });
}

// The number of fields decides how many out-parameters are read, starting at position 0, and all
// of them are collected before the first write.
HResult MessageBoxControl::FillOut(const ParamList& p,
                                   std::initializer_list<const std::string*> fields,
                                   Variant* result) {
    std::vector<Variant*> outs;
    for (unsigned i = 0; i < fields.size(); ++i) {
        Variant* out = nullptr;
        if (HResult hr = p.Out(i, &out); ole::Failed(hr)) {
            return hr;  // nothing is written through a call with a wrong argument
        }
        outs.push_back(out);
    }
    // The second pass writes field i into out-parameter i.
    unsigned i = 0;
    for (const std::string* field : fields) {
        outs[i++]->SetString(*field);
    }
    result->SetBool(true);
    return ole::HrOk;
}

ole::Guid MessageBoxControl::ClassId() const {
    return MessageBoxClassId();
}

// Returns a fixed set of flags, the same for every Message Box.
std::uint32_t MessageBoxControl::GetMiscStatus() const {
    return ole::MiscStatusRecomposeOnResize | ole::MiscStatusCantLinkInside |
           ole::MiscStatusInsideOut | ole::MiscStatusActivateWhenVisible |
           ole::MiscStatusSetClientSiteFirst;
}

void MessageBoxControl::Draw(ole::DrawContext& dc, const ole::Rect& bounds) {
    DrawMessageBox(dc, bounds, state_);
}

// A failed write returns HrFail and keeps the modified mark, so the control still reports unsaved
// changes. With clearModified false, the mark stays even after a good save.
HResult MessageBoxControl::Save(ole::Storage& storage, bool clearModified) {
    try {
        storage.WriteStream(MessageBoxStream, SaveMessageBoxState(state_));
    } catch (const ole::StorageError&) {
        return ole::HrFail;
    }
    if (clearModified) {
        modified_ = false;
    }
    return ole::HrOk;
}

// state_ is assigned only after the whole stream has loaded, so a missing or damaged stream
// returns HrFail and leaves the current state and modified mark untouched.
HResult MessageBoxControl::Load(const ole::Storage& storage) {
    const std::optional<ole::Bytes> bytes = storage.ReadStream(MessageBoxStream);
    if (!bytes) {
        return ole::HrFail;
    }
    try {
        state_ = LoadMessageBoxState(*bytes);
    } catch (const ole::StorageError&) {
        return ole::HrFail;
    }
    modified_ = false;
    return ole::HrOk;
}

HResult MessageBoxControl::DoVerb(std::int32_t verb, const ole::WindowMessage* message,
                                  const ole::VerbSite& site) {
    // Hide is handled before the message check, so it closes the editor even when sent with the
    // re-run message.
    if (verb == ole::VerbHide) {
        DeactivateInPlace();
        return ole::HrOk;
    }
    if (message != nullptr && message->message == kRerunQueryMessage) {
        return ole::HrOk;
    }
    // Any other verb opens the editor, since the verb number is not otherwise checked.
    if (!editor_) {
        return ole::HrFail;
    }
    // A second request while the editor is open is answered with OK, and no second editor is
    // opened.
    if (editor_->IsOpen()) {
        return ole::HrOk;
    }
    // The editor starts with the current message text, and the callback runs later, when the
    // editor closes.
    const bool opened =
        editor_->Open(site.parent, site.rect, state_.messageText,
                      [this](std::optional<std::string> text) { EditorClosed(std::move(text)); });
    return opened ? ole::HrOk : ole::HrFail;
}

void MessageBoxControl::EditorClosed(std::optional<std::string> text) {
    // A cancelled edit leaves the text unchanged, but the site is still told that the control
    // changed and deactivated.
    if (text) {
        Store(state_.messageText, *text);
    }
    if (site_ != nullptr) {
        site_->OnControlChanged();
        site_->OnControlDeactivated();
    }
}

bool MessageBoxControl::IsInPlaceActive() const {
    return editor_ && editor_->IsOpen();
}

void MessageBoxControl::DeactivateInPlace() {
    if (IsInPlaceActive()) {
        editor_->Close();
    }
}

}  // namespace vpx::controls
