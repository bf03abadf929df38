#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/signal/Signal.h"
#include "single/board/objects/AbstractGameObject.h"
#include "single/board/runtime/StageCompletion.h"

namespace dromly {

class DirtyManager;
class GameFieldView;

// The match stage of a move: the tapped object's same-colour group becomes
// the move. A group of two or more is timed for its flight to the goals bar,
// scored, given debris and souls, merged where it is made of snowballs,
// sucked into the ships and bosses it touches, stripped of its jelly, made to
// hit the obstacles next to it and handed to the removal; then the move
// counts. A lone object only shakes. A group's size makes no bomb: the
// penguins do, from the cubes the removal charges them with.
//
// All of it happens inside `processMatchObjects`, which signals once before
// it returns; only the snowball transformations end later, holding the
// removal's busy counter meanwhile.
class MatchManager {
public:
    using Objects = std::vector<GameObjectPtr>;

    static inline const std::string MATCH_SOUND = "match";
    static inline const std::string NO_MATCH_SOUND = "noMatch";
    static inline const std::string SNOWBALLS_SOUND = "snowballs";
    static inline const std::string SHIP_SUCK_IN_SOUND = "shipSuckInCubes";
    static inline const std::string BOSS_IMMUNE_SOUND = "bossImmune";

    // A timed set flies 0.7 + 0.065 s per row of its lowest member, each
    // member 0.09 s after the one before.
    static constexpr double FLIGHT_TIME = 0.7;
    static constexpr double FLIGHT_TIME_PER_ROW = 0.065;
    static constexpr double FLIGHT_STAGGER = 0.09;
    // Members beyond this many score nothing more.
    static constexpr int MAX_SCORED_GROUP = 11;
    // A merged snowman shows after 0.5 s and is ready 1 s later.
    static constexpr double MERGE_SHOW_DELAY = 0.5;
    static constexpr double MERGE_READY_DELAY = 1;
    static constexpr double BOSS_IMMUNE_SOUND_DELAY = 0.2;

    MatchManager(GameFieldView* gameFieldView, DirtyManager* dirtyManager);
    MatchManager(const MatchManager&) = delete;
    MatchManager& operator=(const MatchManager&) = delete;

    // Once per run, before `processMatchObjects` returns.
    platform::Signal<>& signalComplete() { return _completion.signal(); }

    // Runs the stage for the object at the tapped cell; none when the cell
    // holds nothing tappable.
    void processMatchObjects(const GameObjectPtr& touched);

    // The departure timing of a set of objects flying to one goal: the
    // members nearest the goal leave first.
    static void updateMatchObjectsTimeForDirty(const Objects& objects);
    // The timing of obstacles hit this move (an obstacle listed once per
    // hit): those the hits finish are timed by kind, to their goal.
    static void updateMatchNearObjectsTimeForDirty(const Objects& hits);

    void dispose();

private:
    void matchGroup(AbstractGameObject& tapped, Objects group, const Objects& nearHits);
    void noMatch(AbstractGameObject& tapped);
    static void updateScores(const Objects& group, const AbstractGameObject& tapped);
    static void updateDebrisCountForObjects(const Objects& group);
    static void updateSoulForObjects(const Objects& group);
    void updateSnowballMerges(const Objects& group);
    void mergeInto(const GameObjectPtr& maker, int32_t mergedType);
    static void updateShips(const Objects& group, const Objects& nearHits, int32_t color);
    static void updateBosses(const Objects& group, const Objects& nearHits, int32_t color);
    void updateJelly(const Objects& group);

    GameFieldView* _gameFieldView;
    DirtyManager* _dirtyManager;
    StageCompletion _completion;
};

}  // namespace dromly
