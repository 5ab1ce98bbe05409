// A hosted control: created from its class id (vpx/ole/control_factory.h), called by member name
// through its Dispatch, drawn into the host's DrawContext at its rectangle, saved into and
// loaded from a storage, and activated by verb.
#pragma once

#include <cstdint>
#include <memory>

#include "vpx/ole/dispatch.h"
#include "vpx/ole/draw.h"
#include "vpx/ole/guid.h"
#include "vpx/ole/storage.h"
#include "vpx/ole/typeinfo.h"

class wxWindow;  // the host's window; only controls that open an editor look inside it

namespace vpx::ole {

// Verb numbers.
inline constexpr std::int32_t VerbPrimary = 0;
inline constexpr std::int32_t VerbShow = -1;
inline constexpr std::int32_t VerbOpen = -2;
inline constexpr std::int32_t VerbHide = -3;
inline constexpr std::int32_t VerbUiActivate = -4;
inline constexpr std::int32_t VerbInPlaceActivate = -5;

// A window message that may come with a verb (a host's command to a control).
struct WindowMessage {
    std::uint32_t message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

// Where a verb runs: the host window over which an editor may open, and the control's rectangle
// in that window's client pixels. parent may be null (no window: a verb that needs one fails).
struct VerbSite {
    wxWindow* parent = nullptr;
    Rect rect;
};

// What a control tells its host.
class ControlSite {
  public:
    virtual ~ControlSite() = default;
    // The control's look or state changed (repaint it; read its modified flag).
    virtual void OnControlChanged() = 0;
    // The control left in-place activation by itself (its editor closed).
    virtual void OnControlDeactivated() = 0;
};

// Miscellaneous status bits a host reads.
enum MiscStatus : std::uint32_t {
    MiscStatusRecomposeOnResize = 0x1,
    MiscStatusInsideOut = 0x80,
    MiscStatusActivateWhenVisible = 0x100,
    MiscStatusCantLinkInside = 0x10,
    MiscStatusSetClientSiteFirst = 0x20000,
};

class Control {
  public:
    virtual ~Control() = default;

    virtual Guid ClassId() const = 0;
    // The control's automation interface; null when it offers none.
    virtual Dispatch* GetDispatch() = 0;
    // The control class's type information (class info provider); null when it offers none.
    virtual std::shared_ptr<const TypeInfo> GetClassInfo() const = 0;
    virtual std::uint32_t GetMiscStatus() const = 0;

    virtual void SetSite(ControlSite* site) = 0;

    virtual void Draw(DrawContext& dc, const Rect& bounds) = 0;

    // Writes the control's state into storage (its streams; the class id is the host's to set).
    // With clearModified the modified flag is cleared once the state is written.
    virtual HResult Save(Storage& storage, bool clearModified) = 0;
    // Replaces the control's state by what storage holds; the modified flag is cleared.
    // A missing or malformed state fails without changing the control.
    virtual HResult Load(const Storage& storage) = 0;
    virtual bool IsModified() const = 0;

    // Runs a verb; message is null when none came with it.
    virtual HResult DoVerb(std::int32_t verb, const WindowMessage* message,
                           const VerbSite& site) = 0;
    virtual bool IsInPlaceActive() const = 0;
    // Ends in-place activation, keeping what was typed.
    virtual void DeactivateInPlace() = 0;
};

// Saves a control into storage the way hosts do: the storage takes the control's class id.
HResult SaveControl(Control& control, Storage& storage, bool clearModified);

// Creates the control whose class id storage carries and loads it from storage. Null with *hr set
// when the class is not registered, cannot be created or does not load.
std::unique_ptr<Control> LoadControl(const Storage& storage, HResult* hr = nullptr);

}  // namespace vpx::ole
