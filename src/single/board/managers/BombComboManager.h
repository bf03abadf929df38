#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "single/board/objects/AbstractGameObject.h"

namespace dromly {

class AbstractBomb;
class BombManager;
class GameFieldView;

// The bombs' rules: where they reach and when, the combinations of touching
// bombs and the blast pictures. A pattern never removes anything: it gives
// every object in its path a due time on the engine clock and puts it on the
// bomb manager's schedule, and it sets off the bombs it passes (the chain
// reaction), so a whole chain is worked out the moment it starts and then
// plays out cell by cell, 40 ms from one cell to the next.
//
// A tapped bomb touching other bombs pulls them all into its cell and plays
// one combined effect, chosen by two tables from the tapped bomb's kind and
// its best partner's.
//
// The door the rest of the engine goes through: the patterns themselves are
// BombPatterns' work, the pictures BombBlastPictures'; the combinations are
// chosen, scheduled and built up here. Holds no state between calls; when no
// level runs (no bomb manager) every pattern does nothing.
class BombComboManager {
public:
    using Objects = std::vector<GameObjectPtr>;
    using Table = std::array<std::array<int32_t, 6>, 6>;

    // What a combination is: its number (1 to 15) and its colour.
    struct Combination {
        int32_t combinationNo = 0;
        int32_t combinationColor = 0;
        bool operator==(const Combination&) const = default;
    };

    // Engine milliseconds from one cell to the next along a row or column,
    // and along a diagonal (40 times the square root of 2, cut).
    static constexpr int32_t SPEED_TICKS = 40;
    static constexpr int32_t DIAGONAL_SPEED_TICKS = 56;
    // Sweeps to both edges of any board.
    static constexpr int32_t FULL_SIZE = 99;

    // Rows: the tapped bomb's priority index, columns its partner's; the
    // higher the number, the more the partner is wanted.
    static constexpr Table BOMB_COMBINATION_PRIORITY_TABLE = {{{0, 0, 0, 0, 0, 0},
                                                               {0, 4, 1, 3, 2, 5},
                                                               {0, 1, 4, 3, 2, 5},
                                                               {0, 1, 2, 4, 3, 5},
                                                               {0, 1, 2, 3, 4, 5},
                                                               {0, 2, 3, 1, 4, 5}}};
    static constexpr Table BOMB_COMBINATION_TABLE = {{{0, 0, 0, 0, 0, 0},
                                                      {0, 1, 2, 3, 4, 5},
                                                      {0, 2, 6, 7, 8, 9},
                                                      {0, 3, 7, 10, 11, 12},
                                                      {0, 4, 8, 11, 13, 14},
                                                      {0, 5, 9, 12, 14, 15}}};
    // A colour bomb with a column, row, area or cross bomb.
    static inline const std::vector<int32_t> COLOR_BOMB_COMBINATION_INDEXES = {5, 9, 12, 14};
    static constexpr int32_t MEGA_COMBINATION = 15;
    // At most this many cubes turn into bombs in a colour-bomb combination.
    static constexpr int32_t COLOR_BOMB_COMBO_BOMBS_COUNT = 5;
    // Seconds between two beams of a colour-bomb combination, and the extra
    // wait of the three-column and three-row combinations.
    static constexpr double CB_COMBO_DELAY_BETWEEN_BEAMS = 0.3;
    static constexpr double RR_CC_COMBO_DELAY_BEFORE_EXPLODE = 0.3;

    static inline const std::string COMBINE_SOUND = "bombCombineCommon";
    static inline const std::string MEGA_RAY_SOUND = "movesFlyToBoard";
    // The blast sound of a bomb colour: "bombExplode_" and its word.
    static std::string explodeSound(int32_t bombColor);

    explicit BombComboManager(GameFieldView* gameFieldView);
    BombComboManager(const BombComboManager&) = delete;
    BombComboManager& operator=(const BombComboManager&) = delete;

