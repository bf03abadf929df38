#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Point.h"
#include "platform/signal/Lifetime.h"
#include "platform/signal/Signal.h"
#include "single/board/objects/AbstractGameObject.h"
#include "single/board/runtime/StageCompletion.h"

namespace dromly {

class GameFieldView;
class SnowCannon;

// The boosters of a level: those chosen before it, thrown onto the board as
// bombs as it starts, and the one the player arms during it, applied to the
// tapped cell as the first stage of the move.
//
// Each run ends with one `signalComplete`; the move waits on it. A run holds
// falling and refill for as long as it lasts and lets go exactly once: when
// it ends, or when the manager is disposed before that (the steps still
// pending lapse with it).
//
// A booster tap spends no move: the booster's flag on the game model keeps
// the move from counting, and the stages after this one find the tapped
// object scheduled for its blast or gone.
class BoosterManager {
public:
    static inline const std::string STRIPES = "stripes";
    static inline const std::string COLOR_BOMB = "colorBomb";
    static inline const std::string AREA_BOMB = "areaBomb";
    static inline const std::string HAMMER = "booster1";
    static inline const std::string SNOWBLOWER = "booster2";
    static inline const std::string FIREWORK = "booster3";
    static inline const std::string SNOW_CANNON = "booster4";

    static inline const std::string LANDING_SOUND = "boosterLanding";
    static inline const std::string HAMMER_SOUND = "hammer";
    static inline const std::string SNOWBLOWER_SOUND = "snowblower";
    static inline const std::string FIREWORK_SOUND = "firework";

    // A pre-level bomb waits, then flies in from beyond the right edge.
    static constexpr double THROW_DELAY = 0.5;
    static constexpr double THROW_TIME = 1;
    static constexpr float THROW_OFF_STAGE = 100;
    static constexpr double THROW_SPREAD = 40;
    // The hammer strikes this long after the tap; its picture lasts a second.
    static constexpr double HAMMER_ACTION_DELAY = 0.5;
    static constexpr double HAMMER_EFFECT_TIME = 1;
    static constexpr int32_t HAMMER_EXTRA_HITS = 3;
    // Engine milliseconds: the sweeps start this long after the tap and go
    // from cell to cell at this pace.
    static constexpr int32_t SNOWBLOWER_DELAY = 24 * 40;
    static constexpr int32_t SNOWBLOWER_STEP = 220;
    static constexpr int32_t FIREWORK_DELAY = 10 * 40;
    static constexpr int32_t FIREWORK_STEP = 60;
    // The score word appears this far below the tapped cell's top.
    static constexpr float SCORE_OFFSET_Y = 40;

    explicit BoosterManager(GameFieldView* gameFieldView);
    BoosterManager(const BoosterManager&) = delete;
    BoosterManager& operator=(const BoosterManager&) = delete;
    ~BoosterManager();

    // Once per run, possibly before the call that started the run returns.
    platform::Signal<>& signalComplete() { return _completion.signal(); }

    // Throws the boosters chosen before the level onto the board, one after
    // another; signals when the last has landed, at once when there is none.
    void processPreLevelBoosters();
    // Applies the armed in-game booster to the tapped object (none for an
    // empty cell) at the tapped cell; signals at once without one.
    void processHelpersInGame(const GameObjectPtr& touched, const platform::Point& cell);

    // The armed in-game booster refused the tapped object in this move; the
    // move then ends after this stage and the booster stays armed.
    static bool isBoosterInGameIgnored() { return _isBoosterInGameIgnored; }
    static void resetClassState() { _isBoosterInGameIgnored = false; }

    // The boosters chosen before the level, filled by the game screen; the
    // pre-level stage takes them off its front.
    static inline std::vector<std::string> selectedBoosters;

    // A run is going on and holds falling.
    bool isHolding() const { return _holding; }
    const SnowCannon& snowCannon() const { return *_snowCannon; }

    void dispose();

private:
    struct Throw {
        int32_t type = 0;
        platform::Point cell;
        bool continues = false;
    };

    void startRun();
    void endRun();

    // --- Before the level
    void processNextPreLevelBooster();
    void throwBoosterBombs(const std::string& name);
    platform::Point takeFreeCell();
    platform::Point getRandomRegularCubePosition() const;
    bool refusedCell(const platform::Point& cell) const;
    bool isBusy(const platform::Point& cell) const;
    void throwPreLevelBooster(const Throw& bomb);
    void onObjectRunMoveTweenComplete(const GameObjectPtr& bomb, const GameObjectPtr& noted,
                                      const Throw& thrown);
    void onProcessPreLevelBoostersComplete();

    // --- During the level
    void processHammerInGame(const GameObjectPtr& touched, const platform::Point& cell);
    void doHummerAction(const GameObjectPtr& touched, const platform::Point& cell);
    static void processInGameHammerExceptions(const GameObjectPtr& touched);
    void processRowBombInGame(const GameObjectPtr& touched, const platform::Point& cell);
    void processColumnBombInGame(const GameObjectPtr& touched, const platform::Point& cell);
    void processColorBombInGame(const GameObjectPtr& touched);
    static std::vector<GameObjectPtr> snowCannonTargets(int32_t color);
    void onProcessBoostersInGameComplete();

    GameFieldView* _gameFieldView;
    StageCompletion _completion;
    // The board this manager was made for: a release after it has ended
    // would lower the next board's count.
    platform::LifetimeRef _board;
    bool _holding = false;
    std::vector<platform::Point> _busyCells;
    std::unique_ptr<SnowCannon> _snowCannon;
    // The steps still pending lapse with the manager.
    platform::Lifetime _lifetime;
    bool _disposed = false;
    static inline bool _isBoosterInGameIgnored = false;
};

}  // namespace dromly
