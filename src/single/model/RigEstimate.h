#pragma once

#include <cstdint>
#include <vector>

#include "single/board/objects/AbstractGameObject.h"
#include "single/model/vos/RigMatrixCellVO.h"

namespace dromly {

// The difficulty system's walk over the board: how hard each cell is to
// reach, what each object is worth in moves, and the matches still needed to
// finish the level (the open goals' objects, on the board or priced when
// missing, and the obstacles nobody counted yet). It writes the objects'
// difficulty fields; the state of the attempt stays with RigSystemManager.
//
// Every walk visits the board bounds column by column, top to bottom.
class RigEstimate {
public:
    using Objects = std::vector<GameObjectPtr>;
    // An object or jelly whose multiplier the difficulty system may raise,
    // and its cell.
    struct Spot {
        GameObjectPtr object;
        int32_t column = 0;
        int32_t row = 0;
        bool isJelly = false;
    };

    // A side is blocked by the bounds' edge or by an edge kind next to it.
    static int32_t blockedSides(int32_t column, int32_t row);
    // 0 or 1 blocked sides: 1; 2: 2 (4 in the last row); 3: 5; 4: 6.
    static double multiplierForSides(int32_t sides, bool lastRow);
    // The starting multipliers and edges of every cell in the bounds; the
    // mean multiplier of the ice-cream machines' cells (1 without one).
    static double setCellMultipliers(RigMatrix& matrix);

    static void setObjectMultipliers(const RigMatrix& matrix, double iceCreamAverage);
    static void setObjectValues();
    static void setBabyPenguinValues();
    static double matchesNeeded(double iceCreamAverage);
    // The objects and jelly of the cells with two or more blocked sides
    // that may have their multiplier raised, lowest multiplier first (in
    // board order among equals).
    static std::vector<Spot> hardSpots(const RigMatrix& matrix);

private:
    enum class Part { First, Second };
    struct Count {
        Part part = Part::First;
        bool withMultiplier = true;
    };

    template <class Visit>
    static void eachCell(Visit visit);
    static double cellMultiplier(const RigMatrix& matrix, int32_t column, int32_t row);
    // The mean of the cells' multipliers above 1, or 1 when none is.
    static double bodyMultiplier(const RigMatrix& matrix, int32_t column, int32_t row, int32_t columns,
                                 int32_t rows);
    static void setValues(AbstractGameObject& object);
    static double goalValue(int32_t target, int32_t needed, double iceCreamAverage);
    static Objects goalObjects(int32_t target);
    static int32_t priceType(int32_t target);
    static double count(Objects objects, int32_t needed, int32_t price, Count how);
    static double snowmanCount(Objects objects, int32_t needed);
    static double countEvery(const Objects& objects);
    static double obstaclePass();
};

}  // namespace dromly
