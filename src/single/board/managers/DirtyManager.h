#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/display/Point.h"
#include "platform/signal/Signal.h"
#include "single/board/objects/AbstractGameObject.h"

namespace dromly {

class CharacterManager;
class GameFieldView;
class GoalManager;

// The removal pipeline every object leaves the board through: matched
// groups, blasted objects, finished obstacles and what they leave behind,
// collected toys, jelly, snowmen. A run takes everything pending.
//
// Its first phase charges the penguins with the matched cubes (a full
// counter makes its bomb in the tapped cell, freed for it) and sucks the
// cubes next to ships, bosses and combinations into their point. Its second
// phase takes each object out of play: it makes what replaces it, flies it
// to the goals bar (counting the goal as it leaves and again as it arrives)
// or shrinks it in place, throws debris and souls, sends its score word and
// disposes it. The busy counter stays above 0 while any of it is under way,
// so the board is not settled until every removal is done.
//
// Every timer of a run (the suck-ins' ends, a jewel's unblock, the flights,
// the shrinks, the dispose stagger) belongs to the board: it comes even
// when its object is disposed first, and lapses when the board ends.
class DirtyManager {
public:
    // How an object leaves (`dirtyTween`).
    static constexpr int32_t DIRTY_TWEEN_COLLECT_MATCHES = AbstractGameObject::DIRTY_TWEEN_MATCH;
    static constexpr int32_t DIRTY_TWEEN_COLLECT_OBSTACLES = AbstractGameObject::DIRTY_TWEEN_OBSTACLE;
    // Never given: an object that flies nowhere always shrinks in place.
    static constexpr int32_t DIRTY_TWEEN_SHRINK = AbstractGameObject::DIRTY_TWEEN_SHRINK;
    static constexpr int32_t DIRTY_TWEEN_SUCK_IN = AbstractGameObject::DIRTY_TWEEN_SUCK_IN;
    static constexpr int32_t DIRTY_TWEEN_SUCK_IN_BOUNCE = AbstractGameObject::DIRTY_TWEEN_SUCK_IN_BOUNCE;
    static constexpr int32_t DIRTY_TWEEN_SUCK_IN_OUT = AbstractGameObject::DIRTY_TWEEN_SUCK_IN_OUT;

    // Seconds.
    static constexpr double COLLECT_TWEEN_TIME = 0.77;
    static constexpr double COLLECT_TWEEN_TIME_GROW = 0.3;
    static constexpr double COLLECT_TWEEN_TIME_COLLECT_FLY_MINIMUM = 0.4;
    static constexpr double COLLECT_TWEEN_TIME_COLLECT_WAIT_DELAY = 0.07;
    static constexpr double SUCK_IN_TWEEN_TIME = 0.5;
    static constexpr double SUCK_IN_BOUNCE_TWEEN_TIME = 0.5;
    static constexpr double SUCK_IN_OUT_TWEEN_TIME = 0.8;
    // A jewel's crate breaks this much longer before its cube leaves.
    static constexpr double CRAB_CRATE_BREAKING_DELAY = 0.45;
    // An arrived object waits this long per place in its pass before it goes.
    static constexpr double DISPOSE_STAGGER = 0.05;
    // A sucked-in object's flight starts this long after its suck-in.
    static constexpr double SUCKED_IN_TIME_FOR_DIRTY = 0.1;
    // A flight shorter than the drop before it lasts this long instead.
    static constexpr double SHORT_FLIGHT_LIMIT = 0.3;
    static constexpr double SHORT_FLIGHT_TIME = 0.4;

    static inline const std::string SOUND_CRABS = "crabs";
    static inline const std::string SOUND_COLLECT_CRAB = "collectCrab";
    static inline const std::string SOUND_COLLECT_FISH = "collectFish";
    static inline const std::string SOUND_COLLECT_ANY = "collectAny";
    static inline const std::string SOUND_JELLY = "ice";
    static inline const std::string JEWEL_BREAKING_LABEL = "breaking";

