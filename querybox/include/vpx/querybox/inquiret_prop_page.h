// The Query Box's one property page, "General": it has no controls of its own, so a host that
// shows the control's property pages shows an empty page under that caption. A host reads the
// caption through the page's stock Caption property.
#pragma once

#include <string>

#include "vpx/ole/control.h"
#include "vpx/ole/dispatch.h"

namespace vpx::querybox {

inline constexpr const char* PropPageCaption = "General";

ole::Guid PropPageClassId();

class CInquiretPropPage : public ole::Control {
  public:
    CInquiretPropPage();

    ole::Guid ClassId() const override { return PropPageClassId(); }
    ole::Dispatch* GetDispatch() override { return &dispatch_; }
    std::shared_ptr<const ole::TypeInfo> GetClassInfo() const override { return nullptr; }
    std::uint32_t GetMiscStatus() const override { return 0; }
    void SetSite(ole::ControlSite*) override {}
    // A page with no controls of its own leaves the host's page as it is.
    void Draw(ole::DrawContext&, const ole::Rect&) override {}
    // Nothing to keep: the page shows the control's properties and holds none.
    ole::HResult Save(ole::Storage&, bool) override { return ole::HrOk; }
    ole::HResult Load(const ole::Storage&) override { return ole::HrOk; }
    bool IsModified() const override { return false; }
    ole::HResult DoVerb(std::int32_t, const ole::WindowMessage*, const ole::VerbSite&) override {
        return ole::HrOk;
    }
    bool IsInPlaceActive() const override { return false; }
    void DeactivateInPlace() override {}

  private:
    ole::MemberDispatch dispatch_;
};

}  // namespace vpx::querybox
