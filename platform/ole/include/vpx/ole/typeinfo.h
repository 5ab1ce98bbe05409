// Type information of a control class: the dispatch interfaces that the class implements, with
// their functions and variables, kinds, flags, parameters and member ids.
//
// `TypeInfo` is the reader interface (the calls a host makes while building its member tables,
// each of which may fail); `InterfaceTypeInfo` and `ClassTypeInfo` are the plain in-memory
// descriptions that control modules publish. A test derives from them to make a call fail.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vpx/ole/guid.h"

namespace vpx::ole {

using MemberId = std::int32_t;

inline constexpr MemberId DispIdUnknown = -1;
inline constexpr MemberId DispIdPropertyPut = -3;

// Invoke kinds, which are also the invoke flags of a dispatch call.
enum InvokeKind : std::int32_t {
    InvokeMethod = 1,
    InvokePropertyGet = 2,
    InvokePropertyPut = 4,
};

enum FuncKind : std::int32_t {
    FuncVirtual = 0,
    FuncPureVirtual = 1,
    FuncNonVirtual = 2,
    FuncStatic = 3,
    FuncDispatch = 4,
};

enum VarKind : std::int32_t {
    VarPerInstance = 0,
    VarStatic = 1,
    VarConst = 2,
    VarDispatch = 3,
};

enum FuncFlags : std::uint16_t {
    FuncFlagRestricted = 0x1,
    FuncFlagSource = 0x2,
    FuncFlagBindable = 0x4,
    FuncFlagRequestEdit = 0x8,
    FuncFlagHidden = 0x40,
};

enum VarFlags : std::uint16_t {
    VarFlagReadOnly = 0x1,
    VarFlagSource = 0x2,
    VarFlagBindable = 0x4,
    VarFlagRequestEdit = 0x8,
    VarFlagHidden = 0x40,
    VarFlagRestricted = 0x80,
};

enum ImplTypeFlags : std::int32_t {
    ImplTypeDefault = 0x1,
    ImplTypeSource = 0x2,
    ImplTypeRestricted = 0x4,
};

enum TypeKind : std::int32_t {
    TypeKindDispatch = 4,
    TypeKindCoClass = 5,
};

struct TypeAttr {
    Guid guid;
    TypeKind kind = TypeKindDispatch;
    unsigned funcCount = 0;      // cFuncs
    unsigned varCount = 0;       // cVars
    unsigned implTypeCount = 0;  // cImplTypes
};

struct ParamDesc {
    std::string name;        // empty when the type information gives the parameter no name
    std::uint16_t type = 0;  // VARTYPE
};

struct FuncDesc {
    MemberId memid = DispIdUnknown;
    FuncKind kind = FuncDispatch;
    InvokeKind invokeKind = InvokeMethod;
    std::uint16_t flags = 0;
    std::vector<ParamDesc> params;  // declaration order, optional ones included
    std::uint16_t resultType = 0;
};

struct VarDesc {
    MemberId memid = DispIdUnknown;
    VarKind kind = VarDispatch;
    std::uint16_t flags = 0;
    std::uint16_t type = 0;
};

class TypeInfo {
  public:
    virtual ~TypeInfo() = default;

    virtual HResult GetTypeAttr(TypeAttr* out) const = 0;
    virtual HResult GetFuncDesc(unsigned index, FuncDesc* out) const = 0;
    virtual HResult GetVarDesc(unsigned index, VarDesc* out) const = 0;
    // The member's name first, then its parameters' names, at most maxNames in all. Unnamed
    // parameters end the list (a property put's value parameter has no name).
    virtual HResult GetNames(MemberId memid, std::vector<std::string>* names,
                             unsigned maxNames) const = 0;
    // Of a class: the flags of its index-th implemented interface.
    virtual HResult GetImplTypeFlags(unsigned index, std::int32_t* flags) const = 0;
    // Of a class: the type information of its index-th implemented interface
    // (GetRefTypeOfImplType followed by GetRefTypeInfo).
    virtual HResult GetImplTypeInfo(unsigned index, std::shared_ptr<const TypeInfo>* out) const = 0;
};

// One member of a dispatch interface as a control module describes it.
struct FuncEntry {
    std::string name;
    FuncDesc desc;
};

struct VarEntry {
    std::string name;
    VarDesc desc;
};

// A dispatch interface held in memory.
class InterfaceTypeInfo : public TypeInfo {
  public:
    InterfaceTypeInfo(Guid iid, std::vector<FuncEntry> funcs, std::vector<VarEntry> vars = {});

    HResult GetTypeAttr(TypeAttr* out) const override;
    HResult GetFuncDesc(unsigned index, FuncDesc* out) const override;
    HResult GetVarDesc(unsigned index, VarDesc* out) const override;
    HResult GetNames(MemberId memid, std::vector<std::string>* names,
                     unsigned maxNames) const override;
    HResult GetImplTypeFlags(unsigned index, std::int32_t* flags) const override;
    HResult GetImplTypeInfo(unsigned index, std::shared_ptr<const TypeInfo>* out) const override;

    const std::vector<FuncEntry>& funcs() const { return funcs_; }
    const std::vector<VarEntry>& vars() const { return vars_; }

  private:
    Guid iid_;
    std::vector<FuncEntry> funcs_;
    std::vector<VarEntry> vars_;
};

struct ImplType {
    std::int32_t flags = 0;  // ImplTypeFlags
    std::shared_ptr<const TypeInfo> info;
};

// A control class (coclass) held in memory: its class id and implemented interfaces.
class ClassTypeInfo : public TypeInfo {
  public:
    ClassTypeInfo(Guid clsid, std::vector<ImplType> implTypes);

    HResult GetTypeAttr(TypeAttr* out) const override;
    HResult GetFuncDesc(unsigned index, FuncDesc* out) const override;
    HResult GetVarDesc(unsigned index, VarDesc* out) const override;
    HResult GetNames(MemberId memid, std::vector<std::string>* names,
                     unsigned maxNames) const override;
    HResult GetImplTypeFlags(unsigned index, std::int32_t* flags) const override;
    HResult GetImplTypeInfo(unsigned index, std::shared_ptr<const TypeInfo>* out) const override;

  private:
    Guid clsid_;
    std::vector<ImplType> implTypes_;
};

}  // namespace vpx::ole
