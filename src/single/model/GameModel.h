#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/Point.h"
#include "platform/signal/Lifetime.h"
#include "platform/value/Value.h"

namespace platform {
class Event;
class GAFClip;
}  // namespace platform

namespace dromly {

class GenericEvent;
class LevelVO;
class TaskVO;

// The level being played: its mode, the moves or seconds left, the score and
// the score to aim for, this attempt's copies of the level's goals, and the
// flags through which the board, its rules and the game screen agree on a
// move. It starts a level (taking a life), charges moves, turns pause and
// resume requests into events, hears the board's score words, and ends the
// level: stars, star prize, the saved result, the level-end summary and the
// level-end animation before the return to the map.
//
// Created once for the whole run; it outlives every board.
class GameModel {
public:
    using Tasks = std::vector<std::shared_ptr<TaskVO>>;

    // Level modes; only "time" changes how this model counts.
    static inline const std::string SCORE_MODE = "score";
    static inline const std::string JELLY_MODE = "jelly";
    static inline const std::string TIME_MODE = "time";
    static inline const std::string COLLECT_MODE = "collect";
    static inline const std::string TASKS_MODE = "tasks";
    static inline const std::string BOSS_MODE = "boss";
    static inline const std::string MARKED_CUBES = "marked cubes";
    static inline const std::string DROP_PENGUINS_MODE = "drop penguins";
    static inline const std::string SNOWMAN_MODE = "snowman";

    // Endings; every one but "endSuccess" is a loss, and "endExit" a loss
    // that is not saved.
    static inline const std::string END_SUCCESS = "endSuccess";
    static inline const std::string END_MOVESOUT = "endMovesOut";
    static inline const std::string END_TIMEOUT = "endTimeOut";
    static inline const std::string END_BLOW = "endBlow";
    static inline const std::string END_EXIT = "endExit";

    // The level-end animation: a clip of the bundle, shown centred as a
    // picture of this size at the clip's own scale.
    static inline const std::string LEVEL_ENDINGS_BUNDLE = "LevelEndings";
    static inline const std::string LEVEL_COMPLETE_CLIP = "LevelComplete";
    static inline const std::string LEVEL_FAILED_CLIP = "LevelFailed";
    static inline const std::string LEVEL_COMPLETE_SOUND = "levelComplete";
    static inline const std::string LEVEL_FAILED_SOUND = "levelFailed";
    static inline const std::string GAME_MUSIC = "gameMusic";
    static constexpr double LEVEL_END_CLIP_WIDTH = 755;
    static constexpr double LEVEL_END_CLIP_HEIGHT = 700;

    // Levels whose start and first win are told to the advert hook.
    static inline const std::vector<int32_t> TRACKED_LEVELS = {1, 2, 3, 4, 5, 10, 15, 20, 25, 30, 40, 50};

    // The game data's points per score word. A word without an entry, or
    // with 0, earns nothing.
    static inline platform::Value SCORING;

    // The score words heard for the whole run.
    static const std::vector<std::string>& scoreWords();

    // Subscribes to the score words on the bus, once.
    GameModel();
    ~GameModel();
    GameModel(const GameModel&) = delete;
    GameModel& operator=(const GameModel&) = delete;

    platform::LifetimeRef lifetime() const { return _lifetime.ref(); }

    // --- The level -----------------------------------------------------------
    // Takes a life and resets the attempt; ignored while a level is started,
    // and for a level the catalogue does not hold.
    void startGame(int32_t level, const platform::Value& boosters = platform::Value::array());
    // Saves the result, hands over the summary and plays the level-end
    // animation; ignored unless a level is started.
    void endGame(const std::string& ending);
    // Both only tell the board and the screens, and only while started.
    void pauseGame(bool lockBoard = true);
    void resumeGame();
    bool isAllLevelsPassed() const;

    // --- Scoring and stars ---------------------------------------------------
    // 0 for every loss; else from the score and the current level's thresholds.
    int32_t computeStars(const std::string& ending) const;
    // The score shown as the attempt's aim.
    int32_t computeTargetScore() const;
    // The prize for that many stars above those stored; 0 for none.
    static int32_t starsPrize(int32_t newStars);
    // Extra moves for a player who keeps failing the level.
    int32_t getMovesForLoser(int32_t level) const;

    // --- State ---------------------------------------------------------------
    bool started() const { return _started; }
    bool playing() const { return _playing; }
    void setPlaying(bool playing) { _playing = playing; }
    const std::string& mode() const { return _mode; }
    int32_t score() const { return _score; }
    void setScore(int32_t score) { _score = score; }
    int32_t targetScore() const { return _targetScore; }

    // Never below 0; 0 in time mode. Every write outside time mode sends
    // "movesLeftChange", changed or not, and a rise clears `isOutOfMoves`.
    int32_t movesLeft() const { return _movesLeft; }
    void setMovesLeft(int32_t moves);
    // In time mode only; reaching 0 pauses without locking the board.
    int32_t timeLeft() const { return _timeLeft; }
    void setTimeLeft(int32_t seconds);
    // A level against the clock whose time is up: a move under way plays
    // out, no new one starts.
    bool isOutOfTime() const { return _started && _mode == TIME_MODE && _timeLeft == 0; }
    // What the board has left of the level's jelly tiles, bosses and
    // collectables (one count per kind): counted when it builds the level
    // and lowered as they go; nothing before the board exists.
    int32_t jellyLeft() const { return _jellyLeft; }
    void setJellyLeft(int32_t left) { _jellyLeft = left; }
    int32_t bossesLeft() const { return _bossesLeft; }
    void setBossesLeft(int32_t left) { _bossesLeft = left; }
    const std::vector<int32_t>& collectables() const { return _collectables; }
    void setCollectables(std::vector<int32_t> left) { _collectables = std::move(left); }
    int32_t additionalMoves() const { return _additionalMoves; }
    void setAdditionalMoves(int32_t moves) { _additionalMoves = moves; }

