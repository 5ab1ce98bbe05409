// The Message Box control: the state box that sends a fixed message. The designer hosts one per
// Message Box state, creates it from MessageBoxClassId, calls its members by name, lets it draw
// itself, saves it into the item's storage and opens its text editor with the primary verb.
//
// The control's logic here needs no window; the text editor that the primary verb opens is
// given to it (the module gives a wx one, tests a scripted one).
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "vpx/ole/control.h"

namespace vpx::controls {

inline constexpr const char* MessageBoxClassIdText = "{191080E5-9496-4877-9166-961C63B1C955}";
inline constexpr const char* MessageBoxInterfaceIdText = "{191080E6-9496-4877-9166-961C63B1C955}";
inline constexpr const char* MessageBoxEventsIdText = "{191080E7-9496-4877-9166-961C63B1C955}";
inline constexpr const char* MessageBoxClassName = "Message Box Control";
// The stream that holds the control's state inside its item's storage.
inline constexpr const char* MessageBoxStream = "Contents";
inline constexpr float MessageBoxStateVersion = 1.0F;

ole::Guid MessageBoxClassId();

// What a Message Box holds and saves.
struct MessageBoxState {
    std::string label;
    std::string keyword;
    std::string comment;
    std::string messageText;
    bool initialState = false;

    friend bool operator==(const MessageBoxState&, const MessageBoxState&) = default;
};

// The saved form: float version 1.0, then label, keyword, comment and message text as archive
// strings, then the initial-state mark as a 32-bit 0 or 1.
ole::Bytes SaveMessageBoxState(const MessageBoxState& state);
// Throws ole::StorageError for a truncated stream or an unknown version.
MessageBoxState LoadMessageBoxState(const ole::Bytes& bytes);

// Draws a box: the label (with ':') at the top, the message text under it; the initial state
// with a bump edge and a red frame.
void DrawMessageBox(ole::DrawContext& dc, const ole::Rect& bounds, const MessageBoxState& state);

// The editor of the message text that the primary verb opens over the host window.
class TextEditor {
  public:
    // Called once when the editor closes: the text typed, or nullopt when the author cancelled.
    using Done = std::function<void(std::optional<std::string>)>;

    virtual ~TextEditor() = default;
    // Opens over parent at rect with text; false when it cannot (no window).
    virtual bool Open(wxWindow* parent, const ole::Rect& rect, const std::string& text,
                      Done done) = 0;
    virtual bool IsOpen() const = 0;
    // Closes an open editor, keeping what was typed (Done runs with the text).
    virtual void Close() = 0;
};

class MessageBoxControl : public ole::Control {
  public:
    explicit MessageBoxControl(std::unique_ptr<TextEditor> editor);
    ~MessageBoxControl() override;

    ole::Guid ClassId() const override;
    ole::Dispatch* GetDispatch() override { return &dispatch_; }
    std::shared_ptr<const ole::TypeInfo> GetClassInfo() const override { return classInfo_; }
    std::uint32_t GetMiscStatus() const override;
    void SetSite(ole::ControlSite* site) override { site_ = site; }
    void Draw(ole::DrawContext& dc, const ole::Rect& bounds) override;
    ole::HResult Save(ole::Storage& storage, bool clearModified) override;
    ole::HResult Load(const ole::Storage& storage) override;
    bool IsModified() const override { return modified_; }
    ole::HResult DoVerb(std::int32_t verb, const ole::WindowMessage* message,
                        const ole::VerbSite& site) override;
    bool IsInPlaceActive() const override;
    void DeactivateInPlace() override;

    const MessageBoxState& state() const { return state_; }

  private:
    void AddMembers();
    // Stores value into field when it differs (case-sensitive), marking the control modified.
    void Store(std::string& field, const std::string& value);
    void EditorClosed(std::optional<std::string> text);
    // Sets each out-argument (in parameter order) to the text of its field; the result TRUE.
    static ole::HResult FillOut(const ole::ParamList& params,
                                std::initializer_list<const std::string*> fields,
                                ole::Variant* result);

    MessageBoxState state_;
    bool modified_ = false;
    ole::MemberDispatch dispatch_;
    std::shared_ptr<const ole::TypeInfo> classInfo_;
    std::unique_ptr<TextEditor> editor_;
    ole::ControlSite* site_ = nullptr;
};

}  // namespace vpx::controls
