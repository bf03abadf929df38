/*
 * Shows a house picture with a repair clip over it and reports on the shared dispatcher when the
 * repair ends. The constructor only prepares both parts; playAnimation starts the clip, and its
 * COMPLETE event leads through onRepaired to complete. A missing clip goes straight to complete,
 * so whoever waits for the event still gets it.
 */
#include "single/view/components/map/BuildingHouse.h"

#include "core/managers/AssetsManager.h"
#include "core/utils/LogUtil.h"
#include "platform/display/Event.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/events/MapEvent.h"
#include "single/model/vos/LevelVO.h"
#include "single/view/components/map/Map3.h"
#include "single/view/components/map/MapLevel3.h"

namespace dromly {

BuildingHouse::BuildingHouse(std::shared_ptr<const LevelVO> levelVO, int32_t placeHolderIndex)
    : _levelVO(std::move(levelVO)), _placeHolderIndex(placeHolderIndex) {
    AssetsManager& assets = Context::assetsManager();
    if (auto texture = assets.getTexture(MapLevel3::pictureName(_placeHolderIndex))) {
        _picture = std::make_shared<platform::Image>(texture);
        // The pivot is at the bottom centre and the position is shifted by the same amounts, which
        // leaves the top-left corner at the origin: a 100 by 80 picture has pivot and position
        // (50, 80).
        _picture->setPivotX(_picture->width() / 2);
        _picture->setPivotY(_picture->height());
        _picture->setX(_picture->width() / 2);
        _picture->setY(_picture->height());
        addChild(_picture);
    } else {
        LogUtil::log("BuildingHouse", "missingTexture", MapLevel3::pictureName(_placeHolderIndex));
    }
    _clip = assets.createGAFAnimation(REPAIR_CLIP, Map3::MAP_BUNDLE);
    if (_clip) {
        // Holds the clip on its first frame until playAnimation is called.
        _clip->gotoAndStop(0);
        _clip->setX(CLIP_SHIFT_X);
        addChild(_clip);
    }
}

void BuildingHouse::playAnimation() {
    if (!_clip) {
        LogUtil::log("BuildingHouse", "missingClip", REPAIR_CLIP);
        // Here the event goes out before playAnimation returns, so listeners must be registered
        // before the call.
        complete();
        return;
    }
    _clip->setLoop(false);
    _clip->addEventListener(platform::Event::COMPLETE, this, &BuildingHouse::onRepaired);
    _clip->gotoAndPlay(0);
}

void BuildingHouse::onRepaired(platform::Event&) {
    // The listener is added on each playAnimation call, so it is taken off once it has fired.
    _clip->removeEventListener(platform::Event::COMPLETE, this, &BuildingHouse::onRepaired);
    complete();
}

void BuildingHouse::complete() {
    if (_picture)
        _picture->setVisible(false);
    // Without a dispatcher the picture is still hidden, but nothing is announced.
    if (platform::EventDispatcher* bus = Context::dispatcher()) {
        MapEvent done(MapEvent::BUILD_HOUSE_COMPLETE);
        bus->dispatchEvent(done);
    }
}

void BuildingHouse::dispose() {
    if (disposed())
        return;
    // The listener is removed before the clip is stopped, so disposing cannot be reported as a
    // finished repair.
    if (_clip) {
        _clip->removeEventListener(platform::Event::COMPLETE, this, &BuildingHouse::onRepaired);
        _clip->stop();
        _clip->dispose();
    }
    if (_picture)
        _picture->dispose();
    _clip.reset();
    _picture.reset();
    platform::Sprite::dispose();
}

}  // namespace dromly
