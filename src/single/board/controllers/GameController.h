#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Point.h"
#include "platform/signal/Lifetime.h"
#include "single/board/objects/AbstractGameObject.h"
#include "single/board/runtime/HoldCounter.h"

namespace platform {
class EnterFrameEvent;
}

namespace dromly {

class BombComboManager;
class BombManager;
class BoosterManager;
class CharacterManager;
class DirtyManager;
class FinalManager;
class GameFieldView;
class GoalManager;
class HighlightManager;
class HintManager;
class LevelVO;
class MatchManager;
class PhysicsManager;
class ReshuffleManager;
class SpreadManager;
class TaskItemManager;
class ToyManager;

// Runs one level's board. It makes the registry and the level's managers,
// builds the level, runs the engine on every frame of the stage (physics,
// reshuffle, toys, the stable-board test, highlighting, hints, scheduled
// blasts, the level-end bonus and the end of a won level) and turns each
// accepted tap into a move: a fixed chain of stages (in-game boosters, tapped
// bombs, matching, removal, end of move) that hand on to each other through
// one-shot completion signals, their results in the game model and the
// managers' class-wide flags.
//
// One board exists at a time: the managers and the board objects reach each
// other through the class-wide getters. Making a controller starts a new
// board (the calls the previous one owned lapse) and resets every class-wide
// value of the engine, so that a level ended in the middle of something (a
// bomb combination holding the board lock, a removal holding its counter)
// leaves nothing to the next.
class GameController {
public:
    GameController();
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;
    ~GameController();

    // Builds the level on the board view's two layers; taps are refused until
    // `startGame`.
    void generateLevel(const LevelVO& level, platform::DisplayObjectContainerPtr objectsLayer,
                       platform::DisplayObjectContainerPtr charactersLayer);
    // The engine runs on every frame from now on.
    void startGame();
    // Lands the boosters chosen before the level; taps wait for the landing.
    void startPreLevelBoosters();
    // The gate every tap passes (the board view's and the level runner's):
    // the cell is on the board, the board is neither locked nor paused, no
    // move is being processed, and the level is neither won (goals complete,
    // or won ahead of its last goal objects) nor out of moves.
    bool canProcessObjects(const platform::Point& cell) const;
    // One move from the tapped cell.
    void processObjects(const platform::Point& cell);
    // A move, the pre-level boosters or the level build is being processed.
    bool isProcessObjects() const { return _isProcessObjects; }
    const std::vector<GameObjectPtr>& objects() const;

    // Detaches the engine, cancels a pending level end and disposes the
    // registry (every board object first) and then the managers.
    void dispose();

    // --- The level's registry and managers: none while no board runs ------------
    // The controller of the board running now.
    static GameController* current() { return _current; }
    static GameFieldView* getGameFieldView();
    static GoalManager* getGoalManager();
    static CharacterManager* getCharacterManager();
    static DirtyManager* getDirtyManager();
    static BombComboManager* getBombComboManager();
    static BombManager* getBombManager();
    static PhysicsManager* getPhysicsManager();
    static TaskItemManager* getTaskItemManager();
    static SpreadManager* getSpreadManager();
    static HighlightManager* getHighlightManager();

