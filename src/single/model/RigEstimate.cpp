/*
 * Estimates how many matches a board needs, from the prices of its objects and the shape of the
 * field around them. The steps build on each other: setCellMultipliers fills the matrix and
 * returns the ice cream average, setObjectMultipliers and setObjectValues write multipliers and
 * prices onto the board objects, and setBabyPenguinValues combines both. After that matchesNeeded
 * adds up the goals and then the obstacles left over. The passes share state through marks and
 * ignore flags on the objects themselves, and the ignore flags are set here but not cleared.
 * hardSpots needs the cell edges and the object multipliers, but not the sum.
 */
#include "single/model/RigEstimate.h"

#include <algorithm>
#include <array>

#include "single/Context.h"
#include "single/board/managers/GoalManager.h"
#include "single/board/objects/AbstractTaskItem.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/types/GameConsts.h"
#include "single/board/types/GameObjectId.h"
#include "single/model/GameModel.h"
#include "single/model/RigSystemManager.h"
#include "single/model/vos/TaskVO.h"

namespace dromly {

namespace {

using Id = GameObjectId;
using Objects = RigEstimate::Objects;

// Left, up, right, down.
constexpr std::array<std::array<int32_t, 2>, 4> SIDES = {{{-1, 0}, {0, -1}, {1, 0}, {0, 1}}};

// An object counts as a body part by its type or by its capability; either one is enough.
bool isBodyPart(const AbstractGameObject& object) {
    return object.objectType() == Id::OBJECT_TASKITEM_BODY_PART || object.is(Capability::IBodyPartObject);
}

bool isShip(int32_t type) {
    return type == Id::OBJECT_TASKITEM_SHIP || type == Id::OBJECT_TASKITEM_SHIP_MIRRORED;
}

bool inBounds(int32_t column, int32_t row) {
    return column >= GameFieldView::gameFieldFirstColumn() &&
           column <= GameFieldView::gameFieldLastColumn() && row >= GameFieldView::gameFieldFirstRow() &&
           row <= GameFieldView::gameFieldLastRow();
}

double value(int32_t type) {
    return RigSystemManager::getValueForObjectType(type);
}

bool isBetween(int32_t type, int32_t first, int32_t last) {
    return type >= first && type <= last;
}

void append(Objects& objects, const Objects& more) {
    objects.insert(objects.end(), more.begin(), more.end());
}

Objects ofTypes(std::initializer_list<int32_t> types) {
    Objects objects;
    for (int32_t type : types)
        append(objects, GameFieldView::getAllObjectsByType(type));
    return objects;
}

// Both ends are included, and the ids between them must belong to the same family. With first
// above last the result is empty.
Objects ofRange(int32_t first, int32_t last) {
    Objects objects;
    for (int32_t type = first; type <= last; ++type)
        append(objects, GameFieldView::getAllObjectsByType(type));
    return objects;
}

double worth(const AbstractGameObject& object) {
    return object.rigValue() * object.rigMultiplier();
}

// The player works off the cheapest objects first; among equals the board's
// order stays.
void cheapestFirst(Objects& objects) {
    // Each object's worth must be final before this runs, so multipliers and values are set first.
    // The order decides which objects a goal counts and which it leaves over.
    std::stable_sort(objects.begin(), objects.end(),
                     [](const GameObjectPtr& a, const GameObjectPtr& b) { return worth(*a) < worth(*b); });
}

}  // namespace

template <class Visit>
void RigEstimate::eachCell(Visit visit) {
    // Goes column by column, and down the rows within each column. hardSpots keeps this order
    // among spots of equal multiplier.
    for (int32_t column = GameFieldView::gameFieldFirstColumn();
         column <= GameFieldView::gameFieldLastColumn(); ++column) {
        for (int32_t row = GameFieldView::gameFieldFirstRow(); row <= GameFieldView::gameFieldLastRow();
             ++row)
            visit(column, row);
    }
}

// --- Cells ---------------------------------------------------------------------------

int32_t RigEstimate::blockedSides(int32_t column, int32_t row) {
    // A side is blocked when it lies outside the field or holds an edge object. A cell in the
    // bottom left corner with no edge objects around it has 2 blocked sides: left and down.
    int32_t blocked = 0;
    for (const auto& [dx, dy] : SIDES) {
        const int32_t x = column + dx;
        const int32_t y = row + dy;
        const GameObjectPtr& neighbour = GameFieldView::getObjectFromMatrixCell(x, y);
        if (!inBounds(x, y) || (neighbour && GameConsts::isEdge(neighbour->objectType())))
            ++blocked;
    }
    return blocked;
}

// Harder cells to match in get a higher factor; with 0 or 1 blocked side it stays 1. The last row
// always has its lower side blocked, so 2 there means one more side is closed as well, and the
// factor is 4 instead of 2. The row makes no difference for 3 or 4 sides.
double RigEstimate::multiplierForSides(int32_t sides, bool lastRow) {
    switch (sides) {
        case 2:
            return lastRow ? 4 : 2;
        case 3:
            return 5;
        case 4:
            return 6;
        default:
            return 1;
    }
}

double RigEstimate::setCellMultipliers(RigMatrix& matrix) {
    double machinesSum = 0;
    int32_t machines = 0;
    eachCell([&](int32_t column, int32_t row) {
        // The matrix is indexed by column first, then row, with the field's own coordinates. Cells
        // it has no entry for are skipped; a negative index turns into a huge unsigned number and
        // is skipped too.
        if (static_cast<std::size_t>(column) >= matrix.size() ||
            static_cast<std::size_t>(row) >= matrix[static_cast<std::size_t>(column)].size())
            return;
        RigMatrixCellVO& cell = matrix[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
        cell.edges = blockedSides(column, row);
        cell.originalMultiplier = multiplierForSides(cell.edges, row == GameFieldView::gameFieldLastRow());
        // The original value is kept beside the working one; cellMultiplier reads the working one,
        // so a later change to `multiplier` reaches the objects when setObjectMultipliers runs
        // after it.
        cell.multiplier = cell.originalMultiplier;
        const GameObjectPtr& object = GameFieldView::getObjectFromMatrixCell(column, row);
        if (object && object->objectType() == Id::OBJECT_TASKITEM_ICECREAM_MACHINE) {
            machinesSum += cell.multiplier;
            ++machines;
        }
    });
    // Machines in cells with factors 1 and 5 give an average of 3. Without a machine the neutral 1
    // is returned, which also avoids dividing by zero.
    return machines > 0 ? machinesSum / machines : 1;
}

// A cell outside the matrix has the neutral factor 1, so bodies that reach past its end can be
// asked about without a check by the caller.
double RigEstimate::cellMultiplier(const RigMatrix& matrix, int32_t column, int32_t row) {
    if (column < 0 || row < 0 || static_cast<std::size_t>(column) >= matrix.size())
        return 1;
    const auto& cells = matrix[static_cast<std::size_t>(column)];
    return static_cast<std::size_t>(row) < cells.size() ? cells[static_cast<std::size_t>(row)].multiplier : 1;
}

// Averages only the cells with a factor above 1, so easy cells do not water down the hard ones. A
// body of 2 by 2 over factors 1, 1, 2 and 4 gets (2 + 4) / 2 = 3, not 2. With no raised cell the
// result is 1.
double RigEstimate::bodyMultiplier(const RigMatrix& matrix, int32_t column, int32_t row, int32_t columns,
                                   int32_t rows) {
    double sum = 0;
    int32_t raised = 0;
    for (int32_t dx = 0; dx < columns; ++dx) {
        for (int32_t dy = 0; dy < rows; ++dy) {
            const double multiplier = cellMultiplier(matrix, column + dx, row + dy);
            if (multiplier > 1) {
                sum += multiplier;
                ++raised;
            }
        }
    }
    return raised > 0 ? sum / raised : 1;
}

// --- Objects -------------------------------------------------------------------------

void RigEstimate::setObjectMultipliers(const RigMatrix& matrix, double iceCreamAverage) {
    eachCell([&](int32_t column, int32_t row) {
        const GameObjectPtr& object = GameFieldView::getObjectFromMatrixCell(column, row);
        // The ship and the boss take their multiplier at the cell that holds the object itself,
        // from a footprint reaching right and down; their other parts get none of their own here.
        if (object && isBodyPart(*object))
            return;
        const double multiplier = cellMultiplier(matrix, column, row);
        if (object) {
            const int32_t type = object->objectType();
            if (isShip(type))
                object->setRigMultiplier(bodyMultiplier(matrix, column, row, 2, 1));
            else if (type == Id::OBJECT_TASKITEM_BOSS)
                object->setRigMultiplier(bodyMultiplier(matrix, column, row, 2, 2));
            else if (type == Id::OBJECT_TASKITEM_ICECREAM_MACHINE)
                object->setRigMultiplier(iceCreamAverage);
            else
                object->setRigMultiplier(multiplier);
        }
        if (const GameObjectPtr& jelly = GameFieldView::getJellyFromMatrixCell(column, row))
            jelly->setRigMultiplier(multiplier);
    });
}

void RigEstimate::setObjectValues() {
    eachCell([](int32_t column, int32_t row) {
        if (const GameObjectPtr& object = GameFieldView::getObjectFromMatrixCell(column, row))
            setValues(*object);
        if (const GameObjectPtr& jelly = GameFieldView::getJellyFromMatrixCell(column, row)) {
            // Jelly has one price, kept in the first part; the second part stays 0 so that it adds
            // nothing to a sum.
            jelly->setRigValue1(value(Id::OBJECT_BLOCK_JELLY));
            jelly->setRigValue2(0);
        }
    });
}

// An object's price has two parts that can be counted apart: for ice and anchor cubes the first is
// the cube inside and the second its cover. Other types keep the whole price in the first. The
// plain table price is written first and the branches below replace it where needed.
void RigEstimate::setValues(AbstractGameObject& object) {
    const int32_t type = object.objectType();
    object.setRigValue1(value(type));
    object.setRigValue2(0);
    const auto amountLeft = [](int32_t goal) { return GoalManager::getObjectAmount(goal) > 0; };
    if (isBetween(type, Id::OBJECT_BLOCK_RED, Id::OBJECT_BLOCK_RANDOM)) {
        // A crab mark sets the price whatever the cube's colour: the marked red type stands for
        // all of them.
        if (object.markObjectType() == Id::OBJECT_MARK_CRAB)
            object.setRigValue1(value(Id::OBJECT_BLOCK_RED_MARKED));
    } else if (isBetween(type, Id::OBJECT_BLOCK_ANCHOR_RED, Id::OBJECT_BLOCK_ANCHOR_RANDOM) ||
               isBetween(type, Id::OBJECT_BLOCK_ICE_RED, Id::OBJECT_BLOCK_ICE_RANDOM)) {
        const int32_t color = object.objectColor();
        // The cube inside costs something only while its colour is still wanted by a goal. When
        // none are left to collect, the first part is 0 and just the cover is paid for.
        object.setRigValue1(amountLeft(color) ? value(color) : 0);
        object.setRigValue2(value(type));
    } else if (isBetween(type, Id::OBJECT_BLOCK_ICE_MARKED_RED, Id::OBJECT_BLOCK_ICE_MARKED_RANDOM) ||
               isBetween(type, Id::OBJECT_BLOCK_ANCHOR_MARKED_RED, Id::OBJECT_BLOCK_ANCHOR_MARKED_RANDOM)) {
        // The same split as for unmarked covers, but the goal asked about is the crab and not the
        // colour.
        object.setRigValue1(amountLeft(Id::OBJECT_MARK_CRAB) ? value(Id::OBJECT_BLOCK_RED_MARKED) : 0);
        object.setRigValue2(value(type));
    } else if (type == Id::OBJECT_TASKITEM_IGLOO || type == Id::OBJECT_TASKITEM_IGLOO2 ||
               type == Id::OBJECT_TASKITEM_CAGE) {
        // The share of its lives still to take; whole without a count of lives.
        AbstractTaskItem* item = object.asTaskItem();
        // With a price of 12 and 2 of 3 lives left this gives 12 * 2 / 3 = 8. The price is a
        // double, so the division keeps its fraction.
        if (item && item->getMaxLives() > 0)
            object.setRigValue1(value(type) * item->getRestLives() / item->getMaxLives());
    } else if (type == Id::OBJECT_TASKITEM_BOSS || type == Id::OBJECT_TASKITEM_SHIP) {
        // Here the price is per life: 3 lives left make it three times the table price.
        object.setRigValue1(value(type) * object.getRestLives());
    }
}

// Runs after setObjectMultipliers and setObjectValues, because it multiplies the penguin's price
// by the finished worth of what lies under it. A penguin priced 2 above objects worth 3 and 4
// becomes 2 * 7 = 14; with nothing under it the price becomes 0.
void RigEstimate::setBabyPenguinValues() {
    const int32_t lastRow = GameFieldView::gameFieldLastRow();
    eachCell([lastRow](int32_t column, int32_t row) {
        const GameObjectPtr& penguin = GameFieldView::getObjectFromMatrixCell(column, row);
        if (!penguin ||
            !isBetween(penguin->objectType(), Id::OBJECT_TOY_BABY_PENGUIN1, Id::OBJECT_TOY_BABY_PENGUIN4))
            return;
        // What stands between the penguin and the ground is worked off on
        // the way down: it counts with the penguin, not as obstacles.
        double below = 0;
        for (int32_t y = row + 1; y <= lastRow; ++y) {
            const GameObjectPtr& object = GameFieldView::getObjectFromMatrixCell(column, y);
            // Other penguins are left out of the sum, so the result does not depend on which
            // penguin of a column is handled first.
            if (!object || GameConsts::isHole(object->objectType()) ||
                GameConsts::isBabyPenguin(object->objectType()))
                continue;
            below += worth(*object);
            // Both parts are set aside, since obstaclePass skips an object only when both flags
            // are set.
            object->setRigIgnoreAsObstacle1(true);
            object->setRigIgnoreAsObstacle2(true);
            object->setRigDisplayValue(true);
        }
        penguin->setRigValue1(penguin->rigValue1() * below);
    });
}

// --- Matches needed ------------------------------------------------------------------

double RigEstimate::matchesNeeded(double iceCreamAverage) {
    double needed = 0;
    for (const auto& task : Context::gameModel().tasks()) {
        if (task)
            needed += goalValue(task->target(), task->achieved(), iceCreamAverage);
    }
    // The obstacle pass has to come after all the goals: it relies on the marks and ignore flags
    // they leave behind.
    return needed + obstaclePass();
}

// Picks one of three ways to price a goal. Ice cream is the amount times the machines' average,
// with no objects looked up. Bosses and ships are counted whole, whatever `needed` says. The rest
// are counted object by object up to `needed`.
double RigEstimate::goalValue(int32_t target, int32_t needed, double iceCreamAverage) {
    switch (target) {
        case Id::OBJECT_TOY_SNOWMAN:
            return snowmanCount(goalObjects(target), needed);
        case Id::OBJECT_TOY_ICE_CREAM:
            return needed * iceCreamAverage;
        case Id::OBJECT_TASKITEM_BOSS:
        case Id::OBJECT_TASKITEM_SHIP:
            return countEvery(goalObjects(target));
        case Id::OBJECT_TOY_ANCHOR_CUBE_COMMON:
        case Id::OBJECT_TOY_ICE_CUBE_COMMON:
            // The goal is to break the cover, so the second part is priced and the cube inside is
            // left for a colour or crab goal or for the obstacle pass.
            return count(goalObjects(target), needed, priceType(target), {Part::Second, true});
        default:
            break;
    }
    // A target without a price type adds nothing, so a new goal counted by objects needs an entry
    // in priceType as well as in goalObjects.
    if (priceType(target) == Id::OBJECT_NONE)
        return 0;
    // A baby penguin's price already holds the multiplied worth of the objects under it; its own
    // cell's factor is not applied on top.
    const bool withMultiplier = !GameConsts::isBabyPenguin(target);
    return count(goalObjects(target), needed, priceType(target), {Part::First, withMultiplier});
}

Objects RigEstimate::goalObjects(int32_t target) {
    if (GameConsts::isRegularColor(target)) {
        Objects objects = GameFieldView::getAllObjectsByType(target, true);
        // The offset relies on colour ids starting at 1 and on the covered cubes following the
        // same order: colour 1 gives the red cover, colour 3 the one two ids further on.
        append(objects, GameFieldView::getAllObjectsByType(Id::OBJECT_BLOCK_ANCHOR_RED + target - 1));
        append(objects, GameFieldView::getAllObjectsByType(Id::OBJECT_BLOCK_ICE_RED + target - 1));
        return objects;
    }
    if (isBetween(target, Id::OBJECT_TOY_BABY_PENGUIN1, Id::OBJECT_TOY_BABY_PENGUIN4))
        return GameFieldView::getAllObjectsByType(target);
    switch (target) {
        case Id::OBJECT_MARK_CRAB: {
            Objects objects = GameFieldView::getAllMarkedRegularCubes(Id::OBJECT_MARK_CRAB);
            append(objects, GameFieldView::getAllMarkedAnchoredCubes());
            append(objects, GameFieldView::getAllMarkedIceCubes());
            append(objects, GameFieldView::getAllMarkedOilCubes());
            return objects;
        }
        case Id::OBJECT_TOY_FISH:
            return ofTypes({Id::OBJECT_TASKITEM_BASKET_1X, Id::OBJECT_TASKITEM_BASKET_2X});
        case Id::OBJECT_TASKITEM_STONE_1X:
            // A stone goal takes in all the stone types, so the ids must run from the 5X stone up
            // to the 1X one.
            return ofRange(Id::OBJECT_TASKITEM_STONE_5X, Id::OBJECT_TASKITEM_STONE_1X);
        case Id::OBJECT_TOY_SNOWMAN:
            return ofTypes({Id::OBJECT_TASKITEM_SNOWBALLS, Id::OBJECT_TASKITEM_SNOWBALL});
        case Id::OBJECT_TOY_ANCHOR_CUBE_COMMON: {
            Objects objects = ofRange(Id::OBJECT_BLOCK_ANCHOR_RED, Id::OBJECT_BLOCK_ANCHOR_PURPLE);
            append(objects,
                   ofRange(Id::OBJECT_BLOCK_ANCHOR_MARKED_RED, Id::OBJECT_BLOCK_ANCHOR_MARKED_PURPLE));
            return objects;
        }
        case Id::OBJECT_TOY_ICE_CUBE_COMMON: {
            Objects objects = ofRange(Id::OBJECT_BLOCK_ICE_RED, Id::OBJECT_BLOCK_ICE_PURPLE);
            append(objects, ofRange(Id::OBJECT_BLOCK_ICE_MARKED_RED, Id::OBJECT_BLOCK_ICE_MARKED_PURPLE));
            return objects;
        }
        case Id::OBJECT_TOY_CHAMELEON_CUBE_COMMON:
            return ofRange(Id::OBJECT_BLOCK_CHAMELEON_RED, Id::OBJECT_BLOCK_CHAMELEON_PURPLE);
        case Id::OBJECT_TOY_IGLOO:
            return ofTypes({Id::OBJECT_TASKITEM_IGLOO});
        case Id::OBJECT_TOY_IGLOO2:
            return ofTypes({Id::OBJECT_TASKITEM_IGLOO2});
        case Id::OBJECT_TOY_BIRD:
            return ofTypes({Id::OBJECT_TASKITEM_CAGE});
        case Id::OBJECT_TASKITEM_OIL:
        case Id::OBJECT_TASKITEM_BOSS:
        case Id::OBJECT_TASKITEM_SHIP:
            return ofTypes({target});
        case Id::OBJECT_BLOCK_JELLY:
            return GameFieldView::getAllJelly();
        default:
            return {};
    }
}

// The type a goal object still needed but not on the board is priced as;
// none for goals not counted object by object.
int32_t RigEstimate::priceType(int32_t target) {
    if (GameConsts::isRegularColor(target) ||
        isBetween(target, Id::OBJECT_TOY_BABY_PENGUIN1, Id::OBJECT_TOY_BABY_PENGUIN4))
        return target;
    switch (target) {
        case Id::OBJECT_MARK_CRAB:
            return Id::OBJECT_BLOCK_RED_MARKED;
        case Id::OBJECT_TOY_FISH:
            return Id::OBJECT_TASKITEM_BASKET_1X;
        case Id::OBJECT_TASKITEM_STONE_1X:
            return Id::OBJECT_TASKITEM_STONE_1X;
        case Id::OBJECT_TOY_SNOWMAN:
            return Id::OBJECT_TASKITEM_SNOWBALL;
        case Id::OBJECT_TOY_ANCHOR_CUBE_COMMON:
            return Id::OBJECT_BLOCK_ANCHOR_RED;
        case Id::OBJECT_TOY_ICE_CUBE_COMMON:
            return Id::OBJECT_BLOCK_ICE_RED;
        case Id::OBJECT_TOY_CHAMELEON_CUBE_COMMON:
            return Id::OBJECT_BLOCK_CHAMELEON_RED;
        case Id::OBJECT_TOY_IGLOO:
            return Id::OBJECT_TASKITEM_IGLOO;
        case Id::OBJECT_TOY_IGLOO2:
            return Id::OBJECT_TASKITEM_IGLOO2;
        case Id::OBJECT_TOY_BIRD:
            return Id::OBJECT_TASKITEM_CAGE;
        case Id::OBJECT_TASKITEM_OIL:
        case Id::OBJECT_BLOCK_JELLY:
            return target;
        default:
            return Id::OBJECT_NONE;
    }
}

// What the goal no longer needs leaves the obstacle pass too.
double RigEstimate::count(Objects objects, int32_t needed, int32_t price, Count how) {
    // The list is a copy, so sorting it leaves the caller's order alone. With 5 needed and 3
    // objects on the board, all 3 are summed and the missing 2 are added at the off-board price,
    // without a multiplier.
    cheapestFirst(objects);
    const bool first = how.part == Part::First;
    double sum = 0;
    int32_t counted = 0;
    for (const GameObjectPtr& object : objects) {
        if (counted < needed) {
            const double chosen = first ? object->rigValue1() : object->rigValue2();
            sum += how.withMultiplier ? chosen * object->rigMultiplier() : chosen;
            object->setRigMark1(first);
            object->setRigMark2(!first);
            ++counted;
        } else if (needed > 0 && GameConsts::isObstacle(object->objectType())) {
            if (first)
                object->setRigIgnoreAsObstacle1(true);
            else
                object->setRigIgnoreAsObstacle2(true);
        }
    }
    if (counted < needed)
        sum += (needed - counted) * RigSystemManager::getOffBoardValueForObjectType(price);
    return sum;
}

// A snowman takes four snowballs' worth: a snowball is a quarter of one, a
// double snowball half.
double RigEstimate::snowmanCount(Objects objects, int32_t needed) {
    cheapestFirst(objects);
    double sum = 0;
    double counted = 0;
    for (const GameObjectPtr& object : objects) {
        // `counted` is in snowmen, not in objects. Quarters and halves are exact in a double, so
        // the comparison with `needed` has no rounding error. The last snowball taken may carry it
        // past the target, and then nothing is missing.
        if (counted < needed) {
            sum += object->rigValue1() * object->rigMultiplier();
            object->setRigMark1(true);
            object->setRigMark2(true);
            counted += object->objectType() == Id::OBJECT_TASKITEM_SNOWBALL ? 0.25 : 0.5;
        } else if (needed > 0 && GameConsts::isObstacle(object->objectType())) {
            object->setRigIgnoreAsObstacle1(true);
            object->setRigIgnoreAsObstacle2(true);
        }
    }
    if (counted < needed)
        sum += (needed - counted) *
               RigSystemManager::getOffBoardValueForObjectType(Id::OBJECT_TASKITEM_SNOWBALL) * 4;
    return sum;
}

// Counts what is on the board and adds nothing for objects that are not there. Both marks are set,
// so neither part is charged again as an obstacle.
double RigEstimate::countEvery(const Objects& objects) {
    double sum = 0;
    for (const GameObjectPtr& object : objects) {
        sum += object->rigValue1() * object->rigMultiplier();
        object->setRigMark1(true);
        object->setRigMark2(true);
    }
    return sum;
}

// The obstacles no goal counted still stand in the way.
double RigEstimate::obstaclePass() {
    double sum = 0;
    for (const GameObjectPtr& object : GameFieldView::getAllNotRigMarkObstacles()) {
        const int32_t type = object->objectType();
        // Machines are paid for through the ice cream goal and not as obstacles. An object drops
        // out here only if both of its parts are set aside; with one flag set, the other part can
        // still count.
        if ((object->rigIgnoreAsObstacle1() && object->rigIgnoreAsObstacle2()) ||
            type == Id::OBJECT_TASKITEM_ICECREAM_MACHINE || type == Id::OBJECT_TASKITEM_OIL_RIG ||
            GameConsts::isChameleonCube(type))
            continue;
        double part = 0;
        // Each part is judged by itself: an ice cube whose cover is marked and whose inside is
        // neither marked nor ignored adds its first part alone. Setting the mark afterwards
        // records that the part has been paid for.
        if (!object->rigIgnoreAsObstacle1() && !object->rigMark1()) {
            part += object->rigValue1();
            object->setRigMark1(true);
        }
        if (!object->rigIgnoreAsObstacle2() && !object->rigMark2()) {
            part += object->rigValue2();
            object->setRigMark2(true);
        }
        sum += part * object->rigMultiplier();
    }
    return sum;
}

// --- Hard spots ---------------------------------------------------------------------

std::vector<RigEstimate::Spot> RigEstimate::hardSpots(const RigMatrix& matrix) {
    std::vector<Spot> spots;
    eachCell([&](int32_t column, int32_t row) {
        // Two blocked sides are where multiplierForSides starts to raise the factor, so cells
        // below that are no hard spots. `edges` must have been filled by setCellMultipliers.
        if (column < 0 || row < 0 || static_cast<std::size_t>(column) >= matrix.size() ||
            static_cast<std::size_t>(row) >= matrix[static_cast<std::size_t>(column)].size() ||
            matrix[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)].edges < 2)
            return;
        if (const GameObjectPtr& object = GameFieldView::getObjectFromMatrixCell(column, row);
            object && object->hasMultiplierAdjustmentCondition())
            spots.push_back({object, column, row, false});
        // A cell can give two spots, one for its object and one for its jelly; the last field
        // tells them apart.
        if (const GameObjectPtr& jelly = GameFieldView::getJellyFromMatrixCell(column, row);
            jelly && jelly->hasMultiplierAdjustmentCondition())
            spots.push_back({jelly, column, row, true});
    });
    // The spots with the lowest multiplier come first. The sort reads the objects' own
    // multipliers, so setObjectMultipliers has to run before it.
    std::stable_sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) {
        return a.object->rigMultiplier() < b.object->rigMultiplier();
    });
    return spots;
}

}  // namespace dromly
