#pragma once

#include <cstdint>
#include <vector>

#include "single/board/objects/AbstractGameObject.h"

namespace dromly {

// The board-wide questions the rules ask of the listed objects, and the
// difficulty marks kept on them. Each answers in slot order.
class BoardQueries {
public:
    using Objects = std::vector<GameObjectPtr>;

    // "Available": on the board, resting and not about to explode.
    static bool isAvailable(const AbstractGameObject& object);
    static Objects allByType(const Objects& listed, int32_t type, bool ignoreMarks);
    static Objects allByColor(const Objects& listed, int32_t color);
    static Objects markedRegularCubes(const Objects& listed, int32_t markType);
    static Objects markedAnchoredCubes(const Objects& listed);
    static Objects markedIceCubes(const Objects& listed);
    static Objects markedOilCubes(const Objects& listed);
    static Objects notRigMarkObstacles(const Objects& listed);
    // Jelly not yet removed.
    static Objects remainingJelly(const Objects& jelly);
    // Listed objects of the type, also those leaving the board.
    static int32_t countByType(const Objects& listed, int32_t type);
    static Objects regularBlocks(const Objects& listed, bool includeRandom);
    static Objects bombs(const Objects& listed, bool onlyFirst, bool onlyFinal);
    static bool hasActivatedFinalBombs(const Objects& listed);
    static Objects bossThrowObjects(const Objects& listed);
    // Spreading objects in random order, the spread generators last.
    static Objects spreadObjectsShuffled(const Objects& listed);

    // --- Difficulty marks -------------------------------------------------------------
    static void clearRigMarks(const Objects& listed, const Objects& jelly);
    static void updateRigObjects(const Objects& listed, const Objects& jelly);

    template <class Test>
    static Objects listedWhere(const Objects& listed, Test test) {
        Objects found;
        for (const GameObjectPtr& object : listed) {
            if (object && test(*object))
                found.push_back(object);
        }
        return found;
    }
};

}  // namespace dromly
