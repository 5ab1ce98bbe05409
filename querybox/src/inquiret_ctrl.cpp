/*
 * The Query Box control keeps the statement, the messages, the label and the column records, saves
 * and loads them as one stream, draws itself and answers verbs. A verb opens the property pages,
 * reruns the stored statement or opens the query editor. Rerun and Edit both work through the
 * process-wide QueryRunState, which the editor and the run functions also use. Store and StoreFlag
 * set m_bModified only when a value actually changes, and a successful Load clears it.
 */
#include "vpx/querybox/inquiret_ctrl.h"

#include "vpx/ole/archive.h"
#include "vpx/querybox/index_info_archive.h"
#include "vpx/querybox/inquiret_prop_page.h"
#include "vpx/querybox/query_run.h"
#include "vpx/querybox/query_variables.h"
#include "vpx/querybox/run_state.h"
#include "vpx/ui/message.h"

namespace vpx::querybox {

namespace {

// The smallest saved record: three empty strings and two 32-bit flags.
constexpr std::size_t kMinRecordBytes = 3 + 4 + 4;

}  // namespace

// Dereferences the parsed result without a check, so QueryBoxClassIdText must parse.
ole::Guid QueryBoxClassId() {
    return *ole::Guid::Parse(QueryBoxClassIdText);
}

CInquiretCtrl::CInquiretCtrl(std::shared_ptr<QueryUi> ui) : ui_(std::move(ui)) {
    AddProperties();
    AddMethods();
    AddListMethods();
    // Every control of the class has the same members: one description serves them all.
    static const std::shared_ptr<const ole::TypeInfo> classInfo =
        dispatch_.BuildClassInfo(QueryBoxClassId(), *ole::Guid::Parse(QueryBoxInterfaceIdText),
                                 *ole::Guid::Parse(QueryBoxEventsIdText));
    classInfo_ = classInfo;
}

CInquiretCtrl::~CInquiretCtrl() = default;

std::uint32_t CInquiretCtrl::GetMiscStatus() const {
    return ole::MiscStatusRecomposeOnResize | ole::MiscStatusCantLinkInside |
           ole::MiscStatusInsideOut | ole::MiscStatusActivateWhenVisible |
           ole::MiscStatusSetClientSiteFirst;
}

// The comparison is exact, letter case included. An equal value leaves m_bModified as it was.
void CInquiretCtrl::Store(std::string& field, const std::string& value) {
    if (field != value) {
        field = value;
        m_bModified = true;
    }
}

void CInquiretCtrl::StoreFlag(std::int32_t& field, bool value) {
    // Compares against the normalised 1 or 0, so a field holding any other nonzero value counts as
    // changed even when value is true.
    if (field != (value ? 1 : 0)) {
        field = value ? 1 : 0;
        m_bModified = true;
    }
}

void CInquiretCtrl::BuildQueryForDB() {
    // The database form is derived from the control's statement. m_bModified is set only if that
    // derived form differs from the stored one.
    Store(m_strQueryForDB, BuildQueryForDBText(m_strQueryForControl));
}

// The stream order is: version, nine texts, tested flag, initial state, label, comment, store
// flag, record count, keyword, then the records. The count comes before the keyword, so
// Deserialize must read them in that same order.
ole::Bytes CInquiretCtrl::Serialize() {
    ole::ArchiveWriter out;
    out.Float(m_fVersion);
    for (const std::string* text :
         {&m_strQueryForDB, &m_strNavMsgForDB, &m_strResFormatForDB, &m_strQueryForControl,
          &m_strNavMsgForControl, &m_strResFormatForControl, &QueryAppDsn, &QueryAppUser,
          &QueryAppPassword}) {
        out.String(*text);
    }
    out.Long(m_bTested);
    out.String(m_strInitialState);
    out.String(m_strLabel);
    out.String(m_strComment);
    out.Long(m_bStoreColumns);
    out.Long(static_cast<std::int32_t>(m_IndexInfoList.size()));
    out.String(m_strKeyword);
    for (IndexInfo& record : m_IndexInfoList) {
        WriteIndexInfo(out, record);
    }
    return out.Take();
}

void CInquiretCtrl::Deserialize(const ole::Bytes& bytes) {
    ole::ArchiveReader in(bytes);
    in.Float();  // any version is read the same way
    // Every value is read into locals first. An exception from any read, or from the count check,
    // leaves the control's members unchanged.
    std::string texts[9];
    for (std::string& text : texts) {
        text = in.String();
    }
    const std::int32_t tested = in.Long();
    std::string initialState = in.String();
    std::string label = in.String();
    std::string comment = in.String();
    const std::int32_t storeColumns = in.Long();
    // The count is bounded by the bytes left after the keyword. For example, with 110 bytes left,
    // at most 110 / 11 = 10 records fit, so a count of 11 is refused.
    const std::int32_t count = in.Long();
    std::string keyword = in.String();
    // The count is bounded by what the stream still holds before any record is read.
    if (count < 0 || static_cast<std::size_t>(count) > in.remaining() / kMinRecordBytes) {
        throw ole::StorageError("the Query Box state claims " + std::to_string(count) +
                                " column records but holds fewer");
    }
    IndexInfoList records;
    for (std::int32_t i = 0; i < count; ++i) {
        records.push_back(ReadIndexInfo(in));
    }
    m_strQueryForDB = std::move(texts[0]);
    m_strNavMsgForDB = std::move(texts[1]);
    m_strResFormatForDB = std::move(texts[2]);
    m_strQueryForControl = std::move(texts[3]);
    m_strNavMsgForControl = std::move(texts[4]);
    m_strResFormatForControl = std::move(texts[5]);
    QueryAppDsn = std::move(texts[6]);
    QueryAppUser = std::move(texts[7]);
    QueryAppPassword = std::move(texts[8]);
    // A text longer than the database holds cannot count as tested: it must be shortened and run.
    m_bTested = LengthProblem(m_strQueryForControl, m_strNavMsgForControl, m_strResFormatForControl)
                    ? 0
                    : tested;
    m_strInitialState = std::move(initialState);
    m_strLabel = std::move(label);
    m_strComment = std::move(comment);
    m_bStoreColumns = storeColumns;
    m_strKeyword = std::move(keyword);
    m_IndexInfoList = std::move(records);
}

// A storage error becomes HrFail and leaves m_bModified as it was. After a write, the flag is
// cleared only when clearModified asks for it.
ole::HResult CInquiretCtrl::Save(ole::Storage& storage, bool clearModified) {
    try {
        storage.WriteStream(QueryBoxStream, Serialize());
    } catch (const ole::StorageError&) {
        return ole::HrFail;
    }
    if (clearModified) {
        m_bModified = false;
    }
    return ole::HrOk;
}

// A missing stream or one that fails to read returns HrFail without touching the control. Success
// clears m_bModified, since the state now matches storage.
ole::HResult CInquiretCtrl::Load(const ole::Storage& storage) {
    const std::optional<ole::Bytes> bytes = storage.ReadStream(QueryBoxStream);
    if (!bytes) {
        return ole::HrFail;
    }
    try {
        Deserialize(*bytes);
    } catch (const ole::StorageError&) {
        return ole::HrFail;
    }
    m_bModified = false;
    return ole::HrOk;
}

void CInquiretCtrl::Draw(ole::DrawContext& dc, const ole::Rect& bounds) {
    m_rcBounds = bounds;
    DrawQueryBox(dc, bounds, m_strLabel, m_strInitialState, m_strQueryForControl);
}

namespace {

// The host's window for the dialogs of one verb; cleared when the verb ends.
class ParentForVerb {
  public:
    // Gives the dialogs of one verb the host's window and clears it on destruction, also when the
    // verb's code throws. A null ui makes both steps do nothing.
    ParentForVerb(QueryUi* ui, wxWindow* parent) : ui_(ui) {
        if (ui_ != nullptr) {
            ui_->SetParentWindow(parent);
        }
    }
    ParentForVerb(const ParentForVerb&) = delete;
    ParentForVerb& operator=(const ParentForVerb&) = delete;
    ~ParentForVerb() {
        if (ui_ != nullptr) {
            ui_->SetParentWindow(nullptr);
        }
    }

