/*
 * Ties the thumb of a vertical bar to a scrolling sheet in both directions. A sheet change leads
 * to updateThumb(), which maps the scroll position onto the stretch between the track's two
 * margins; a touch on the track leads to dragTo(), which does the reverse and scrolls the sheet,
 * or turns to the map when the touch lies past a margin. The track starts without its touch
 * listener: updateThumb() adds it, and a request for another zone takes it away until the track is
 * enabled again.
 */
#include "single/view/components/map/MapScroller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/events/ScreenEvent.h"
#include "core/managers/LayoutManager.h"
#include "core/ui/Button.h"
#include "core/utils/AlignUtil.h"
#include "platform/display/Scale3Image.h"
#include "platform/display/Scale3Textures.h"
#include "platform/display/TouchEvent.h"
#include "platform/tween/DisplayProperty.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/view/components/map/Map3.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

const std::string LAYOUT_KEY = "MapScroller";

// A picture anchored at its centre, as the marks and the thumb are; an empty
// place, with the name logged, for a picture the atlas lacks.
platform::DisplayObjectPtr centred(const std::string& texture) {
    platform::TexturePtr picture = PanelParts::texture(texture, LAYOUT_KEY);
    if (!picture)
        return std::make_shared<platform::Sprite>();
    auto image = std::make_shared<platform::Image>(std::move(picture));
    image->alignPivot();
    return image;
}

}  // namespace

MapScroller::MapScroller(TouchSheetPtr mapSheet, std::shared_ptr<Map3> map)
    : _mapSheet(std::move(mapSheet)), _map(map) {
    if (_mapSheet)
        _mapSheet->addEventListener(platform::Event::CHANGE, this, &MapScroller::onSheetChange);
    createChildren();
    // width() counts the children, so they must exist by now. The right edge ends EDGE_OVERLAP
    // past the stage: a bar 60 wide starts 56 units left of the stage's edge.
    setX(static_cast<float>(AlignUtil::STAGE_WIDTH) - width() + EDGE_OVERLAP);
}

void MapScroller::createChildren() {
    PanelParts::slicedImage(*this, "panels/mapScrollBg", LAYOUT_KEY + ".scrollBg", LAYOUT_KEY);
    _toggle = Button::createToggleButton(PanelParts::texture("panels/mapscrollertoggleoff", LAYOUT_KEY),
                                         PanelParts::texture("panels/mapscrollertoggleon", LAYOUT_KEY),
                                         [this](const Button::Arguments&) {
                                             // The tap has flipped the toggle already.
                                             if (_hidden)
                                                 show();
                                             else
                                                 hide();
                                         });
    LayoutManager::apply(_toggle.get(), LAYOUT_KEY + ".togglebtn");
    addChild(_toggle);
    _lowMark = centred("panels/mapscrollerwaterline");
    _highMark = centred("panels/mapscrollerwaterline");
    addChild(_lowMark);
    addChild(_highMark);
    _trackContainer = std::make_shared<platform::Sprite>();
    LayoutManager::apply(_trackContainer.get(), LAYOUT_KEY + ".track");
    // This empty sprite stays in place when the groove's texture is missing, so _track is never
    // null for the margins and updateThumb().
    _track = std::make_shared<platform::Sprite>();
    if (platform::TexturePtr groove = PanelParts::texture("panels/scrollerTrack", LAYOUT_KEY)) {
        auto track = std::make_shared<platform::Scale3Image>(std::make_shared<platform::Scale3Textures>(
            std::move(groove), TRACK_CAP, TRACK_MIDDLE, platform::Scale3Textures::Direction::Vertical));
        const platform::Rectangle box = LayoutManager::askRectangle(LAYOUT_KEY + ".track");
        if (box.height > 0)
            track->setHeight(box.height);
        _track = track;
    }
    _trackContainer->addChild(_track);
    addChild(_trackContainer);
    _thumb = centred("panels/scrollerPointer");
    // The thumb lies over the track; a touch on it has to reach the container below, which alone
    // listens for drags.
    _thumb->setTouchable(false);
    addChild(_thumb);
}

void MapScroller::dispose() {
    if (disposed())
        return;
    setEnabled(false);
    Context::tweener().killTweensOf(this);
    // The sheet is shared and can outlive the bar; left in place, the listener would call a
    // disposed object.
    if (_mapSheet)
        _mapSheet->removeEventListener(platform::Event::CHANGE, this, &MapScroller::onSheetChange);
    platform::Sprite::dispose();
}

