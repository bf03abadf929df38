/*
 * Puts a full-stage cover on the top layer and takes it off again. The first show() builds the
 * quad and the background and subscribes to resizes; the spinner is tried on each show() until it
 * exists. hide() only detaches the cover and stops the animation, so the parts are reused next
 * time. Sizes come from the stage constants, read again on every layout.
 */
#include "single/view/components/LoadingIndicator.h"

#include <algorithm>
#include <cmath>

#include "core/events/ScreenEvent.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/LayersManager.h"
#include "core/utils/AlignUtil.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/controller/AssetsMap.h"

namespace dromly {

LoadingIndicator::~LoadingIndicator() {
    // dispose() sets _built to false, so this removal runs only for an indicator that was built
    // and not disposed.
    if (_built && Context::hasInstance())
        Context::dispatcher()->removeEventListener(ScreenEvent::RESIZE, this, &LoadingIndicator::onResize);
}

void LoadingIndicator::show() {
    if (_shown)
        return;
    _shown = true;
    if (!_built)
        build();
    // The first cover comes before the common bundle; later ones try again.
    if (!_spinner)
        makeSpinner();
    // Layout has to follow build(), which creates the quad it sizes, and makeSpinner(), so that a
    // new spinner is centred before it is seen.
    layout();
    // sharedFromThis() requires the indicator to be owned by a shared pointer.
    Context::layersManager().addChild(sharedFromThis(), LayersManager::TOP_LAYER);
    if (_spinner) {
        _spinner->setLoop(true);
        _spinner->gotoAndPlay(1);
    }
}

void LoadingIndicator::hide() {
    if (!_shown)
        return;
    _shown = false;
    removeFromParent();
    if (_spinner)
        _spinner->stop();
}

void LoadingIndicator::build() {
    _built = true;
    // The quad starts at 1 by 1 and gets its real size in layout(). It is added first, so the
    // background and the spinner lie over it.
    _quad = std::make_shared<platform::Quad>(1, 1, 0xffffff);
    addChild(_quad);
    if (platform::TexturePtr tile = AssetsMap::LoadingBackground()) {
        _background = std::make_shared<platform::TiledImage>(tile);
        addChild(_background);
    }
    Context::dispatcher()->addEventListener(ScreenEvent::RESIZE, this, &LoadingIndicator::onResize);
}

void LoadingIndicator::makeSpinner() {
    AssetsManager& assets = Context::assetsManager();
    // Until the bundle has the animation this returns quietly, and _spinner stays null for the
    // next show() to try again.
    if (!assets.hasGAFAnimation(SPINNER, SPINNER_BUNDLE))
        return;
    _spinner = assets.createGAFAnimation(SPINNER, SPINNER_BUNDLE);
    if (_spinner)
        addChild(_spinner);
}

void LoadingIndicator::layout() {
    const float width = static_cast<float>(AlignUtil::STAGE_WIDTH);
    const float height = static_cast<float>(AlignUtil::STAGE_HEIGHT);
    _quad->setWidth(width);
    _quad->setHeight(height);
    if (_background) {
        // Whole tiles across the stage width in portrait, so the pattern
        // meets both edges; landscape keeps the tiles at their own size.
        float scale = 1;
        if (width < height) {
            const float tile = _background->texture()->width();
            // For a stage 1000 wide and a tile of 300, 1000 / 300 rounds to 3, so the scale is
            // 1000 / 900, about 1.11, and three tiles fill the width. With a tile of 2500 the
            // quotient rounds to 0; the minimum of 1 prevents a division by zero and shrinks the
            // single tile to 0.4.
            scale = width / (tile * std::max(1.0f, std::round(width / tile)));
        }
        _background->setTileScale(scale);
        _background->setSize(width, height);
    }
    // The spinner's timeline turns about its origin.
    if (_spinner) {
        _spinner->setX(width / 2);
        _spinner->setY(height / 2);
    }
}

void LoadingIndicator::onResize(platform::Event&) {
    // The listener stays on while the cover is hidden, so the parts keep the right size. layout()
    // needs the quad, which exists only while _built is true.
    if (_built)
        layout();
}

void LoadingIndicator::dispose() {
    if (disposed())
        return;
    if (_built && Context::hasInstance())
        Context::dispatcher()->removeEventListener(ScreenEvent::RESIZE, this, &LoadingIndicator::onResize);
    _built = false;
    if (_spinner)
        _spinner->stop();
    platform::Sprite::dispose();
    _quad.reset();
    _background.reset();
    _spinner.reset();
}

}  // namespace dromly
