/*
 * Turns a tap into a prepared removal: the same-colour group is searched for, and two or more
 * members go through a fixed chain of steps while a lone object at most shakes. The steps talk to
 * each other through the objects themselves, writing flight time, delay, tween, target point,
 * debris and soul flags that the removal reads later. Because several steps write the same fields,
 * their order decides the outcome. Obstacles next to the group are timed before they are hit, and
 * the group reaches the dirty manager last. Snowball merges continue in delayed callbacks after
 * the stage has signalled.
 */
#include "single/board/managers/MatchManager.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "core/managers/SoundsManager.h"
#include "core/utils/ArrayUtil.h"
#include "core/utils/LogUtil.h"
#include "core/utils/MathUtil.h"
#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/DirtyManager.h"
#include "single/board/managers/GameBoardManager.h"
#include "single/board/managers/GoalManager.h"
#include "single/board/objects/AbstractBlock.h"
#include "single/board/objects/AbstractTaskItem.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/board/types/GameConsts.h"
#include "single/board/types/GameObjectId.h"
#include "single/events/ScoreEvent.h"
#include "single/model/GameModel.h"

namespace dromly {

namespace {

using Objects = MatchManager::Objects;
using Id = GameObjectId;

void playSound(const std::string& id) {
    Context::soundsManager().playSound(id);
}

// Without a dispatcher the score word is dropped without an error.
void sendScore(const std::string& word, const platform::Value& data = nullptr) {
    ScoreEvent event(word, data);
    if (auto* bus = Context::dispatcher())
        bus->dispatchEvent(event);
}

// The order that lets the members nearest the goal leave first: right to
// left when the goal lies right of most of them.
void orderTowards(Objects& objects, double goalX) {
    // Each member votes: +1 when it lies left of the goal, -1 when at or right of it. With x of 0,
    // 70 and 140 and a goal at 100 the sum is 1, so the order is right to left. A tie falls to
    // left to right.
    int side = 0;
    for (const GameObjectPtr& object : objects)
        side += object->x() < goalX ? 1 : -1;
    if (side > 0) {
        GameBoardManager::sortArrayByXYRightLeftTopBottom(objects);
    } else {
        GameBoardManager::sortArrayByXYLeftRightTopBottom(objects);
    }
}

double flightTime(const Objects& objects) {
    // Starting at 0 keeps members above the board (negative rows) from shortening the flight. A
    // set whose lowest member is in row 8 flies 0.7 + 0.065 * 8 = 1.22 s, and the whole set shares
    // that time.
    int32_t lowestRow = 0;
    for (const GameObjectPtr& object : objects)
        lowestRow = std::max(lowestRow, object->getCellY());
    return MatchManager::FLIGHT_TIME + MatchManager::FLIGHT_TIME_PER_ROW * lowestRow;
}

// First or last of a set; a set of one is both. Only these members blink the goals bar, so a long
// set does not blink it for every arrival.
bool isEdge(std::size_t index, std::size_t count) {
    return index == 0 || index + 1 == count;
}

// Obstacles of one kind finishing this move fly to their goal as one set.
void updateObstaclesTimeForDirty(const GoalManager& goals, Objects run) {
    // The run must be non-empty and start with a task item. The caller passes only obstacles of
    // one object type, so the first one's goal can stand for the whole run.
    AbstractTaskItem* first = run.front()->asTaskItem();
    const std::optional<platform::Point> goal = goals.getGoalPositionForObject(first->getPreWinObjectType());
    if (!goal)
        return;
    orderTowards(run, goal->x);
    const double time = flightTime(run);
    for (std::size_t i = 0; i < run.size(); ++i) {
        AbstractGameObject::DirtyPassParams params;
        params.timeForDirty = time;
        // The delay follows the order just sorted: the first leaves at once, the fourth after 0.27
        // s.
        params.delayForDirty = MatchManager::FLIGHT_STAGGER * static_cast<double>(i);
        params.dirtyTween = DirtyManager::DIRTY_TWEEN_COLLECT_OBSTACLES;
        params.forceZeroDelayForDirtyIfNoGoal = true;
        params.blinkOnGoalsBar = isEdge(i, run.size());
        run[i]->setDirtyPassParams(params);
    }
}

// Points for a word from the scoring table; a table that is no object, an absent word or an entry
// that is no number counts 0.
int32_t scoringPoints(const std::string& word) {
    const platform::Value& entry = GameModel::SCORING.is_object() && GameModel::SCORING.contains(word)
                                       ? GameModel::SCORING[word]
                                       : platform::Value();
    return entry.is_number() ? entry.get<int32_t>() : 0;
}

// Small and big debris pieces by the group's size.
std::pair<int32_t, int32_t> debrisCounts(std::size_t size) {
    if (size <= 2)
        return {2, 2};
    if (size <= 4)
        return {2, 1};
    if (size <= 10)
        return {1, 1};
    // Above ten members a cube gets a single piece, small or big with equal chance; the two counts
    // add up to 1.
    const int32_t small = MathUtil::randomNumber(0, 1) < 0.5 ? 1 : 0;
    return {small, 1 - small};
}

// The result never exceeds the size (4 gives 4, 7 gives 5, 12 gives 7). The caller shrinks a list
// to this count, and a larger one would append null members that it then dereferences.
std::size_t soulCount(std::size_t size) {
    if (size <= 3)
        return size;
    if (size <= 6)
        return 4;
    if (size <= 9)
        return 5;
    if (size <= 11)
        return 6;
    return 7;
}

// The null test matters: namedBody also passes in a master, which may be missing.
bool isShip(const GameObjectPtr& object) {
    return object && object->objectType() == Id::OBJECT_TASKITEM_SHIP;
}

bool isBoss(const GameObjectPtr& object) {
    return object && object->objectType() == Id::OBJECT_TASKITEM_BOSS;
}

// The multi-cell object an entry of the near hits names: itself, or the
// master of a body part.
template <class Kind>
GameObjectPtr namedBody(const GameObjectPtr& entry, Kind kind) {
    if (kind(entry))
        return entry;
    if (entry->is(Capability::IBodyPartObject)) {
        GameObjectPtr master = entry->masterObject();
        if (kind(master))
            return master;
    }
    return nullptr;
}

// The body's own cell is tried first, then its parts, so a member beside the far end of a large
// body still counts as touching.
bool touchesBody(const AbstractGameObject& member, const GameObjectPtr& body) {
    if (GameBoardManager::isAdjacent(member, *body))
        return true;
    const Objects parts = body->bodyParts();
    return std::any_of(parts.begin(), parts.end(), [&member](const GameObjectPtr& part) {
        return GameBoardManager::isAdjacent(member, *part);
    });
}

}  // namespace

// Both managers are borrowed: nothing here deletes them, and dispose only lets go of the pointers.
MatchManager::MatchManager(GameFieldView* gameFieldView, DirtyManager* dirtyManager)
    : _gameFieldView(gameFieldView), _dirtyManager(dirtyManager) {}

void MatchManager::processMatchObjects(const GameObjectPtr& touched) {
    _completion.startRun();
    GameModel& model = Context::gameModel();
    // The null tests come first because the later conditions dereference the object. A refused tap
    // still completes the stage, so whoever waits for the signal is not left hanging.
    if (!touched || !_gameFieldView || touched->is(Capability::IUntouchableObject) || model.isMoveDone() ||
        !touched->is(Capability::IMatchingObject)) {
        _completion.complete();
        return;
    }
    // Marks of an earlier search must be gone before the new group is marked.
    GameFieldView::clearMatchMarks();
    Objects group = _gameFieldView->getMatchObjectsByColor(touched->cellPosition(), touched->objectColor());
    for (const GameObjectPtr& member : group)
        member->setIsMatched(true);
    // Held as a separate list because the steps of matchGroup take objects off the board and
    // create new ones while it is still being read.
    const Objects nearHits = _gameFieldView->getMatchNearObjectsCopy();
    if (group.size() < 2) {
        noMatch(*touched);
    } else {
        matchGroup(*touched, std::move(group), nearHits);
    }
    _completion.complete();
}

// A lone object (or one still falling, which makes no group at all) shakes,
// unless a booster already acted in this move.
void MatchManager::noMatch(AbstractGameObject& tapped) {
    const GameModel& model = Context::gameModel();
    if (model.isMoveDone() || !tapped.isStable() || model.isBoosterUsed())
        return;
    // The move is not marked done here, so the player can tap again.
    playSound(NO_MATCH_SOUND);
    tapped.shakeTween();
}

void MatchManager::matchGroup(AbstractGameObject& tapped, Objects group, const Objects& nearHits) {
    const int32_t color = tapped.objectColor();
    playSound(MATCH_SOUND);
    // Timing comes before the hit: it compares the lives an object has left with the hits about to
    // land.
    updateMatchObjectsTimeForDirty(group);
    GameFieldView::updateMatchedObjects(group);
    // Anchored cubes took their hit and stay on the board.
    GameFieldView::excludeMatchedObjectsExceptions(group);
    // From here on the group holds only members that leave, and it may be empty; the steps below
    // have to cope with that.
    updateScores(group, tapped);
    updateDebrisCountForObjects(group);
    updateSoulForObjects(group);
    // Merges, ships and bosses write the same target point and tween, and the last writer wins: a
    // cube touching both a ship and a boss goes to the boss.
    updateSnowballMerges(group);
    updateShips(group, nearHits, color);
    updateBosses(group, nearHits, color);
    updateJelly(group);
    // Has to precede the hits on the next line, for the same reason as the group's own timing.
    updateMatchNearObjectsTimeForDirty(nearHits);
    GameFieldView::updateMatchNearObjects(nearHits, color);
    if (_dirtyManager)
        _dirtyManager->addDirtyObjects(group);
    // From now on processMatchObjects turns further taps away until the flag is cleared.
    Context::gameModel().setIsMoveDone(true);
}

// Splits the set in two: task items are timed by kind through the near-hit routine, the rest fly
// as one staggered set to a shared goal.
void MatchManager::updateMatchObjectsTimeForDirty(const Objects& objects) {
    const GoalManager* goals = GameController::getGoalManager();
    if (!goals)
        return;
    Objects timed;
    Objects taskItems;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        ((*it)->asTaskItem() ? taskItems : timed).push_back(*it);
    // The walk above ran backwards, so the front is the last plain member passed in, and its goal
    // serves for the whole set. Without a goal these members keep the timing they already carry.
    if (const std::optional<platform::Point> goal =
            timed.empty() ? std::nullopt : goals->getGoalPosition(*timed.front())) {
        orderTowards(timed, goal->x);
        const double time = flightTime(timed);
        for (std::size_t i = 0; i < timed.size(); ++i) {
            AbstractGameObject& member = *timed[i];
            member.setTimeForDirty(time);
            member.setDelayForDirty(FLIGHT_STAGGER * static_cast<double>(i));
            member.setDirtyTween(DirtyManager::DIRTY_TWEEN_COLLECT_MATCHES);
            member.setForceZeroDelayForDirtyIfNoGoal(true);
            member.setBlinkOnGoalsBar(isEdge(i, timed.size()));
        }
    }
    // Each task item normally appears here once and so counts as one hit: only those on their last
    // life get timed.
    updateMatchNearObjectsTimeForDirty(taskItems);
}

void MatchManager::updateMatchNearObjectsTimeForDirty(const Objects& hits) {
    const GoalManager* goals = GameController::getGoalManager();
    if (!goals)
        return;
    // Each obstacle with the number of hits it takes, in the order first hit.
    std::vector<std::pair<GameObjectPtr, int32_t>> counted;
    for (const GameObjectPtr& hit : hits) {
        // The search compares pointers, so two obstacles of the same type are counted apart.
        auto found = std::find_if(counted.begin(), counted.end(),
                                  [&hit](const auto& entry) { return entry.first == hit; });
        if (found == counted.end()) {
            counted.emplace_back(hit, 1);
        } else {
            ++found->second;
        }
    }
    Objects finishing;
    for (const auto& [object, hitCount] : counted) {
        // An obstacle with 2 lives listed twice is finished (2 <= 2); one with 3 lives survives
        // and gets no flight timing. Hits that are no task items are passed over.
        if (AbstractTaskItem* item = object->asTaskItem(); item && item->getRestLives() <= hitCount)
            finishing.push_back(object);
    }
    // Brings equal types together; the loop below cuts runs at each change of type and would split
    // a kind scattered over the list.
    GameBoardManager::sortArrayByObjectType(finishing);
    for (auto start = finishing.begin(); start != finishing.end();) {
        // The element at start always matches its own type, so each run holds at least one object
        // and the loop moves on.
        auto end = std::find_if(start, finishing.end(),
                                [type = (*start)->objectType()](const GameObjectPtr& object) {
                                    return object->objectType() != type;
                                });
        updateObstaclesTimeForDirty(*goals, Objects(start, end));
        start = end;
    }
}

// The removal sends no per-cube word for matched cubes: the group scores as
// one, by its size (anchored cubes left out).
void MatchManager::updateScores(const Objects& group, const AbstractGameObject& tapped) {
    // Silences the single-cube word so that a cube does not score again on removal; other words
    // stay as they are.
    for (const GameObjectPtr& member : group) {
        if (member->scoreEventName() == ScoreEvent::CUBE)
            member->setScoreEventName(ScoreEvent::NONE);
    }
    // A group of 14 scores as 11. With 10 points for the word that makes 11 * 10 = 110.
    const int size = std::min(static_cast<int>(group.size()), MAX_SCORED_GROUP);
    const std::optional<std::string> word = ScoreEvent::matchWord(size);
    const int32_t score = word ? size * scoringPoints(*word) : 0;
    // Sent even when the score is 0. The position is half a cell above the tapped object's y, as y
    // grows downward.
    sendScore(ScoreEvent::SCORE_COMMON_MATCH,
              {{"score", score},
               {"pos", {{"x", tapped.x()}, {"y", tapped.y() - GameConsts::BLOCK_SIZE_2}}},
               {"color", tapped.objectColor()}});
}

void MatchManager::updateDebrisCountForObjects(const Objects& group) {
    for (const GameObjectPtr& member : group) {
        if (AbstractBlock* cube = member->asBlock()) {
            // Drawn anew for each cube, so in a group above ten some cubes shed a small piece and
            // others a big one.
            const auto [small, big] = debrisCounts(group.size());
            cube->setSmallDebrisCount(small);
            cube->setBigDebrisCount(big);
        }
    }
}

void MatchManager::updateSoulForObjects(const Objects& group) {
    // The first member's kind decides for the whole group.
    if (group.empty() || !group.front()->asBlock())
        return;
    // Shuffles a copy, as the group's own order still matters to updateSnowballMerges.
    Objects shuffled = group;
    ArrayUtil::shuffleSource(shuffled);
    shuffled.resize(soulCount(group.size()));
    for (const GameObjectPtr& member : shuffled) {
        if (AbstractBlock* cube = member->asBlock())
            cube->setSendSoul(true);
    }
}

// Snowballs make half snowmen, half snowmen make snowmen: the first maker
// gathers three members (two in a pair), every later one itself and the next.
void MatchManager::updateSnowballMerges(const Objects& group) {
    if (group.empty())
        return;
    // The first member's type sets the result for the whole group, so front() needs the empty
    // check above.
    const int32_t firstType = group.front()->objectType();
    int32_t mergedType = 0;
    if (firstType == Id::OBJECT_TASKITEM_SNOWBALL) {
        mergedType = Id::OBJECT_TASKITEM_SNOWBALLS;
    } else if (firstType == Id::OBJECT_TASKITEM_SNOWBALLS) {
        mergedType = Id::OBJECT_TOY_SNOWMAN;
    } else {
        return;
    }
    GameObjectPtr maker;
    for (std::size_t i = 0; i < group.size(); ++i) {
        const GameObjectPtr& member = group[i];
        // Makers sit at 0, 3, 5, 7 and so on. In a group of six, 0 gathers 1 and 2, 3 gathers 4,
        // and 5 merges alone. Index 0 is always a maker, so maker is set before its first use.
        if (i == 0 || (i >= 3 && i % 2 == 1)) {
            maker = member;
            mergeInto(maker, mergedType);
        }
        // The maker is sent to its own position and leaves with the rest; the merged object is a
        // new one in its cell.
        member->setDirtyPointX(static_cast<int32_t>(maker->x()));
        member->setDirtyPointY(static_cast<int32_t>(maker->y()));
        member->setDirtyTween(DirtyManager::DIRTY_TWEEN_SUCK_IN_BOUNCE);
    }
}

void MatchManager::mergeInto(const GameObjectPtr& maker, int32_t mergedType) {
    // Off the board first, so that the merged object takes its cell without
    // disposing it.
    maker->setIsOnBoard(false);
    GameObjectPtr merged =
        _gameFieldView->createObject(mergedType, maker->getCellX(), maker->getCellY(), true);
    // Returns before the busy counter is raised, so a failed merge does not hold up the removal.
    if (!merged) {
        if (BoardRuntime::firstReport("MatchManager.merge." + std::to_string(mergedType)))
            LogUtil::log("MatchManager", "no object of type", mergedType, "to merge into");
        return;
    }
    const bool snowman = mergedType == Id::OBJECT_TOY_SNOWMAN;
    // Kept invisible while the members are still gathering at the maker's cell.
    if (platform::Sprite* picture = merged->displayObject())
        picture->setVisible(false);
    // The block also keeps PhysicsManager::judgeBoard from calling the board stable until the
    // transformation ends.
    merged->setIsBlockedForInteraction(true);
    // The snowman is removed in its turn at the end, so it takes over the flight time its maker
    // was given.
    if (snowman)
        merged->setTimeForDirty(maker->timeForDirty());
    // Raised now and lowered in the inner callback below; the two must stay paired or the removal
    // stays busy.
    DirtyManager::setCounter(DirtyManager::counter() + 1);
    // The callbacks hold the object weakly, so a pending delay does not keep a removed one alive.
    std::weak_ptr<AbstractGameObject> weak = merged;
    BoardRuntime::delayedCall(MERGE_SHOW_DELAY, [weak, snowman] {
        if (GameObjectPtr object = weak.lock(); object && !object->isDisposed()) {
            if (platform::Sprite* picture = object->displayObject())
                picture->setVisible(true);
            object->playAnimationSequence(snowman ? "transformation2" : "transformation1");
            playSound(SNOWBALLS_SOUND);
        }
        // Scheduled whether or not the object still exists, since this callback also gives back
        // the counter. It runs 0.5 + 1 = 1.5 s after the merge.
        BoardRuntime::delayedCall(MERGE_READY_DELAY, [weak, snowman] {
            // Comes before the early return for a lost object; the floor at 0 covers a counter
            // reset in the meantime.
            DirtyManager::setCounter(std::max(0, DirtyManager::counter() - 1));
            GameObjectPtr object = weak.lock();
            if (!object || object->isDisposed())
                return;
            // A snowman leaves the board as soon as it is ready, while a half snowman stays and
            // becomes tappable for a later match.
            if (snowman) {
                DirtyManager::utilizeObject(object);
                sendScore(ScoreEvent::SNOWMAN);
            } else {
                object->setIsBlockedForInteraction(false);
                sendScore(ScoreEvent::HALF_SNOWMAN);
            }
        });
    });
}

void MatchManager::updateShips(const Objects& group, const Objects& nearHits, int32_t color) {
    for (const GameObjectPtr& entry : nearHits) {
        // Immunity is asked of the entry itself, and an immune ship draws no cubes in, unlike a
        // boss.
        if (GameFieldView::isIgnoreMatchNearObjectByColor(*entry, color))
            continue;
        const GameObjectPtr ship = namedBody(entry, isShip);
        if (!ship)
            continue;
        for (const GameObjectPtr& member : group) {
            if (!touchesBody(*member, ship))
                continue;
            // The suction point lies one full cell right of the ship's x, level with its y.
            member->setDirtyPointX(static_cast<int32_t>(ship->x()) + GameConsts::BLOCK_SIZE);
            member->setDirtyPointY(static_cast<int32_t>(ship->y()));
            member->setDirtyTween(DirtyManager::DIRTY_TWEEN_SUCK_IN_BOUNCE);
        }
        playSound(SHIP_SUCK_IN_SOUND);
    }
}

// Cubes next to a boss are sucked into it whatever their colour; a boss
// immune to the colour pushes them back out.
void MatchManager::updateBosses(const Objects& group, const Objects& nearHits, int32_t color) {
    for (const GameObjectPtr& entry : nearHits) {
        const GameObjectPtr boss = namedBody(entry, isBoss);
        if (!boss)
            continue;
        // Asked of the boss, not of the body part that was hit. It changes only the tween and the
        // sound, not whether cubes are drawn in.
        const bool immune = GameFieldView::isIgnoreMatchNearObjectByColor(*boss, color);
        for (const GameObjectPtr& member : group) {
            if (!touchesBody(*member, boss))
                continue;
            member->setDirtyPointX(static_cast<int32_t>(boss->x()) + GameConsts::BLOCK_SIZE_2);
            member->setDirtyPointY(static_cast<int32_t>(boss->y()) + GameConsts::BLOCK_SIZE_2);
            // Takes the cube off the board at once, so the physics' stability check no longer
            // waits for it.
            member->setIsOnBoard(false);
            member->setDirtyTween(immune ? DirtyManager::DIRTY_TWEEN_SUCK_IN_OUT
                                         : DirtyManager::DIRTY_TWEEN_SUCK_IN_BOUNCE);
            // The lambda captures nothing, so it can still run after this manager has been
            // disposed.
            if (immune)
                BoardRuntime::delayedCall(BOSS_IMMUNE_SOUND_DELAY, [] { playSound(BOSS_IMMUNE_SOUND); });
        }
    }
}

// The jelly under the group goes first, each tile in a removal run of its own.
void MatchManager::updateJelly(const Objects& group) {
    Objects jelly;
    for (const GameObjectPtr& member : group) {
        if (GameObjectPtr tile = GameFieldView::getJellyFromCell(member->getCellX(), member->getCellY()))
            jelly.push_back(std::move(tile));
    }
    // Timing must be written before the removal of the tiles starts; an empty list passes through
    // without effect.
    updateMatchObjectsTimeForDirty(jelly);
    for (const GameObjectPtr& tile : jelly)
        DirtyManager::utilizeObject(tile);
}

// Afterwards a tap finds no field view and ends early. Merge callbacks still pending do not refer
// to this manager, so they run on and lower the busy counter.
void MatchManager::dispose() {
    _completion.dispose();
    _gameFieldView = nullptr;
    _dirtyManager = nullptr;
}

}  // namespace dromly