    // This attempt's copies of the level's goals, counted down by the board
    // and shown by the goals bar.
    const Tasks& tasks() const { return _tasks; }
    void setTasks(Tasks tasks) { _tasks = std::move(tasks); }
    // The in-game booster the player has armed.
    const std::optional<std::string>& activeHelper() const { return _activeHelper; }
    void setActiveHelper(std::optional<std::string> helper) { _activeHelper = std::move(helper); }
    // The wand may be used in this attempt; a change is announced.
    bool canUseWand() const { return _canUseWand; }
    void setCanUseWand(bool can);
    const platform::Point& boardPos() const { return _boardPos; }
    void setBoardPos(const platform::Point& pos) { _boardPos = pos; }
    double boardScale() const { return _boardScale; }
    void setBoardScale(double scale) { _boardScale = scale; }
    // Levels started since the application started.
    int32_t gameSessionsCounter() const { return _gameSessionsCounter; }
    void setGameSessionsCounter(int32_t count) { _gameSessionsCounter = count; }

    // Every write of true costs a move, unless an in-game booster made it.
    bool isMoveDone() const { return _isMoveDone; }
    void setIsMoveDone(bool done);
    bool isBoosterHummerInGameUsed() const { return _isBoosterHummerInGameUsed; }
    void setIsBoosterHummerInGameUsed(bool used) { _isBoosterHummerInGameUsed = used; }
    bool isBoosterRowBombInGameUsed() const { return _isBoosterRowBombInGameUsed; }
    void setIsBoosterRowBombInGameUsed(bool used) { _isBoosterRowBombInGameUsed = used; }
    bool isBoosterColumnBombInGameUsed() const { return _isBoosterColumnBombInGameUsed; }
    void setIsBoosterColumnBombInGameUsed(bool used) { _isBoosterColumnBombInGameUsed = used; }
    bool isBoosterColorBombInGameUsed() const { return _isBoosterColorBombInGameUsed; }
    void setIsBoosterColorBombInGameUsed(bool used) { _isBoosterColorBombInGameUsed = used; }
    bool isBoosterUsed() const;

    bool goalsComplete() const { return _goalsComplete; }
    void setGoalsComplete(bool complete) { _goalsComplete = complete; }
    bool goalsAchieved() const { return _goalsAchieved; }
    void setGoalsAchieved(bool achieved) { _goalsAchieved = achieved; }
    bool isPreWin() const { return _isPreWin; }
    void setIsPreWin(bool preWin) { _isPreWin = preWin; }
    bool isOutOfMoves() const { return _isOutOfMoves; }
    void setIsOutOfMoves(bool out) { _isOutOfMoves = out; }
    bool movesBought() const { return _movesBought; }
    void setMovesBought(bool bought) { _movesBought = bought; }
    int32_t timeBombsBlowCount() const { return _timeBombsBlowCount; }
    void setTimeBombsBlowCount(int32_t count) { _timeBombsBlowCount = count; }

    // The level-end animation while it plays; none otherwise.
    const std::shared_ptr<platform::GAFClip>& levelEndClip() const { return _levelEndClip; }

private:
    using QueuedEvents = std::vector<std::shared_ptr<GenericEvent>>;

    void onScoreWord(platform::Event& event);
    int32_t scoringEntry(const std::string& word);

    void resetAttempt(int32_t level);
    void startMoves(int32_t level, const LevelVO& record);
    void copyTasks(const LevelVO& record);
    void noteFirstAttempt(int32_t level);
    void reportLevelStart(int32_t level, const platform::Value& boosters);

    bool isTasksDone(int32_t threshold1) const;
    platform::Value makeSummary(const std::string& ending, int32_t stars, int32_t prize, bool tasksDone,
                                bool scoreDone, bool isHighScore) const;
    void reportWin(int32_t level, bool isHighScore);

    void playLevelEnd(const std::string& ending, QueuedEvents events);
    void centreLevelEndClip();
    void onResize(platform::Event& event);
    void finishLevelEnd();
    static void dispatchAll(const QueuedEvents& events);

    bool _started = false;
    bool _playing = false;
    std::string _mode;
    int32_t _score = 0;
    int32_t _targetScore = 0;
    int32_t _movesLeft = 0;
    int32_t _timeLeft = 0;
    int32_t _additionalMoves = 0;
    int32_t _jellyLeft = 0;
    int32_t _bossesLeft = 0;
    std::vector<int32_t> _collectables;
    Tasks _tasks;
    std::optional<std::string> _activeHelper;
    bool _canUseWand = true;
    platform::Point _boardPos;
    double _boardScale = 1;
    int32_t _gameSessionsCounter = 0;
    bool _isMoveDone = false;
    bool _isBoosterHummerInGameUsed = false;
    bool _isBoosterRowBombInGameUsed = false;
    bool _isBoosterColumnBombInGameUsed = false;
    bool _isBoosterColorBombInGameUsed = false;
    bool _goalsComplete = false;
    bool _goalsAchieved = false;
    bool _isPreWin = false;
    bool _isOutOfMoves = false;
    bool _movesBought = false;
    int32_t _timeBombsBlowCount = 0;

    std::shared_ptr<platform::GAFClip> _levelEndClip;
    // "endGame" and "changeScreen", sent when the animation completes.
    QueuedEvents _levelEndEvents;
    // Words whose SCORING entry is not a number, told once each.
    std::set<std::string> _reportedScoring;
    platform::Lifetime _lifetime;
};

}  // namespace dromly