    // A new level: the three counters start at 0.
    DirtyManager(GameFieldView* gameFieldView, GoalManager* goalManager, CharacterManager* characterManager);
    DirtyManager(const DirtyManager&) = delete;
    DirtyManager& operator=(const DirtyManager&) = delete;

    // Appended in order to what waits for the next run.
    void addDirtyObjects(const std::vector<GameObjectPtr>& objects);
    const std::vector<GameObjectPtr>& pendingObjects() const { return _pending; }
    // A run over everything pending. `seconds` is the flight of an object
    // that asks for the run's time (a negative `timeForDirty` other than -1);
    // the others fly their own, an unset one by its row. The target cell is
    // the tapped cell of a move (or the object's own for a single removal):
    // the matched cube in it leaves the board at once, so that a penguin's
    // bomb can take the cell.
    void processDirtyObjects(double seconds = COLLECT_TWEEN_TIME,
                             std::optional<platform::Point> targetCell = std::nullopt);

    // Sends one object through a run of its own, its cell the target;
    // without a level it is disposed at once.
    static void utilizeObject(const GameObjectPtr& object, double seconds = 0);
    // The jelly tile of the cell, if any, through a run of its own.
    static void utilizeJelly(int32_t column, int32_t row);
    // The same at the object's cell, with the jelly's sound, tile or not.
    static void utilizeJellyOfObject(const AbstractGameObject& object);
    // Objects leaving the board are drawn above it, where nothing covers them.
    static void moveToOverlay(AbstractGameObject& object);
    // 0.7 s and 0.07 s per row: the flight of an object without a time of
    // its own.
    static double calcTimeForDirtyCollectTween(const AbstractGameObject& object);

    // At the end of every departure pass; nobody waits for it.
    platform::Signal<>& signalComplete() { return _signalComplete; }

    // The busy counter: removal steps, the match stage, obstacles waiting to
    // hand over their last hit and objects around their own animations hold
    // it above 0, and the board is not stable meanwhile. Every write is
    // logged.
    static int counter() { return _counter; }
    static void setCounter(int counter);
    static bool isBusy() { return _counter > 0; }
    // Suck-ins and departures under way; on a settled board both are 0.
    static int counterPhase1() { return _counterPhase1; }
    static int counterPhase2() { return _counterPhase2; }

    void dispose();

private:
    using Objects = std::vector<GameObjectPtr>;
    struct Run {
        double seconds;
        std::optional<platform::Point> targetCell;
    };

    void chargeCharacters(const Run& run);
    Objects takeSuckIns();
    void startSuckIns(const Objects& suckIns, const Run& run);
    void onSuckInTweenComplete(const Objects& suckIns, const Run& run);
    void processDirtyObjectsPhase1(const Run& run);
    void processDirtyObjectsPhase2(const Run& run);
    void depart(const GameObjectPtr& object, int index, const Run& run);
    void takeOutOfPlay(AbstractGameObject& object);
    void createReplacement(const AbstractGameObject& object);
    static void sendSoul(AbstractGameObject& object);
    void breakJewel(const GameObjectPtr& object);
    void fly(const GameObjectPtr& object, const platform::Point& goal, double seconds, int index);
    void finishWithoutFlight(const GameObjectPtr& object, double seconds);
    static void throwDebris(AbstractGameObject& object, double seconds);
    static void sendScore(const AbstractGameObject& object);
    void onMoveDirtyObjectToPointComplete(const GameObjectPtr& object, bool flew, int index);
    void disposeDirtyObject(const GameObjectPtr& object, bool flew);

    static void raiseCounters(int& phase);
    static void lowerCounters(int& phase);

    GameFieldView* _gameFieldView;
    GoalManager* _goalManager;
    CharacterManager* _characterManager;
    Objects _pending;
    platform::Signal<> _signalComplete;
    bool _disposed = false;

    static inline int _counter = 0;
    static inline int _counterPhase1 = 0;
    static inline int _counterPhase2 = 0;
};

}  // namespace dromly
