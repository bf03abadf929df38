/*
 * Builds pairs and groups of bombs and checks which combination they form, when its blast begins
 * and what is sent while it plays. The choice is tested by calls on loose bombs, with no board
 * laid out; the other tests lay one out with play, let it settle, start from the bomb at 4,4 and
 * then read due times, recorded effects and heard scores. Offsets count milliseconds from the tap,
 * so the tick has to be read after settling and before the tap.
 */
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "single/board/managers/PhysicsManager.h"
#include "single/board/objects/BombAreaBomb.h"
#include "single/board/objects/BombColorBomb.h"
#include "single/board/objects/BombColumnBomb.h"
#include "single/board/objects/BombCrossBomb.h"
#include "single/board/objects/BombRowBomb.h"
#include "tests/src/single/board/managers/BombFixture.h"

namespace dromly::testing {
namespace {

using Combination = BombComboManager::Combination;
using Cell = std::pair<int32_t, int32_t>;

class BombComboManagerTest : public BombFixture {
protected:
    // A bomb of each kind, in priority order: column, row, area, cross, colour.
    std::vector<GameObjectPtr> kinds() {
        // The positions here index both tables of the pair test, so a changed order would shift
        // their rows and columns.
        return {made<BombColumnBomb>(), made<BombRowBomb>(), made<BombAreaBomb>(), made<BombCrossBomb>(),
                made<BombColorBomb>()};
    }
    static Combination combine(const GameObjectPtr& tapped, const std::vector<GameObjectPtr>& group) {
        return BombComboManager::getBombCombinationNumber(*tapped->asBomb(), group);
    }
    // The board with the red stripes turned yellow and red cubes only where
    // the test puts them.
    static Codes withoutRed(Codes codes) {
        // emplace keeps an entry that is already there, so the bombs and red cubes of the test win
        // over the yellow filling. Columns 0 and 5 are the red stripes, as 0 % 5 + 1 and 5 % 5 + 1
        // are both 1.
        for (int32_t row = 0; row < 9; ++row) {
            for (int32_t column : {0, 5})
                codes.emplace(Cell{column, row}, "2");
        }
        return codes;
    }
    static std::vector<GameObjectPtr> bombsOfType(int32_t type) {
        std::vector<GameObjectPtr> found;
        for (const GameObjectPtr& object : GameFieldView::objects()) {
            if (object && object->isOnBoard() && object->objectType() == type)
                found.push_back(object);
        }
        return found;
    }
};

// --- Choosing ------------------------------------------------------------------------------

TEST_F(BombComboManagerTest, EveryPairOfKindsHasItsCombinationAndColour) {
    // Rows: the tapped kind; columns: its partner; column, row, area, cross, colour.
    const int32_t numbers[5][5] = {
        {1, 2, 3, 4, 5}, {2, 6, 7, 8, 9}, {3, 7, 10, 11, 12}, {4, 8, 11, 13, 14}, {5, 9, 12, 14, 15}};
    // The colour follows the tapped kind whatever its partner, except in the last row: a colour
    // bomb takes the colour of its partner's kind, such as 4 with a row bomb, and 5 only with
    // another colour bomb.
    const int32_t colors[5][5] = {
        {1, 1, 1, 1, 1}, {4, 4, 4, 4, 4}, {3, 3, 3, 3, 3}, {2, 2, 2, 2, 2}, {1, 4, 3, 2, 5}};
    const auto tapped = kinds();
    const auto partners = kinds();
    for (std::size_t a = 0; a < 5; ++a) {
        for (std::size_t b = 0; b < 5; ++b) {
            SCOPED_TRACE("tapped " + std::to_string(a) + ", partner " + std::to_string(b));
            EXPECT_EQ(combine(tapped[a], {tapped[a], partners[b]}),
                      (Combination{numbers[a][b], colors[a][b]}));
        }
    }
}

TEST_F(BombComboManagerTest, InAGroupOfThreeTheBestPartnerByPriorityWins) {
    const auto k = kinds();
    const GameObjectPtr &column = k[0], &row = k[1], &area = k[2], &cross = k[3], &color = k[4];
    EXPECT_EQ(combine(row, {row, column, area}), (Combination{7, GameConsts::OBJECT_COLOR_BLUE}));
    // Preference does not follow the order of kinds(): the row bomb beats the area bomb here,
    // giving 9 and not 12, though the area bomb stands later in the list.
    EXPECT_EQ(combine(color, {color, row, area}), (Combination{9, GameConsts::OBJECT_COLOR_BLUE}))
        << "blue cubes turn into row bombs";
    EXPECT_EQ(combine(cross, {cross, area, color}), (Combination{14, GameConsts::OBJECT_COLOR_YELLOW}));
    EXPECT_EQ(combine(area, {area, column, row}), (Combination{7, GameConsts::OBJECT_COLOR_GREEN}));
}

TEST_F(BombComboManagerTest, BombsTouchingOnlyAtACornerOrWaitingForABlastDoNotCombine) {
    play({{{4, 4}, "100"}, {{5, 5}, "101"}, {{3, 4}, "103"}});
    settle();
    // The area bomb does touch the tapped one, so its due time alone keeps it out of the
    // combination.
    at(3, 4)->setExplodeTick(static_cast<double>(GameController::tick() + 5000));
    EXPECT_FALSE(combos().processCombo(at(4, 4)));
}

// --- The schedule ---------------------------------------------------------------------------

struct StartCase {
    const char* name;
    std::map<Cell, std::string> codes;
    // The cell whose due time is checked, or -1, -1 for the earliest one in the red columns.
    Cell probe;
    int64_t offset;
};

TEST_F(BombComboManagerTest, EachCombinationStartsItsBlastAtItsOwnTimeAfterTheTap) {
    // The sums split a start from what follows it: the ring two cells out from 4,4 comes 2 * 40 ms
    // after the 500, and the first red cube 300 ms after the 1700.
    const std::vector<StartCase> cases = {
        {"three columns", {{{4, 4}, "101"}, {{4, 5}, "101"}}, {3, 3}, 800},
        {"column and row", {{{4, 4}, "101"}, {{5, 4}, "100"}}, {4, 3}, 900},
        {"two areas, the outer ring", {{{4, 4}, "103"}, {{5, 4}, "103"}}, {2, 2}, 500 + 80},
        {"column and colour, the first red cube", {{{4, 4}, "101"}, {{4, 5}, "104"}}, {-1, -1}, 1700 + 300},
        {"two colour bombs, the first cell", {{{4, 4}, "104"}, {{4, 5}, "104"}}, {0, 0}, 1900},
    };
    for (const StartCase& test : cases) {
        SCOPED_TRACE(test.name);
        play(test.codes);
        settle();
        const int64_t tapped = GameController::tick();
        tap(4, 4);
        EXPECT_TRUE(Context::gameModel().isMoveDone()) << "a combination spends a move";
        if (test.probe.first >= 0) {
            EXPECT_EQ(dueAt(test.probe.first, test.probe.second), tapped + test.offset);
            continue;
        }
        // 0 stands for none found yet; if no red cell is due it stays 0 and the comparison fails.
        // The bombs themselves lie in column 4, a purple stripe, and are not looked at.
        int64_t first = 0;
        for (const auto& [cell, due] : dueTimes()) {
            if (stripeColor(cell.first) == GameConsts::OBJECT_COLOR_RED && (first == 0 || due < first))
                first = due;
        }
        EXPECT_EQ(first, tapped + test.offset);
    }
}

TEST_F(BombComboManagerTest, TheCombinationSendsOneScoreAtItsEffectTimeAndRefusesTapsUntilThen) {
    play({{{4, 4}, "101"}, {{5, 4}, "100"}});
    settle();
    tap(4, 4);
    EXPECT_FALSE(controller->canProcessObjects(cell(0, 0))) << "the build-up holds the board";
    EXPECT_EQ(GameController::lockBoardCount(), 1);
    // Just short of the 900 ms at which column and row begin; the 0.1 s further down passes it.
    seconds(0.85);
    EXPECT_TRUE(heardOf("explode_bomb_combo").empty());
    EXPECT_EQ(effects->callsOf("playComboCircleEffect").size(), 1u) << "the ring, at 0.5 s";
    seconds(0.1);
    ASSERT_EQ(heardOf("explode_bomb_combo").size(), 1u);
    EXPECT_EQ(heardOf("explode_bomb_combo")[0].pos, (platform::Value{{"x", 320.0}, {"y", 320.0}}));
    EXPECT_EQ(GameController::lockBoardCount(), 0);
    EXPECT_EQ(effects->callsOf("playRowBombTraceAnimation").size(), 1u) << "row and column pictures";
    EXPECT_EQ(effects->callsOf("playColumnBombTraceAnimation").size(), 1u);
    // Time for late events to turn up: alone, a row bomb sends explode_bomb_blue and a column bomb
    // explode_bomb_red.
    seconds(3);
    EXPECT_TRUE(heardOf("explode_bomb_blue").empty()) << "the pulled-in bombs send no score of their own";
    EXPECT_TRUE(heardOf("explode_bomb_red").empty());
    EXPECT_EQ(heardOf("explode_bomb_combo").size(), 1u);
}

struct ColorComboCase {
    std::vector<Cell> redCubes;
    std::size_t bombs;
};

TEST_F(BombComboManagerTest, AColourCombinationTurnsAtMostFiveCubesIntoBombsThatWaitForARestingBoard) {
    const std::vector<Cell> reds = {{0, 0}, {8, 8}, {2, 7}, {7, 1}, {0, 8}, {8, 0}, {3, 1}};
    const std::vector<ColorComboCase> cases = {
        {{}, 0},
        {{reds.begin(), reds.begin() + 3}, 3},
        {{reds.begin(), reds.begin() + 5}, 5},
        {reds, 5},
    };
    for (const ColorComboCase& test : cases) {
        SCOPED_TRACE(std::to_string(test.redCubes.size()) + " red cubes");
        Codes codes = {{{4, 4}, "101"}, {{4, 5}, "104"}};
        for (const Cell& red : test.redCubes)
            codes[red] = "1";
        play(withoutRed(codes));
        settle();
        const int64_t tapped = GameController::tick();
        tap(4, 4);
        const double k = static_cast<double>(test.bombs);
        seconds(0.55);
        EXPECT_TRUE(controller->canProcessObjects(cell(0, 0)) == false) << "the beams hold the board";
        // Adds up to 2.65 + 0.3 * k seconds since the tap, 50 ms before the expected change; the
        // 0.1 s further down ends 50 ms after it. With three cubes these are 3.55 s and 3.65 s.
        seconds(2.7 + 0.3 * k - 0.6);
        // The tapped bomb is a column bomb as well, so the case without cubes holds only if that
        // one has left the board by now.
        std::vector<GameObjectPtr> made = bombsOfType(GameObjectId::OBJECT_BOMB_COLUMN_BOMB);
        EXPECT_EQ(made.size(), test.bombs) << "each beamed cube left a column bomb in its cell";
        for (const GameObjectPtr& bomb : made)
            EXPECT_TRUE(bomb->isBlockedForInteraction()) << "not yet waiting";
        seconds(0.1);
        for (const GameObjectPtr& bomb : made)
            EXPECT_FALSE(bomb->isBlockedForInteraction()) << "all on the wait list together";
        if (test.bombs == 0) {
            // This loop empties heard but not the recorded effects, so the case without cubes has
            // to run first for front() to be its own call.
            const auto explosions = effects->callsOf("playBombExplodeAnimation");
            ASSERT_FALSE(explosions.empty());
            EXPECT_EQ(explosions.front().arguments[0], "dy_color_bomb_explosion");
            EXPECT_NEAR(explosions.front().seconds * 1000 - static_cast<double>(tapped), 500, 40);
        }
        seconds(6);
        EXPECT_EQ(heardOf("explode_bomb_red").size(), test.bombs) << "each new bomb goes off once";
        heard.clear();
    }
}

TEST_F(BombComboManagerTest, TheMegaCombinationHitsEveryCellInReadingOrder) {
    play({{{4, 4}, "104"}, {{4, 5}, "104"}, {{8, 8}, "9"}});
    settle();
    const int64_t tapped = GameController::tick();
    tap(4, 4);
    EXPECT_EQ(dueAt(0, 0), tapped + 1900);
    EXPECT_EQ(dueAt(1, 0), tapped + 1940);
    // Reading order puts 0,1 at position 9, after the nine cells of row 0: 1900 + 360 = 2260 ms.
    EXPECT_EQ(dueAt(0, 1), tapped + 1900 + 40 * 9);
    EXPECT_FALSE(at(8, 8)->isBeforeExplode()) << "a hole takes no time";
    seconds(1);
    EXPECT_EQ(effects->callsOf("playColorBombRay").size(), 78u) << "80 objects, less the two pulled in";
    // Together 6 s since the tap, past the end of the sweep: 80 steps of 40 ms after 1900 make
    // 5100 ms.
    seconds(5);
    EXPECT_EQ(heardOf("explode_bomb_combo").size(), 1u);
}

}  // namespace
}  // namespace dromly::testing
