/*
 * Dispatch members and ole::Control overrides of the link control, built around one LinkState and
 * up to two connector lists. The designer passes pointers through dispatch methods: the two boxes
 * and the item are only stored, while the connector list is read in place by Draw,
 * HitInsideControl, IsModified and Save through connector(). Load replaces the state and builds
 * the control's own list from it. ReturnList hands that list out, RefreshListElements refills it
 * and DeleteList frees it. Save writes the current connector as version 3.1; only a clearing save
 * moves state_ and saved_ to what was written, and IsModified compares against saved_.
 */
#include <utility>

#include "vpx/controls/link.h"

namespace vpx::controls {

namespace {

using ole::HResult;
using ole::ParamList;
using ole::Variant;

// Member ids of the dispatch interface, by position.
enum MemberIds : ole::MemberId {
    // The values are fixed per member, so renumbering one changes which member a host's call with
    // that id reaches.
    IdSetParent = 1,
    IdAssignHeadBox = 2,
    IdSetThis = 3,
    IdUpdateConnectorList = 4,
    IdReturnList = 5,
    IdReturnStartPoint = 6,
    IdReturnEndPoint = 7,
    IdRefreshListElements = 8,
    IdDeleteList = 9,
    IdGetVerInfo = 10,
    IdMakeSelfArrow = 11,
    IdMakeNormalArrow = 12,
    IdHitInsideControl = 13,
    IdTakeInputFromUser = 14,
    IdTransitionValue = 15,
    IdGetTranstionValue = 16,
    IdSetTransitionValueFromApp = 17,
};

// The message a host sends with a verb to re-run a Query Box's statement; a link has nothing to
// re-run.
constexpr std::uint32_t kRerunQueryMessage = 123456789;

// Used for every member that takes a designer pointer or writes a value back into a Variant the
// caller passed.
ole::ParamDesc ByRef(const char* name) {
    return {name, ole::VtByRefVariant};
}

// Version is left out of the comparison, so a state loaded from 2.0 or 3.0 still counts as
// unmodified if its value, sides and segments match.
bool SameContent(const LinkState& a, const LinkState& b) {
    return a.transitionValue == b.transitionValue && a.startSide == b.startSide &&
           a.endSide == b.endSide && a.segments == b.segments;
}

// Copies a live segment's six fields in the order the saved record keeps them.
LinkSegmentRecord RecordOf(const LinkSegment& s) {
    return {s.x1, s.y1, s.x2, s.y2, s.orientation, s.endFlag};
}

}  // namespace

// The static description is built once, from the members of the first control constructed;
// AddMembers runs first so that this description already holds every member.
LinkControl::LinkControl(std::unique_ptr<TransitionValueInput> input) : input_(std::move(input)) {
    AddMembers();
    // Every control of the class has the same members: one description serves them all.
    static const std::shared_ptr<const ole::TypeInfo> classInfo = dispatch_.BuildClassInfo(
        LinkClassId(), *ole::Guid::Parse(LinkInterfaceIdText), *ole::Guid::Parse(LinkEventsIdText));
    classInfo_ = classInfo;
}

LinkControl::~LinkControl() = default;

void LinkControl::AddMembers() {
    // The designer's objects are only remembered: the control never looks into them.
    const auto remember = [this](const char* name, ole::MemberId id, const char* param,
                                 const void** field) {
        // A pointer is taken from parameter 0 and stored only when that succeeds; a failed call
        // keeps the old pointer and returns the error.
        dispatch_.AddMethod(name, id, {ByRef(param)}, ole::VtEmpty,
                            [field](const ParamList& p, Variant*) {
                                void* address = nullptr;
                                HResult hr = p.Pointer(0, &address);
                                if (ole::Succeeded(hr)) {
                                    *field = address;
                                }
                                return hr;
                            });
    };
    remember("SetParent", IdSetParent, "pParentBox", &startBox_);
    remember("AssignHeadBox", IdAssignHeadBox, "pHeadBox", &endBox_);
    remember("SetThis", IdSetThis, "pThisItem", &item_);
    AddConnectorMembers();
    AddTransitionMembers();

    // Reports the version of the data last loaded, or 3.1 for a new control or after a clearing
    // save.
    dispatch_.AddMethod("GetVerInfo", IdGetVerInfo, {ByRef("pvarVersion")}, ole::VtEmpty,
                        [this](const ParamList& p, Variant*) {
                            Variant* out = nullptr;
                            HResult hr = p.Out(0, &out);
                            if (ole::Failed(hr)) {
                                return hr;
                            }
                            // The caller reads the float from the value of the Variant it typed.
                            if (out->type() == ole::VtVariant) {
                                out->StoreR4Value(state_.version);
                            } else {
                                out->SetR4(state_.version);
                            }
                            return ole::HrOk;
                        });
    // Only switches how Draw and HitInsideControl treat the link; the state and the lists are
    // untouched.
    const auto arrow = [this](const char* name, ole::MemberId id, LinkArrowKind kind) {
        dispatch_.AddMethod(name, id, {}, ole::VtEmpty, [this, kind](const ParamList&, Variant*) {
            arrowKind_ = kind;
            return ole::HrOk;
        });
    };
    arrow("MakeSelfArrow", IdMakeSelfArrow, LinkArrowKind::Self);
    arrow("MakeNormalArrow", IdMakeNormalArrow, LinkArrowKind::Normal);
    dispatch_.AddMethod("HitInsideControl", IdHitInsideControl,
                        {{"x", ole::VtI4}, {"y", ole::VtI4}}, ole::VtBstr,
                        [this](const ParamList& p, Variant* r) {
                            std::int32_t x = 0;
                            std::int32_t y = 0;
                            if (HResult hr = p.Int(0, &x); ole::Failed(hr)) {
                                return hr;
                            }
                            if (HResult hr = p.Int(1, &y); ole::Failed(hr)) {
                                return hr;
                            }
                            // lastBounds_ is the rectangle from the last Draw, so a self loop is
                            // tested against where it was last drawn; before any Draw it is a
                            // default Rect.
                            const bool hit = HitsLink(x, y, arrowKind_, connector(), lastBounds_);
                            // The answer comes back as the text "TRUE" or "FALSE", not as a
                            // Boolean.
                            r->SetString(hit ? "TRUE" : "FALSE");
                            return ole::HrOk;
                        });
}

void LinkControl::AddConnectorMembers() {
    dispatch_.AddMethod("UpdateConnectorList", IdUpdateConnectorList, {ByRef("pConnectorList")},
                        ole::VtEmpty, [this](const ParamList& p, Variant*) {
                            void* address = nullptr;
                            if (HResult hr = p.Pointer(0, &address); ole::Failed(hr)) {
                                return hr;
                            }
                            // The list is the link item's; it is read in place whenever the link
                            // is drawn. No list at all leaves nothing to draw.
                            attached_ = static_cast<const LinkSegmentList*>(address);
                            // attached_ is assigned even when the address is null; connector()
                            // then falls back to the own list, if there is one.
                            return attached_ != nullptr ? ole::HrOk : ole::HrInvalidArg;
                        });
    dispatch_.AddMethod("ReturnList", IdReturnList, {ByRef("pvarList")}, ole::VtEmpty,
                        [this](const ParamList& p, Variant*) {
                            Variant* out = nullptr;
                            if (HResult hr = p.Out(0, &out); ole::Failed(hr)) {
                                return hr;
                            }
                            // A missing own list is built from the state, for example on a new
                            // control or after DeleteList, so the address handed out is never
                            // null. It stays valid until DeleteList, the next Load or destruction.
                            if (!ownList_) {
                                ownList_ = ListFromState();
                            }
                            // A by-reference Variant gets the address stored where it points; any
                            // other Variant is overwritten with the address.
                            if (out->type() == ole::VtByRefVariant) {
                                out->StoreAddressValue(ownList_.get());
                            } else {
                                out->SetAddress(ownList_.get());
                            }
                            return ole::HrOk;
                        });
    const auto side = [this](const char* name, ole::MemberId id, bool start) {
        dispatch_.AddMethod(name, id, {}, ole::VtI2, [this, start](const ParamList&, Variant* r) {
            // The sides of the list handed out by ReturnList, else those of the saved state.
            const std::int32_t value = ownList_ ? (start ? ownList_->startSide : ownList_->endSide)
                                                : (start ? state_.startSide : state_.endSide);
            // The 32-bit side code is narrowed to 16 bits, so a value outside the int16 range
            // wraps.
            r->SetI2(static_cast<std::int16_t>(value));
            return ole::HrOk;
        });
    };
    side("ReturnStartPoint", IdReturnStartPoint, true);
    side("ReturnEndPoint", IdReturnEndPoint, false);
    dispatch_.AddMethod(
        "RefreshListElements", IdRefreshListElements, {ByRef("pSegments")}, ole::VtEmpty,
        [this](const ParamList& p, Variant*) {
            void* address = nullptr;
            if (HResult hr = p.Pointer(0, &address); ole::Failed(hr)) {
                return hr;
            }
            // The own list takes copies of the designer's segments, so that what the control
            // hands out again matches the designer's path.
            const auto segments = ReadableSegments(static_cast<const LinkSegmentPtrs*>(address));
            if (!segments) {
                return ole::HrInvalidArg;
            }
            // Without an own list the segments are only checked, not copied; the own list's side
            // codes are never changed here.
            if (ownList_) {
                ownList_->Clear();
                for (const LinkSegment* s : *segments) {
                    ownList_->AddSegment(s->x1, s->y1, s->x2, s->y2, s->orientation, s->endFlag);
                }
            }
            return ole::HrOk;
        });
    dispatch_.AddMethod("DeleteList", IdDeleteList, {}, ole::VtEmpty,
                        [this](const ParamList&, Variant*) {
                            // Never go on reading a list that is freed here.
                            if (attached_ == ownList_.get()) {
                                attached_ = nullptr;
                            }
                            // After this, ReturnList rebuilds from state_, which still holds the
                            // segments last loaded or saved.
                            ownList_.reset();
                            return ole::HrOk;
                        });
}

void LinkControl::AddTransitionMembers() {
    dispatch_.AddProperty(
        "TransitionValue", IdTransitionValue, ole::VtBstr,
        [this](Variant* r) { r->SetString(state_.transitionValue); },
        [this](const Variant& v) {
            // Only string Variants are accepted; the change reaches IsModified through the value
            // alone, with no site notification.
            if (v.type() != ole::VtBstr) {
                return ole::HrTypeMismatch;
            }
            StoreValue(v.str());
            return ole::HrOk;
        });
    dispatch_.AddMethod("GetTranstionValue", IdGetTranstionValue, {ByRef("pvarValue")}, ole::VtBool,
                        [this](const ParamList& p, Variant* r) {
                            Variant* out = nullptr;
                            if (HResult hr = p.Out(0, &out); ole::Failed(hr)) {
                                return hr;
                            }
                            out->SetString(state_.transitionValue);
                            // Returns true whenever the output parameter could be obtained.
                            r->SetBool(true);
                            return ole::HrOk;
                        });
    dispatch_.AddMethod("SetTransitionValueFromApp", IdSetTransitionValueFromApp,
                        {{"sValue", ole::VtBstr}}, ole::VtBool,
                        [this](const ParamList& p, Variant* r) {
                            std::string text;
                            if (HResult hr = p.Text(0, &text); ole::Failed(hr)) {
                                return hr;
                            }
                            StoreValue(text);
                            r->SetBool(true);
                            return ole::HrOk;
                        });
    dispatch_.AddMethod("TakeInputFromUser", IdTakeInputFromUser, {}, ole::VtEmpty,
                        [this](const ParamList&, Variant*) {
                            // A control constructed with no input object cannot ask for a value.
                            if (!input_) {
                                return ole::HrFail;
                            }
                            const std::optional<std::string> value =
                                input_->Ask(parent_, state_.transitionValue);
                            // Cancelling or entering the same text stores nothing and does not
                            // notify the site; only a new value is stored and reported.
                            if (value && *value != state_.transitionValue) {
                                StoreValue(*value);
                                if (site_ != nullptr) {
                                    site_->OnControlChanged();
                                }
                            }
                            return ole::HrOk;
                        });
}

void LinkControl::StoreValue(const std::string& value) {
    state_.transitionValue = value;
}

// The designer's list wins once handed over; the own list serves only until then or after a null
// UpdateConnectorList.
const LinkSegmentList* LinkControl::connector() const {
    return attached_ != nullptr ? attached_ : ownList_.get();
}

// Example: state_ holds 3 segments and the designer's list has 2 readable ones, so the result gets
// the list's sides and 2 segments but keeps state_'s transition value. A list with more than
// MaxLinkSegments segments is unreadable, so state_'s 3 segments are kept.
LinkState LinkControl::CurrentState() const {
    LinkState current = state_;
    const LinkSegmentList* list = connector();
    if (list == nullptr) {
        return current;
    }
    const auto segments = ReadableSegments(*list);
    if (!segments) {
        return current;  // a damaged list keeps what was saved before
    }
    current.startSide = list->startSide;
    current.endSide = list->endSide;
    current.segments.clear();
    for (const LinkSegment* s : *segments) {
        current.segments.push_back(RecordOf(*s));
    }
    return current;
}

// Segments are added in saved order, so ReturnList hands back the connector as it was last loaded
// or saved.
std::unique_ptr<LinkSegmentList> LinkControl::ListFromState() const {
    auto list = std::make_unique<LinkSegmentList>();
    list->startSide = state_.startSide;
    list->endSide = state_.endSide;
    for (const LinkSegmentRecord& s : state_.segments) {
        list->AddSegment(s.x1, s.y1, s.x2, s.y2, s.orientation, s.endFlag);
    }
    return list;
}

// The live list is read on every call, so a segment the designer moves counts as a change without
// any call to the control.
bool LinkControl::IsModified() const {
    return !SameContent(CurrentState(), saved_);
}

ole::Guid LinkControl::ClassId() const {
    return LinkClassId();
}

std::uint32_t LinkControl::GetMiscStatus() const {
    return ole::MiscStatusRecomposeOnResize | ole::MiscStatusCantLinkInside |
           ole::MiscStatusInsideOut | ole::MiscStatusActivateWhenVisible |
           ole::MiscStatusSetClientSiteFirst;
}

void LinkControl::Draw(ole::DrawContext& dc, const ole::Rect& bounds) {
    lastBounds_ = bounds;
    DrawLink(dc, bounds, arrowKind_, connector(), state_.transitionValue);
}

// Always saved as 3.1, whatever version was loaded.
HResult LinkControl::Save(ole::Storage& storage, bool clearModified) {
    LinkState current = CurrentState();
    current.version = LinkStateVersion31;
    try {
        storage.WriteStream(LinkStream, SaveLinkState(current));
    } catch (const ole::StorageError&) {
        return ole::HrFail;
    }
    // A save that does not clear leaves state_ and saved_ as they were, so IsModified can still
    // report true afterwards.
    if (clearModified) {
        state_ = current;
        saved_ = current;
    }
    return ole::HrOk;
}

HResult LinkControl::Load(const ole::Storage& storage) {
    const std::optional<ole::Bytes> bytes = storage.ReadStream(LinkStream);
    // A missing stream or bad data returns HrFail with state_, saved_ and both lists left as they
    // were, because state_ is only assigned after LoadLinkState returns.
    if (!bytes) {
        return ole::HrFail;
    }
    try {
        state_ = LoadLinkState(*bytes);
    } catch (const ole::StorageError&) {
        return ole::HrFail;
    }
    saved_ = state_;
    // The designer's list of the previous document is dropped, and the own list is replaced by one
    // built from the loaded state.
    attached_ = nullptr;
    ownList_ = ListFromState();
    return ole::HrOk;
}

HResult LinkControl::DoVerb(std::int32_t verb, const ole::WindowMessage* message,
                            const ole::VerbSite& site) {
    // Hiding only deactivates; parent_ keeps the last window.
    if (verb == ole::VerbHide) {
        DeactivateInPlace();
        return ole::HrOk;
    }
    // A rerun-query message is acknowledged without activating the link.
    if (message != nullptr && message->message == kRerunQueryMessage) {
        return ole::HrOk;
    }
    // A link has no editor of its own to open: activation only makes it take the double click
    // that asks for its transition value.
    active_ = true;
    parent_ = site.parent;
    return ole::HrOk;
}

}  // namespace vpx::controls
