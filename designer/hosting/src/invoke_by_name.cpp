/*
 * Looks a member name up through the control's dispatch, then finds that id in the method table to
 * take its invoke kind and argument count; the table is rebuilt or reused for the control's class
 * before each call. Past that lookup the answer is always MemberCalled. Too few arguments refuse
 * the call, a thrown standard exception becomes HrException, and the real status reaches the
 * caller only through callStatus.
 */
#include "vpx/hosting/invoke_by_name.h"

#include <exception>

namespace vpx::hosting {

std::int32_t InvokeByName(ole::Control& control, std::string_view name, ole::Variant& result,
                          std::span<ole::Variant> args, ole::HResult* callStatus) {
    BuildMemberTables(control);  // its status does not matter: a missing member answers below
    ole::Dispatch* dispatch = control.GetDispatch();
    if (dispatch == nullptr) {
        return MemberNotFound;
    }
    ole::MemberId memid = ole::DispIdUnknown;
    if (ole::Failed(dispatch->GetIdOfName(name, &memid))) {
        memid = ole::DispIdUnknown;
    }
    const MemberTable* table = MethodTable();
    const MemberRecord* record = table != nullptr ? FindMemberById(*table, memid) : nullptr;
    if (record == nullptr) {
        return MemberNotFound;
    }

    static const ole::MemberId kPutName = ole::DispIdPropertyPut;
    const auto count = static_cast<unsigned>(record->params.size());
    const bool put = record->invokeKind == ole::InvokePropertyPut;
    // Only the first count elements of args are handed over, and a put names its single argument
    // with the put id, as dispatch calls require.
    ole::DispParams params{count > 0 ? args.data() : nullptr, count, put ? &kPutName : nullptr,
                           put ? 1U : 0U};
    result.Clear();
    ole::HResult status = ole::HrOk;
    if (args.size() < count) {
        // The control would read past the end of the caller's array.
        status = ole::HrBadParamCount;
    } else {
        ole::ExcepInfo excep;
        unsigned argErr = 0;
        try {
            status = dispatch->Invoke(memid, record->invokeKind, params, &result, &excep, &argErr);
        } catch (const std::exception&) {
            status = ole::HrException;
        }
    }
    if (callStatus != nullptr) {
        *callStatus = status;
    }
    return MemberCalled;
}

std::int32_t InvokeByName(ole::Control* control, std::string_view name, ole::Variant& result,
                          std::span<ole::Variant> args, ole::HResult* callStatus) {
    if (control == nullptr) {
        return MemberNotFound;
    }
    return InvokeByName(*control, name, result, args, callStatus);
}

}  // namespace vpx::hosting