    // --- Class-wide engine state ---------------------------------------------------
    // The next frame cannot be settled, and the engine wakes.
    static void pingEngine();
    // The engine is paused: no tap is taken and the out-of-moves check waits.
    static bool isPaused() { return _isPaused; }
    static void setIsPaused(bool paused) { _isPaused = paused; }
    // The board-lock counter: locking adds one, unlocking takes one away
    // (never below 0). No tap is taken while it is above 0.
    static void setLockBoard(bool lock) { _lockBoard.set(lock); }
    static void resetLockBoard() { _lockBoard.reset(); }
    static bool isLockedBoard() { return _lockBoard.held(); }
    static int lockBoardCount() { return _lockBoard.count(); }
    // The engine clock: the clock's milliseconds at the end of the previous
    // frame of the engine (or at `startGame`). Blast schedules and the hint
    // wait count in it.
    static int64_t tick() { return _tick; }
    // The object under the pointer and its colour (0 for none).
    static GameObjectPtr hoverObject() { return _hoverObject.lock(); }
    static void setHoverObject(const GameObjectPtr& object) { _hoverObject = object; }
    static int32_t hoverObjectColor() { return _hoverObjectColor; }
    static void setHoverObjectColor(int32_t color) { _hoverObjectColor = color; }
    // The stable-board test on this frame and the one before; both together
    // make a settled frame.
    static bool isBoardStable() { return _isBoardStable; }
    static bool wasBoardStable() { return _wasBoardStable; }

    // Seconds after the first settled frame without a bonus bomb that a won
    // level ends.
    static constexpr double LEVEL_END_DELAY = 0.5;
    // Seconds of a removal run started by a move.
    static constexpr double MOVE_REMOVAL_TIME = 0.77;

private:
    // Tests read the private managers' state.
    friend class GameControllerTestAccess;

    static void resetClassState();
    void makeManagers();
    void onEnterFrame(platform::EnterFrameEvent& event);
    void stepPhysics();
    bool frameSettled() const;
    void logOpenRemovalPhases() const;
    void sendSettledEvents(bool settled);
    void processLevelEnd(bool settled);
    void endLevel();

    GameObjectPtr touchableObjectAt(const platform::Point& cell) const;
    void onBoostersComplete();
    void onBombsComplete();
    void onMatchComplete();
    void runFinalStage();
    void finishMove();
    void onPreLevelBoostersComplete();
    void onGoalsComplete();
    void onGoalsAchieved();

    static inline GameController* _current = nullptr;
    static inline bool _isPaused = false;
    static inline HoldCounter _lockBoard{"lockBoard"};
    static inline int64_t _tick = 0;
    static inline std::weak_ptr<AbstractGameObject> _hoverObject;
    static inline int32_t _hoverObjectColor = 0;
    static inline bool _isBoardStable = false;
    static inline bool _wasBoardStable = false;

    // Made first of all: the managers work on it.
    std::unique_ptr<GameFieldView> _gameFieldView;
    std::unique_ptr<BoosterManager> _boosterManager;
    std::unique_ptr<GoalManager> _goalManager;
    std::unique_ptr<CharacterManager> _characterManager;
    std::unique_ptr<DirtyManager> _dirtyManager;
    std::unique_ptr<BombComboManager> _bombComboManager;
    std::unique_ptr<BombManager> _bombManager;
    std::unique_ptr<MatchManager> _matchManager;
    std::unique_ptr<PhysicsManager> _physicsManager;
    std::unique_ptr<ToyManager> _toyManager;
    std::unique_ptr<TaskItemManager> _taskItemManager;
    std::unique_ptr<SpreadManager> _spreadManager;
    std::unique_ptr<ReshuffleManager> _reshuffleManager;
    std::unique_ptr<FinalManager> _finalManager;
    std::unique_ptr<HighlightManager> _highlightManager;
    std::unique_ptr<HintManager> _hintManager;

    std::optional<platform::Point> _touchedCell;
    GameObjectPtr _touchedObject;
    bool _isProcessObjects = false;
    // A move holds one physics pause count until it finishes; the level-end
    // path of the goals finishes through the same step without one, and so
    // releases none.
    int _heldPauses = 0;
    // While asleep no physics step runs: a settled board costs none.
    bool _isAwake = true;
    bool _levelEndScheduled = false;
    bool _settledEventsSent = false;
    bool _attached = false;
    // The stage whose frames drive the board; the display framework may take
    // it down before the board goes.
    std::weak_ptr<platform::DisplayObject> _stage;
    bool _disposed = false;
    platform::Lifetime _lifetime;
};

}  // namespace dromly
