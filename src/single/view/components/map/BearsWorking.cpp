#include "single/view/components/map/BearsWorking.h"

#include "core/managers/AssetsManager.h"
#include "single/Context.h"
#include "single/view/components/map/Map3.h"

namespace dromly {

BearsWorking::BearsWorking() {
    setTouchable(false);
    _barricade = Context::assetsManager().createGAFAnimation(BARRICADE_CLIP, Map3::MAP_BUNDLE);
    if (!_barricade)
        return;
    _barricade->setLoop(true);
    _barricade->gotoAndPlay(0);
    addChild(_barricade);
}

void BearsWorking::setVisible(bool visible) {
    platform::Sprite::setVisible(visible);
    if (!_barricade)
        return;
    if (visible)
        _barricade->gotoAndPlay(0);
    else
        _barricade->stop();
}

void BearsWorking::dispose() {
    if (disposed())
        return;
    if (_barricade) {
        _barricade->stop();
        _barricade->dispose();
    }
    _barricade.reset();
    platform::Sprite::dispose();
}

}  // namespace dromly
