#include "single/view/screens/GameScreen.h"

#include <initializer_list>

#include "core/events/ScreenEvent.h"
#include "core/managers/ScreensManager.h"
#include "platform/display/EventDispatcher.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/controller/AssetsMap.h"
#include "single/events/GameEvent.h"
#include "single/events/MapEvent.h"
#include "single/model/GameModel.h"
#include "single/view/game/Game.h"
#include "single/view/game/controllers/GameController.h"
#include "single/view/game/data/GameConsts.h"
#include "single/view/game/manager/PhysicsManager.h"

namespace dromly {

GameScreen::~GameScreen() {
    listen(false);
}

Screen::AssetList GameScreen::getRequiredAssets(const platform::Value&) {
    AssetList list = AssetsMap::getCommonAssets();
    AssetList game = AssetsMap::getGameAssets();
    list.insert(list.end(), game.begin(), game.end());
    return list;
}

Screen::AssetList GameScreen::getAssetsToUnload() {
    return AssetsMap::getGameAssets();
}

void GameScreen::build() {
    setScale(float(GameConsts::MOBILE_SCALE));
    _game = std::make_shared<Game>();
    addChild(_game);
    // The effect layers, above the board and its bars, at the board's origin.
    for (platform::SpritePtr* layer : {&gameDebrisLayer, &gameOverlayLayer}) {
        *layer = std::make_shared<platform::Sprite>();
        (*layer)->setX(GameConsts::GAME_FIELD_INIT_POINT.x);
        (*layer)->setY(GameConsts::GAME_FIELD_INIT_POINT.y);
        (*layer)->setTouchable(false);
        addChild(*layer);
    }
    _created = true;
}

void GameScreen::listen(bool add) {
    if (!Context::hasInstance())
        return;
    platform::EventDispatcher& bus = *Context::dispatcher();
    if (add) {
        bus.addEventListener(ScreenEvent::SCREEN_READY, this, &GameScreen::onScreenReady);
        bus.addEventListener(GameEvent::END_GAME, this, &GameScreen::onEndGame);
    } else {
        bus.removeEventListener(ScreenEvent::SCREEN_READY, this, &GameScreen::onScreenReady);
        bus.removeEventListener(GameEvent::END_GAME, this, &GameScreen::onEndGame);
    }
}

void GameScreen::show(const platform::Value& initObj) {
    Screen::show(initObj);
    if (!initObj.is_object())
        return;
    if (!_created) {
        build();
        listen(true);
    }
    GameModel& model = Context::gameModel();
    model.startGame(initObj.value("level", 0), initObj.value("boosters", platform::Value::array()));
    // A level the catalogue lacks starts nothing: no board to play or hold.
    if (!model.started())
        return;
    MapEvent disposeMap(MapEvent::PAUSE_MAP);
    Context::dispatcher()->dispatchEvent(disposeMap);
    setLevelVisible(false);
    model.setPlaying(true);
    GameEvent started(GameEvent::GAME_STARTED);
    Context::dispatcher()->dispatchEvent(started);
    // Held until the level start releases it.
    GameController::setIsPaused(true);
    PhysicsManager::setForcePause(true);
}

void GameScreen::setLevelVisible(bool visible) {
    const std::initializer_list<platform::DisplayObject*> parts = {_game.get(), gameDebrisLayer.get(),
                                                                   gameOverlayLayer.get()};
    for (platform::DisplayObject* part : parts)
        if (part)
            part->setVisible(visible);
}

void GameScreen::onScreenReady(platform::Event&) {
    if (Context::screensManager().currentScreen().get() != this)
        return;
    Context::tweener().delayedCall(
        LEVEL_START_DELAY, [this] { runLevelStart(); }, nullptr, lifetime());
}

// The level start: the board shows, the engine is released and the boosters
// chosen before the level land; then taps work.
void GameScreen::runLevelStart() {
    if (!_game)
        return;
    GameController::setIsPaused(false);
    PhysicsManager::setForcePause(false);
    _game->startPreLevelBoosters();
    setLevelVisible(true);
}

void GameScreen::emptyLayer(const platform::SpritePtr& layer) {
    if (layer)
        layer->removeChildren(0, -1, true);
}

void GameScreen::onEndGame(platform::Event&) {
    emptyLayer(gameDebrisLayer);
    emptyLayer(gameOverlayLayer);
}

void GameScreen::dispose() {
    if (disposed())
        return;
    listen(false);
    for (platform::SpritePtr* layer : {&gameDebrisLayer, &gameOverlayLayer}) {
        if (*layer) {
            emptyLayer(*layer);
            (*layer)->removeFromParent(true);
            layer->reset();
        }
    }
    if (_game)
        _game->dispose();
    _game.reset();
    _created = false;
    Screen::dispose();
}

}  // namespace dromly
