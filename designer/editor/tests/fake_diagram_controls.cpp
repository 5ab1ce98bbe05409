// A control module standing in for the link and Query Box controls in the editor's tests. Each
// control keeps a table of text fields, records the members called on it ("Calls") and lets a
// test set a field ("TestSet"). The link answers "HitInsideControl" from the path that the
// designer handed it and reports the version, path and sides that a test gave it.
#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

#include "vpx/ole/control_factory.h"
#include "vpx/shared/link_segment.h"
#include "vpx/document/control_ids.h"

// Exports the entry points below (VpxCreateControl, VpxRegisterServer, VpxUnregisterServer) for
// the host that loads this module.
VPX_CONTROL_MODULE_EXPORTS;

namespace {

using namespace vpx::ole;
using vpx::LinkSegmentList;

// kInterfaceId names the type info built from dispatch_ in the constructor, and kEventsId names a
// source interface that has no members.
const Guid kInterfaceId = *Guid::Parse("{5A1B2C3D-0000-4000-8000-0000000ED170}");
const Guid kEventsId = *Guid::Parse("{5A1B2C3D-0000-4000-8000-0000000ED171}");

// The test uses the segment's bounding box grown by 3 pixels on each side, edges included, and
// sorts the ends with min and max so a segment stored right-to-left or bottom-to-top tests the
// same. Example: (150,160)-(150,330) accepts x from 147 to 153 and y from 157 to 333.
bool Near(const vpx::LinkSegment& s, int x, int y) {
    const int left = std::min(s.x1, s.x2) - 3;
    const int right = std::max(s.x1, s.x2) + 3;
    const int top = std::min(s.y1, s.y2) - 3;
    const int bottom = std::max(s.y1, s.y2) + 3;
    return x >= left && x <= right && y >= top && y <= bottom;
}

// One class serves both faked class ids. The constructor numbers members from 1 in the order they
// are added, so the four common members take ids 1 to 4 and the link or box members follow from 5.
class FakeControl : public Control {
  public:
    explicit FakeControl(const Guid& clsid) : clsid_(clsid) {
        const bool link = clsid == vpx::document::LinkClassId;
        MemberId id = 1;
        // Joins the recorded member names with commas, oldest first, for example
        // "SetParent,AssignHeadBox". An empty record answers an empty string.
        Add(id++, "Calls", {}, [this](const ParamList&, Variant* r) {
            std::string joined;
            for (const std::string& call : calls_) {
                joined += (joined.empty() ? "" : ",") + call;
            }
            r->SetString(joined);
            return HrOk;
        });
        Add(id++, "ClearCalls", {}, [this](const ParamList&, Variant*) {
            calls_.clear();
            return HrOk;
        });
        // An unknown name is inserted as an empty entry through operator[] and answers empty text.
        // The status of the argument read is returned after the result has been set.
        Add(id++, "Field", {{"name", VtBstr}}, [this](const ParamList& p, Variant* r) {
            std::string name;
            HResult hr = p.Text(0, &name);
            r->SetString(fields_[name]);
            return hr;
        });
        Add(id++, "TestSet", {{"name", VtBstr}, {"value", VtBstr}},
            [this](const ParamList& p, Variant*) { return TestSet(p); });
        if (link) {
            AddLinkMembers(id);
        } else {
            AddBoxMembers(id);
        }
        // Built only after both member sets are added. The event interface comes from an empty
        // MemberDispatch, so the control declares a source interface with no events.
        classInfo_ = std::make_shared<ClassTypeInfo>(
            clsid, std::vector<ImplType>{{ImplTypeDefault, dispatch_.BuildTypeInfo(kInterfaceId)},
                                         {ImplTypeDefault | ImplTypeSource,
                                          MemberDispatch().BuildTypeInfo(kEventsId)}});
    }

