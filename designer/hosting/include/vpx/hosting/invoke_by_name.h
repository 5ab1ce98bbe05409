// The designer's one way of calling a hosted control's automation members: by member name.
//
// Before every call the members of the control's default interface (and of its default source
// interface) are read from the control's type information into two process-wide member tables;
// the name's member id is looked up and the member invoked with the caller's arguments, element 0
// holding the LAST parameter. The argument count handed to the control is the member's
// parameter count from its type information.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vpx/ole/control.h"
#include "vpx/ole/guid.h"
#include "vpx/ole/typeinfo.h"
#include "vpx/ole/variant.h"

namespace vpx::hosting {

// One parameter of a member.
struct MemberParam {
    std::string name;  // "(Property Value)" where the type information gives none
    std::uint16_t type = 0;
};

// One member of a dispatch interface.
struct MemberRecord {
    std::string name;
    ole::MemberId memid = ole::DispIdUnknown;
    std::int32_t invokeKind = ole::InvokeMethod;  // 1 method, 2 property get, 4 property put
    std::vector<MemberParam> params;              // their count is the count passed on a call
    std::int32_t bindable = 0;                    // 4 when bindable
    std::int32_t requestEdit = 0;                 // 8 when request-edit
};

// The members of one dispatch interface, in type-information order (functions, then the get and
// put records of variables).
struct MemberTable {
    ole::Guid iid;
    std::vector<std::unique_ptr<MemberRecord>> records;
};

inline constexpr const char* UnnamedParameter = "(Property Value)";
inline constexpr const char* NoDefaultSourceMessage = "Could not find control's default source.";
inline constexpr const char* NoDefaultInterfaceMessage =
    "Could not find control's default interface.";

// Return values of InvokeByName.
inline constexpr std::int32_t MemberNotFound = -1;
inline constexpr std::int32_t MemberCalled = 0;

// Calls the member `name` of control's default interface.
//
// Returns MemberNotFound (-1) when that interface has no member of that name, or the control
// offers no dispatch or no class information: nothing is invoked and result is left exactly as
// it was. Otherwise returns MemberCalled (0), whether the control's call succeeded or failed:
// result is cleared first and then holds what the control returned. A caller that needs to know
// whether the call itself succeeded passes callStatus: it receives the control's status, or
// HrBadParamCount when args holds fewer Variants than the member has parameters (such a call is
// refused, never read past the end of args). Arguments beyond the parameter count are not
// passed, so a property described as a variable is always read, whatever args holds.
std::int32_t InvokeByName(ole::Control& control, std::string_view name, ole::Variant& result,
                          std::span<ole::Variant> args = {}, ole::HResult* callStatus = nullptr);

// The same for an item whose control may be missing (its class could not be created): a
// missing control has no members, so the answer is MemberNotFound.
std::int32_t InvokeByName(ole::Control* control, std::string_view name, ole::Variant& result,
                          std::span<ole::Variant> args = {}, ole::HResult* callStatus = nullptr);

// Builds both process-wide tables from control's class information, unless the latest build was
// from that same information (controls of a class share it). A control without class
// information leaves both empty (HrOk). A missing default source interface is reported once per
// control class ("Could not find control's default source.", the build goes on); a missing
// default interface likewise ("Could not find control's default interface.", HrFail). A failure
// while reading type information returns its status; the tables keep what was read.
ole::HResult BuildMemberTables(ole::Control& control);

// Appends typeInfo's non-restricted dispatch functions and variables to table.
ole::HResult FillMemberTable(MemberTable& table, const ole::TypeInfo& typeInfo);

// The first record of table with that member id, or null.
const MemberRecord* FindMemberById(const MemberTable& table, ole::MemberId memid);

// Deletes both tables (the main frame does this when it closes).
void FreeMemberTables();

// The tables as the latest call left them; null before the first call and after
// FreeMemberTables. MethodTable is the default interface's, EventTable the default source's.
const MemberTable* MethodTable();
const MemberTable* EventTable();

// Forgets which control classes have had their missing-interface message (for tests).
void ResetMissingInterfaceReports();

}  // namespace vpx::hosting
