#include "single/view/components/map/MapAnimation2.h"

#include <array>

#include "core/managers/AssetsManager.h"
#include "single/Context.h"

namespace dromly {

MapAnimation2::MapAnimation2(std::optional<MapAnimationVO2> vo, int32_t sliceX, int32_t sliceY)
    : _vo(std::move(vo)), _sliceX(sliceX), _sliceY(sliceY) {
    setTouchable(false);
    createChildren();
}

void MapAnimation2::createChildren() {
    if (!_vo || _anim || !_vo->type())
        return;
    AssetsManager& assets = Context::assetsManager();
    if (!assets.hasArmature(*_vo->type()) || !assets.hasSkeletalAtlas(ATLAS))
        return;
    _anim = assets.createArmature(*_vo->type(), ATLAS);
    if (!_anim)
        return;
    _anim->setTouchable(false);
    addChild(_anim);
    place();
    playIdle();
}

void MapAnimation2::place() {
    const bool spotSet = _vo->x() > UNSET_POSITION && _vo->y() > UNSET_POSITION;
    _anim->setX(static_cast<float>(_sliceX + (spotSet ? _vo->x() : _vo->x0())));
    _anim->setY(static_cast<float>(_sliceY + (spotSet ? _vo->y() : _vo->y0())));
    _anim->setScale(static_cast<float>(_vo->scale()));
}

// The first idle animation the armature has, for ever.
void MapAnimation2::playIdle() {
    for (const char* name : std::array{"idle", "indle", "ani"}) {
        if (_anim->hasAnimation(name)) {
            _anim->play(name, 0);
            return;
        }
    }
}

void MapAnimation2::disabled() {
    _wasDisabled = true;
    if (_anim)
        _anim->stop();
}

void MapAnimation2::enabled() {
    if (!_anim || !_wasDisabled)
        return;
    _wasDisabled = false;
    playIdle();
}

void MapAnimation2::dispose() {
    if (disposed())
        return;
    if (_anim) {
        _anim->stop();
        Context::assetsManager().disposeArmature(_anim);
    }
    _anim.reset();
    _vo.reset();
    platform::Sprite::dispose();
}

}  // namespace dromly