    Guid ClassId() const override { return clsid_; }
    Dispatch* GetDispatch() override { return &dispatch_; }
    std::shared_ptr<const TypeInfo> GetClassInfo() const override { return classInfo_; }
    std::uint32_t GetMiscStatus() const override { return MiscStatusInsideOut; }
    void SetSite(ControlSite*) override {}
    void Draw(DrawContext& dc, const Rect& bounds) override { dc.FrameRect(bounds, Black); }
    // Writes an empty "Contents" stream. The modified flag is cleared only when clearModified is
    // set, so a plain save leaves IsModified as it was.
    HResult Save(Storage& storage, bool clearModified) override {
        storage.WriteStream("Contents", {});
        if (clearModified) {
            modified_ = false;
        }
        return HrOk;
    }
    HResult Load(const Storage&) override { return HrOk; }
    bool IsModified() const override { return modified_; }
    // Records "verb N", with " msg M" added when a window message came with it. Only the
    // in-place-activate and primary verbs leave the control in-place active; any other verb clears
    // that state.
    HResult DoVerb(std::int32_t verb, const WindowMessage* message, const VerbSite&) override {
        calls_.push_back("verb " + std::to_string(verb) +
                         (message != nullptr ? " msg " + std::to_string(message->message) : ""));
        inPlace_ = verb == VerbInPlaceActivate || verb == VerbPrimary;
        return HrOk;
    }
    bool IsInPlaceActive() const override { return inPlace_; }
    void DeactivateInPlace() override { inPlace_ = false; }

  private:
    // Wraps each method so its name is appended to calls_ before it runs. Calls, ClearCalls, Field
    // and Address are left out of the record, so a test's own probing never shows up, while
    // TestSet is still recorded. The name is copied into the capture, so the char pointer need not
    // outlive this call. Every member declares a string result.
    void Add(MemberId id, const char* name, std::vector<ParamDesc> params,
             MemberDispatch::Method method) {
        std::string member = name;
        dispatch_.AddMethod(member, id, std::move(params), VtBstr,
                            [this, member, method](const ParamList& p, Variant* r) {
                                if (member != "Calls" && member != "ClearCalls" &&
                                    member != "Field" && member != "Address") {
                                    calls_.push_back(member);
                                }
                                return method(p, r);
                            });
    }
    // A member that answers a field's text.
    void Getter(MemberId id, const char* name, const char* field) {
        std::string key = field;
        Add(id, name, {}, [this, key](const ParamList&, Variant* r) {
            r->SetString(fields_[key]);
            return HrOk;
        });
    }
    // A member that stores its one text argument into a field.
    void Setter(MemberId id, const char* name, const char* field) {
        std::string key = field;
        Add(id, name, {{"value", VtBstr}}, [this, key](const ParamList& p, Variant*) {
            std::string text;
            HResult hr = p.Text(0, &text);
            // Only a real change of text marks the control modified. Storing the same text again,
            // or a failed argument read, leaves modified_ as it was.
            if (Succeeded(hr) && fields_[key] != text) {
                fields_[key] = text;
                modified_ = true;
            }
            return hr;
        });
    }
    // A member that records the address of the designer object it was handed.
    void Pointer(MemberId id, const char* name, void** into) {
        // The argument is written straight into the member named by into. It stays there until the
        // same member is called again; Address reads it back and HitInsideControl dereferences
        // path_.
        Add(id, name, {{"pointer", VtByRefVariant}},
            [into](const ParamList& p, Variant*) { return p.Pointer(0, into); });
    }

    // Each getter and setter pair shares one field, so UpdateLabel("x") followed by Label answers
    // "x".
    void AddBoxMembers(MemberId id) {
        Getter(id++, "Label", "label");
        Setter(id++, "UpdateLabel", "label");
        Getter(id++, "GetComment", "comment");
        Setter(id++, "SetComment", "comment");
        Getter(id++, "GetInitialState", "initial");
        Setter(id++, "SetInitialState", "initial");
        Getter(id++, "QueryForDB", "query");
        Getter(id++, "NavMsgForDB", "navigation");
        Getter(id++, "ResFormatForDB", "format");
        Getter(id++, "MessageTextForDB", "message");
        Add(id++, "SetDBInfo", {{"dsn", VtBstr}, {"user", VtBstr}, {"password", VtBstr}},
            [this](const ParamList& p, Variant*) {
                // The three texts land in the dsn, user and password fields. Only the status of
                // the last read is returned.
                p.Text(0, &fields_["dsn"]);
                p.Text(1, &fields_["user"]);
                return p.Text(2, &fields_["password"]);
            });
        Add(id++, "SetAnonymousMode", {{"mode", VtBool}}, [this](const ParamList& p, Variant*) {
            bool mode = false;
            HResult hr = p.Flag(0, &mode);
            // The mode is kept as "TRUE" or "FALSE" text so that Field can show it. A failed read
            // leaves mode false and stores "FALSE".
            fields_["anonymous"] = mode ? "TRUE" : "FALSE";
            return hr;
        });
    }

