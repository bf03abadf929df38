#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "platform/value/Value.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/runtime/HoldCounter.h"
#include "single/board/types/GameConsts.h"

namespace dromly {

class AbstractGameObject;

// Falling and refill of one level's board, one step per engine frame while
// the board is awake. Objects move only up and down their column: they fall
// with an acceleration table into the free cells below them (passing through
// holes, never resting in one, stopped by fixed objects), hand their impulse
// up a stack as they land and bounce by it, and new objects drop into every
// column with room, one per column and step. In an antigravity level the
// same happens upward and new objects enter from below.
//
// New objects come from two bags. The drop-object bag holds the level's
// percentages of special objects (snowballs, baby penguins, cages, baskets,
// time-bomb, chameleon, anchor and mystery cubes, jewel cubes) and random
// cubes for the rest; it cycles, reshuffled after each pass. The cube bag
// turns a random cube into a cube of a level colour by the per-colour rates,
// dealt without replacement, so equal rates deal exactly equal shares.
//
// The engine and the stable-board test read the class-wide flags; the step
// sends no completion signal. The two column arrays live as long as the
// manager and are refilled in place for each column: a step allocates
// nothing.
//
// A step is a function of its column's objects alone, so a column that a
// whole step left as it was (to the bit), and that nothing has changed since,
// would be left as it is again: the step passes it by. The registry's motion
// stamps tell what changed.
class PhysicsManager {
public:
    // Added to the velocity in successive steps of a motion; the last entry
    // repeats. From rest the velocity grows to 18.8 pixels per step in 20
    // steps, holds for 10 and then falls off by 0.2 a step, down to
    // MIN_FALL_VELOCITY.
    static constexpr std::array<double, 34> ACCELERATION_TABLE = {
        0.2, 0.4, 0.6, 0.8, 1, 1.2, 1.4, 1.6, 1.8, 1.8, 1.7, 1.5, 1.2, 1,    0.8,  0.6,  0.5,
        0.4, 0.2, 0.1, 0,   0, 0,   0,   0,   0,   0,   0,   0,   0,   -0.2, -0.2, -0.2, -0.2};
    static constexpr int MAX_ACCELERATION_INDEX = 33;
    static constexpr double MAX_VELOCITY = 90;
    // The slowing tail of the table ends here, a cell in eight steps: left to
    // run on, it would stop a fall of more than fifteen cells in mid-air and
    // turn it back up. No fall on a board the game shows slows down this far.
    static constexpr double MIN_FALL_VELOCITY = GameConsts::BLOCK_SIZE / 8.0;
    // A new object that follows a refill object still on its way.
    static constexpr double CHAIN_VELOCITY = MAX_VELOCITY / 5;
    // New objects start one and a half cells above row 0 (their nearest row
    // is the entry row -1).
    static constexpr double ENTRY_Y = -GameConsts::BLOCK_SIZE - GameConsts::BLOCK_SIZE_2;

    explicit PhysicsManager(GameFieldView* gameFieldView);
    PhysicsManager(const PhysicsManager&) = delete;
    PhysicsManager& operator=(const PhysicsManager&) = delete;

    // At the level build, before the board is generated: the drop columns,
    // the drop-object bag, its exclusions and the baby penguins' kinds.
    void initDropObjects();
    // After the board size is known: the column order, and the column
    // arrays sized for good.
    void initRandomColumns();
    // After the characters are made, and when the difficulty system restores
    // the default: equal rates for the level's colours and a new cube bag.
    void initRegularCubeRates();
    // The live rates, a list of {rate, objectType}: the difficulty system
    // changes them in place (or replaces them) and then refills the bag.
    platform::Value& regularCubeRates() { return _regularCubeRates; }
    void setRegularCubeRates(platform::Value rates) { _regularCubeRates = std::move(rates); }
    // The cube bag := a shuffled bag of the current rates.
    void fillRegularCubesByRates();
    // A goal of that type is complete: the refill stops dropping the bag type
    // it maps to. Only types the level drops at all count.
    void addToExcludeDropObjects(int32_t type);
    // One physics step; nothing while the pause counter is held.
    void processGamePhysics();
    void dispose();

    // The next new object for the column, made by the factory (off the
    // board; the refill registers it).
    GameObjectPtr createRandomObject(int32_t column);
    // The next entry of the drop-object bag: 6 (a random cube) for an
    // excluded type or an empty bag.
    int32_t getNextDropObject();
    // A cube type dealt from the cube bag.
    int32_t getRandomRegularCubeWithRate();

