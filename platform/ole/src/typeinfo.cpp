/*
 * Serves type information for dispatch objects from fixed lists. InterfaceTypeInfo describes one
 * dispatch interface by its functions and properties, looked up by index or member id, and has no
 * implemented types. ClassTypeInfo describes a class only by the interfaces it implements, each
 * with flags and a shared description, and finds no functions, properties or names.
 */
#include "vpx/ole/typeinfo.h"

#include <utility>

namespace vpx::ole {

InterfaceTypeInfo::InterfaceTypeInfo(Guid iid, std::vector<FuncEntry> funcs,
                                     std::vector<VarEntry> vars)
    : iid_(iid), funcs_(std::move(funcs)), vars_(std::move(vars)) {}

HResult InterfaceTypeInfo::GetTypeAttr(TypeAttr* out) const {
    out->guid = iid_;
    out->kind = TypeKindDispatch;
    // Counts follow the vectors given at construction, so valid indexes for GetFuncDesc and
    // GetVarDesc run from 0 to count minus 1.
    out->funcCount = static_cast<unsigned>(funcs_.size());
    out->varCount = static_cast<unsigned>(vars_.size());
    out->implTypeCount = 0;
    return HrOk;
}

HResult InterfaceTypeInfo::GetFuncDesc(unsigned index, FuncDesc* out) const {
    if (index >= funcs_.size()) {
        return HrElementNotFound;
    }
    *out = funcs_[index].desc;
    return HrOk;
}

HResult InterfaceTypeInfo::GetVarDesc(unsigned index, VarDesc* out) const {
    if (index >= vars_.size()) {
        return HrElementNotFound;
    }
    *out = vars_[index].desc;
    return HrOk;
}

HResult InterfaceTypeInfo::GetNames(MemberId memid, std::vector<std::string>* names,
                                    unsigned maxNames) const {
    names->clear();
    // A limit of zero returns no names but still succeeds, without checking that memid exists.
    if (maxNames == 0) {
        return HrOk;
    }
    for (const FuncEntry& f : funcs_) {
        if (f.desc.memid != memid) {
            continue;
        }
        names->push_back(f.name);
        for (const ParamDesc& p : f.desc.params) {
            // The function's name takes the first slot, then parameter names follow until the
            // limit is reached or an unnamed parameter ends the list: a limit of 2 with parameters
            // x and y gives the name and x.
            if (names->size() >= maxNames || p.name.empty()) {
                break;
            }
            names->push_back(p.name);
        }
        return HrOk;
    }
    // Functions are searched before properties, so a function and a property sharing an id resolve
    // to the function.
    for (const VarEntry& v : vars_) {
        if (v.desc.memid == memid) {
            names->push_back(v.name);
            return HrOk;
        }
    }
    return HrElementNotFound;
}

HResult InterfaceTypeInfo::GetImplTypeFlags(unsigned, std::int32_t*) const {
    return HrElementNotFound;
}

HResult InterfaceTypeInfo::GetImplTypeInfo(unsigned, std::shared_ptr<const TypeInfo>*) const {
    return HrElementNotFound;
}

ClassTypeInfo::ClassTypeInfo(Guid clsid, std::vector<ImplType> implTypes)
    : clsid_(clsid), implTypes_(std::move(implTypes)) {}

HResult ClassTypeInfo::GetTypeAttr(TypeAttr* out) const {
    out->guid = clsid_;
    out->kind = TypeKindCoClass;
    out->funcCount = 0;
    out->varCount = 0;
    out->implTypeCount = static_cast<unsigned>(implTypes_.size());
    return HrOk;
}

HResult ClassTypeInfo::GetFuncDesc(unsigned, FuncDesc*) const {
    return HrElementNotFound;
}

HResult ClassTypeInfo::GetVarDesc(unsigned, VarDesc*) const {
    return HrElementNotFound;
}

HResult ClassTypeInfo::GetNames(MemberId, std::vector<std::string>* names, unsigned) const {
    names->clear();
    return HrElementNotFound;
}

HResult ClassTypeInfo::GetImplTypeFlags(unsigned index, std::int32_t* flags) const {
    if (index >= implTypes_.size()) {
        return HrElementNotFound;
    }
    *flags = implTypes_[index].flags;
    return HrOk;
}

HResult ClassTypeInfo::GetImplTypeInfo(unsigned index, std::shared_ptr<const TypeInfo>* out) const {
    // An entry with no description is reported as not found rather than handing back an empty
    // pointer.
    if (index >= implTypes_.size() || !implTypes_[index].info) {
        return HrElementNotFound;
    }
    *out = implTypes_[index].info;
    return HrOk;
}

}  // namespace vpx::ole