    void AddLinkMembers(MemberId id) {
        // The designer hands over these five pointers. Address reports them and HitInsideControl
        // reads path_.
        Pointer(id++, "SetParent", &parent_);
        Pointer(id++, "AssignHeadBox", &head_);
        Pointer(id++, "SetThis", &self_);
        Pointer(id++, "UpdateConnectorList", &path_);
        Pointer(id++, "RefreshListElements", &elements_);
        Getter(id++, "TransitionValue", "value");
        Setter(id++, "SetTransitionValueFromApp", "value");
        // Answers the stored pointer as a decimal integer, the same form as AddressOf in the
        // tests. Any name other than parent, head, self or path answers elements_.
        Add(id++, "Address", {{"name", VtBstr}}, [this](const ParamList& p, Variant* r) {
            std::string name;
            HResult hr = p.Text(0, &name);
            const void* address = name == "parent" ? parent_
                                  : name == "head" ? head_
                                  : name == "self" ? self_
                                  : name == "path" ? path_
                                                   : elements_;
            r->SetString(std::to_string(reinterpret_cast<std::uintptr_t>(address)));
            return hr;
        });
        // Once UpdateConnectorList has handed over the designer's list, this searches that list in
        // place; before then it searches own_, which TestSet("segment") fills. It is a hit when
        // any segment's padded box holds the point. Example: against (150,330)-(350,330), the
        // point (250,330) answers "TRUE" and (250,300) answers "FALSE". Unread coordinates stay 0.
        Add(id++, "HitInsideControl", {{"x", VtI4}, {"y", VtI4}},
            [this](const ParamList& p, Variant* r) {
                std::int32_t x = 0;
                std::int32_t y = 0;
                p.Int(0, &x);
                p.Int(1, &y);
                bool hit = false;
                const LinkSegmentList& path =
                    path_ != nullptr ? *static_cast<const LinkSegmentList*>(path_) : own_;
                for (const auto& s : path.Segments()) {
                    hit = hit || Near(*s, x, y);
                }
                r->SetString(hit ? "TRUE" : "FALSE");
                return HrOk;
            });
        Add(id++, "GetVerInfo", {{"version", VtByRefVariant}},
            [this](const ParamList& p, Variant*) {
                Variant* out = nullptr;
                HResult hr = p.Out(0, &out);
                if (Succeeded(hr)) {
                    // An unset or non-numeric "version" field parses as 0 through strtof.
                    out->StoreR4Value(std::strtof(fields_["version"].c_str(), nullptr));
                }
                return hr;
            });
        // Reads the same "value" field as TransitionValue and SetTransitionValueFromApp, but
        // answers it through the by-reference argument.
        Add(id++, "GetTranstionValue", {{"value", VtByRefVariant}},
            [this](const ParamList& p, Variant*) {
                Variant* out = nullptr;
                HResult hr = p.Out(0, &out);
                if (Succeeded(hr)) {
                    out->SetString(fields_["value"]);
                }
                return hr;
            });
        Add(id++, "ReturnList", {{"list", VtByRefVariant}}, [this](const ParamList& p, Variant*) {
            Variant* out = nullptr;
            HResult hr = p.Out(0, &out);
            if (Succeeded(hr)) {
                // Hands out the address of own_, never path_, even after the designer has supplied
                // a path.
                out->StoreAddressValue(&own_);
            }
            return hr;
        });
        Add(id++, "ReturnStartPoint", {}, [this](const ParamList&, Variant* r) {
            // The atoi result of the side field is cut to 16 bits. An unset field gives side 0.
            r->SetI2(static_cast<std::int16_t>(std::atoi(fields_["startSide"].c_str())));
            return HrOk;
        });
        Add(id++, "ReturnEndPoint", {}, [this](const ParamList&, Variant* r) {
            r->SetI2(static_cast<std::int16_t>(std::atoi(fields_["endSide"].c_str())));
            return HrOk;
        });
        Add(id++, "DeleteList", {}, [this](const ParamList&, Variant*) {
            // Empties only own_; a path handed over through UpdateConnectorList is left alone.
            own_.Clear();
            return HrOk;
        });
        // These three do nothing except get their names recorded through Add.
        Add(id++, "TakeInputFromUser", {}, [](const ParamList&, Variant*) { return HrOk; });
        Add(id++, "MakeSelfArrow", {}, [](const ParamList&, Variant*) { return HrOk; });
        Add(id++, "MakeNormalArrow", {}, [](const ParamList&, Variant*) { return HrOk; });
    }

