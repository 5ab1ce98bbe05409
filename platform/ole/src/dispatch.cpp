/*
 * Implements name-based late binding for objects that register their members at run time.
 * MemberDispatch keeps one list of methods and properties, each with a member id; a caller maps a
 * name to an id with GetIdOfName, then calls Invoke, which checks the argument shape before
 * handing a ParamList to the method or the argument to a property's getter or setter. ParamList's
 * accessors each convert one argument and report a mismatch by its index. BuildTypeInfo and
 * BuildClassInfo describe the same member list as type information.
 */
#include "vpx/ole/dispatch.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace vpx::ole {

namespace {

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    // Strings of different length never match; the unsigned char cast keeps std::tolower defined
    // for bytes above 0x7F.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A by-reference Variant stands for the Variant it points at.
const Variant& Deref(const Variant& v) {
    // Only one level is followed, and a null reference stands for itself.
    if (v.type() == VtByRefVariant && v.ref() != nullptr) {
        return *v.ref();
    }
    return v;
}

}  // namespace

HResult ParamList::Text(unsigned index, std::string* out) const {
    const Variant& v = Deref(Param(index));
    if (v.type() != VtBstr) {
        return Mismatch(index);
    }
    *out = v.str();
    return HrOk;
}

HResult ParamList::Flag(unsigned index, bool* out) const {
    const Variant& v = Deref(Param(index));
    // Integers count as true when non-zero, so I2 or I4 values 0 and 5 give false and true.
    switch (v.type()) {
        case VtBool:
            *out = v.boolValue();
            return HrOk;
        case VtI2:
            *out = v.i2() != 0;
            return HrOk;
        case VtI4:
            *out = v.i4() != 0;
            return HrOk;
        default:
            return Mismatch(index);
    }
}

HResult ParamList::Int(unsigned index, std::int32_t* out) const {
    const Variant& v = Deref(Param(index));
    switch (v.type()) {
        case VtI2:
            *out = v.i2();
            return HrOk;
        case VtI4:
            *out = v.i4();
            return HrOk;
        default:
            return Mismatch(index);
    }
}

HResult ParamList::Out(unsigned index, Variant** out) const {
    // No Deref here: the argument itself must be a non-null by-reference Variant, and the pointer
    // handed back lets the method write into the Variant it refers to.
    const Variant& v = Param(index);
    if (v.type() != VtByRefVariant || v.ref() == nullptr) {
        return Mismatch(index);
    }
    *out = v.ref();
    return HrOk;
}

HResult ParamList::Pointer(unsigned index, void** out) const {
    Variant* inner = nullptr;
    // Two levels: the argument must refer to a Variant that itself carries the by-reference type,
    // and that inner Variant's address is returned.
    if (Failed(Out(index, &inner)) || inner->type() != VtByRefVariant) {
        return Mismatch(index);
    }
    *out = inner->address();
    return HrOk;
}

void MemberDispatch::AddMethod(std::string name, MemberId memid, std::vector<ParamDesc> params,
                               std::uint16_t resultType, Method method, std::uint16_t funcFlags) {
    Member m;
    m.name = std::move(name);
    m.memid = memid;
    m.flags = funcFlags;
    m.params = std::move(params);
    m.type = resultType;
    m.method = std::move(method);
    members_.push_back(std::move(m));
}

void MemberDispatch::AddProperty(std::string name, MemberId memid, std::uint16_t type,
                                 Getter getter, Setter setter, std::uint16_t varFlags) {
    Member m;
    m.name = std::move(name);
    m.memid = memid;
    m.isProperty = true;
    m.flags = varFlags;
    m.type = type;
    m.getter = std::move(getter);
    m.setter = std::move(setter);
    members_.push_back(std::move(m));
}

const MemberDispatch::Member* MemberDispatch::FindById(MemberId memid) const {
    for (const Member& m : members_) {
        if (m.memid == memid) {
            return &m;
        }
    }
    return nullptr;
}

