#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ui/Screen.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "single/board/runtime/EffectLayers.h"

namespace platform {
class Event;
class Timeline;
}  // namespace platform

namespace dromly {

class ActionsQueue;
class Background;
class Button;
class CashBar;
class ExperienceBar;
class Game;
class GoalsBar;
class HelpersBar;
class LivesBar;
class LongBar;
class MovesLeftBar;
class SettingsPanel2;
class StarsBar;
class TotalScoreBar;
class CoinsBar;
class TargetBar;
class TasksBar;
class CurrentLevelBar;
class TimeLeftBar;

// The screen "gameScreen" on which a level is played, entered with
// {level, boosters}. It starts the level in the game model, which makes the
// game view build the level's frame and board; it holds the engine while the
// screen comes up, then runs the level start: the goal alert, the flights of
// the boosters that land on a bar, and the boosters placed on the board,
// after which the player may tap. Around the board: the background, the
// strip with the moves, goals, score dial and boosters, the level number and
// the settings menu. It owns the two effect layers above the board.
class GameScreen : public Screen {
public:
    // Each switch builds its bar when on (the current-level bar only in the
    // browser build). The tasks bar is made anew for every level, once its
    // board is built.
    static inline bool ENABLE_COINS = false;
    static inline bool ENABLE_CASH = true;
    static inline bool ENABLE_EXPERIENCE = false;
    static inline bool ENABLE_LIVES = true;
    static inline bool ENABLE_TOTAL_SCORE = false;
    static inline bool ENABLE_CURRENT_LEVEL = true;
    static inline bool ENABLE_TARGET = false;
    static inline bool ENABLE_TASKS = false;

    // Above the board and at its origin, so positions on them are board
    // pixels; touches pass through. Souls and debris fly on the debris layer;
    // objects leaving the board and the effects of breaking obstacles are
    // drawn on the overlay layer, above it. None until the screen is built.
    // The board's rules reach them through EffectLayers, which holds them.
    static inline platform::SpritePtr& gameDebrisLayer = EffectLayers::gameDebrisLayer;
    static inline platform::SpritePtr& gameOverlayLayer = EffectLayers::gameOverlayLayer;

    // Seconds from "screenReady" to the level start.
    static constexpr double LEVEL_START_DELAY = 0.5;
    // From the last booster landing to the boosters placed on the board.
    static constexpr double AFTER_LANDING_DELAY = 1;
    static constexpr double ICON_FADE_TIME = 0.5;
    // The controls stay off this long after a win unless the level ends first.
    static constexpr double WIN_CONTROLS_OFF_TIME = 20;

    GameScreen();
    ~GameScreen() override;

    void show(const platform::Value& initObj = nullptr) override;
    AssetList getRequiredAssets(const platform::Value& initObj = nullptr) override;
    AssetList getAssetsToUnload() override;

    const std::shared_ptr<Game>& getGame() const { return _game; }
    const std::shared_ptr<LongBar>& getLongBar() const { return _longBar; }
    // The goals of the level being played; the board's goal counting flies
    // to it and updates it.
    std::shared_ptr<GoalsBar> goalsBar;
    MovesLeftBar* movesLeftBar() const { return _movesLeftBar.get(); }
    TimeLeftBar* timeLeftBar() const { return _timeLeftBar.get(); }
    TargetBar* targetBar() const { return _targetBar.get(); }
    TasksBar* tasksBar() const { return _tasksBar.get(); }
    CurrentLevelBar* currentLevelBar() const { return _currentLevelBar.get(); }
    StarsBar* starsBar() const { return _starsBar.get(); }
    // Built only with its switch on.
    CoinsBar* coinsBar() const { return _coinsBar.get(); }
    HelpersBar* helpersBar() const { return _helpersBar.get(); }
    // A tutorial step about to point at the button of this booster has the
    // strip show the boosters page at once, so the button stands in its
    // bubble; a name the boosters bar has no button for changes nothing.
    void showHelperButton(const std::string& helper);
    CashBar* cashBar() const { return _cashBar.get(); }
    ExperienceBar* experienceBar() const { return _experienceBar.get(); }
    TotalScoreBar* totalScoreBar() const { return _totalScoreBar.get(); }
    LivesBar* livesBar() const { return _livesBar.get(); }
    SettingsPanel2* settingsPanel() const { return _settingsPanel.get(); }
    platform::TextField* txtLevel() const { return _txtLevel.get(); }
    Background* background() const { return _background.get(); }
    bool created() const { return _created; }
    bool controlsEnabled() const { return _controlsEnabled; }

    void dispose() override;

private:
    void build();
    void buildDebugButtons();
    void listen(bool add);
    void layout();
    void placeBarsInStrip();
    void placeLivesBar();
    void placeBarsOnPages();
    void teardown();
    void unbuild() override;
    void setLevelVisible(bool visible);
    void removeTasksBar();
    void setControlsEnabled(bool enabled);

    void onStartGame(platform::Event& event);
    void onScreenReady(platform::Event& event);
    void onEndGame(platform::Event& event);
    void onGameWin(platform::Event& event);
    void onLocaleChange(platform::Event& event);
    void onResize(platform::Event& event);

    void runLevelStart();
    void openGoalAlert();
    void flyBoosters(const std::vector<std::string>& names);
    void onBoosterLanded(const std::string& name, const std::shared_ptr<platform::DisplayObject>& icon);
    void releaseAndPlaceBoosters();
    void next();
    static void emptyLayer(const platform::SpritePtr& layer);

    std::shared_ptr<Background> _background;
    std::shared_ptr<Game> _game;
    std::shared_ptr<LongBar> _longBar;
    std::shared_ptr<StarsBar> _starsBar;
    std::shared_ptr<CoinsBar> _coinsBar;
    std::shared_ptr<MovesLeftBar> _movesLeftBar;
    std::shared_ptr<TimeLeftBar> _timeLeftBar;
    std::shared_ptr<TargetBar> _targetBar;
    std::shared_ptr<TasksBar> _tasksBar;
    std::shared_ptr<CurrentLevelBar> _currentLevelBar;
    std::shared_ptr<HelpersBar> _helpersBar;
    std::shared_ptr<CashBar> _cashBar;
    std::shared_ptr<ExperienceBar> _experienceBar;
    std::shared_ptr<TotalScoreBar> _totalScoreBar;
    std::shared_ptr<LivesBar> _livesBar;
    std::shared_ptr<platform::TextField> _txtLevel;
    std::shared_ptr<SettingsPanel2> _settingsPanel;
    std::shared_ptr<Button> _winButton;
    std::shared_ptr<Button> _loseButton;
    std::unique_ptr<ActionsQueue> _levelStartQueue;
    std::shared_ptr<platform::Timeline> _flights;
    int _queuedBoosters = 0;
    bool _listening = false;
    bool _controlsEnabled = true;
    // The level is placed: a resize then places the bars as a level start does.
    bool _hudPlaced = false;
};

}  // namespace dromly
