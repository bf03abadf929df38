#include "TapChooser.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "single/Context.h"
#include "single/board/controllers/GameController.h"
#include "single/board/managers/GoalManager.h"
#include "single/board/managers/HintManager.h"
#include "single/board/objects/AbstractBomb.h"
#include "single/board/objects/AbstractTaskItem.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/types/GameObjectId.h"
#include "single/model/HelpersModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/LevelVO.h"

namespace dromly::bot {

namespace {

std::vector<int32_t> inOrder(int32_t count) {
    std::vector<int32_t> order(static_cast<std::size_t>(std::max(count, 0)));
    for (int32_t i = 0; i < count; ++i)
        order[static_cast<std::size_t>(i)] = i;
    return order;
}

Tap cellOf(const AbstractGameObject& object) {
    return {object.getCellX(), object.getCellY()};
}

// Bigger first; of equal ones the one whose cell comes first in reading
// order, top row first, then the left.
bool before(const Candidate& a, const Candidate& b) {
    if (a.size != b.size)
        return a.size > b.size;
    if (a.cell.row != b.cell.row)
        return a.cell.row < b.cell.row;
    return a.cell.column < b.cell.column;
}

// The member a player taps: the object the search started from, unless a
// tap there starts nothing (an anchored cube), then the first member that
// takes a tap.
const AbstractGameObject& tapMember(const GameObjectPtr& object, const GameFieldView::Objects& group) {
    if (!object->is(Capability::IUntouchableObject))
        return *object;
    auto touchable = std::find_if(group.begin(), group.end(), [](const GameObjectPtr& member) {
        return !member->is(Capability::IUntouchableObject);
    });
    return touchable != group.end() ? **touchable : *object;
}

bool antigravityLevel() {
    const auto level = Context::levelsModel().getLevel(Context::userModel().currentLevel());
    return level && level->antigravity();
}

bool wantedPenguin(const GameObjectPtr& object) {
    return object && object->is(Capability::IGroundCollectedToy) &&
           GoalManager::getObjectAmount(object->objectType()) > 0;
}

// A baby penguin still wanted stands in the object's column, from the row
// after `from` on towards the edge where new objects enter.
bool penguinAbove(const AbstractGameObject& object, int32_t from, int32_t towardsEntry) {
    if (!GameFieldView::listsAny(Capability::IGroundCollectedToy))
        return false;
    for (int32_t row = from + towardsEntry; row >= 0 && row < GameFieldView::gameFieldRows();
         row += towardsEntry) {
        if (wantedPenguin(GameFieldView::getObjectFromCell(object.getCellX(), row)))
            return true;
    }
    return false;
}

// Taking the member lets a wanted penguin above it drop a row nearer its goal.
bool bringsAPenguinDown(const AbstractGameObject& member, int32_t towardsEntry) {
    return penguinAbove(member, member.getCellY(), towardsEntry);
}

// Whether a bomb's blast reaches a cell on a penguin's way out, the penguin
// `ahead` rows nearer the entry than the bomb (above it under gravity) and
// `aside` columns from it.
bool blastFreesThePenguin(int32_t type, int32_t ahead, int32_t aside) {
    const bool sameColumn = aside == 0, belowIt = ahead > 0;
    switch (type) {
        case GameObjectId::OBJECT_BOMB_ROW_BOMB:
            return belowIt;
        case GameObjectId::OBJECT_BOMB_COLUMN_BOMB:
            return sameColumn;
        case GameObjectId::OBJECT_BOMB_CROSS_BOMB:
            return sameColumn || belowIt;
        case GameObjectId::OBJECT_BOMB_AREA_BOMB:
            return std::abs(aside) <= 1 && ahead >= 0 && ahead <= 2;
        default:  // the colour bomb, across the board
            return true;
    }
}

// A tap on the bomb clears the way of a baby penguin the goals still want.
bool clearsAPenguinsWay(const AbstractGameObject& bomb, int32_t towardsEntry) {
    if (!GameFieldView::listsAny(Capability::IGroundCollectedToy))
        return false;
    for (int32_t column = 0; column < GameFieldView::gameFieldColumns(); ++column) {
        for (int32_t row = 0; row < GameFieldView::gameFieldRows(); ++row) {
            if (wantedPenguin(GameFieldView::getObjectFromCell(column, row)) &&
                blastFreesThePenguin(bomb.objectType(), (row - bomb.getCellY()) * towardsEntry,
                                     column - bomb.getCellX()))
                return true;
        }
    }
    return false;
}

// A hit on the object sends something to a goal that is still open.
bool hitServesGoal(const GameObjectPtr& object) {
    AbstractTaskItem* item = object ? object->asTaskItem() : nullptr;
    return item && GoalManager::getObjectAmount(item->getPreWinObjectType()) > 0;
}

// A group hits the obstacles beside its members as a player aims at them.
bool besideAWantedObstacle(const AbstractGameObject& member) {
    static constexpr int32_t STEPS[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& [dx, dy] : STEPS) {
        if (hitServesGoal(GameFieldView::getObjectFromCell(member.getCellX() + dx, member.getCellY() + dy)))
            return true;
    }
    return false;
}

// The group counts for an open goal: by the object it starts from, by an
// obstacle among its members or beside them whose hit sends something to an
// open goal, or by a member under a baby penguin the goals still want.
bool servesGoal(const GameObjectPtr& object, const GameFieldView::Objects& group) {
    const int32_t towardsEntry = antigravityLevel() ? 1 : -1;
    return GoalManager::isActiveTask(*object) ||
           std::any_of(group.begin(), group.end(), [towardsEntry](const GameObjectPtr& member) {
               return hitServesGoal(member) || besideAWantedObstacle(*member) ||
                      bringsAPenguinDown(*member, towardsEntry);
           });
}

// Neither a match beside it nor a blast over it hits it (the oil rig).
bool onlyTheHammerRemoves(AbstractGameObject& object) {
    return object.is(Capability::INotExplodingObject) && object.asTaskItem() != nullptr;
}

const Candidate* biggest(const std::vector<const Candidate*>& list) {
    const Candidate* best = nullptr;
    for (const Candidate* candidate : list) {
        if (!best || before(*candidate, *best))
            best = candidate;
    }
    return best;
}

}  // namespace

std::vector<Candidate> TapChooser::candidates() {
    std::vector<Candidate> found;
    GameFieldView* board = GameController::getGameFieldView();
    if (!board)
        return found;
    std::unordered_set<const AbstractGameObject*> grouped;
    HintManager::searchMatches(
        *board, inOrder(GameFieldView::gameFieldRows()), inOrder(GameFieldView::gameFieldColumns()),
        [&](const GameObjectPtr& object, const GameFieldView::Objects& group) {
            if (HintManager::isHintGroup(group)) {
                if (grouped.contains(object.get()))
                    return true;
                for (const GameObjectPtr& member : group)
                    grouped.insert(member.get());
                found.push_back(
                    {cellOf(tapMember(object, group)), group.size(), false, servesGoal(object, group)});
            } else if (const AbstractBomb* bomb = object->asBomb(); bomb && !bomb->isActivated()) {
                found.push_back(
                    {cellOf(*object), 1, true, clearsAPenguinsWay(*object, antigravityLevel() ? 1 : -1)});
            }
            return true;
        },
        [&](const AbstractGameObject& object) { return grouped.contains(&object); });
    for (const GameObjectPtr& object : GameFieldView::objects()) {
        if (object && object->isOnBoard() && onlyTheHammerRemoves(*object) &&
            GoalManager::isActiveTask(*object))
            found.push_back({cellOf(*object), 1, false, true, true});
    }
    return found;
}

std::optional<Tap> TapChooser::hammerTap(const std::vector<Candidate>& candidates) const {
    if (!_inGameBoosters || Context::helpersModel().getAmount(HAMMER) <= 0)
        return std::nullopt;
    for (const Candidate& candidate : candidates) {
        if (candidate.hammer && !passedOver(candidate))
            return Tap(candidate.cell.column, candidate.cell.row, HAMMER);
    }
    return std::nullopt;
}

bool TapChooser::passedOver(const Candidate& candidate) const {
    return _noMove.contains({candidate.cell.column, candidate.cell.row});
}

std::optional<Tap> TapChooser::choose(const std::vector<Candidate>& candidates) {
    if (std::optional<Tap> hammer = hammerTap(candidates))
        return hammer;
    std::vector<const Candidate*> groups;
    std::vector<const Candidate*> goalGroups;
    std::vector<const Candidate*> bombs;
    std::vector<const Candidate*> goalBombs;
    for (const Candidate& candidate : candidates) {
        if (passedOver(candidate) || candidate.hammer)
            continue;
        (candidate.bomb ? bombs : groups).push_back(&candidate);
        if (candidate.servesGoal)
            (candidate.bomb ? goalBombs : goalGroups).push_back(&candidate);
    }
    const Candidate* chosen = nullptr;
    switch (_strategy) {
        case Strategy::Random: {
            std::vector<const Candidate*> all = groups;
            all.insert(all.end(), bombs.begin(), bombs.end());
            if (!all.empty())
                chosen = all[std::uniform_int_distribution<std::size_t>(0, all.size() - 1)(_draws)];
            break;
        }
        case Strategy::Goals:
            chosen = biggest(goalGroups);
            if (!chosen)
                chosen = biggest(goalBombs);
            [[fallthrough]];
        case Strategy::Largest:
            if (!chosen)
                chosen = biggest(groups);
            if (!chosen)
                chosen = biggest(bombs);
            break;
    }
    if (!chosen)
        return std::nullopt;
    return chosen->cell;
}

}  // namespace dromly::bot