  private:
    QueryUi* ui_;
};

}  // namespace

// Hide returns at once. The properties verb shows the pages, and a message equal to
// RerunQueryMessage reruns. Every other verb, including one with a null message, opens the editor.
// The parent guard lives through whichever branch runs.
ole::HResult CInquiretCtrl::DoVerb(std::int32_t verb, const ole::WindowMessage* message,
                                   const ole::VerbSite& site) {
    if (verb == ole::VerbHide) {
        return ole::HrOk;  // the host hiding an inside-out control: it has no window to hide
    }
    const ParentForVerb parent(ui_.get(), site.parent);
    if (verb == VerbProperties) {
        ShowProperties();
    } else if (message != nullptr && message->message == RerunQueryMessage) {
        Rerun();
    } else {
        Edit();
    }
    return ole::HrOk;
}

void CInquiretCtrl::ShowProperties() {
    if (ui_) {
        ui_->ShowPropertyPages(QueryBoxClassName, {PropPageCaption});
    }
}

void CInquiretCtrl::Changed() {
    if (site_ != nullptr) {
        site_->OnControlChanged();
    }
}

// The stored texts are copied into the run state before the ui check, so they are set even without
// a ui. Then come the kind and length checks, the variable prompt, a test execution and the real
// run with the stored records. Each stage stops at its first failure.
void CInquiretCtrl::Rerun() {
    RunState& run = QueryRunState;
    run.WorkingQuery = m_strQueryForControl;
    run.RunNavMsg = m_strNavMsgForControl;
    run.RunResFormat = m_strResFormatForControl;
    run.TypedQuery = m_strQueryForControl;
    if (!ui_) {
        return;
    }
    // The statement may come from a document or a member call, not from the editor: it gets the
    // editor's checks on kind and length before it runs.
    std::optional<std::string> refusal;
    if (!IsValidStatementKind()) {
        refusal = InvalidStatementKindMessage;
    } else {
        refusal =
            LengthProblem(m_strQueryForControl, m_strNavMsgForControl, m_strResFormatForControl);
    }
    if (refusal) {
        ui::ShowMessage(*refusal, QueryCaption, ui::Icon::Warning);
        run.RunSucceeded = 0;
        return;
    }
    PromptForVariables(*ui_);
    if (run.VariablesReady == 0) {
        return;
    }
    TestExecuteQuery();
    if (run.RunSucceeded == 0) {
        return;
    }
    // A failing real run records RunSucceeded as 0 even though the test execution had succeeded.
    if (!RunQuery(&m_IndexInfoList, m_bStoreColumns, *ui_)) {
        run.RunSucceeded = 0;
    }
    // Only a full success marks the control tested and tells the site.
    if (run.RunSucceeded == 1) {
        StoreFlag(m_bTested, true);
        Changed();
    }
}

// Loads the editor and the LastGood* values from the control and runs the editor. Afterwards the
// control takes its texts from the run state's LastGood* values, not from the editor's own texts.
void CInquiretCtrl::Edit() {
    RunState& run = QueryRunState;
    m_Editor.statement = m_strQueryForControl;
    m_Editor.navMsg = m_strNavMsgForControl;
    m_Editor.resultMsg = m_strResFormatForControl;
    run.LastGoodQuery = m_strQueryForControl;
    run.LastGoodNavMsg = m_strNavMsgForControl;
    run.LastGoodResFormat = m_strResFormatForControl;
    m_Editor.list = &m_IndexInfoList;
    m_Editor.listChanged = &m_bListChanged;
    m_Editor.checkState = m_bStoreColumns;
    m_Editor.runSucceeded = 0;
    if (!ui_) {
        return;
    }
    // Copied before the editor runs, to detect record changes made through m_Editor.list.
    const IndexInfoList recordsBefore = m_IndexInfoList;
    ui_->RunQueryEditor(m_Editor);

    // The store flag follows the check state of the last successful run, not the checkbox as it
    // was left.
    StoreFlag(m_bStoreColumns, m_Editor.checkAtLastSuccess == 1);
    if (m_bStoreColumns == 0) {
        // Records are kept only while their columns are stored.
        m_IndexInfoList.clear();
    }
    // A later cancelled or failed run clears the list-changed flag, but records that an earlier
    // run of this opening changed are still a change to save.
    if (m_bListChanged == 1 || !(m_IndexInfoList == recordsBefore)) {
        m_bModified = true;
    }
    Store(m_strQueryForControl, run.LastGoodQuery);
    Store(m_strNavMsgForControl, run.LastGoodNavMsg);
    Store(m_strResFormatForControl, run.LastGoodResFormat);
    Store(m_strNavMsgForDB, DoubleSingleQuotes(run.LastGoodNavMsg));
    Store(m_strResFormatForDB, DoubleSingleQuotes(run.LastGoodResFormat));
    BuildQueryForDB();
    // The control counts as tested only when the variables, the editor's run and the shared run
    // state all report success.
    if (run.VariablesReady == 1 && m_Editor.runSucceeded == 1 && run.RunSucceeded == 1) {
        StoreFlag(m_bTested, true);
    }
    // The site is told after every editing session, whether or not anything changed.
    Changed();
}

}  // namespace vpx::querybox