void MapScroller::show() {
    slideTo(static_cast<float>(AlignUtil::STAGE_WIDTH) - width() + EDGE_OVERLAP, false);
}

void MapScroller::hide() {
    slideTo(static_cast<float>(AlignUtil::STAGE_WIDTH) - width() / 2, true);
}

// The flag changes when the slide starts, so a tap halfway through turns the bar back from where
// it is. Killing the running tween keeps two slides from pulling x in opposite directions.
void MapScroller::slideTo(float x, bool hidden) {
    _hidden = hidden;
    _toggle->setIsSelected(hidden);
    Context::tweener().killTweensOf(this);
    Context::tweener().to(*this, SLIDE_TIME, {platform::DisplayProperty::x(*this, x)});
}

void MapScroller::setEnabled(bool enabled) {
    // updateThumb() enables the track at every sheet change; this test keeps the listener from
    // being added again each time.
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    if (enabled)
        _trackContainer->addEventListener(platform::TouchEvent::TOUCH, this, &MapScroller::onTrackTouch);
    else
        _trackContainer->removeEventListener(platform::TouchEvent::TOUCH, this, &MapScroller::onTrackTouch);
}

float MapScroller::highMargin() const {
    return static_cast<float>(HIGH_MARGIN * _track->height());
}

float MapScroller::lowMargin() const {
    return static_cast<float>(LOW_MARGIN * _track->height());
}

void MapScroller::updateThumb() {
    const float trackX = _trackContainer->x();
    const float trackY = _trackContainer->y();
    _highMark->setX(trackX + MARK_INSET);
    _highMark->setY(trackY + highMargin());
    _lowMark->setX(trackX + MARK_INSET);
    _lowMark->setY(trackY + lowMargin());
    double position = _mapSheet ? _mapSheet->scrollPos().y : 0;
    if (std::isnan(position))  // a map no taller than the stage
        position = 0;
    _thumb->setX(std::floor(trackX + _track->width() / 2 + 1));
    // With the track at y 50 and 300 high, the margins are 6 and 294, and a position of 0.5 puts
    // the thumb at 50 + 6 + 0.5 * 288 = 200.
    _thumb->setY(
        static_cast<float>(std::floor(trackY + highMargin() + position * (lowMargin() - highMargin()))));
    setEnabled(true);
}

void MapScroller::onSheetChange(platform::Event&) {
    updateThumb();
}

void MapScroller::onTrackTouch(platform::TouchEvent& event) {
    std::optional<platform::Touch> touch = event.getTouch(*_trackContainer);
    // Hover is skipped so that a pointer passing over does not scroll. The other phases count, so
    // a single press jumps to its place without a drag.
    if (!touch || touch->phase() == platform::TouchPhase::Hover)
        return;
    dragTo(touch->getLocation(*_trackContainer).y);
}

void MapScroller::dragTo(float p) {
    int32_t code = 0;
    if (p < highMargin()) {
        code = 1;
        p = highMargin();
    } else if (p > lowMargin()) {
        code = -1;
        p = lowMargin();
    }
    _thumb->setY(_trackContainer->y() + p);
    if (code == 0) {
        if (!_mapSheet)
            return;
        // On a track 300 high, p = 150 gives (150 - 6) / 288 = 0.5.
        const double ratio =
            std::clamp((p - highMargin()) / double(lowMargin() - highMargin()), MIN_RATIO, MAX_RATIO);
        double position = _mapSheet->scrollPos().y;
        if (std::isnan(position))
            position = 0;
        // The sheet gets a distance, not a target: from position 0.2 to ratio 0.5 on a sheet 2000
        // high it is -600.
        _mapSheet->scroll({0, static_cast<float>((position - ratio) * _mapSheet->height())});
        return;
    }
    // Past a margin: the map moves to the next or the previous zone, and the
    // track waits for the sheet's next change.
    setEnabled(false);
    // Disabling comes before this call, so that a sheet change made by the map during it can
    // enable the track again. The map is held weakly; once it is gone, nothing is asked.
    if (std::shared_ptr<Map3> map = _map.lock()) {
        ScreenEvent adjusted(ScreenEvent::CONTENT_BOUNDS_ADJUSTED, {{"vBoundsCode", code}});
        map->onContentBoundsAdjusted(adjusted);
    }
}

}  // namespace dromly
