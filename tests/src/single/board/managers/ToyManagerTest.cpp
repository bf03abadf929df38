// The toy sweep: baby penguins collected on the lowest cell of their column
// that is not a hole (the highest in a level that falls upwards), tokens
// wherever they rest, each handed to the removal once.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/value/Value.h"
#include "single/board/managers/DirtyManager.h"
#include "single/board/managers/ToyManager.h"
#include "tests/src/single/board/TurnEndFixture.h"

namespace dromly::testing {
namespace {

// A test starts a level, calls sweep() and asks whether a toy went into the removal. The test toys
// count in prepared how often they were made ready for it, which shows a toy handled twice or
// handled although it was not collected.
class ToyManagerTest : public TurnEndFixture {
protected:
    static bool inRemoval(const GameObjectPtr& object) {
        const auto& pending = GameController::getDirtyManager()->pendingObjects();
        return object->isDirty() || std::find(pending.begin(), pending.end(), object) != pending.end();
    }
    static platform::Value antigravity() { return {{"antigravity", true}}; }
    // Runs one sweep with a manager of its own over the fixture's registry and returns how often
    // it signalled completion. The listener holds a reference to the local counter, so the manager
    // is disposed before the counter goes.
    int sweep() {
        ToyManager toys(&registry());
        int signals = 0;
        toys.signalComplete().add([&signals] { ++signals; });
        toys.processToyObjects();
        toys.dispose();
        return signals;
    }
};

TEST_F(ToyManagerTest, ABabyPenguinOnTheLowestCellOfItsColumnIsCollected) {
    struct Case {
        const char* board;
        std::vector<std::string> rows;
        platform::Value settings;
        bool collected;
    };
    // With holes below, the penguin in row 1 is collected because rows 2 and 3 are skipped as
    // holes. In a level that falls upwards the same search runs from the top, so the bottom row no
    // longer counts.
    const std::vector<Case> cases = {
        {"on the bottom row", {"1 2", "201 3"}, platform::Value::object(), true},
        {"holes below it", {"1 2", "201 3", "9 4", "9 5"}, platform::Value::object(), true},
        {"a cube below it", {"201 2", "1 3"}, platform::Value::object(), false},
        {"falling upwards, on the top row", {"201 2", "1 3"}, antigravity(), true},
        {"falling upwards, holes above it", {"9 2", "201 3", "1 4"}, antigravity(), true},
        {"falling upwards, on the bottom row", {"1 2", "201 3"}, antigravity(), false},
    };
    for (const Case& c : cases) {
        startLevel(c.rows, c.settings);
        // Searched by type because the penguin's row differs from case to case.
        GameObjectPtr penguin = firstOfType(GameObjectId::OBJECT_TOY_BABY_PENGUIN1);
        ASSERT_TRUE(penguin) << c.board;
        // The signal comes whether or not the sweep collected something, so a caller waiting for
        // it is released either way.
        EXPECT_EQ(sweep(), 1) << c.board << ": one signal a sweep";
        EXPECT_EQ(inRemoval(penguin), c.collected) << c.board;
        EXPECT_EQ(std::static_pointer_cast<TestBabyPenguin>(penguin)->prepared, c.collected ? 1 : 0)
            << c.board;
    }
}

TEST_F(ToyManagerTest, AnEmptyLowestCellCollectsNothing) {
    // The 0 below the penguin is an empty cell and not a hole, so it remains the lowest cell of
    // the column and the penguin above it has to wait.
    startLevel({"201 2", "0 3"});
    auto penguin = at<TestBabyPenguin>(0, 0);
    sweep();
    EXPECT_FALSE(inRemoval(penguin));
}

TEST_F(ToyManagerTest, ATokenIsCollectedOnlyOnceItRests) {
    // The token lies in the upper row with a cube below it; unlike a penguin it needs no lowest
    // cell, just rest.
    startLevel({"1 217", "2 3"});
    auto token = at<TestToken>(1, 0);
    token->setIsStable(false);
    sweep();
    EXPECT_FALSE(inRemoval(token)) << "still falling";
    EXPECT_EQ(token->prepared, 0);
    token->setIsStable(true);
    sweep();
    EXPECT_TRUE(inRemoval(token));
    // Exactly one preparation, although two sweeps saw the token.
    EXPECT_EQ(token->prepared, 1);
}

}  // namespace
}  // namespace dromly::testing