    // "segment" appends "x1 y1 x2 y2 orientation" to the control's own path; any other name
    // sets that field.
    HResult TestSet(const ParamList& p) {
        // The numbers are read in order, separated by whitespace; any that are missing or
        // unreadable stay 0. TestSet itself appears in Calls because Add does not exclude it.
        std::string name;
        std::string value;
        p.Text(0, &name);
        p.Text(1, &value);
        if (name == "segment") {
            std::istringstream in(value);
            int x1 = 0, y1 = 0, x2 = 0, y2 = 0, orientation = 0;
            in >> x1 >> y1 >> x2 >> y2 >> orientation;
            own_.AddSegment(x1, y1, x2, y2, orientation, 0);
        } else {
            fields_[name] = value;
        }
        return HrOk;
    }

    Guid clsid_;
    MemberDispatch dispatch_;
    std::shared_ptr<const TypeInfo> classInfo_;
    std::map<std::string, std::string> fields_;
    std::vector<std::string> calls_;
    void* parent_ = nullptr;
    void* head_ = nullptr;
    void* self_ = nullptr;
    void* elements_ = nullptr;
    void* path_ = nullptr;  // the link's own list, read in place
    // The control's own list. TestSet fills it, DeleteList empties it, and HitInsideControl
    // searches it until path_ is set.
    LinkSegmentList own_;
    // Set only by a setter that changes a field, and cleared only by Save with clearModified. Load
    // never touches it.
    bool modified_ = false;
    bool inPlace_ = false;
};

bool IsFaked(const Guid& clsid) {
    return clsid == vpx::document::LinkClassId || clsid == vpx::document::QueryBoxClassId;
}

}  // namespace

// A null id, or any class other than the two faked ones, gives null, so this module creates
// nothing else.
Control* VpxCreateControl(const Guid* clsid) {
    if (clsid == nullptr || !IsFaked(*clsid)) {
        return nullptr;
    }
    return new FakeControl(*clsid);  // the host takes ownership
}

// Both classes are registered under this module's own file path, found from the address of
// VpxCreateControl. Registration stops at the first failure, so the link class can remain
// registered when the box class fails.
HResult VpxRegisterServer() {
    std::string path = ModulePathOf(reinterpret_cast<const void*>(&VpxCreateControl));
    for (const Guid& clsid : {vpx::document::LinkClassId, vpx::document::QueryBoxClassId}) {
        HResult hr = RegisterControlClass(clsid, "Fake diagram control", path);
        if (Failed(hr)) {
            return hr;
        }
    }
    return HrOk;
}

// The results of both unregistrations are ignored, and the function always reports HrOk.
HResult VpxUnregisterServer() {
    UnregisterControlClass(vpx::document::LinkClassId);
    UnregisterControlClass(vpx::document::QueryBoxClassId);
    return HrOk;
}
