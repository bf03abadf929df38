/*
 * Runs the display root from its first joining of the stage to its disposal. Joining the stage
 * creates the context, hooks up the bus, key and texture listeners and makes the loading cover;
 * `createScreens` later adds the screens, which need the context's screens manager. Load and ready
 * events on the bus then raise and lower the cover. `dispose` takes it all down in a fixed order,
 * with the context last.
 */
#include "single/view/GameApp.h"

#include "core/events/ScreenEvent.h"
#include "core/managers/LayersManager.h"
#include "core/managers/PopUpManager.h"
#include "core/managers/ScreensManager.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/Event.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/Stage.h"
#include "platform/display/StatsDisplay.h"
#include "single/Context.h"
#include "single/GameBase.h"
#include "single/controller/FunnelController.h"
#include "single/controller/SetupMap.h"
#include "single/events/UserEvent.h"
#include "single/view/components/LoadingIndicator.h"
#include "single/view/screens/GameScreen.h"
#include "single/view/screens/MapScreen.h"
#include "single/view/screens/StartScreen.h"
#include "single/view/screens/StoryScreen.h"

namespace dromly {

GameApp::GameApp(GameBase& nativeRoot) : _nativeRoot(nativeRoot) {
    addEventListener(platform::Event::ADDED_TO_STAGE, this, &GameApp::onAddedToStage);
}

// The connected callback captures `this`, so the connection must not outlive the object, even when
// `dispose` was never called.
GameApp::~GameApp() {
    _texturesRestored.disconnect();
}

void GameApp::onAddedToStage(platform::Event&) {
    // Removed at once, so that joining the stage again doesn't build a second context or add the
    // listeners twice.
    removeEventListener(platform::Event::ADDED_TO_STAGE, this, &GameApp::onAddedToStage);
    FunnelController::funnel(FunnelController::INIT_PRELOADER);
    // Before the locator makes the screens: an alert a rebuilt screen opens
    // at once already reads the new language.
    addEventListener(UserEvent::LOCALE_CHANGE, this, &GameApp::onLocaleChange);
    _context = std::make_unique<Context>(*this, _nativeRoot);
    SetupMap::registerPackagedFonts();
    // The connection is kept because both `dispose` and the destructor have to cut it.
    _texturesRestored = _nativeRoot.framework().onTexturesRestored().add([this] { onTexturesRestored(); });
    addEventListener(ScreenEvent::LOAD_SCREEN, this, &GameApp::onLoadScreen);
    addEventListener(ScreenEvent::SCREEN_READY, this, &GameApp::onScreenReady);
    // A weak pointer, so that `dispose` can find out whether the stage still exists before taking
    // its listener off.
    _keyStage = _nativeRoot.framework().stagePtr();
    _nativeRoot.framework().stage().addEventListener(platform::KeyboardEvent::KEY_DOWN, this,
                                                     &GameApp::onKeyDown);
    _loadingIndicator = std::make_shared<LoadingIndicator>();
    // A `showLoading` call made before this point could only set the flag; it is carried out here.
    if (_loadingShown)
        _loadingIndicator->show();
}

void GameApp::onKeyDown(platform::KeyboardEvent& event) {
    // A new event with the same key data goes to the bus, so the one the stage is still delivering
    // is not dispatched a second time.
    platform::KeyboardEvent onTheBus(event.type(), event.charCode(), event.ctrlKey(), event.shiftKey(),
                                     event.keyCode());
    dispatchEvent(onTheBus);
}

void GameApp::onLocaleChange(platform::Event&) {
    // This listener is added before the context is created, so a language change can arrive when
    // there is no instance to relabel with.
    if (Context::hasInstance())
        SetupMap::relabelGenericAlert();
}

void GameApp::onTexturesRestored() {
    // The resize event goes out only while there is a context. The root is made visible in either
    // case, after the resize listeners have run.
    if (Context::hasInstance()) {
        ScreenEvent event(ScreenEvent::RESIZE);
        dispatchEvent(event);
    }
    setVisible(true);
}

void GameApp::onLoadScreen(platform::Event&) {
    showLoading();
    // A panel whose close led here would go on sliding over the next screen.
    Context::popUpManager().finishClosingPanels();
}

void GameApp::onScreenReady(platform::Event&) {
    hideLoading();
}

void GameApp::createScreens() {
    if (_screensCreated)
        return;
    // Set before the first screen is made, so a call arriving during construction returns at once.
    // `dispose` doesn't reset it, so the screens are made once per root.
    _screensCreated = true;
    _startScreen = std::make_shared<StartScreen>();
    Context::screensManager().registerScreen(START_SCREEN, _startScreen);
    _gameScreen = std::make_shared<GameScreen>();
    Context::screensManager().registerScreen(GAME_SCREEN, _gameScreen);
    _mapScreen = std::make_shared<MapScreen>();
    Context::screensManager().registerScreen(MAP_SCREEN, _mapScreen);
    _storyScreen = std::make_shared<StoryScreen>();
    Context::screensManager().registerScreen(STORY_SCREEN, _storyScreen);
}

void GameApp::showLoading() {
    // The flag is set whether or not the cover exists, so `loadingShown` reports the last request
    // and the cover can catch up when it is made.
    _loadingShown = true;
    if (_loadingIndicator)
        _loadingIndicator->show();
}

void GameApp::hideLoading() {
    _loadingShown = false;
    if (_loadingIndicator)
        _loadingIndicator->hide();
}

// The display is made on first use and kept for later calls. Its scale is set before `width()` is
// read for centring: on a stage 800 wide, a width of 100 gives x = 350.
void GameApp::showStats() {
    if (!_stats)
        _stats = std::make_shared<platform::StatsDisplay>();
    const float scale = Context::isMobile() ? 1.5f : 1.0f;
    _stats->setScale(scale);
    _stats->setX((static_cast<float>(AlignUtil::STAGE_WIDTH) - _stats->width()) / 2);
    _stats->setY(0);
    Context::layersManager().addChild(_stats, LayersManager::STATS_LAYER);
}

bool GameApp::statsShown() const {
    // The pointer alone is not enough, because the display is kept after being taken off the
    // stage; only a parent shows that it is on it.
    return _stats && _stats->parent();
}

void GameApp::toggleStats() {
    if (statsShown())
        _stats->removeFromParent();
    else
        showStats();
}

void GameApp::dropContext() {
    _nativeRoot.framework().loseContext();
}

// A second call does nothing. The texture signal is cut first, so a restore can't reach a root
// that is half taken down.
void GameApp::dispose() {
    if (disposed())
        return;
    _texturesRestored.disconnect();
    // The level's engine leaves the stage's frames while the stage is there.
    if (_gameScreen)
        _gameScreen->dispose();
    _gameScreen.reset();
    // The game screen is already gone by now, while the other screens are disposed only after the
    // base class has done its part.
    platform::Sprite::dispose();
    if (auto keys = _keyStage.lock())
        keys->removeEventListener(platform::KeyboardEvent::KEY_DOWN, this, &GameApp::onKeyDown);
    // The casts give the list one element type. The pointers are null when `createScreens` never
    // ran, hence the test.
    for (const std::shared_ptr<Screen>& screen :
         {std::static_pointer_cast<Screen>(_startScreen), std::static_pointer_cast<Screen>(_mapScreen),
          std::static_pointer_cast<Screen>(_storyScreen)})
        if (screen)
            screen->dispose();
    _startScreen.reset();
    _mapScreen.reset();
    _storyScreen.reset();
    if (_loadingIndicator)
        _loadingIndicator->dispose();
    _loadingIndicator.reset();
    _stats.reset();
    // Last, so that the screens and the cover can still reach the context while they are disposed.
    _context.reset();
}

}  // namespace dromly
