// The Query Box's saved state from any bytes, with its stored-column records: a truncated
// stream or a record count the stream cannot hold throws StorageError; the control loading it
// answers HrFail and keeps its state and the module-wide data source settings. A state that
// loads is saved by the control and loads back the same (the saved records hold their session
// variable identifiers in lower case), and saving that again gives the same bytes.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <tuple>

#include "fuzz_check.h"
#include "vpx/ole/recording_draw_context.h"
#include "vpx/ole/storage.h"
#include "vpx/querybox/inquiret_ctrl.h"
#include "vpx/querybox/run_state.h"

using vpx::fuzz::Check;
using namespace vpx::querybox;
namespace ole = vpx::ole;

namespace {

// Everything a load may change: the control's saved fields and the module-wide settings.
struct Loaded {
    std::int32_t storeColumns, listChanged, tested;
    vpx::IndexInfoList records;
    std::string comment, label, initialState, queryForDB, queryForControl, navMsgForControl,
        navMsgForDB, resFormatForControl, resFormatForDB, keyword, dsn, user, password;
    bool modified;

    friend bool operator==(const Loaded&, const Loaded&) = default;
};

Loaded Of(const CInquiretCtrl& c) {
    return {c.m_bStoreColumns,
            c.m_bListChanged,
            c.m_bTested,
            c.m_IndexInfoList,
            c.m_strComment,
            c.m_strLabel,
            c.m_strInitialState,
            c.m_strQueryForDB,
            c.m_strQueryForControl,
            c.m_strNavMsgForControl,
            c.m_strNavMsgForDB,
            c.m_strResFormatForControl,
            c.m_strResFormatForDB,
            c.m_strKeyword,
            QueryAppDsn,
            QueryAppUser,
            QueryAppPassword,
            c.m_bModified};
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

ole::Bytes Saved(CInquiretCtrl& control) {
    ole::MemoryStorage storage;
    Check(control.Save(storage, true) == ole::HrOk, "the control could not save a loaded state");
    const std::optional<ole::Bytes> bytes = storage.ReadStream(QueryBoxStream);
    Check(bytes.has_value(), "the control saved no state stream");
    return *bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Settings a refused load must leave as they are.
    QueryAppDsn = "dsn before";
    QueryAppUser = "user before";
    QueryAppPassword = "password before";

    ole::MemoryStorage storage;
    storage.WriteStream(QueryBoxStream, ole::Bytes(data, data + size));
    CInquiretCtrl control(nullptr);
    const Loaded before = Of(control);
    if (control.Load(storage) != ole::HrOk) {
        Check(Of(control) == before, "a failed load changed the control or the module settings");
        return 0;
    }
    Loaded loaded = Of(control);
    Check(!loaded.modified, "a freshly loaded Query Box counts as changed");
    ole::RecordingDrawContext dc;
    control.Draw(dc, {10, 10, 210, 90});

    const ole::Bytes first = Saved(control);
    QueryAppDsn.clear();
    QueryAppUser.clear();
    QueryAppPassword.clear();
    ole::MemoryStorage again;
    again.WriteStream(QueryBoxStream, first);
    CInquiretCtrl reloaded(nullptr);
    Check(reloaded.Load(again) == ole::HrOk, "the control refused the state it saved");
    for (vpx::IndexInfo& record : loaded.records) {
        record.UniqueID = Lower(record.UniqueID);
    }
    Check(Of(reloaded) == loaded, "a saved state loads back differently");
    Check(Saved(reloaded) == first, "saving a reloaded state gives other bytes");
    return 0;
}