HResult MemberDispatch::GetIdOfName(std::string_view name, MemberId* memid) {
    // The first member whose name matches ignoring case wins; on a miss the id is set to
    // DispIdUnknown so the caller never reads a stale value.
    for (const Member& m : members_) {
        if (SameNameIgnoringCase(m.name, name)) {
            *memid = m.memid;
            return HrOk;
        }
    }
    *memid = DispIdUnknown;
    return HrUnknownName;
}

HResult MemberDispatch::Invoke(MemberId memid, std::int32_t flags, const DispParams& params,
                               Variant* result, ExcepInfo*, unsigned* argErr) {
    const Member* m = FindById(memid);
    if (m == nullptr) {
        return HrMemberNotFound;
    }
    if (params.argCount > 0 && params.args == nullptr) {
        return HrInvalidArg;
    }
    Variant scratch;
    // A caller may pass no result; getters and methods then write into a local Variant that is
    // discarded, so they can always assume a valid output.
    Variant* out = result != nullptr ? result : &scratch;
    if (m->isProperty) {
        // A put needs exactly one argument, also named with DispIdPropertyPut; any flags without
        // the put bit, including zero, read the property instead.
        if ((flags & InvokePropertyPut) != 0) {
            if (!m->setter) {
                return HrMemberNotFound;
            }
            if (params.argCount != 1) {
                return HrBadParamCount;
            }
            if (params.namedCount != 1 || params.namedArgs == nullptr ||
                params.namedArgs[0] != DispIdPropertyPut) {
                return HrParamNotFound;
            }
            HResult hr = m->setter(params.args[0]);
            if (hr == HrTypeMismatch && argErr != nullptr) {
                *argErr = 0;
            }
            return hr;
        }
        if (params.argCount != 0) {
            return HrBadParamCount;
        }
        m->getter(out);
        return HrOk;
    }
    if ((flags & (InvokeMethod | InvokePropertyGet)) == 0) {
        return HrMemberNotFound;
    }
    if (params.namedCount != 0) {
        return HrParamNotFound;
    }
    // The argument count must equal the declared parameter count exactly; there are no optional
    // parameters.
    if (params.argCount != m->params.size()) {
        return HrBadParamCount;
    }
    ParamList list(params.args, params.argCount);
    HResult hr = m->method(list, out);
    // The index the ParamList recorded for its failing accessor is handed back through argErr.
    if (hr == HrTypeMismatch && argErr != nullptr) {
        *argErr = list.badIndex();
    }
    return hr;
}

std::shared_ptr<const InterfaceTypeInfo> MemberDispatch::BuildTypeInfo(const Guid& iid) const {
    std::vector<FuncEntry> funcs;
    std::vector<VarEntry> vars;
    for (const Member& m : members_) {
        if (m.isProperty) {
            VarDesc d;
            d.memid = m.memid;
            d.kind = VarDispatch;
            // A property without a setter is marked read-only on top of its own flags.
            d.flags = static_cast<std::uint16_t>(m.flags | (m.setter ? 0 : VarFlagReadOnly));
            d.type = m.type;
            vars.push_back({m.name, d});
        } else {
            FuncDesc d;
            d.memid = m.memid;
            d.kind = FuncDispatch;
            d.invokeKind = InvokeMethod;
            d.flags = m.flags;
            d.params = m.params;
            d.resultType = m.type;
            funcs.push_back({m.name, d});
        }
    }
    return std::make_shared<InterfaceTypeInfo>(iid, std::move(funcs), std::move(vars));
}

std::shared_ptr<const TypeInfo> MemberDispatch::BuildClassInfo(const Guid& clsid, const Guid& iid,
                                                               const Guid& eventsIid) const {
    // The class lists two implemented interfaces: the members as its default interface, and an
    // empty default source interface for events.
    const auto events = std::make_shared<InterfaceTypeInfo>(eventsIid, std::vector<FuncEntry>{});
    return std::make_shared<ClassTypeInfo>(
        clsid, std::vector<ImplType>{{ImplTypeDefault, BuildTypeInfo(iid)},
                                     {ImplTypeDefault | ImplTypeSource, events}});
}

}  // namespace vpx::ole
