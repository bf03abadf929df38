#pragma once

#include <memory>
#include <string>

#include "platform/display/Sprite.h"
#include "platform/signal/SignalConnection.h"

namespace platform {
class Event;
class KeyboardEvent;
class Stage;
class StatsDisplay;
}  // namespace platform

namespace dromly {

class Context;
class GameBase;
class GameScreen;
class LoadingIndicator;
class MapScreen;
class StartScreen;
class StoryScreen;

// The display root, and the application's one event dispatcher (the bus):
// every component listens and dispatches its bus events here. When it first
// joins the stage it creates the locator and the loading cover; from then on
// it passes the window's key presses ("keyDown") on to the bus, and on a
// language change ("localeChange") gives the generic alerts their buttons'
// labels in the new language before any screen rebuilds.
class GameApp : public platform::Sprite {
public:
    static inline const std::string START_SCREEN = "startScreen";
    static inline const std::string MAP_SCREEN = "mapScreen";
    static inline const std::string GAME_SCREEN = "gameScreen";
    static inline const std::string STORY_SCREEN = "storyScreen";

    // Only waits to be added to the stage.
    explicit GameApp(GameBase& nativeRoot);
    ~GameApp() override;

    // The game's screens, registered with the screens manager under their
    // names; once, by the loading chain, before its first screen change.
    void createScreens();
    // None before `createScreens`.
    StartScreen* startScreen() const { return _startScreen.get(); }
    MapScreen* mapScreen() const { return _mapScreen.get(); }
    GameScreen* gameScreen() const { return _gameScreen.get(); }
    StoryScreen* storyScreen() const { return _storyScreen.get(); }

    // The loading cover over every screen change and zone switch. Until the
    // cover exists the root keeps what was asked for last.
    void showLoading();
    void hideLoading();
    bool loadingShown() const { return _loadingShown; }
    LoadingIndicator* loadingIndicator() const { return _loadingIndicator.get(); }

    // The display's statistics at the top centre, on the statistics layer.
    void showStats();
    // Shows the statistics, or takes them off the stage when they are on it.
    void toggleStats();
    bool statsShown() const;
    platform::StatsDisplay* stats() const { return _stats.get(); }
    // Drops the GPU context, to try the lost-context restore.
    void dropContext();

    void dispose() override;

private:
    void onAddedToStage(platform::Event& event);
    void onTexturesRestored();
    void onLoadScreen(platform::Event& event);
    void onScreenReady(platform::Event& event);
    void onKeyDown(platform::KeyboardEvent& event);
    void onLocaleChange(platform::Event& event);

    GameBase& _nativeRoot;
    std::shared_ptr<StartScreen> _startScreen;
    std::shared_ptr<GameScreen> _gameScreen;
    std::shared_ptr<MapScreen> _mapScreen;
    std::shared_ptr<StoryScreen> _storyScreen;
    std::shared_ptr<LoadingIndicator> _loadingIndicator;
    std::shared_ptr<platform::StatsDisplay> _stats;
    // Where the window's keys arrive.
    std::weak_ptr<platform::Stage> _keyStage;
    bool _screensCreated = false;
    bool _loadingShown = false;
    std::unique_ptr<Context> _context;
    platform::SignalConnection _texturesRestored;
};

}  // namespace dromly
