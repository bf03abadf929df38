// The board's highlights: the groups that would fill their penguin's charge
// and the touching bombs marked on a settled board, and the brightening of
// what an armed colour bomb would hit.
#include <gtest/gtest.h>

#include "single/board/managers/HighlightManager.h"
#include "tests/src/single/board/managers/BombFixture.h"

namespace dromly::testing {
namespace {

constexpr int32_t RED = GameConsts::OBJECT_COLOR_RED;
constexpr int32_t BLUE = GameConsts::OBJECT_COLOR_BLUE;

class HighlightManagerTest : public BombFixture {
protected:
    // Yellow and green in a checker, so that nothing else makes a group.
    static std::vector<std::string> checker(const std::vector<std::string>& firstRow) {
        // Odd sums of row and column give "3" and even sums "2", so no two equal cubes touch. The
        // given codes replace row 0 from column 0 on, and the rest of that row keeps the pattern:
        // {"1", "1", "1"} makes "1 1 1 3 2 3".
        std::vector<std::string> rows;
        for (int32_t row = 0; row < 6; ++row) {
            std::string line;
            for (int32_t column = 0; column < 6; ++column) {
                const std::size_t index = static_cast<std::size_t>(column);
                std::string code = (row + column) % 2 ? "3" : "2";
                if (row == 0 && index < firstRow.size())
                    code = firstRow[index];
                line += (column ? " " : "") + code;
            }
            rows.push_back(line);
        }
        return rows;
    }
    static HighlightManager& highlights() { return *GameController::getHighlightManager(); }
    // Red still needs this many cubes for its bomb.
    static void redNeeds(int32_t cubes) {
        // Works back from the full counter, so a need of 0 means the penguin is already charged.
        ObjectColorCounter* counter = GameController::getCharacterManager()->counter(RED);
        counter->setCounter(counter->maxCounter() - cubes);
    }
    static std::vector<bool> marksOfFirstRow(int32_t count) {
        std::vector<bool> marks;
        for (int32_t column = 0; column < count; ++column)
            marks.push_back(at(column, 0)->isHighlight());
        return marks;
    }
    void update() {
        // Old marks go first, so what is read afterwards comes from these two passes and not from
        // an earlier refresh of the settled board.
        GameController::getGameFieldView()->clearHighlights();
        highlights().processMatchFinder();
        highlights().processBombCombinations();
    }
};

TEST_F(HighlightManagerTest, AGroupIsMarkedWhenItGivesItsPenguinAllItStillNeeds) {
    struct Case {
        std::vector<std::string> row;
        int32_t need;
        std::vector<bool> marks;
    };
    // Three reds meet a need of 3 but not of 4. The 431 beside a red neither counts nor gets
    // marked: a need of 1 marks the plain cube alone, a need of 2 marks nothing. A single red is
    // no group, so it stays unmarked even when one cube or none is needed.
    for (const Case& c :
         {Case{{"1", "1", "1"}, 3, {true, true, true}}, Case{{"1", "1", "1"}, 4, {false, false, false}},
          Case{{"1", "431"}, 1, {true, false}}, Case{{"1", "431"}, 2, {false, false}},
          Case{{"1", "4"}, 0, {false, false}}, Case{{"1", "4"}, 1, {false, false}}}) {
        playLevel(checker(c.row));
        settle();
        redNeeds(c.need);
        update();
        EXPECT_EQ(marksOfFirstRow(static_cast<int32_t>(c.row.size())), c.marks)
            << c.row[0] << " " << c.row[1] << ", red needs " << c.need;
    }
}

TEST_F(HighlightManagerTest, TouchingBombsSparkleAndALoneBombDoesNot) {
    struct Case {
        std::vector<std::string> row;
        std::vector<bool> marks;
    };
    // In the second case a plain cube stands between the two bombs, so neither touches the other.
    for (const Case& c :
         {Case{{"100", "101"}, {true, true}}, Case{{"100", "2", "103"}, {false, false, false}}}) {
        playLevel(checker(c.row));
        settle();
        update();
        EXPECT_EQ(marksOfFirstRow(static_cast<int32_t>(c.row.size())), c.marks) << c.row[0];
    }
    std::vector<std::string> rows = checker({"100", "101"});
    // Row 1 begins with the one-character code "3", so replacing one character puts the bomb at
    // (0, 1), below the first one.
    rows[1].replace(0, 1, "103");
    playLevel(rows);
    settle();
    update();
    EXPECT_TRUE(at(0, 0)->isHighlight() && at(1, 0)->isHighlight() && at(0, 1)->isHighlight())
        << "an L of three";
}

TEST_F(HighlightManagerTest, OnASettledBoardTheGroupsAreRefreshedAtMostSixTimesHalfASecondApart) {
    playLevel(checker({"1", "1", "1"}));
    settle();
    // With one cube needed, the group of three qualifies at each refresh. Six refreshes half a
    // second apart take about three seconds, and 600 frames run well past that, so the count must
    // have stopped at its cap.
    redNeeds(1);
    for (int i = 0; i < 600; ++i)
        frames(1);
    EXPECT_EQ(highlights().settledCount(), HighlightManager::MAX_SETTLED_UPDATES);
    EXPECT_TRUE(at(0, 0)->isHighlight());
    highlights().stopHighlight();
    EXPECT_FALSE(at(0, 0)->isHighlight()) << "the level-end bonus clears the marks";
}

TEST_F(HighlightManagerTest, AnArmedColourBombBrightensEveryObjectOfTheHoveredColour) {
    withView();
    play({{{4, 4}, "104"}});
    settle();
    tap(4, 4);
    finishMove();
    ASSERT_TRUE(bombs().colorBombRef());
    // Requires at least one object of the colour, since "all are bright" would hold by itself on a
    // board without any.
    auto lit = [](int32_t color) {
        int count = 0;
        bool all = true;
        for (const GameObjectPtr& object : GameFieldView::getAllObjectsByColor(color)) {
            ++count;
            all = all && HighlightManager::isBrightened(*object);
        }
        return count > 0 && all;
    };
    GameController::setHoverObjectColor(RED);
    frames(1);
    EXPECT_TRUE(lit(RED));
    // This would also pass with no blue on the board; the later check that blue is lit shows that
    // there is some.
    EXPECT_FALSE(lit(BLUE));
    // The colour changes with no reset in between, so the manager itself has to darken the red
    // objects when it brightens the blue.
    GameController::setHoverObjectColor(BLUE);
    frames(1);
    EXPECT_TRUE(lit(BLUE));
    for (const GameObjectPtr& object : GameFieldView::getAllObjectsByColor(RED))
        EXPECT_FALSE(HighlightManager::isBrightened(*object)) << "red is dark again";
}

}  // namespace
}  // namespace dromly::testing
