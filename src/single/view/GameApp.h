#pragma once

#include <memory>
#include <string>

#include "platform/display/Sprite.h"
#include "platform/signal/SignalConnection.h"

namespace platform {
class Event;
}

namespace dromly {

class Context;
class GameBase;
class GameScreen;
class StartScreen;

// The display root, and the application's one event dispatcher (the bus):
// every component listens and dispatches its bus events here. When it first
// joins the stage it creates the locator.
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
    // A screen the game does not have yet is reported once and left out.
    void createScreens();
    // None before `createScreens`.
    StartScreen* startScreen() const { return _startScreen.get(); }

    // The loading cover over every screen change and zone switch. Until the
    // cover exists the root keeps what was asked for last.
    void showLoading();
    void hideLoading();
    bool loadingShown() const { return _loadingShown; }

    void dispose() override;

private:
    void onAddedToStage(platform::Event& event);
    void onTexturesRestored();
    void onLoadScreen(platform::Event& event);
    void onScreenReady(platform::Event& event);

    GameBase& _nativeRoot;
    std::shared_ptr<StartScreen> _startScreen;
    std::shared_ptr<GameScreen> _gameScreen;
    bool _screensCreated = false;
    bool _loadingShown = false;
    std::unique_ptr<Context> _context;
    platform::SignalConnection _texturesRestored;
};

}  // namespace dromly
