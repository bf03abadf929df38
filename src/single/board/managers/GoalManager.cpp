/*
 * Matches board objects to the level's goals and turns the two counts of each goal into signals.
 * The counts live in the game model's task list, which the static methods read anew on each call;
 * a manager itself holds just its two signals and their sent flags. processGameObject lowers the
 * counts, and the two checks called afterwards look for all of them at 0 and raise the matching
 * signal. Goal points and blinks are chosen here as indexes into that list and handed to the goals
 * bar, so the bar's icons have to follow the same order.
 */
#include "single/board/managers/GoalManager.h"

#include <algorithm>

#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/PhysicsManager.h"
#include "single/board/objects/AbstractGameObject.h"
#include "single/board/objects/AbstractTaskItem.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/board/types/GameConsts.h"
#include "single/board/types/GameObjectId.h"
#include "single/events/GameEvent.h"
#include "single/events/ScoreEvent.h"
#include "single/model/GameModel.h"
#include "single/model/vos/TaskVO.h"

namespace dromly {

namespace {

using Id = GameObjectId;

// The model's live list, not a copy: a count changed through one of its entries is seen by the
// next caller at once.
const GameModel::Tasks& tasks() {
    return Context::gameModel().tasks();
}

bool hasJewel(const AbstractGameObject& object) {
    return object.markObjectType() == Id::OBJECT_MARK_CRAB;
}

bool isImitator(const AbstractGameObject& object) {
    return object.is(Capability::IObjectTypeImitatorOnDispose);
}

bool isColorGoalObject(const AbstractGameObject& object) {
    return object.is(Capability::IColorGoalObject);
}

// Both ends belong to the range, so servedType relies on the ids of a family being consecutive and
// on `first` being the lower one.
bool between(int32_t type, int32_t first, int32_t last) {
    return type >= first && type <= last;
}

// The type whose goal an object finally serves.
int32_t servedType(AbstractGameObject& object) {
    // The steps run from weakest to strongest and each may overwrite the one before. A snowball
    // task item takes its pre-win type first and then becomes the snowman; with the jewel mark it
    // ends as the mark instead.
    int32_t type = object.objectType();
    if (const AbstractTaskItem* item = object.asTaskItem())
        type = item->getPreWinObjectType();
    if (object.objectType() == Id::OBJECT_TASKITEM_SNOWBALL ||
        object.objectType() == Id::OBJECT_TASKITEM_SNOWBALLS)
        type = Id::OBJECT_TOY_SNOWMAN;
    if (between(object.objectType(), Id::OBJECT_BLOCK_CHAMELEON_RED, Id::OBJECT_BLOCK_CHAMELEON_PURPLE))
        type = Id::OBJECT_TOY_CHAMELEON_CUBE_COMMON;
    // Whatever stage the stone is in, it is looked up under the one id a stone goal can be found
    // by here.
    if (between(object.objectType(), Id::OBJECT_TASKITEM_STONE_5X, Id::OBJECT_TASKITEM_STONE_1X))
        type = Id::OBJECT_TASKITEM_STONE_1X;
    if (hasJewel(object))
        type = Id::OBJECT_MARK_CRAB;
    return type;
}

}  // namespace

void GoalManager::processGameObject(const AbstractGameObject& object, bool achievedOnly) {
    // No break after a match: an object whose type fits one goal and whose colour fits another
    // lowers both.
    for (const auto& task : tasks()) {
        if (!checkGoalTarget(object, task->target()))
            continue;
        // An arrival touches `achieved` alone; the goal's `amount` was lowered at departure and no
        // update is sent a second time.
        if (achievedOnly) {
            if (task->achieved() > 0)
                task->setAchieved(task->achieved() - 1);
            continue;
        }
        // A closed goal is passed by before the update is sent, so surplus objects are not
        // announced and the step to 0 below is met once, when the amount goes from 1 to 0.
        if (task->amount() <= 0)
            continue;
        task->setAmount(task->amount() - 1);
        sendTaskUpdate(*task, object);
        if (task->amount() == 0) {
            // Without a physics manager the goal still closes; just the exclusion from the drop is
            // left out.
            if (PhysicsManager* physics = GameController::getPhysicsManager())
                physics->addToExcludeDropObjects(task->target());
        }
    }
}

// The views that show the goals besides the goals bar hear of every object
// sent off, with its place on the stage.
void GoalManager::sendTaskUpdate(const TaskVO& task, const AbstractGameObject& object) {
    // The place is read from the object at the moment of the call, so the update has to be sent
    // while the object still stands where its flight begins.
    const platform::Point onStage =
        GameConsts::toStage({static_cast<float>(object.x()), static_cast<float>(object.y())});
    ScoreEvent update(ScoreEvent::TASKS_UPDATE, {{"taskUpdate",
                                                  {{"type", task.taskType()},
                                                   {"target", task.target()},
                                                   {"pos", {{"x", onStage.x}, {"y", onStage.y}}}}}});
    BoardRuntime::send(update);
}

// The four ways are alternatives, not a ranking: an object with the jewel mark still counts for a
// goal of its own type as well as for the mark.
bool GoalManager::checkGoalTarget(const AbstractGameObject& object, int32_t target) {
    return object.objectType() == target ||
           (isImitator(object) && object.newObjectTypeOnDispose() == target) ||
           (isColorGoalObject(object) && object.objectColor() == target) ||
           (hasJewel(object) && target == Id::OBJECT_MARK_CRAB);
}

// Asks for the served type alone; unlike checkGoalTarget, neither the colour nor the type taken on
// removal is tried.
bool GoalManager::isActiveTask(AbstractGameObject& object) {
    return getObjectAmount(servedType(object)) > 0;
}

void GoalManager::checkPreWin(int32_t type) {
    GameModel& model = Context::gameModel();
    // A level without goals is played for its score until its moves or its
    // time run out; the last hit of an obstacle wins nothing there, and a
    // pre-win would refuse every tap from then on.
    if (model.isPreWin() || model.tasks().empty())
        return;
    // One object of `type` is taken off in thought, the model's amounts stay as they are. With
    // amounts 1 for `type` and 0 for another goal both count as done and the pre-win is set; with
    // 1 and 1 the other goal is still open and it is not.
    const auto& goals = model.tasks();
    const auto done = std::count_if(goals.begin(), goals.end(), [type](const std::shared_ptr<TaskVO>& task) {
        return task->amount() - (task->target() == type ? 1 : 0) <= 0;
    });
    model.setIsPreWin(done == static_cast<std::ptrdiff_t>(goals.size()));
}

int32_t GoalManager::getObjectAmount(int32_t type) {
    for (const auto& task : tasks()) {
        if (task->target() == type)
            return task->amount();
    }
    return 0;
}

int32_t GoalManager::getObjectAchieved(int32_t type) {
    for (const auto& task : tasks()) {
        if (task->target() == type)
            return task->achieved();
    }
    return 0;
}

// processGameObject never takes an amount below 0, so closed goals do not eat into the sum:
// amounts 3, 0 and 2 give 5.
int32_t GoalManager::getGoalsLeftCount() {
    int32_t left = 0;
    for (const auto& task : tasks())
        left += task->amount();
    return left;
}

// Gives one answer by fixed rank without looking at the goals, so the result may be a type that no
// goal asks for. openGoalForObject, in contrast, goes on to the next candidate when a type has no
// open goal.
int32_t GoalManager::getRealObjectType(const AbstractGameObject* object) {
    if (!object)
        return 0;
    if (hasJewel(*object))
        return Id::OBJECT_MARK_CRAB;
    if (isImitator(*object))
        return object->newObjectTypeOnDispose();
    if (isColorGoalObject(*object))
        return object->objectColor();
    return object->objectType();
}

void GoalManager::checkGoalsComplete() {
    const auto& goals = tasks();
    // std::all_of is true for an empty list, so without the first test a level played for its
    // score would be complete at the first check.
    if (!goals.empty() &&
        std::all_of(goals.begin(), goals.end(), [](const auto& task) { return task->amount() <= 0; }))
        onAllGoalsComplete();
}

void GoalManager::checkGoalsAchieved() {
    const auto& goals = tasks();
    if (!goals.empty() &&
        std::all_of(goals.begin(), goals.end(), [](const auto& task) { return task->achieved() <= 0; }))
        onAllGoalsAchieved();
}

// "gameWin" goes out once: the engine's handler of the signal marks the goals
// complete in the model, which stops the next call here.
void GoalManager::onAllGoalsComplete() {
    // The model's flag holds back both the event and the signal, the manager's own flag the signal
    // alone. Without a dispatcher the event is dropped and the signal still goes out.
    if (Context::gameModel().goalsComplete())
        return;
    GameEvent event(GameEvent::GAME_WIN);
    if (auto* bus = Context::dispatcher())
        bus->dispatchEvent(event);
    if (_goalsCompleteSent)
        return;
    // Set before the dispatch, so a listener that leads back here does not raise the signal again.
    _goalsCompleteSent = true;
    _signalGoalsComplete.dispatch();
}

void GoalManager::onAllGoalsAchieved() {
    if (Context::gameModel().goalsAchieved() || _goalsAchievedSent)
        return;
    _goalsAchievedSent = true;
    _signalGoalsAchieved.dispatch();
}

// Closed goals are skipped: with two goals for one target and amounts 0 and 4, the second one's
// index is returned.
std::optional<std::size_t> GoalManager::openGoalFor(int32_t type) {
    const auto& goals = tasks();
    for (std::size_t i = 0; i < goals.size(); ++i) {
        if (goals[i]->target() == type && goals[i]->amount() > 0)
            return i;
    }
    return std::nullopt;
}

// Each further candidate is tried when the one before found no open goal. The jewel mark replaces
// the object's own type in the first try, so a marked object is not led to a goal for that type.
std::optional<std::size_t> GoalManager::openGoalForObject(const AbstractGameObject& object) {
    std::optional<std::size_t> goal =
        openGoalFor(hasJewel(object) ? Id::OBJECT_MARK_CRAB : object.objectType());
    if (!goal && isImitator(object))
        goal = openGoalFor(object.newObjectTypeOnDispose());
    if (!goal && isColorGoalObject(object))
        goal = openGoalFor(object.objectColor());
    return goal;
}

std::optional<platform::Point> GoalManager::getGoalPositionForObject(int32_t type) const {
    const std::optional<std::size_t> goal = openGoalFor(type);
    if (!goal)
        return std::nullopt;
    return getGoalsBar().goalIconPosition(*goal);
}

// Has to be asked before the departure is counted: once processGameObject has taken the last
// amount from 1 to 0, the goal is closed and no point comes back.
std::optional<platform::Point> GoalManager::getGoalPosition(const AbstractGameObject& object) const {
    const std::optional<std::size_t> goal = openGoalForObject(object);
    if (!goal)
        return std::nullopt;
    return getGoalsBar().goalIconPosition(*goal);
}

void GoalManager::blinkGoalForObject(const AbstractGameObject& object) {
    const auto& goals = tasks();
    for (std::size_t i = 0; i < goals.size(); ++i) {
        // Tests `achieved`, not `amount`, because a goal closed to new objects may still have some
        // in flight. Once the last arrival has been counted the goal no longer blinks, so the
        // blink has to come before that count.
        if (goals[i]->achieved() > 0 && checkGoalTarget(object, goals[i]->target()))
            getGoalsBar().blinkGoal(i);
    }
}

void GoalManager::updateGoalsBarText() {
    getGoalsBar().updateGoalsText();
}

void GoalManager::updateGoalsBarVisual() {
    getGoalsBar().updateGoalsVisual();
}

// The reference is good until setGoalsBar replaces the bar, which may destroy the old one; fetch
// it for each use instead of keeping it.
GoalsBarPort& GoalManager::getGoalsBar() {
    return _goalsBar ? *_goalsBar : _headlessGoalsBar;
}

// Only the listeners go. The sent flags stay set, and the shared bar is left to whoever handed it
// over.
void GoalManager::dispose() {
    _signalGoalsComplete.removeAll();
    _signalGoalsAchieved.removeAll();
}

}  // namespace dromly
