// The Query Box's automation interface, member by member in dispatch-id order.
#include <array>

#include "vpx/querybox/inquiret_ctrl.h"
#include "vpx/querybox/run_state.h"
#include "vpx/ui/message.h"

namespace vpx::querybox {

namespace {

using ole::HResult;
using ole::ParamList;
using ole::Variant;

// Parameter descriptions by type: Text is a string, Flag is a boolean, and Out is a by-reference
// variant the method writes or reads through.
ole::ParamDesc Text(const char* name) {
    return {name, ole::VtBstr};
}

ole::ParamDesc Flag(const char* name) {
    return {name, ole::VtBool};
}

ole::ParamDesc Out(const char* name) {
    return {name, ole::VtByRefVariant};
}

// Only exactly 1 gives TRUE. Any other value, other nonzero ones included, gives FALSE.
const char* FlagText(std::int32_t flag) {
    return flag == 1 ? "TRUE" : "FALSE";
}

// Reads every text argument first, so that nothing is stored from a call with a wrong one.
template <std::size_t N>
HResult Texts(const ParamList& p, std::array<std::string, N>& out) {
    for (unsigned i = 0; i < N; ++i) {
        // Returns the first failing argument's result. Texts already read into out are then left
        // for the caller to discard.
        if (HResult hr = p.Text(i, &out[i]); ole::Failed(hr)) {
            return hr;
        }
    }
    return ole::HrOk;
}

// Fills each out-argument (in parameter order) with a text; the result TRUE.
HResult FillOut(const ParamList& p, std::initializer_list<std::string> texts, Variant* result) {
    std::vector<Variant*> outs;
    // Every out-pointer is fetched before any is written, so a failing argument leaves all
    // out-arguments and the result untouched.
    for (unsigned i = 0; i < texts.size(); ++i) {
        Variant* out = nullptr;
        if (HResult hr = p.Out(i, &out); ole::Failed(hr)) {
            return hr;
        }
        outs.push_back(out);
    }
    unsigned i = 0;
    for (const std::string& text : texts) {
        // Writes in the order of the initializer list, so each caller must list its texts in
        // parameter order.
        outs[i++]->SetString(text);
    }
    result->SetBool(true);
    return ole::HrOk;
}

}  // namespace

// Registers the eight text properties. Each getter returns its field. Each putter refuses a
// non-string variant with a type mismatch and otherwise stores through Store, so only a real
// change marks the control modified.
void CInquiretCtrl::AddProperties() {
    struct TextProperty {
        const char* name;
        ole::MemberId id;
        std::string* field;
    };
    // A put that changes any character, letter case included, is a change.
    const TextProperty properties[] = {
        {"QueryForDB", 1, &m_strQueryForDB},
        {"QueryForControl", 2, &m_strQueryForControl},
        {"NavMsgForControl", 3, &m_strNavMsgForControl},
        {"NavMsgForDB", 4, &m_strNavMsgForDB},
        {"ResFormatForControl", 5, &m_strResFormatForControl},
        {"ResFormatForDB", 6, &m_strResFormatForDB},
        {"Label", 7, &m_strLabel},
        {"Keyword", 8, &m_strKeyword},
    };
    for (const TextProperty& p : properties) {
        // The lambdas keep a pointer into this control (and the putter keeps this itself), so they
        // must not be called after the control is destroyed.
        std::string* field = p.field;
        dispatch_.AddProperty(
            p.name, p.id, ole::VtBstr, [field](Variant* r) { r->SetString(*field); },
            [this, field](const Variant& v) {
                if (v.type() != ole::VtBstr) {
                    return ole::HrTypeMismatch;
                }
                Store(*field, v.str());
                return ole::HrOk;
            });
    }
}

void CInquiretCtrl::AddMethods() {
    // Registers a one-text-argument method that stores through Store. A resultType of VtBool makes
    // it answer TRUE; any other type leaves the result untouched.
    const auto setter = [this](const char* name, ole::MemberId id, const char* param,
                               std::string* field, std::uint16_t resultType) {
        dispatch_.AddMethod(name, id, {Text(param)}, resultType,
                            [=, this](const ParamList& p, Variant* r) {
                                std::string text;
                                HResult hr = p.Text(0, &text);
                                // A failing argument leaves both the field and the result
                                // untouched and passes its HResult back to the caller.
                                if (ole::Succeeded(hr)) {
                                    Store(*field, text);
                                    if (resultType == ole::VtBool) {
                                        r->SetBool(true);
                                    }
                                }
                                return hr;
                            });
    };
    // Same as setter, but the argument is a boolean stored through StoreFlag as 1 or 0.
    const auto flagSetter = [this](const char* name, ole::MemberId id, const char* param,
                                   std::int32_t* field, std::uint16_t resultType) {
        dispatch_.AddMethod(name, id, {Flag(param)}, resultType,
                            [=, this](const ParamList& p, Variant* r) {
                                bool flag = false;
                                HResult hr = p.Flag(0, &flag);
                                if (ole::Succeeded(hr)) {
                                    StoreFlag(*field, flag);
                                    if (resultType == ole::VtBool) {
                                        r->SetBool(true);
                                    }
                                }
                                return hr;
                            });
    };
    // Registers a no-argument method that returns the field's current text.
    const auto getter = [this](const char* name, ole::MemberId id, std::string* field) {
        dispatch_.AddMethod(name, id, {}, ole::VtBstr, [field](const ParamList&, Variant* r) {
            r->SetString(*field);
            return ole::HrOk;
        });
    };

    // All three texts are read before anything is stored. They are then assigned together, and
    // only when at least one differs, which also marks the control modified.
    dispatch_.AddMethod(
        "SetDBInfo", 9, {Text("sAppDSN"), Text("sUsrName"), Text("sUsrPwd")}, ole::VtEmpty,
        [this](const ParamList& p, Variant*) {
            std::array<std::string, 3> t;
            if (HResult hr = Texts(p, t); ole::Failed(hr)) {
                return hr;
            }
            if (t[0] != QueryAppDsn || t[1] != QueryAppUser || t[2] != QueryAppPassword) {
                QueryAppDsn = t[0];
                QueryAppUser = t[1];
                QueryAppPassword = t[2];
                m_bModified = true;
            }
            return ole::HrOk;
        });
    flagSetter("SetStatus", 10, "TestStatus", &m_bTested, ole::VtEmpty);
    // Answers TRUE only when the flag is exactly 1.
    dispatch_.AddMethod("GetStatus", 11, {}, ole::VtBool, [this](const ParamList&, Variant* r) {
        r->SetBool(m_bTested == 1);
        return ole::HrOk;
    });
    setter("SetInitialState", 12, "Status", &m_strInitialState, ole::VtEmpty);
    getter("GetInitialState", 13, &m_strInitialState);
    setter("UpdateLabel", 14, "sDefaultLabel", &m_strLabel, ole::VtEmpty);
    setter("SetComment", 15, "sComment", &m_strComment, ole::VtEmpty);
    dispatch_.AddMethod("GetCommentLabel", 16,
                        {Out("pvarComment"), Out("pvarLabel"), Out("pvarstrKeyword")}, ole::VtBool,
                        [this](const ParamList& p, Variant* r) {
                            // Out-arguments in order: comment, label, keyword.
                            return FillOut(p, {m_strComment, m_strLabel, m_strKeyword}, r);
                        });
    getter("GetComment", 17, &m_strComment);
    // Answers TRUE when a record marked to store its column has this identifier, compared without
    // letter case. Records whose column is not stored never match.
    dispatch_.AddMethod("IsUniqueIDDefined", 18, {Text("sUniqueID")}, ole::VtBool,
                        [this](const ParamList& p, Variant* r) {
                            std::string id;
                            HResult hr = p.Text(0, &id);
                            if (ole::Failed(hr)) {
                                return hr;
                            }
                            bool defined = false;
                            for (const IndexInfo& record : m_IndexInfoList) {
                                defined = defined || (record.StoreColumnValue == 1 &&
                                                      EqualsIgnoringCase(record.UniqueID, id));
                            }
                            r->SetBool(defined);
                            return ole::HrOk;
                        });
    setter("UpdateKeyword", 20, "strKeyword", &m_strKeyword, ole::VtEmpty);
    dispatch_.AddMethod("GetProperties", 21,
                        {Out("pvarLabel"), Out("pvarKeyword"), Out("pvarComments"),
                         Out("pvarResFormat"), Out("pvarNavigationMessage"), Out("pvarQuery")},
                        ole::VtBool, [this](const ParamList& p, Variant* r) {
                            // Out-arguments in order: label, keyword, comment, result format,
                            // navigation message, statement.
                            return FillOut(
                                p,
                                {m_strLabel, m_strKeyword, m_strComment, m_strResFormatForControl,
                                 m_strNavMsgForControl, m_strQueryForControl},
                                r);
                        });
    // A length refusal shows a warning and answers FALSE with HrOk, so the call succeeds but
    // nothing is stored.
    dispatch_.AddMethod("SetProperties", 22,
                        {Text("lpsLabel"), Text("lpsKeyword"), Text("lpsComment"),
                         Text("lpsResFormat"), Text("lpsNavigationMessage"), Text("lpsQuery")},
                        ole::VtBool, [this](const ParamList& p, Variant* r) {
                            std::array<std::string, 6> t;
                            if (HResult hr = Texts(p, t); ole::Failed(hr)) {
                                return hr;
                            }
                            // Texts longer than the database holds are refused whole.
                            if (const auto problem = LengthProblem(t[5], t[4], t[3])) {
                                ui::ShowMessage(*problem, QueryCaption, ui::Icon::Warning);
                                r->SetBool(false);
                                return ole::HrOk;
                            }
                            std::string* fields[] = {&m_strLabel,
                                                     &m_strKeyword,
                                                     &m_strComment,
                                                     &m_strResFormatForControl,
                                                     &m_strNavMsgForControl,
                                                     &m_strQueryForControl};
                            for (std::size_t i = 0; i < t.size(); ++i) {
                                Store(*fields[i], t[i]);
                            }
                            // Marks the control modified even when every text equals the stored
                            // one, unlike the single-field setters.
                            m_bModified = true;
                            r->SetBool(true);
                            return ole::HrOk;
                        });
    // These Undo setters answer TRUE, where SetStatus and the plain text setters leave the result
    // empty.
    flagSetter("SetSessionVar", 23, "bIsSessionVar", &m_bStoreColumns, ole::VtBool);
    setter("SetQueryForDBUndo", 24, "lpszNewValue", &m_strQueryForDB, ole::VtBool);
    setter("SetNavMsgForDBUndo", 25, "lpszNewValue", &m_strNavMsgForDB, ole::VtBool);
    setter("SetResFormForDBUndo", 26, "lpszNewValue", &m_strResFormatForDB, ole::VtBool);
    flagSetter("SetStatusUndo", 27, "IsTested", &m_bTested, ole::VtBool);
    // Puts the flag into the out-argument as the text TRUE or FALSE, not as a boolean, and answers
    // TRUE.
    const auto flagOut = [this](const char* name, ole::MemberId id, const char* param,
                                std::int32_t* field) {
        dispatch_.AddMethod(
            name, id, {Out(param)}, ole::VtBool,
            [field](const ParamList& p, Variant* r) { return FillOut(p, {FlagText(*field)}, r); });
    };
    flagOut("GetStatusUndo", 28, "pvarStatus", &m_bTested);
    flagOut("GetSessionVarUndo", 29, "pvarIsSession", &m_bStoreColumns);
    // Changes the mode that CheckIdentityVarsForAnonymousMode reads. Only a real change marks the
    // control modified, but the answer is TRUE either way.
    dispatch_.AddMethod("SetAnonymousMode", 31, {Flag("bAnonymousMode")}, ole::VtBool,
                        [this](const ParamList& p, Variant* r) {
                            bool flag = false;
                            if (HResult hr = p.Flag(0, &flag); ole::Failed(hr)) {
                                return hr;
                            }
                            if (QueryAnonymousMode != (flag ? 1 : 0)) {
                                QueryAnonymousMode = flag ? 1 : 0;
                                m_bModified = true;
                            }
                            r->SetBool(true);
                            return ole::HrOk;
                        });
}

void CInquiretCtrl::AddListMethods() {
    // Hands the caller the address of the control's own record list, not a copy. The caller
    // therefore sees later changes, and the address is only usable while the control exists.
    dispatch_.AddMethod("GetIndexInfoList", 19, {Out("pIndexInfoList")}, ole::VtBool,
                        [this](const ParamList& p, Variant* r) {
                            Variant* out = nullptr;
                            if (HResult hr = p.Out(0, &out); ole::Failed(hr)) {
                                return hr;
                            }
                            // The value field alone: the caller chose the type.
                            out->StoreAddressValue(&m_IndexInfoList);
                            r->SetBool(true);
                            return ole::HrOk;
                        });
    // The argument's address is read as a PointerList whose first entry points to an
    // IndexInfoList. A null address, an empty list or a null first entry clears the records. The
    // control is marked modified in every case, even when the records are unchanged.
    dispatch_.AddMethod(
        "SetIndexInfoList", 30, {Out("pavrIndexList")}, ole::VtBool,
        [this](const ParamList& p, Variant* r) {
            Variant* in = nullptr;
            if (HResult hr = p.Out(0, &in); ole::Failed(hr)) {
                return hr;
            }
            const auto* pointers = static_cast<const PointerList*>(in->address());
            IndexInfoList copies;  // copied first: the caller may hand our own
            if (pointers != nullptr && !pointers->empty() && pointers->front() != nullptr) {
                copies = *static_cast<const IndexInfoList*>(pointers->front());
            }
            m_IndexInfoList = std::move(copies);
            m_bModified = true;
            r->SetBool(true);
            return ole::HrOk;
        });
    // The caption is kept in caption_ and compared exactly, like the text properties. A non-string
    // put is refused.
    dispatch_.AddProperty(
        "Caption", -518, ole::VtBstr, [this](Variant* r) { r->SetString(caption_); },
        [this](const Variant& v) {
            if (v.type() != ole::VtBstr) {
                return ole::HrTypeMismatch;
            }
            Store(caption_, v.str());
            return ole::HrOk;
        });
    // Shows an information message and always succeeds.
    dispatch_.AddMethod("AboutBox", -552, {}, ole::VtEmpty, [](const ParamList&, Variant*) {
        ui::ShowMessage("Inquiret Control, the Query Box of Statewright.", "About Inquiret Control",
                        ui::Icon::Information);
        return ole::HrOk;
    });
}

}  // namespace vpx::querybox
