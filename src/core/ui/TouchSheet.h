#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/ui/StageListeners.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Sprite.h"

namespace platform {
class Event;
class MouseWheelEvent;
class Touch;
class TouchEvent;
}  // namespace platform

namespace dromly {

// Shows one large content object through a viewport and lets the player drag,
// throw, pinch and wheel-zoom it, always within the viewport's edges. A release
// or a direct scroll that pushes the content against its top or bottom edge is
// reported on the sheet itself, so the owner can load the next part of a longer
// content.
class TouchSheet : public platform::Sprite {
public:
    static inline bool ROUND_COORDINATES = false;
    // The generic setup sets these before the first sheet is made; the defaults
    // are the values the game runs with, so a sheet made earlier still behaves.
    static inline double THROW_INERTIA_DELAY = 0.45;
    static inline double MIN_DRAG_DISTANCE = 3;
    static inline double MIN_THROW_DISTANCE = 5;

    // Seconds of a tweened scroll.
    static inline const double SCROLL_TWEEN_DURATION = 0.3;

    TouchSheet(platform::DisplayObjectPtr contents, const platform::Rectangle& viewport,
               int32_t scrollerTolerance = 0, double zoomTolerance = 0, bool clip = false);

    const platform::DisplayObjectPtr& contents() const { return _contents; }
    void setContents(platform::DisplayObjectPtr contents);
    const platform::Rectangle& viewport() const { return _viewport; }
    void setViewport(const platform::Rectangle& viewport);
    int32_t scrollerTolerance() const { return _scrollerTolerance; }
    void setScrollerTolerance(int32_t tolerance) { _scrollerTolerance = tolerance; }
    double zoomTolerance() const { return _zoomTolerance; }
    void setZoomTolerance(double tolerance) { _zoomTolerance = tolerance; }
    void setLockZoom(bool locked) { _lockZoom = locked; }
    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled);
    bool scrollEnabled() const { return _scrollEnabled; }
    void setScrollEnabled(bool enabled) { _scrollEnabled = enabled; }
    const platform::Point& boundingPoint() const { return _boundingPoint; }
    void setBoundingPoint(const platform::Point& point) { _boundingPoint = point; }
    // Kept for a sender that names the map's top; nothing reads it.
    const platform::Point& topBoundaryPoint() const { return _topBoundaryPoint; }
    void setTopBoundaryPoint(const platform::Point& point) { _topBoundaryPoint = point; }
    bool dragging() const { return _dragging; }

    void scroll(const platform::Point& delta, bool tweened = false, bool directCall = true);
    void autoZoom(const platform::Point& position, bool tweened = false);
    void zoomOutAndReset();
    void moveToTop();
    void moveToBottom();
    platform::Point scrollPos() const;

    // The content's bounds as the sheet sees them: its local origin is the top-left.
    platform::Rectangle contentBounds() const;
    // The edge rules; answers 1 (top edge reached), -1 (bottom edge) or 0.
    int32_t adjustPosition(platform::Rectangle& bounds, float tolerance, bool report) const;
    void adjustZoom();

    void dispose() override;

private:
    void onTouch(platform::TouchEvent& event);
    void onOwnChange(platform::Event& event);
    void onWheel(platform::MouseWheelEvent& event);
    void onAddedToStage(platform::Event& event);
    void onRemovedFromStage(platform::Event& event);

    void press(const platform::Touch& touch);
    void drag(const platform::Touch& touch);
    void release();
    void pinch(const platform::Touch& a, const platform::Touch& b);
    void placeContent(const platform::Point& topLeft);
    platform::Point positionFor(const platform::Point& topLeft) const;
    void tweenContentTo(const platform::Point& position, double duration, bool thenComplete);
    bool contentTweening() const;
    void reportEdge(int32_t code);
    void applyClip();

    platform::DisplayObjectPtr _contents;
    platform::Rectangle _viewport;
    int32_t _scrollerTolerance;
    double _zoomTolerance;
    bool _clip;
    bool _lockZoom = false;
    bool _enabled = true;
    bool _scrollEnabled = true;
    platform::Point _boundingPoint;
    platform::Point _topBoundaryPoint;
    std::optional<platform::Point> _initialTouchPos;
    platform::Point _initialPos;
    std::optional<platform::Point> _lastThrow;
    bool _dragging = false;
    StageListeners _stageListeners;
};

using TouchSheetPtr = std::shared_ptr<TouchSheet>;

}  // namespace dromly
