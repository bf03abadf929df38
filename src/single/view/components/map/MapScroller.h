#pragma once

#include <memory>

#include "core/ui/TouchSheet.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"

namespace platform {
class Event;
class TouchEvent;
class Tween;
}  // namespace platform

namespace dromly {

class Button;
class Map3;

// A vertical scroll bar by the map's right edge: its thumb follows the map's
// sheet, a drag on the track scrolls the sheet, and a drag past the track's
// top or bottom margin asks the map for the next or the previous zone. A
// toggle slides it half off the stage and back.
class MapScroller : public platform::Sprite {
public:
    static constexpr double SLIDE_TIME = 0.5;
    // The margins, as fractions of the track's height from its top.
    static constexpr double HIGH_MARGIN = 0.02;
    static constexpr double LOW_MARGIN = 0.98;
    // A drag inside the margins never aims at the very ends of the sheet.
    static constexpr double MIN_RATIO = 0.001;
    static constexpr double MAX_RATIO = 0.999;
    static constexpr float EDGE_OVERLAP = 4;
    static constexpr float MARK_INSET = 8;
    static constexpr float TRACK_CAP = 10;
    static constexpr float TRACK_MIDDLE = 229;

    MapScroller(TouchSheetPtr mapSheet, std::shared_ptr<Map3> map);

    // The thumb to the sheet's position, the marks to the margins; the track
    // takes touches again.
    void updateThumb();
    void show();
    void hide();
    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled);
    bool hidden() const { return _hidden; }

    Button* toggle() const { return _toggle.get(); }
    const platform::DisplayObject& thumb() const { return *_thumb; }
    const platform::DisplayObject& track() const { return *_track; }
    const platform::DisplayObject& trackContainer() const { return *_trackContainer; }
    // A drag on the track at `p` units below its top, as a touch would give.
    void dragTo(float p);

    void dispose() override;

private:
    void createChildren();
    void onSheetChange(platform::Event& event);
    void onTrackTouch(platform::TouchEvent& event);
    void slideTo(float x, bool hidden);
    float highMargin() const;
    float lowMargin() const;

    TouchSheetPtr _mapSheet;
    std::weak_ptr<Map3> _map;
    std::shared_ptr<Button> _toggle;
    platform::DisplayObjectPtr _highMark;
    platform::DisplayObjectPtr _lowMark;
    std::shared_ptr<platform::Sprite> _trackContainer;
    platform::DisplayObjectPtr _track;
    platform::DisplayObjectPtr _thumb;
    std::shared_ptr<platform::Tween> _slide;
    bool _enabled = false;
    bool _hidden = false;
};

}  // namespace dromly