    const std::vector<int32_t>& dropObjects() const { return _dropObjects; }
    const std::vector<int32_t>& regularCubes() const { return _regularCubes; }
    bool isDropColumn(int32_t column) const;
    int32_t dropColumnCount() const { return _dropColumnCount; }

    // --- Class-wide --------------------------------------------------------------
    // The pause counter. Holding it (true) adds one, letting go (false) takes
    // one away; it never goes below 0. While it is held no physics step, no
    // reshuffle check and no toy collection runs.
    static bool forcePause() { return _forcePause.held(); }
    static void setForcePause(bool hold) { _forcePause.set(hold); }
    static int forcePauseCount() { return _forcePause.count(); }
    // The last step found every object on the board resting, not waiting for
    // a blast, not in action and not blocked; and the step before that.
    static bool isBoardStable() { return _isBoardStable; }
    static bool wasBoardStableBefore() { return _wasBoardStableBefore; }
    // The last step found every object on the board resting.
    static bool isBoardStablePhysically() { return _isBoardStablePhysically; }
    // The last refill dropped an object into a column or found one still in
    // an entry cell.
    static bool canRefill() { return _canRefill; }
    // Every on-board object's impulse := 0.
    static void resetImpulses();
    // The level's percentage that governs a type (0 for the types the level
    // does not drop).
    static double getRateByObjectType(int32_t type);

private:
    // Up or down: the one algorithm, mirrored.
    struct Gravity {
        int sign;
        int32_t rows;
        // The row an object may rest in at the far end.
        double edgeY() const { return sign > 0 ? GameConsts::BLOCK_SIZE * (rows - 1) : 0; }
        // `a` lies at or beyond `b` in the direction of motion.
        bool reached(double a, double b) const { return sign > 0 ? a >= b : a <= b; }
    };

    static void resetClassState();
    Gravity gravity() const;
    void fillColumn(int32_t column);
    AbstractGameObject*& objectAt(int32_t row);
    AbstractGameObject* holeAt(int32_t row) const;

    void dropObjects(const Gravity& gravity);
    void fallObject(AbstractGameObject& object, int32_t row, AbstractGameObject* next,
                    const Gravity& gravity);
    int32_t roomAhead(int32_t row, const Gravity& gravity) const;
    static void accelerate(AbstractGameObject& object, const Gravity& gravity);
    // Leaves the object resting on the one ahead.
    static void landOn(AbstractGameObject& object, AbstractGameObject& next, bool moved,
                       const Gravity& gravity);
    static void shiftHistory(AbstractGameObject& object);

    // What a refill step found in one column before any column takes a new
    // object: the object in its front cell and whether it takes one now.
    struct ColumnRefill {
        AbstractGameObject* front = nullptr;
        bool taken = false;
        bool drops = false;
    };

    // The column's stamp is the one the last step that changed nothing in it
    // ended with.
    bool atRest(int32_t column) const;
    void refillObjects(const Gravity& gravity);
    bool entryTaken(const Gravity& gravity);
    bool hasRoomForNewObject(const Gravity& gravity) const;
    void dropNewObject(int32_t column, AbstractGameObject* front, const Gravity& gravity);

    int32_t resolveDropPenguin();
    bool isEnoughDropPenguins(int32_t kind) const;
    int32_t buildableOrRandomCube(int32_t type) const;
    void judgeBoard();

    GameFieldView* _gameFieldView;
    bool _antigravity = false;
    std::vector<bool> _dropColumns;
    int32_t _dropColumnCount = 0;
    std::vector<int32_t> _dropObjects;
    std::size_t _dropCursor = 0;
    std::set<int32_t> _excludeDropObjects;
    std::vector<int32_t> _dropPenguins;
    std::vector<int32_t> _regularCubes;
    platform::Value _regularCubeRates = platform::Value::array();
    std::vector<int32_t> _randomColumns;
    // By column, reused in every step.
    std::vector<ColumnRefill> _columnRefills;
    // By column: its stamp when this step began, and the stamp after the
    // last step that changed nothing in it (0 for none).
    struct ColumnRest {
        uint64_t stepStamp = 0;
        uint64_t restStamp = 0;
    };
    std::vector<ColumnRest> _columnRests;
    // One column by row, rows -1 to rows + 2; refilled for every column.
    GameFieldView::ColumnArray _columnObjects;
    GameFieldView::ColumnArray _columnHoles;

    static inline HoldCounter _forcePause{"forcePause"};
    static inline bool _isBoardStable = false;
    static inline bool _wasBoardStableBefore = false;
    static inline bool _isBoardStablePhysically = false;
    static inline bool _canRefill = false;
};

}  // namespace dromly
