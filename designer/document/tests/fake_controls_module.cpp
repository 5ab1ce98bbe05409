// A control module standing in for the Message Box, link and Query Box controls in the shell's
// tests: each control keeps a label, a data source and a tested flag, saved as one stream, and
// answers "Describe" with them.
#include "vpx/ole/archive.h"
#include "vpx/ole/control_factory.h"
#include "vpx/document/control_ids.h"

VPX_CONTROL_MODULE_EXPORTS;

namespace {

using namespace vpx::ole;

const Guid kInterfaceId = *Guid::Parse("{5A1B2C3D-0000-4000-8000-00000000F00D}");
const Guid kEventsId = *Guid::Parse("{5A1B2C3D-0000-4000-8000-00000000F00E}");

// One class serves every shell control: the class id it was made with is only reported back, so
// Message Box, link and Query Box instances behave alike. Label, data source and tested flag are
// what Save and Load carry, modified_ tracks unsaved changes, and inPlace_ follows DoVerb.
class FakeControl : public Control {
  public:
    // Each method is registered under a name and a dispatch id; the text setters go through Store,
    // so a call that repeats the current value leaves the control unmodified.
    explicit FakeControl(const Guid& clsid) : clsid_(clsid) {
        dispatch_.AddMethod("UpdateLabel", 1, {{"sDefaultLabel", VtBstr}}, VtEmpty,
                            [this](const ParamList& p, Variant*) { return Store(p, 0, &label_); });
        // The three texts are stored in order and storing stops at the first parameter that cannot
        // be read, so a failure on the user name leaves the new data source already stored and
        // marked modified.
        dispatch_.AddMethod("SetDBInfo", 2,
                            {{"sAppDSN", VtBstr}, {"sUsrName", VtBstr}, {"sUsrPwd", VtBstr}},
                            VtEmpty, [this](const ParamList& p, Variant*) {
                                HResult hr = Store(p, 0, &dsn_);
                                if (Succeeded(hr)) {
                                    hr = Store(p, 1, &user_);
                                }
                                return Succeeded(hr) ? Store(p, 2, &password_) : hr;
                            });
        // Only a real change of the flag marks the control modified; MarkTested below sets the
        // flag without marking it.
        dispatch_.AddMethod("SetStatus", 3, {{"TestStatus", VtBool}}, VtEmpty,
                            [this](const ParamList& p, Variant*) {
                                bool tested = false;
                                HResult hr = p.Flag(0, &tested);
                                if (Succeeded(hr) && tested != tested_) {
                                    tested_ = tested;
                                    modified_ = true;
                                }
                                return hr;
                            });
        // Fields are joined with "|" and empty ones stay as empty slots, so a Query Box with label
        // "Query_Box_1", data source "NewsDsn", no user and password "newspw" describes itself as
        // "Query_Box_1|NewsDsn||newspw|untested".
        dispatch_.AddMethod("Describe", 4, {}, VtBstr, [this](const ParamList&, Variant* r) {
            r->SetString(label_ + "|" + dsn_ + "|" + user_ + "|" + password_ + "|" +
                         (tested_ ? "tested" : "untested"));
            return HrOk;
        });
        dispatch_.AddMethod("MarkTested", 5, {}, VtEmpty, [this](const ParamList&, Variant*) {
            tested_ = true;
            return HrOk;
        });
        // The class info lists the dispatch interface as the default and a default source
        // interface built from an empty MemberDispatch, so the control declares an event interface
        // that has no events.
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

    // The four texts and then the flag go, in this order, into one "Contents" stream; Load reads
    // them back in the same order, so the two must change together. With clearModified false the
    // control stays modified after writing.
    HResult Save(Storage& storage, bool clearModified) override {
        ArchiveWriter w;
        for (const std::string* text : {&label_, &dsn_, &user_, &password_}) {
            w.String(*text);
        }
        w.Dword(tested_ ? 1 : 0);
        storage.WriteStream("Contents", w.Take());
        if (clearModified) {
            modified_ = false;
        }
        return HrOk;
    }

    // A missing stream or data that ends early gives HrFail; fields read before the error keep
    // their new values, and the modified flag is cleared only on success.
    HResult Load(const Storage& storage) override {
        auto bytes = storage.ReadStream("Contents");
        if (!bytes) {
            return HrFail;
        }
        try {
            ArchiveReader r(*bytes);
            for (std::string* text : {&label_, &dsn_, &user_, &password_}) {
                *text = r.String();
            }
            tested_ = r.Dword() != 0;
        } catch (const StorageError&) {
            return HrFail;
        }
        modified_ = false;
        return HrOk;
    }

    bool IsModified() const override { return modified_; }
    // Only the in-place and UI activation verbs set the control active; any other verb clears it.
    HResult DoVerb(std::int32_t verb, const WindowMessage*, const VerbSite&) override {
        inPlace_ = verb == VerbInPlaceActivate || verb == VerbUiActivate;
        return HrOk;
    }
    bool IsInPlaceActive() const override { return inPlace_; }
    void DeactivateInPlace() override { inPlace_ = false; }

  private:
    // Reads parameter `index` as text and replaces the field only when it differs, marking the
    // control modified; a read error is returned with the field left unchanged.
    HResult Store(const ParamList& p, unsigned index, std::string* field) {
        std::string text;
        HResult hr = p.Text(index, &text);
        if (Succeeded(hr) && text != *field) {
            *field = text;
            modified_ = true;
        }
        return hr;
    }

    Guid clsid_;
    MemberDispatch dispatch_;
    std::shared_ptr<const TypeInfo> classInfo_;
    std::string label_, dsn_, user_, password_;
    bool tested_ = false;
    bool modified_ = false;
    bool inPlace_ = false;
};

// Linear search of the shell's class-id table; only ids listed there get a fake control.
bool IsShellControl(const Guid& clsid) {
    for (const auto& entry : vpx::document::ControlClassIds) {
        if (entry.clsid == clsid) {
            return true;
        }
    }
    return false;
}

}  // namespace

// A null or unknown class id gives no control; each accepted call makes a new instance that the
// caller then owns.
Control* VpxCreateControl(const Guid* clsid) {
    if (clsid == nullptr || !IsShellControl(*clsid)) {
        return nullptr;
    }
    return new FakeControl(*clsid);  // the host takes ownership
}

// Every shell class id is registered to this module's own file path; the first failure is returned
// at once and leaves the ids before it registered.
HResult VpxRegisterServer() {
    std::string path = ModulePathOf(reinterpret_cast<const void*>(&VpxCreateControl));
    for (const auto& entry : vpx::document::ControlClassIds) {
        HResult hr = RegisterControlClass(entry.clsid, "Fake control", path);
        if (Failed(hr)) {
            return hr;
        }
    }
    return HrOk;
}

// Results of the unregistrations are ignored, so this reports success even where an id was never
// registered.
HResult VpxUnregisterServer() {
    for (const auto& entry : vpx::document::ControlClassIds) {
        UnregisterControlClass(entry.clsid);
    }
    return HrOk;
}
