// Reading a control's type information into member tables.
#include <algorithm>
#include <new>
#include <set>
#include <utility>

#include "vpx/hosting/invoke_by_name.h"
#include "vpx/shared/captions.h"
#include "vpx/ui/message.h"

namespace vpx::hosting {

namespace {

using ole::HResult;

// Replaced by each fresh build, so table pointers and records obtained earlier become invalid
// after the next rebuild or FreeMemberTables.
std::unique_ptr<MemberTable> methodTable;
std::unique_ptr<MemberTable> eventTable;
// The class information the tables were last built from, and what that build answered: the
// controls of a class share their class information, and a diagram calls its controls many
// times per action and per paint. The information is never changed once made.
std::shared_ptr<const ole::TypeInfo> builtFrom;
// Returned unchanged on a cached hit, so a class without a default interface keeps answering
// HrFail without showing its message again.
HResult builtStatus = ole::HrOk;

// Control classes whose missing interface has been reported, with the message shown: a
// diagram calls its controls many times per action, and one message per class says it all.
std::set<std::pair<ole::Guid, std::string>> reportedMissing;

// The set's insert reports whether the pair is new, so each class shows each of the two messages
// at most once until ResetMissingInterfaceReports.
void ReportOnce(const ole::Guid& clsid, const char* message) {
    if (reportedMissing.emplace(clsid, message).second) {
        ui::ShowMessage(message, StatewrightCaption, ui::Icon::None, ui::Buttons::Ok);
    }
}

// Linear scan that lets a variable skip a get or put record already present, for example one added
// for a function with the same id.
bool HasRecord(const MemberTable& table, ole::MemberId memid, std::int32_t kind) {
    return std::any_of(table.records.begin(), table.records.end(),
                       [&](const auto& r) { return r->memid == memid && r->invokeKind == kind; });
}

// Keeps only dispatch functions that are not restricted; a failure reading any description or its
// names stops the loop with that status and keeps the records added so far.
HResult AddFunctions(MemberTable& table, const ole::TypeInfo& info, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        ole::FuncDesc desc;
        if (HResult hr = info.GetFuncDesc(i, &desc); ole::Failed(hr)) {
            return hr;
        }
        if (desc.kind != ole::FuncDispatch || (desc.flags & ole::FuncFlagRestricted) != 0) {
            continue;
        }
        std::vector<std::string> names;
        // GetNames gives the member name followed by its parameter names, so params plus one names
        // are asked for.
        const auto maxNames = static_cast<unsigned>(desc.params.size() + 1);
        if (HResult hr = info.GetNames(desc.memid, &names, maxNames); ole::Failed(hr)) {
            return hr;
        }
        auto record = std::make_unique<MemberRecord>();
        record->name = names.empty() ? std::string() : names.front();
        record->memid = desc.memid;
        record->invokeKind = desc.invokeKind;
        record->bindable = desc.flags & ole::FuncFlagBindable;
        record->requestEdit = desc.flags & ole::FuncFlagRequestEdit;
        for (std::size_t p = 0; p < desc.params.size(); ++p) {
            // Parameter names are matched by position after the member name. For a put with one
            // parameter and names {"Caption"}, p is 0, 1 < 1 is false, so the parameter becomes
            // UnnamedParameter.
            const bool named = p + 1 < names.size();
            record->params.push_back(
                {named ? names[p + 1] : std::string(UnnamedParameter), desc.params[p].type});
        }
        table.records.push_back(std::move(record));
    }
    return ole::HrOk;
}

// Each variable yields a get record with no parameters and, unless it is read-only, a put record
// with one unnamed parameter of the variable's type.
HResult AddVariables(MemberTable& table, const ole::TypeInfo& info, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        ole::VarDesc desc;
        if (HResult hr = info.GetVarDesc(i, &desc); ole::Failed(hr)) {
            return hr;
        }
        if (desc.kind != ole::VarDispatch || (desc.flags & ole::VarFlagRestricted) != 0) {
            continue;
        }
        std::vector<std::string> names;
        if (HResult hr = info.GetNames(desc.memid, &names, 1); ole::Failed(hr)) {
            return hr;
        }
        const std::string name = names.empty() ? std::string() : names.front();
        const auto make = [&](std::int32_t kind) {
            auto record = std::make_unique<MemberRecord>();
            record->name = name;
            record->memid = desc.memid;
            record->invokeKind = kind;
            record->bindable = desc.flags & ole::VarFlagBindable;
            record->requestEdit = desc.flags & ole::VarFlagRequestEdit;
            return record;
        };
        // The get record comes first, so a call by the property's name always reads it.
        if (!HasRecord(table, desc.memid, ole::InvokePropertyGet)) {
            table.records.push_back(make(ole::InvokePropertyGet));
        }
        if ((desc.flags & ole::VarFlagReadOnly) == 0 &&
            !HasRecord(table, desc.memid, ole::InvokePropertyPut)) {
            auto put = make(ole::InvokePropertyPut);
            put->params.push_back({UnnamedParameter, desc.type});
            table.records.push_back(std::move(put));
        }
    }
    return ole::HrOk;
}

