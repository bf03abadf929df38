/*
 * Answers questions about the board by filtering the object lists it is handed; it keeps no state
 * of its own. Most queries pass a test to listedWhere, which skips empty slots and gathers the
 * matches into a new list, leaving the source untouched. Many tests start with isAvailable, while
 * the others spell out a looser condition of their own, so that objects still in motion can count
 * too. The last two functions write to the objects instead, resetting or refreshing their
 * difficulty marks.
 */
#include "single/board/registry/BoardQueries.h"

#include <algorithm>

#include "core/utils/ArrayUtil.h"
#include "single/board/objects/AbstractBomb.h"
#include "single/board/types/GameConsts.h"
#include "single/board/types/GameObjectId.h"

namespace dromly {

using Objects = BoardQueries::Objects;

// Queries that must also see moving objects, such as bombs and regularBlocks, leave this test out
// and check the remaining flags themselves.
bool BoardQueries::isAvailable(const AbstractGameObject& object) {
    return object.isOnBoard() && object.isStable() && !object.isBeforeExplode();
}

Objects BoardQueries::allByType(const Objects& listed, int32_t type, bool ignoreMarks) {
    return listedWhere(listed, [&](const AbstractGameObject& object) {
        // With ignoreMarks set, an object carrying a mark of whatever kind is dropped; without it,
        // marked and unmarked ones are both taken.
        return isAvailable(object) && object.objectType() == type &&
               !(ignoreMarks && object.markObjectType() != 0);
    });
}

Objects BoardQueries::allByColor(const Objects& listed, int32_t color) {
    return listedWhere(listed, [&](const AbstractGameObject& object) {
        return isAvailable(object) && object.objectColor() == color;
    });
}

Objects BoardQueries::markedRegularCubes(const Objects& listed, int32_t markType) {
    return listedWhere(listed, [&](const AbstractGameObject& object) {
        // An unmarked object has mark type 0, so passing 0 here picks the unmarked cubes.
        return isAvailable(object) && GameConsts::isRegularCube(object.objectType()) &&
               object.markObjectType() == markType;
    });
}

Objects BoardQueries::markedAnchoredCubes(const Objects& listed) {
    // The mark is read from the object's type here, not from markObjectType as in
    // markedRegularCubes; the ice and oil queries work the same way.
    return listedWhere(listed, [](const AbstractGameObject& object) {
        return isAvailable(object) && GameConsts::isMarkedAnchoredCube(object.objectType());
    });
}

Objects BoardQueries::markedIceCubes(const Objects& listed) {
    return listedWhere(listed, [](const AbstractGameObject& object) {
        return isAvailable(object) && GameConsts::isMarkedIceCube(object.objectType());
    });
}

Objects BoardQueries::markedOilCubes(const Objects& listed) {
    return listedWhere(listed, [](const AbstractGameObject& object) {
        return isAvailable(object) && GameConsts::isMarkedOilCube(object.objectType());
    });
}

Objects BoardQueries::notRigMarkObstacles(const Objects& listed) {
    return listedWhere(listed, [](const AbstractGameObject& object) {
        // One open pair is enough: a non-zero value whose own mark is not set. Values 5 and 3 with
        // only the first mark set still qualify through the second; values 5 and 0 with the first
        // mark set do not.
        return isAvailable(object) && GameConsts::isObstacle(object.objectType()) &&
               ((!object.rigMark1() && object.rigValue1() != 0) ||
                (!object.rigMark2() && object.rigValue2() != 0));
    });
}

Objects BoardQueries::remainingJelly(const Objects& jelly) {
    // A dirty tile counts as removed although it is still in the list.
    return listedWhere(jelly, [](const AbstractGameObject& tile) { return !tile.isDirty(); });
}

int32_t BoardQueries::countByType(const Objects& listed, int32_t type) {
    // Only empty slots are passed over; neither the board flag nor the motion of an object
    // matters.
    return static_cast<int32_t>(std::count_if(
        listed.begin(), listed.end(),
        [type](const GameObjectPtr& object) { return object && object->objectType() == type; }));
}

Objects BoardQueries::regularBlocks(const Objects& listed, bool includeRandom) {
    return listedWhere(listed, [&](const AbstractGameObject& object) {
        const int32_t type = object.objectType();
        const bool plain =
            GameConsts::isRegularCube(type) || (includeRandom && type == GameObjectId::OBJECT_BLOCK_RANDOM);
        // Stability is not asked for, so falling blocks are included, but y must be 0 or more,
        // which leaves out blocks still above the top edge. A block carrying a mark is not
        // regular.
        return object.isOnBoard() && !object.isBeforeExplode() && object.y() >= 0 && plain &&
               object.markObjectType() == 0;
    });
}

Objects BoardQueries::bombs(const Objects& listed, bool onlyFirst, bool onlyFinal) {
    Objects found;
    for (const GameObjectPtr& object : listed) {
        if (!object || !object->isOnBoard() || object->isBeforeExplode())
            continue;
        AbstractBomb* bomb = object->asBomb();
        // The final-bomb test comes before the early exit below, so with both flags set the answer
        // is the first final bomb, not the first bomb if that happens to be final.
        if (!bomb || (onlyFinal && !bomb->isFinalBomb()))
            continue;
        found.push_back(object);
        if (onlyFirst)
            break;
    }
    return found;
}

// The board flag is not checked, so an activated final bomb that is already off the board still
// counts while it is listed.
bool BoardQueries::hasActivatedFinalBombs(const Objects& listed) {
    return std::any_of(listed.begin(), listed.end(), [](const GameObjectPtr& object) {
        AbstractBomb* bomb = object ? object->asBomb() : nullptr;
        return bomb && bomb->isFinalBomb() && bomb->isActivated();
    });
}

Objects BoardQueries::bossThrowObjects(const Objects& listed) {
    return listedWhere(listed, [](const AbstractGameObject& object) {
        // Objects in motion are included, as stability is not tested.
        return object.is(Capability::ITaskItemBossThrowObjects) && object.isOnBoard() &&
               !object.isBeforeExplode();
    });
}

// The two groups are shuffled apart and then joined; one shuffle of the joined list would let
// generators come before the plain spreaders.
Objects BoardQueries::spreadObjectsShuffled(const Objects& listed) {
    Objects spreaders = listedWhere(listed, [](const AbstractGameObject& object) {
        return object.is(Capability::ISpreadObject) && object.isOnBoard() && !object.isSpreadGenerator();
    });
    Objects generators = listedWhere(listed, [](const AbstractGameObject& object) {
        return object.is(Capability::ISpreadObject) && object.isOnBoard() && object.isSpreadGenerator();
    });
    ArrayUtil::shuffleSource(spreaders);
    ArrayUtil::shuffleSource(generators);
    spreaders.insert(spreaders.end(), generators.begin(), generators.end());
    return spreaders;
}

// --- Difficulty marks ----------------------------------------------------------------

void BoardQueries::clearRigMarks(const Objects& listed, const Objects& jelly) {
    const auto clear = [](AbstractGameObject& object) {
        object.setRigMark1(false);
        object.setRigMark2(false);
        object.setRigIgnoreAsObstacle1(false);
        object.setRigIgnoreAsObstacle2(false);
        object.setRigDisplayValue(false);
    };
    // Every object is cleared, whether on the board or not, so no mark survives on one that is
    // moving or about to explode.
    for (const GameObjectPtr& object : listed) {
        if (object)
            clear(*object);
    }
    for (const GameObjectPtr& tile : jelly) {
        if (tile)
            clear(*tile);
    }
}

void BoardQueries::updateRigObjects(const Objects& listed, const Objects& jelly) {
    const auto refresh = [](AbstractGameObject& object) {
        object.updateRigText();
        object.updateRigMultiplierText();
    };
    for (const GameObjectPtr& object : listed) {
        // An object skipped here, for instance while it falls, keeps its old texts until a later
        // call finds it available.
        if (object && isAvailable(*object))
            refresh(*object);
    }
    for (const GameObjectPtr& tile : jelly) {
        if (tile && !tile->isDirty())
            refresh(*tile);
    }
}

}  // namespace dromly
