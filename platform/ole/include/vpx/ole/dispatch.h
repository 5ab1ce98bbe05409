// Late-bound calls: a member id by name, then Invoke with the arguments in automation order
// (element 0 holds the LAST parameter).
//
// `Dispatch` is what a host calls. `MemberDispatch` is the control side: a table of members with
// their ids, kinds, parameters and handlers, from which the control also publishes its
// interface's type information, so that the two can never disagree.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vpx/ole/guid.h"
#include "vpx/ole/typeinfo.h"
#include "vpx/ole/variant.h"

namespace vpx::ole {

inline constexpr HResult HrParamNotFound =
    static_cast<HResult>(0x80020004U);                                     // DISP_E_PARAMNOTFOUND
inline constexpr HResult HrException = static_cast<HResult>(0x80020009U);  // DISP_E_EXCEPTION

struct DispParams {
    Variant* args = nullptr;  // last parameter first
    unsigned argCount = 0;
    const MemberId* namedArgs = nullptr;
    unsigned namedCount = 0;
};

// Error details a callee may fill. Clear() frees the texts and zero-fills it again.
struct ExcepInfo {
    std::int32_t code = 0;
    std::string source;
    std::string description;
    std::string helpFile;
    void Clear() { *this = ExcepInfo{}; }
};

class Dispatch {
  public:
    virtual ~Dispatch() = default;
    // The member id of a name (ignoring letter case); DispIdUnknown and HrUnknownName when the
    // control has no member of that name.
    virtual HResult GetIdOfName(std::string_view name, MemberId* memid) = 0;
    // flags: InvokeMethod, InvokePropertyGet or InvokePropertyPut. A put carries one named
    // argument, DispIdPropertyPut. result and excep may be null; argErr receives the index (in
    // the args array) of an argument of the wrong type.
    virtual HResult Invoke(MemberId memid, std::int32_t flags, const DispParams& params,
                           Variant* result, ExcepInfo* excep, unsigned* argErr) = 0;
};

// The arguments of one call in declaration order: Param(0) is the first parameter, which the
// caller put in the LAST element of its array.
class ParamList {
  public:
    ParamList(Variant* args, unsigned count) : args_(args), count_(count) {}
    unsigned size() const { return count_; }
    Variant& Param(unsigned index) const { return args_[count_ - 1 - index]; }
    // Index of a parameter in the caller's array (for argErr).
    unsigned ArrayIndex(unsigned index) const { return count_ - 1 - index; }

    // The text of parameter `index`: a VtBstr, or a by-reference Variant that holds one.
    // HrTypeMismatch for anything else.
    HResult Text(unsigned index, std::string* out) const;
    // A VtBool, VtI2 or VtI4 parameter as a truth value (any non-zero is true).
    HResult Flag(unsigned index, bool* out) const;
    // A VtI4 or VtI2 parameter.
    HResult Int(unsigned index, std::int32_t* out) const;
    // Parameter `index` as an out-argument: the Variant that a VtByRefVariant points at.
    HResult Out(unsigned index, Variant** out) const;
    // Parameter `index` as a host object's address: a VtByRefVariant pointing at a Variant typed
    // VtByRefVariant whose value is the address (how a host hands a control one of its objects).
    HResult Pointer(unsigned index, void** out) const;

    // The array index of the last parameter that one of the readers above refused.
    unsigned badIndex() const { return bad_; }

  private:
    HResult Mismatch(unsigned index) const {
        bad_ = ArrayIndex(index);
        return HrTypeMismatch;
    }

    Variant* args_;
    unsigned count_;
    mutable unsigned bad_ = 0;
};

class MemberDispatch : public Dispatch {
  public:
    using Method = std::function<HResult(const ParamList& params, Variant* result)>;
    using Getter = std::function<void(Variant* result)>;
    using Setter = std::function<HResult(const Variant& value)>;

    // A method of the dispatch interface (a FUNC_DISPATCH function of kind InvokeMethod).
    void AddMethod(std::string name, MemberId memid, std::vector<ParamDesc> params,
                   std::uint16_t resultType, Method method, std::uint16_t funcFlags = 0);
    // A property described as a variable (VAR_DISPATCH); read-only when setter is empty.
    void AddProperty(std::string name, MemberId memid, std::uint16_t type, Getter getter,
                     Setter setter = {}, std::uint16_t varFlags = 0);

    HResult GetIdOfName(std::string_view name, MemberId* memid) override;
    HResult Invoke(MemberId memid, std::int32_t flags, const DispParams& params, Variant* result,
                   ExcepInfo* excep, unsigned* argErr) override;

    // The interface's type information, built from the table.
    std::shared_ptr<const InterfaceTypeInfo> BuildTypeInfo(const Guid& iid) const;
    // The type information of a control class whose default interface, `iid`, is the table's
    // and whose default source, `eventsIid`, has no members.
    std::shared_ptr<const TypeInfo> BuildClassInfo(const Guid& clsid, const Guid& iid,
                                                   const Guid& eventsIid) const;

  private:
    struct Member {
        std::string name;
        MemberId memid = DispIdUnknown;
        bool isProperty = false;
        std::uint16_t flags = 0;
        std::vector<ParamDesc> params;
        std::uint16_t type = 0;  // result type of a method, value type of a property
        Method method;
        Getter getter;
        Setter setter;
    };
    const Member* FindById(MemberId memid) const;

    std::vector<Member> members_;
};

}  // namespace vpx::ole
