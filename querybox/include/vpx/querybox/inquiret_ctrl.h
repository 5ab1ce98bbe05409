// The Query Box control: the state box that runs an SQL statement against the application's
// own data source and sends the formatted result. The designer creates one per Query Box item
// by class id, calls its members by name, lets it draw itself and save itself into the item's
// storage, and activates it by verb: the primary verb opens the Query Editor, a verb that comes
// with RerunQueryMessage re-runs the stored statement.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "vpx/ole/control.h"
#include "vpx/querybox/query_editor.h"
#include "vpx/querybox/query_ui.h"
#include "vpx/shared/index_info.h"

namespace vpx::querybox {

inline constexpr const char* QueryBoxClassIdText = "{7F13710B-2CC7-11D6-920A-0050FC330321}";
inline constexpr const char* QueryBoxInterfaceIdText = "{7F137109-2CC7-11D6-920A-0050FC330321}";
inline constexpr const char* QueryBoxEventsIdText = "{7F13710A-2CC7-11D6-920A-0050FC330321}";
inline constexpr const char* QueryBoxProgId = "INQUIRET.InquiretCtrl.1";
inline constexpr const char* QueryBoxClassName = "Inquiret Control";
// The stream that holds the control's state inside its item's storage.
inline constexpr const char* QueryBoxStream = "Contents";
inline constexpr std::uint32_t RerunQueryMessage = 123456789;
// The verb by which a host asks a control to show its property pages.
inline constexpr std::int32_t VerbProperties = -7;

ole::Guid QueryBoxClassId();

class CInquiretCtrl : public ole::Control {
  public:
    explicit CInquiretCtrl(std::shared_ptr<QueryUi> ui);
    ~CInquiretCtrl() override;

    ole::Guid ClassId() const override { return QueryBoxClassId(); }
    ole::Dispatch* GetDispatch() override { return &dispatch_; }
    std::shared_ptr<const ole::TypeInfo> GetClassInfo() const override { return classInfo_; }
    std::uint32_t GetMiscStatus() const override;
    void SetSite(ole::ControlSite* site) override { site_ = site; }
    void Draw(ole::DrawContext& dc, const ole::Rect& bounds) override;
    ole::HResult Save(ole::Storage& storage, bool clearModified) override;
    ole::HResult Load(const ole::Storage& storage) override;
    bool IsModified() const override { return m_bModified; }
    ole::HResult DoVerb(std::int32_t verb, const ole::WindowMessage* message,
                        const ole::VerbSite& site) override;
    bool IsInPlaceActive() const override { return false; }
    void DeactivateInPlace() override {}

    // The saved state, field by field (version 2.0 first).
    ole::Bytes Serialize();
    // Reads a saved state; throws ole::StorageError (and changes nothing) when it is malformed.
    void Deserialize(const ole::Bytes& bytes);
    // Derives QueryForDB from QueryForControl and puts it.
    void BuildQueryForDB();

    std::int32_t m_bStoreColumns = 0;
    std::int32_t m_bListChanged = 0;
    IndexInfoList m_IndexInfoList;
    std::string m_strComment;
    std::string m_strLabel;
    std::string m_strInitialState = "FALSE";
    std::int32_t m_bTested = 0;
    std::string m_strQueryForDB;
    std::string m_strQueryForControl;
    std::string m_strNavMsgForControl;
    std::string m_strNavMsgForDB;
    std::string m_strResFormatForControl;
    std::string m_strResFormatForDB;
    std::string m_strKeyword;
    ole::Rect m_rcBounds;
    float m_fVersion = 2.0F;
    QueryEditor m_Editor;
    bool m_bModified = false;

  private:
    void AddProperties();
    void AddMethods();
    void AddListMethods();
    // Stores value when it differs in any character (letter case included) and marks the
    // control modified.
    void Store(std::string& field, const std::string& value);
    void StoreFlag(std::int32_t& field, bool value);
    void Rerun();
    void Edit();
    void ShowProperties();
    void Changed();

    ole::MemberDispatch dispatch_;
    std::shared_ptr<const ole::TypeInfo> classInfo_;
    std::shared_ptr<QueryUi> ui_;
    ole::ControlSite* site_ = nullptr;
    std::string caption_;  // the stock caption; not part of the saved state
};

// Draws a Query Box: the label (with ':'), the statement under it; the initial state with a
// bump edge and a red frame.
void DrawQueryBox(ole::DrawContext& dc, const ole::Rect& bounds, const std::string& label,
                  const std::string& initialState, const std::string& query);

}  // namespace vpx::querybox