    // --- The patterns: the plain forms run the chain reaction; the
    // CollectBombs forms return the bombs they set off instead. -------------------
    void explodeCell(int32_t x, int32_t y, int32_t bombColor, int64_t tick, bool chain = true);
    Objects explodeCellCollectBombs(int32_t x, int32_t y, int32_t bombColor, int64_t tick, bool chain = true);
    void explodeColumn(int32_t x, int32_t y, int32_t bombColor, int64_t tick, bool chain = true,
                       int32_t size = FULL_SIZE, int32_t tickStep = 0);
    Objects explodeColumnCollectBombs(int32_t x, int32_t y, int32_t bombColor, int64_t tick,
                                      bool chain = true, int32_t size = FULL_SIZE, int32_t tickStep = 0);
    void explodeRow(int32_t x, int32_t y, int32_t bombColor, int64_t tick, bool chain = true,
                    int32_t size = FULL_SIZE, int32_t tickStep = 0);
    Objects explodeRowCollectBombs(int32_t x, int32_t y, int32_t bombColor, int64_t tick, bool chain = true,
                                   int32_t size = FULL_SIZE, int32_t tickStep = 0);
    void explodeArea(int32_t x, int32_t y, int32_t bombColor, int64_t tick, bool chain = true,
                     int32_t size = 1);
    Objects explodeAreaCollectBombs(int32_t x, int32_t y, int32_t bombColor, int64_t tick, bool chain = true,
                                    int32_t size = 1);
    void explodeCross(int32_t x, int32_t y, int32_t bombColor, int64_t tick, bool chain = true);
    Objects explodeCrossCollectBombs(int32_t x, int32_t y, int32_t bombColor, int64_t tick,
                                     bool chain = true);
    // Every object of the colour, 1.2 to 1.7 s after T; falling and refill
    // wait for 1.7 s from the call.
    void explodeColor(int32_t x, int32_t y, int32_t objectColor, int64_t tick, bool chain = true);
    Objects explodeColorCollectBombs(int32_t x, int32_t y, int32_t objectColor, int64_t tick,
                                     bool chain = true);
    // The chain reaction, breadth first: each bomb's own pattern from its
    // cell at its due time, and so on for the bombs those set off.
    void explodeBombsArray(Objects bombs);
    // The pattern of the bomb's kind from its cell at T; a colour bomb clears
    // purple, its own colour.
    Objects explodeBombPatternCollectBombs(AbstractBomb& bomb, int64_t tick);

    // --- Blast pictures of the single bombs, at a cell -----------------------------
    void explodeRowVisual(int32_t x, int32_t y);
    void explodeColumnVisual(int32_t x, int32_t y);
    void explodeAreaVisual(int32_t x, int32_t y, double scaleX = 1, double scaleY = 1);
    void explodeCrossVisual(int32_t x, int32_t y, bool snowflake = false);
    // Rays on every object of the colour waiting for its blast (of any
    // colour for 0), each 1.2 s before it goes.
    void explodeColorBombVisual(int32_t x, int32_t y, int32_t objectColor);

    // --- Combinations ---------------------------------------------------------------
    // True when the tapped bomb touches another that can join it: the
    // combination then runs.
    bool processCombo(const GameObjectPtr& tapped);
    static Combination getBombCombinationNumber(AbstractBomb& tapped, const Objects& group);
    // The build-up at the tap: the group sucked into the tapped cell, the
    // ring, the combined picture and the score at the effect time.
    void processComboVisual(const GameObjectPtr& tapped, Objects group, const Combination& combination,
                            const Objects& cubesToBombs);
    // Up to five cubes of the colour (chosen at random) are filled into
    // `cubesToBombs`; they and every other object of the colour are scheduled.
    void explodeColorBombCombo(int32_t color, int64_t tick, Objects& cubesToBombs, bool chain = true);
    Objects explodeColorBombComboCollectBombs(int32_t color, int64_t tick, Objects& cubesToBombs,
                                              bool chain = true);
    // Every object on the board, one every 40 ms in reading order.
    void explodeColorBombMegaCombo(int64_t tick, bool chain = true);
    Objects explodeColorBombMegaComboCollectBombs(int64_t tick, bool chain = true);
    void doColorBombBeamsComboVisual(const platform::Point& cell, int32_t color, const Objects& cubesToBombs);
    void explodeColorBombMegaComboVisual(const platform::Point& cell, int32_t color);

    // Start times of a combination after the tap, in engine milliseconds,
    // and the seconds of its ring and of its effect.
    static int64_t comboStartOffset(int32_t combinationNo);
    static double comboCircleTime(int32_t combinationNo);
    static double comboEffectTime(int32_t combinationNo);
    static bool isColorBombCombination(int32_t combinationNo);

    void dispose() { _gameFieldView = nullptr; }

private:
    static void forceChangeChameleons();
    void precalculateCombo(const GameObjectPtr& tapped, const Objects& group, const Combination& combination,
                           Objects& cubesToBombs);

    GameFieldView* _gameFieldView;
};

}  // namespace dromly
