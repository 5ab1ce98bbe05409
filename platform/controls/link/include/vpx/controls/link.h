// The link control: the connector between two boxes of a diagram. The designer hosts one per
// link, creates it from LinkClassId, hands it its two boxes, its item and the address of the
// link's connector list (which the control reads in place whenever it draws), asks it whether
// a point lies on the link, and keeps the link's transition value in it. The control saves the
// value and the connector into its item's storage and hands the saved connector back as a list
// of its own in the same layout when a document is opened.
//
// The control's logic here needs no window; the input of a transition value that a double click
// asks for is given to it (the module gives a wx one, tests a scripted one).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vpx/ole/control.h"
#include "vpx/shared/link_segment.h"

namespace vpx::controls {

inline constexpr const char* LinkClassIdText = "{B14ADBC6-203F-11D6-91E8-0050FC330321}";
inline constexpr const char* LinkInterfaceIdText = "{B14ADBC7-203F-11D6-91E8-0050FC330321}";
inline constexpr const char* LinkEventsIdText = "{B14ADBC8-203F-11D6-91E8-0050FC330321}";
inline constexpr const char* LinkClassName = "Link Control";
// The stream that holds the control's state inside its item's storage.
inline constexpr const char* LinkStream = "Contents";

// Versions of the saved state. 2 holds the transition value only; 3.0 adds the connector's
// segments; 3.1 also the two side codes. The control always saves 3.1.
inline constexpr float LinkStateVersion2 = 2.0F;
inline constexpr float LinkStateVersion30 = 3.0F;
inline constexpr float LinkStateVersion31 = 3.1F;

// Most segments a connector may have before the control stops reading it: a list that claims
// more is taken for a damaged one.
inline constexpr std::size_t MaxLinkSegments = 4096;

ole::Guid LinkClassId();

// One segment as the saved state keeps it.
struct LinkSegmentRecord {
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;
    std::int32_t orientation = kVertical;
    std::int32_t endFlag = 0;

    friend bool operator==(const LinkSegmentRecord&, const LinkSegmentRecord&) = default;
};

// What a link holds and saves.
struct LinkState {
    float version = LinkStateVersion31;  // of the data it was loaded from
    std::string transitionValue;
    std::int32_t startSide = 0;
    std::int32_t endSide = 0;
    std::vector<LinkSegmentRecord> segments;

    friend bool operator==(const LinkState&, const LinkState&) = default;
};

// The saved form (version 3.1): float version, the transition value as an archive string, start
// side and end side as 32-bit integers, the segment count as a 32-bit integer and per segment
// x1, y1, x2, y2, orientation and end flag as 32-bit integers.
ole::Bytes SaveLinkState(const LinkState& state);
// Reads versions 2, 3.0 and 3.1. Throws ole::StorageError for a truncated stream, an unknown
// version, a segment count that the stream cannot hold, a point coordinate beyond
// kCoordinateLimit either way or a flag other than 0 and 1.
LinkState LoadLinkState(const ole::Bytes& bytes);

// The segments of a connector read in place, or nullopt when they cannot be read safely (no
// segment container, more than MaxLinkSegments segments, a missing segment).
std::optional<std::vector<const LinkSegment*>> ReadableSegments(const LinkSegmentPtrs* segments);
inline std::optional<std::vector<const LinkSegment*>> ReadableSegments(
    const LinkSegmentList& list) {
    return ReadableSegments(list.segments.get());
}

// What the link draws.
enum class LinkArrowKind { Normal, Self };

// Draws the link: for a normal link every segment of path with its crossing hops, with the
// context's current pen, and the transition value beside the middle of the middle segment; for a
// self loop (whose loop its host draws) the transition value inside bounds. path may be null.
void DrawLink(ole::DrawContext& dc, const ole::Rect& bounds, LinkArrowKind kind,
              const LinkSegmentList* path, const std::string& transitionValue);

// Whether (x, y) lies on the link: within 3 pixels of a segment of path (normal link), inside
// bounds (self loop).
bool HitsLink(std::int32_t x, std::int32_t y, LinkArrowKind kind, const LinkSegmentList* path,
              const ole::Rect& bounds);

// Asks the author for a transition value, showing the current one; nullopt when cancelled.
class TransitionValueInput {
  public:
    virtual ~TransitionValueInput() = default;
    virtual std::optional<std::string> Ask(wxWindow* parent, const std::string& current) = 0;
};

class LinkControl : public ole::Control {
  public:
    explicit LinkControl(std::unique_ptr<TransitionValueInput> input);
    ~LinkControl() override;

    ole::Guid ClassId() const override;
    ole::Dispatch* GetDispatch() override { return &dispatch_; }
    std::shared_ptr<const ole::TypeInfo> GetClassInfo() const override { return classInfo_; }
    std::uint32_t GetMiscStatus() const override;
    void SetSite(ole::ControlSite* site) override { site_ = site; }
    void Draw(ole::DrawContext& dc, const ole::Rect& bounds) override;
    ole::HResult Save(ole::Storage& storage, bool clearModified) override;
    ole::HResult Load(const ole::Storage& storage) override;
    // True while the state that Save would write differs from the one last loaded or saved.
    bool IsModified() const override;
    ole::HResult DoVerb(std::int32_t verb, const ole::WindowMessage* message,
                        const ole::VerbSite& site) override;
    bool IsInPlaceActive() const override { return active_; }
    void DeactivateInPlace() override { active_ = false; }

    const LinkState& state() const { return state_; }
    // The designer objects the control was handed (never looked into).
    const void* startBox() const { return startBox_; }
    const void* endBox() const { return endBox_; }
    const void* item() const { return item_; }
    // The connector the control draws: the designer's list once handed, else its own.
    const LinkSegmentList* connector() const;
    const LinkSegmentList* ownList() const { return ownList_.get(); }
    LinkArrowKind arrowKind() const { return arrowKind_; }

  private:
    void AddMembers();
    void AddConnectorMembers();
    void AddTransitionMembers();
    void StoreValue(const std::string& value);
    // The state with the connector as it is now (the designer's list when it can be read).
    LinkState CurrentState() const;
    // A new own list built from the state's segments and side codes.
    std::unique_ptr<LinkSegmentList> ListFromState() const;

    // The transition value, and the connector as last loaded or saved.
    LinkState state_;
    // What the last load or clearing save held, to tell whether the control has changes.
    LinkState saved_;
    bool active_ = false;
    LinkArrowKind arrowKind_ = LinkArrowKind::Normal;
    ole::Rect lastBounds_;
    const void* startBox_ = nullptr;
    const void* endBox_ = nullptr;
    const void* item_ = nullptr;
    // The designer's list, read in place; it belongs to the link item, not to the control.
    const LinkSegmentList* attached_ = nullptr;
    // The control's own list: the saved connector handed to the designer on opening.
    std::unique_ptr<LinkSegmentList> ownList_;
    wxWindow* parent_ = nullptr;
    ole::MemberDispatch dispatch_;
    std::shared_ptr<const ole::TypeInfo> classInfo_;
    std::unique_ptr<TransitionValueInput> input_;
    ole::ControlSite* site_ = nullptr;
};

}  // namespace vpx::controls