// Reads the interface at index among the class's implemented types and appends its members to
// table.
HResult FillFromImplType(const ole::TypeInfo& classInfo, unsigned index, MemberTable& table) {
    std::shared_ptr<const ole::TypeInfo> info;
    if (HResult hr = classInfo.GetImplTypeInfo(index, &info); ole::Failed(hr)) {
        return hr;
    }
    return FillMemberTable(table, *info);
}

}  // namespace

// The table's iid takes the interface's guid even when reading its members fails afterwards;
// records added before a failure stay in the table.
HResult FillMemberTable(MemberTable& table, const ole::TypeInfo& typeInfo) {
    ole::TypeAttr attr;
    if (HResult hr = typeInfo.GetTypeAttr(&attr); ole::Failed(hr)) {
        return hr;
    }
    table.iid = attr.guid;
    try {
        // Reserves room for every function plus two records per variable. Records are only
        // appended, so members already in the table stay ahead of new ones; an allocation failure
        // becomes HrOutOfMemory.
        table.records.reserve(table.records.size() + attr.funcCount + 2 * attr.varCount);
        if (HResult hr = AddFunctions(table, typeInfo, attr.funcCount); ole::Failed(hr)) {
            return hr;
        }
        if (HResult hr = AddVariables(table, typeInfo, attr.varCount); ole::Failed(hr)) {
            return hr;
        }
    } catch (const std::bad_alloc&) {
        return ole::HrOutOfMemory;
    }
    table.records.shrink_to_fit();
    return ole::HrOk;
}

namespace {

// The interface flagged default and source fills the event table, and the one flagged default
// alone fills the method table. The restricted bit stays in kind, so a restricted interface
// matches neither case and is skipped.
HResult FillTables(const ole::TypeInfo& classInfo) {
    ole::TypeAttr attr;
    if (HResult hr = classInfo.GetTypeAttr(&attr); ole::Failed(hr)) {
        return hr;
    }
    bool foundSource = false;
    bool foundDefault = false;
    // The walk stops once both are found, so a later interface with the same flags is never read;
    // an index whose flags cannot be read is skipped.
    for (unsigned i = 0; i < attr.implTypeCount && !(foundSource && foundDefault); ++i) {
        std::int32_t flags = 0;
        if (ole::Failed(classInfo.GetImplTypeFlags(i, &flags))) {
            continue;
        }
        const std::int32_t kind =
            flags & (ole::ImplTypeDefault | ole::ImplTypeSource | ole::ImplTypeRestricted);
        MemberTable* target = nullptr;
        if (kind == (ole::ImplTypeDefault | ole::ImplTypeSource)) {
            foundSource = true;
            target = eventTable.get();
        } else if (kind == ole::ImplTypeDefault) {
            foundDefault = true;
            target = methodTable.get();
        } else {
            continue;
        }
        if (HResult hr = FillFromImplType(classInfo, i, *target); ole::Failed(hr)) {
            return hr;
        }
    }
    // A missing source is only reported. A missing default interface also fails the build and
    // leaves the method table empty, so every InvokeByName on that class answers MemberNotFound.
    if (!foundSource) {
        ReportOnce(attr.guid, NoDefaultSourceMessage);
    }
    if (!foundDefault) {
        ReportOnce(attr.guid, NoDefaultInterfaceMessage);
        return ole::HrFail;
    }
    return ole::HrOk;
}

}  // namespace

HResult BuildMemberTables(ole::Control& control) {
    std::shared_ptr<const ole::TypeInfo> classInfo = control.GetClassInfo();
    // Reuse depends on the identity of the class-information object, not on its contents, and only
    // while both tables exist.
    if (classInfo != nullptr && classInfo == builtFrom && methodTable && eventTable) {
        return builtStatus;
    }
    // Both tables are replaced before filling. A control without class information leaves them
    // empty and nothing cached, so the next call builds again.
    builtFrom.reset();
    methodTable = std::make_unique<MemberTable>();
    eventTable = std::make_unique<MemberTable>();
    if (!classInfo) {
        return ole::HrOk;
    }
    builtStatus = FillTables(*classInfo);
    builtFrom = std::move(classInfo);
    return builtStatus;
}

// Returns the first match in table order; for a variable the get record sits before its put, so a
// lookup by id finds the get.
const MemberRecord* FindMemberById(const MemberTable& table, ole::MemberId memid) {
    for (const auto& record : table.records) {
        if (record->memid == memid) {
            return record.get();
        }
    }
    return nullptr;
}

void FreeMemberTables() {
    builtFrom.reset();
    methodTable.reset();
    eventTable.reset();
}

const MemberTable* MethodTable() {
    return methodTable.get();
}

const MemberTable* EventTable() {
    return eventTable.get();
}

void ResetMissingInterfaceReports() {
    reportedMissing.clear();
    builtFrom.reset();  // the next call builds again and reports what is missing
}

}  // namespace vpx::hosting
