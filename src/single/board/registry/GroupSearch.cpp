/*
 * Finds connected groups of board objects by flood fill: same-colour groups with the obstacles
 * beside them, and groups of touching bombs. floodFill walks the cells and asks a callback whether
 * to spread on; searchByColor and bombsFrom supply the callbacks, collect the members and set the
 * check mark that stops a second visit. Marks outlive the search, so old ones must go before the
 * next: matchByColor and bombsFrom clear them first, highlightByColor leaves that to its caller.
 * The working lists are shared between calls, so a new colour search replaces the near hits of the
 * last.
 */
#include "single/board/registry/GroupSearch.h"

#include <cmath>
#include <utility>

#include "single/board/registry/BoardCells.h"
#include "single/board/types/GameConsts.h"

namespace dromly {

namespace {

int32_t cellOf(float coordinate) {
    // Floor, not a bare cast, which rounds towards zero: -0.5 gives -1, off the board, where a
    // cast would give column 0.
    return static_cast<int32_t>(std::floor(coordinate));
}

}  // namespace

bool GroupSearch::ignoresRecursive(const AbstractGameObject& object) {
    return object.isChecked() || object.isBeforeExplode() || !object.isOnBoard() || !object.isStable() ||
           object.isBlockedForInteraction();
}

bool GroupSearch::ignoresBomb(const AbstractGameObject* object) {
    return !object || object->isBeforeExplode() || !object->isOnBoard() || !object->isStable() ||
           object->isBlockedForInteraction();
}

// Depth first in the order left, right, up, down: the visits wait on a
// stack, each checked only when it is taken, as a recursion would. `enter`
// decides on the occupant of a visited cell (and the object the visit came
// from) whether the fill spreads on from it.
template <class Enter>
void GroupSearch::floodFill(const BoardCells& cells, const platform::Point& cell, Enter enter) {
    // The stack is a member, so an `enter` callback must not start another search on the same
    // GroupSearch.
    _visits.clear();
    _visits.push_back({cellOf(cell.x), cellOf(cell.y), nullptr});
    while (!_visits.empty()) {
        const Visit visit = _visits.back();
        _visits.pop_back();
        // Neighbours are pushed unchecked and tested here: from column 0 the step left waits as
        // column -1 and is dropped now.
        if (!cells.inside(visit.column, visit.row))
            continue;
        const GameObjectPtr* found = cells.occupant(visit.column, visit.row);
        if (!found || !enter(*found, visit.previous))
            continue;
        // Pushed in reverse, so the first direction ends on top: down, up, right, left go in, and
        // left with its whole branch is done before right is taken.
        for (auto direction = GameConsts::DIRECTIONS.rbegin(); direction != GameConsts::DIRECTIONS.rend();
             ++direction) {
            _visits.push_back({visit.column + static_cast<int32_t>(direction->x),
                               visit.row + static_cast<int32_t>(direction->y), found->get()});
        }
    }
}

void GroupSearch::searchByColor(const BoardCells& cells, const platform::Point& cell, int32_t color,
                                bool skipNearHits) {
    // Forgets which objects the previous search marked, so clearLastColorMarks has to run before
    // this point to take those marks back.
    _marked.clear();
    floodFill(cells, cell, [&](const GameObjectPtr& found, const AbstractGameObject* previous) {
        AbstractGameObject& object = *found;
        if (ignoresRecursive(object))
            return false;
        // Obstacles with lives and body parts stay unmarked, so that every
        // member next to them reaches them again.
        if (!object.is(Capability::ILivesObject) && !object.is(Capability::IBodyPartObject)) {
            object.setIsChecked(true);
            // Recorded before the colour is compared: a neighbour of another colour is marked too,
            // and clearLastColorMarks must reach it as well as the members.
            _marked.push_back(found);
        }
        if (object.is(Capability::IMatchingObject)) {
            if (object.objectColor() != color)
                return false;
            _matchList.push_back(found);
            return true;
        }
        // The start cell has no previous object, so a search begun on an obstacle yields no near
        // hit. An obstacle with lives that touches two members is listed twice.
        if (!skipNearHits && object.is(Capability::ITaskItem) && object.is(Capability::IMatchNearObject) &&
            previous && previous->is(Capability::IMatchingObject) &&
            !previous->is(Capability::IReshuffleCheckObstacle))
            _matchNearList.push_back(found);
        return false;
    });
}

GroupSearch::Objects GroupSearch::matchByColor(const BoardCells& cells, const platform::Point& cell,
                                               int32_t color) {
    _matchList.clear();
    _matchNearList.clear();
    // A full clear, because bombsFrom and updateMatchedObjects set check marks that are not
    // recorded in `_marked`.
    clearCheckMarks(cells.objects());
    searchByColor(cells, cell, color, false);
    return _matchList;
}

GroupSearch::Objects GroupSearch::highlightByColor(const BoardCells& cells, const platform::Point& cell,
                                                   int32_t color) {
    // The fresh list takes the working list's room away with it; for repeated searches the
    // overload that fills the caller's list keeps that room in use.
    Objects members;
    highlightByColor(cells, cell, color, members);
    return members;
}

void GroupSearch::highlightByColor(const BoardCells& cells, const platform::Point& cell, int32_t color,
                                   Objects& members) {
    _matchList.clear();
    _matchNearList.clear();
    searchByColor(cells, cell, color, true);
    // The two lists trade their room: a search repeated allocates nothing.
    members.clear();
    members.swap(_matchList);
    _matchNearList.clear();
}

GroupSearch::Objects GroupSearch::bombsFrom(const BoardCells& cells, const platform::Point& cell) {
    _bombList.clear();
    clearCheckMarks(cells.objects());
    floodFill(cells, cell, [&](const GameObjectPtr& found, const AbstractGameObject*) {
        // Other objects are turned down before any mark is set, so only the bombs collected here
        // carry one afterwards.
        if (!found->asBomb() || ignoresRecursive(*found))
            return false;
        found->setIsChecked(true);
        _bombList.push_back(found);
        return true;
    });
    Objects bombs = std::move(_bombList);
    // A moved-from vector has no promised content, so it is emptied explicitly.
    _bombList.clear();
    return bombs;
}

// Lets go of the shared references in the lists. Marks already on objects stay, and
// clearLastColorMarks can no longer find them.
void GroupSearch::clear() {
    _matchList.clear();
    _matchNearList.clear();
    _bombList.clear();
    _visits.clear();
    _marked.clear();
}

// --- Marks -------------------------------------------------------------------------

void GroupSearch::clearCheckMarks(const Objects& listed) {
    for (const GameObjectPtr& object : listed) {
        if (object)
            object->setIsChecked(false);
    }
}

void GroupSearch::clearLastColorMarks() {
    for (const std::weak_ptr<AbstractGameObject>& marked : _marked) {
        if (GameObjectPtr object = marked.lock())
            object->setIsChecked(false);
    }
    _marked.clear();
}

void GroupSearch::clearHighlights(const Objects& listed) {
    for (const GameObjectPtr& object : listed) {
        if (object)
            object->setIsHighlight(false);
    }
}

void GroupSearch::clearMatchMarks(const Objects& listed) {
    for (const GameObjectPtr& object : listed) {
        if (object)
            object->setIsMatched(false);
    }
}

void GroupSearch::updateMatchedObjects(const Objects& group) {
    // Goes from the last member to the first, so for a group A, B, C the start object A gets its
    // onMatchOn after C and B.
    for (auto member = group.rbegin(); member != group.rend(); ++member) {
        (*member)->setIsChecked(true);
        if ((*member)->is(Capability::IMatchOnObject))
            (*member)->onMatchOn();
    }
}

void GroupSearch::excludeMatchedObjectsExceptions(Objects& group) {
    std::erase_if(
        group, [](const GameObjectPtr& object) { return GameConsts::isAnchorObject(object->objectType()); });
}

void GroupSearch::updateMatchNearObjects(const Objects& hits, int32_t color) {
    for (const GameObjectPtr& object : hits) {
        // Asked afresh for each entry, so an obstacle listed twice can be hit twice, the second
        // time in the state the first hit left. The list must not change while onMatchNear runs.
        if (!object->ignoresNearHitOfColor(color))
            object->onMatchNear();
    }
}

}  // namespace dromly
