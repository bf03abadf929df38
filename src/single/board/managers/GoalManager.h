#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/display/Point.h"
#include "platform/signal/Signal.h"
#include "single/board/runtime/HeadlessGoalsBar.h"

namespace dromly {

class AbstractGameObject;
class TaskVO;

// Counts the level's goals (the game model's `tasks`) while objects leave
// the board, and tells the engine when they are complete and when every
// counted object has arrived.
//
// A goal is counted twice: its `amount` goes down when an object starts its
// flight to the goals bar, its `achieved` when the object arrives. The first
// count closes the goal at once: no point is offered for it any more, so
// later objects of its kind shrink in place and count for nothing. Every
// amount at 0 completes the goals ("gameWin"); every achieved count at 0 as
// well achieves them, and the level-end sequence starts.
//
// Which goal an object counts for is decided here, from the model; only the
// pixels of the goal's icon come from the goals bar, which is the game
// screen's or, without one, a headless bar at a fixed point.
class GoalManager {
public:
    GoalManager() = default;
    GoalManager(const GoalManager&) = delete;
    GoalManager& operator=(const GoalManager&) = delete;

    // Each goes out at most once per level; the engine listens to both.
    platform::Signal<>& signalGoalsComplete() { return _signalGoalsComplete; }
    platform::Signal<>& signalGoalsAchieved() { return _signalGoalsAchieved; }

    // --- Counting (class-wide) ------------------------------------------------
    // Counts the object against every goal it counts for: at its departure
    // the `amount` (a goal reaching 0 leaves the refill), at its arrival
    // (`achievedOnly`) the `achieved`. A count at 0 stays there.
    static void processGameObject(const AbstractGameObject& object, bool achievedOnly);
    // The object counts for a goal of that target: by its type, the type it
    // turns into on removal, its colour (colour-goal objects), or the jewel
    // mark (target 300).
    static bool checkGoalTarget(const AbstractGameObject& object, int32_t target);
    // The goal the object serves, by the type it finally counts as, is still
    // open.
    static bool isActiveTask(AbstractGameObject& object);
    // Whether finishing one more object of `type` completes every goal: when
    // it does, the level is as good as won (`isPreWin` of the game model)
    // before the last goal objects arrive. A level without goals (one played
    // for its score) never is; once set, it stays.
    static void checkPreWin(int32_t type);
    // Of the first goal for that type; 0 without one.
    static int32_t getObjectAmount(int32_t type);
    static int32_t getObjectAchieved(int32_t type);
    // The objects still to be sent off, over every goal.
    static int32_t getGoalsLeftCount();
    // The type an object counts as: 300 with the jewel mark, else the type
    // it turns into, else its colour for a colour-goal object, else its
    // type; 0 for none.
    static int32_t getRealObjectType(const AbstractGameObject* object);

    // --- The engine's checks ----------------------------------------------------
    // After every departure pass of the removal.
    void checkGoalsComplete();
    // After every disposal of a removed object.
    void checkGoalsAchieved();

    // --- Goal points (board pixels) ----------------------------------------------
    // The icon of the first open goal whose target is the type; none when
    // every goal for it is closed.
    std::optional<platform::Point> getGoalPositionForObject(int32_t type) const;
    // Where the object flies: the point for its type (300 with the jewel
    // mark), else for the type it turns into, else for its colour.
    std::optional<platform::Point> getGoalPosition(const AbstractGameObject& object) const;
    // The goals the object counts for, still waiting for arrivals, blink.
    void blinkGoalForObject(const AbstractGameObject& object);
    void updateGoalsBarText();
    void updateGoalsBarVisual();

    // The game screen's bar, while the screen exists; none returns to the
    // headless one.
    static void setGoalsBar(std::shared_ptr<GoalsBarPort> bar) { _goalsBar = std::move(bar); }
    static GoalsBarPort& getGoalsBar();

    void dispose();

private:
    static void sendTaskUpdate(const TaskVO& task, const AbstractGameObject& object);
    static std::optional<std::size_t> openGoalFor(int32_t type);
    // The open goal the object counts for, as getGoalPosition picks it.
    static std::optional<std::size_t> openGoalForObject(const AbstractGameObject& object);
    void onAllGoalsComplete();
    void onAllGoalsAchieved();

    platform::Signal<> _signalGoalsComplete;
    platform::Signal<> _signalGoalsAchieved;
    bool _goalsCompleteSent = false;
    bool _goalsAchievedSent = false;
    static inline std::shared_ptr<GoalsBarPort> _goalsBar;
    // Stands in while no screen has handed its bar over; it keeps no state.
    static inline HeadlessGoalsBar _headlessGoalsBar;
};

}  // namespace dromly
