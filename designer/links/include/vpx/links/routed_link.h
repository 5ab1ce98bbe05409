// What the link geometry needs of a link item, and what it tells the view after a re-route.
#pragma once

#include <cstdint>

#include "vpx/shared/link_segment.h"

namespace vpx::links {

// A link item as seen by routing, crossings and the segment drag. The container item
// implements it; BasicRoutedLink is a plain implementation.
class RoutedLink {
  public:
    virtual ~RoutedLink() = default;
    virtual LinkSegmentList& Path() = 0;
    virtual const LinkSegmentList& Path() const = 0;
    // The rectangles of the two boxes; null when the box is missing.
    virtual const LinkRect* StartBox() const = 0;
    virtual const LinkRect* EndBox() const = 0;
    // The item's own side fields. Setting one also writes the path's copy of it.
    virtual int32_t StartSide() const = 0;
    virtual int32_t EndSide() const = 0;
    virtual void SetStartSide(int32_t side) = 0;
    virtual void SetEndSide(int32_t side) = 0;
    virtual bool IsSelfLoop() const = 0;
    virtual LinkRect Rect() const = 0;
    virtual void SetRect(const LinkRect& rect) = 0;
};

// The view's part in a re-route.
class RouteListener {
  public:
    virtual ~RouteListener() = default;
    // The segments of link were rebuilt: refresh their trackers' handle size and style.
    virtual void RefreshTrackers(RoutedLink& link) = 0;
    // Hand the link's path to its control ("UpdateConnectorList").
    virtual void UpdateConnectorList(RoutedLink& link) = 0;
};

class BasicRoutedLink : public RoutedLink {
  public:
    BasicRoutedLink() = default;
    BasicRoutedLink(const LinkRect* startBox, const LinkRect* endBox, int32_t startSide,
                    int32_t endSide)
        : startBox_(startBox), endBox_(endBox) {
        SetStartSide(startSide);
        SetEndSide(endSide);
    }

    LinkSegmentList& Path() override { return path_; }
    const LinkSegmentList& Path() const override { return path_; }
    const LinkRect* StartBox() const override { return startBox_; }
    const LinkRect* EndBox() const override { return endBox_; }
    int32_t StartSide() const override { return startSide_; }
    int32_t EndSide() const override { return endSide_; }
    void SetStartSide(int32_t side) override { startSide_ = path_.startSide = side; }
    void SetEndSide(int32_t side) override { endSide_ = path_.endSide = side; }
    bool IsSelfLoop() const override { return selfLoop_; }
    LinkRect Rect() const override { return rect_; }
    void SetRect(const LinkRect& rect) override { rect_ = rect; }

    void SetBoxes(const LinkRect* startBox, const LinkRect* endBox) {
        startBox_ = startBox;
        endBox_ = endBox;
    }
    void SetSelfLoop(bool selfLoop) { selfLoop_ = selfLoop; }

  private:
    LinkSegmentList path_;
    const LinkRect* startBox_ = nullptr;
    const LinkRect* endBox_ = nullptr;
    int32_t startSide_ = 0;
    int32_t endSide_ = 0;
    bool selfLoop_ = false;
    LinkRect rect_{};
};

}  // namespace vpx::links
