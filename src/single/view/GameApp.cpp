#include "single/view/GameApp.h"

#include "core/events/ScreenEvent.h"
#include "core/managers/ScreensManager.h"
#include "core/utils/LogUtil.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/Event.h"
#include "single/Context.h"
#include "single/GameBase.h"
#include "single/controller/FunnelController.h"
#include "single/view/screens/GameScreen.h"
#include "single/view/screens/StartScreen.h"

namespace dromly {

GameApp::GameApp(GameBase& nativeRoot) : _nativeRoot(nativeRoot) {
    addEventListener(platform::Event::ADDED_TO_STAGE, this, &GameApp::onAddedToStage);
}

GameApp::~GameApp() {
    _texturesRestored.disconnect();
}

void GameApp::onAddedToStage(platform::Event&) {
    removeEventListener(platform::Event::ADDED_TO_STAGE, this, &GameApp::onAddedToStage);
    FunnelController::funnel(FunnelController::INIT_PRELOADER);
    _context = std::make_unique<Context>(*this, _nativeRoot);
    _texturesRestored = _nativeRoot.framework().onTexturesRestored().add([this] { onTexturesRestored(); });
    addEventListener(ScreenEvent::LOAD_SCREEN, this, &GameApp::onLoadScreen);
    addEventListener(ScreenEvent::SCREEN_READY, this, &GameApp::onScreenReady);
}

void GameApp::onTexturesRestored() {
    if (Context::hasInstance()) {
        ScreenEvent event(ScreenEvent::RESIZE);
        dispatchEvent(event);
    }
    setVisible(true);
}

void GameApp::onLoadScreen(platform::Event&) {
    showLoading();
}

void GameApp::onScreenReady(platform::Event&) {
    hideLoading();
}

void GameApp::createScreens() {
    if (_screensCreated)
        return;
    _screensCreated = true;
    _startScreen = std::make_shared<StartScreen>();
    Context::screensManager().registerScreen(START_SCREEN, _startScreen);
    _gameScreen = std::make_shared<GameScreen>();
    Context::screensManager().registerScreen(GAME_SCREEN, _gameScreen);
    for (const std::string& name : {MAP_SCREEN, STORY_SCREEN})
        LogUtil::log("GameApp", "createScreens", "not built yet", name);
}

void GameApp::showLoading() {
    _loadingShown = true;
}

void GameApp::hideLoading() {
    _loadingShown = false;
}

void GameApp::dispose() {
    if (disposed())
        return;
    _texturesRestored.disconnect();
    // The level's engine leaves the stage's frames while the stage is there.
    if (_gameScreen)
        _gameScreen->dispose();
    _gameScreen.reset();
    platform::Sprite::dispose();
    if (_startScreen)
        _startScreen->dispose();
    _startScreen.reset();
    _context.reset();
}

}  // namespace dromly
