#include "single/view/GameApp.h"

#include "core/events/ScreenEvent.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/Event.h"
#include "single/Context.h"
#include "single/GameBase.h"
#include "single/controller/FunnelController.h"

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

void GameApp::showLoading() {}

void GameApp::hideLoading() {}

void GameApp::dispose() {
    if (disposed())
        return;
    _texturesRestored.disconnect();
    platform::Sprite::dispose();
    _context.reset();
}

}  // namespace dromly
