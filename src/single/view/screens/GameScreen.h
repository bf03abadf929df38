#pragma once

#include <memory>

#include "core/ui/Screen.h"
#include "platform/display/Sprite.h"

namespace platform {
class Event;
}

namespace dromly {

class Game;

// The screen "gameScreen" on which a level is played, entered with
// {level, boosters}. It starts the level in the game model, which makes the
// game view build the level's frame and board; it holds the engine while the
// screen comes up and releases it when the level start runs, after which the
// player may tap. It owns the two effect layers above the board.
class GameScreen : public Screen {
public:
    // Each switch builds its bar when on (the current-level bar only in the
    // browser build).
    static inline bool ENABLE_COINS = false;
    static inline bool ENABLE_CASH = true;
    static inline bool ENABLE_EXPERIENCE = false;
    static inline bool ENABLE_LIVES = true;
    static inline bool ENABLE_TOTAL_SCORE = false;
    static inline bool ENABLE_CURRENT_LEVEL = true;
    static inline bool ENABLE_TARGET = false;

    // Above the board and at its origin, so positions on them are board
    // pixels; touches pass through. Souls and debris fly on the debris layer;
    // objects leaving the board and the effects of breaking obstacles are
    // drawn on the overlay layer, above it. None until the screen is built.
    static inline platform::SpritePtr gameDebrisLayer;
    static inline platform::SpritePtr gameOverlayLayer;

    // Seconds from "screenReady" to the level start.
    static constexpr double LEVEL_START_DELAY = 0.5;

    GameScreen() = default;
    ~GameScreen() override;

    void show(const platform::Value& initObj = nullptr) override;
    AssetList getRequiredAssets(const platform::Value& initObj = nullptr) override;
    AssetList getAssetsToUnload() override;

    const std::shared_ptr<Game>& getGame() const { return _game; }
    bool created() const { return _created; }

    void dispose() override;

private:
    void build();
    void listen(bool add);
    void setLevelVisible(bool visible);
    void onScreenReady(platform::Event& event);
    void onEndGame(platform::Event& event);
    void runLevelStart();
    static void emptyLayer(const platform::SpritePtr& layer);

    std::shared_ptr<Game> _game;
};

}  // namespace dromly
