// A small control module for the factory tests: one class with a text property "Text", a
// method "Append"(BSTR) and a modified flag, saved as one stream.
#include "vpx/ole/archive.h"
#include "vpx/ole/control_factory.h"

VPX_CONTROL_MODULE_EXPORTS;

namespace {

using namespace vpx::ole;

const Guid kClassId = *Guid::Parse("{0E1F2A3B-4C5D-4E6F-8091-A2B3C4D5E6F7}");
const Guid kInterfaceId = *Guid::Parse("{0E1F2A3B-4C5D-4E6F-8091-A2B3C4D5E6F8}");

class TestControl : public Control {
  public:
    TestControl() {
        // Property "Text" (dispid 1): the getter returns the stored text, and the setter replaces
        // it and marks the control modified.
        dispatch_.AddProperty(
            "Text", 1, VtBstr, [this](Variant* r) { r->SetString(text_); },
            [this](const Variant& v) {
                text_ = v.Text();
                modified_ = true;
                return HrOk;
            });
        // Method "Append" (dispid 2) takes one BSTR argument, read with p.Text(0). When that read
        // fails, the text and the modified flag stay as they were and its HResult is returned.
        dispatch_.AddMethod("Append", 2, {{"sMore", VtBstr}}, VtEmpty,
                            [this](const ParamList& p, Variant*) {
                                std::string more;
                                HResult hr = p.Text(0, &more);
                                if (Succeeded(hr)) {
                                    text_ += more;
                                    modified_ = true;
                                }
                                return hr;
                            });
        // The class info exposes the dispatch's generated type info, under kInterfaceId, as the
        // default interface.
        classInfo_ = std::make_shared<ClassTypeInfo>(
            kClassId,
            std::vector<ImplType>{{ImplTypeDefault, dispatch_.BuildTypeInfo(kInterfaceId)}});
    }

    Guid ClassId() const override { return kClassId; }
    Dispatch* GetDispatch() override { return &dispatch_; }
    std::shared_ptr<const TypeInfo> GetClassInfo() const override { return classInfo_; }
    std::uint32_t GetMiscStatus() const override { return 0; }
    void SetSite(ControlSite*) override {}
    void Draw(DrawContext& dc, const Rect& bounds) override { dc.FillRect(bounds, White); }

    // Writes the text as one archive string into "Contents". With clearModified false the flag is
    // kept, so a copy can be saved without marking the control clean.
    HResult Save(Storage& storage, bool clearModified) override {
        ArchiveWriter w;
        w.String(text_);
        storage.WriteStream("Contents", w.Take());
        if (clearModified) {
            modified_ = false;
        }
        return HrOk;
    }

    // A missing stream, or an archive that throws StorageError, gives HrFail with the text
    // unchanged; text_ is assigned only after String() returns. Success clears the modified flag.
    HResult Load(const Storage& storage) override {
        auto bytes = storage.ReadStream("Contents");
        if (!bytes) {
            return HrFail;
        }
        try {
            ArchiveReader r(*bytes);
            text_ = r.String();
        } catch (const StorageError&) {
            return HrFail;
        }
        modified_ = false;
        return HrOk;
    }

    bool IsModified() const override { return modified_; }
    HResult DoVerb(std::int32_t, const WindowMessage*, const VerbSite&) override { return HrOk; }
    bool IsInPlaceActive() const override { return false; }
    void DeactivateInPlace() override {}

  private:
    MemberDispatch dispatch_;
    std::shared_ptr<const TypeInfo> classInfo_;
    std::string text_;
    bool modified_ = false;
};

}  // namespace

// Returns null for a null class id or any other class, so the host can ask this module for classes
// it does not make.
Control* VpxCreateControl(const Guid* clsid) {
    if (clsid == nullptr || *clsid != kClassId) {
        return nullptr;
    }
    return new TestControl();  // the host takes ownership
}

// Registers the class under the path of the module that contains VpxCreateControl.
HResult VpxRegisterServer() {
    return RegisterControlClass(kClassId, "Test Control",
                                ModulePathOf(reinterpret_cast<const void*>(&VpxCreateControl)));
}

HResult VpxUnregisterServer() {
    return UnregisterControlClass(kClassId);
}
