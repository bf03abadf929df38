#pragma once

#include <memory>
#include <optional>

#include "core/ui/StageListeners.h"
#include "platform/display/Point.h"
#include "platform/display/Scale3Image.h"
#include "platform/display/Scale3Textures.h"
#include "platform/display/Sprite.h"

namespace platform {
class Event;
class MouseWheelEvent;
class TouchEvent;
}  // namespace platform

namespace dromly {

// A column of content seen through a window of fixed size. The player drags
// it up and down with a finger (or the mouse, or turns the wheel); it never
// goes past either end, so there is nothing to spring back. While it moves a
// thumb floats over the window's right edge, sized by how much of the content
// the window shows, and fades once it rests. What lies outside the window is
// neither drawn nor touched.
class ScrollContainer : public platform::Sprite {
public:
    // Movement (in the window's units) after which a touch drags the content.
    static inline float MIN_DRAG_DISTANCE = 6;
    // Room between the thumb and the window's right edge.
    static inline float THUMB_MARGIN = 2;
    // Seconds the thumb stays after the content came to rest, and its fade.
    static inline double HIDE_THUMB_DELAY = 0.25;
    static inline double HIDE_THUMB_DURATION = 0.2;
    // Content units a wheel step moves.
    static inline float WHEEL_STEP = 40;

    ScrollContainer(float viewWidth, float viewHeight);

    // What the list shows: its origin is the window's top-left while the list
    // is at its top.
    const platform::SpritePtr& content() const { return _content; }
    void addContent(const platform::DisplayObjectPtr& child);

    float viewWidth() const { return _viewWidth; }
    float viewHeight() const { return _viewHeight; }
    void setViewSize(float width, float height);

    // The thumb, cut from a vertical three-slice texture; none: no thumb.
    void setThumbTextures(platform::Scale3TexturesPtr textures);
    const platform::Scale3ImagePtr& thumb() const { return _thumb; }
    // Whether the thumb shows now (drawn and not faded out).
    bool thumbShown() const;

    // How far the content is scrolled up, from 0 to the largest position.
    double verticalScrollPosition() const { return _position; }
    // Kept within 0 and the largest position.
    void setVerticalScrollPosition(double position);
    // How far the content reaches below the window; 0 when all of it fits.
    double maxVerticalScrollPosition() const;
    bool canScroll() const { return maxVerticalScrollPosition() > 0; }
    bool isDragging() const { return _dragging; }

    // Takes the content's new size: keeps the position within the new
    // bounds and places the thumb again.
    void updateLayout();

    void dispose() override;

private:
    void onTouch(platform::TouchEvent& event);
    void onWheel(platform::MouseWheelEvent& event);
    void onStage(platform::Event& event);
    void scrollTo(double position);
    void placeThumb();
    void showThumb();
    void hideThumbLater();

    float _viewWidth;
    float _viewHeight;
    double _position = 0;
    platform::SpritePtr _content = std::make_shared<platform::Sprite>();
    platform::Scale3ImagePtr _thumb;
    std::optional<int> _touchId;
    float _touchStartY = 0;
    double _positionAtStart = 0;
    bool _dragging = false;
    StageListeners _stageListeners;
};

using ScrollContainerPtr = std::shared_ptr<ScrollContainer>;

}  // namespace dromly
