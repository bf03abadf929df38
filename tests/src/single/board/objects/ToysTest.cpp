// The collectable toys and goal tokens as the board makes and collects them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/value/Value.h"
#include "single/board/managers/BombManager.h"
#include "single/board/objects/AbstractToyBabyPenguin.h"
#include "single/board/objects/ToyBird.h"
#include "tests/src/single/board/EngineFixture.h"

namespace dromly::testing {
namespace {

using Id = GameObjectId;

// Checks how toys are made by the factory and when the running board collects them. The collecting
// tests hold on to the toy's pointer, run frames and ask leaving() about it, because a collected
// toy soon has no cell to be found in. Baby penguins go where their column ends and are spared by
// blasts, while a bird goes as soon as it has landed.
class ToysTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        registerSound(AbstractToyBabyPenguin::COLLECT_SOUND);
        hear(ScoreEvent::BABY_PENGUIN);
    }
    // Dirty means that the toy is on its way out and disposed that it is gone; a test may look at
    // either moment.
    static bool leaving(const GameObjectPtr& object) { return object->isDirty() || object->isDisposed(); }
};

TEST_F(ToysTest, EveryToyIsMadeWithItsWordItsWayOfBeingCollectedAndItsLook) {
    struct Case {
        int32_t type;
        std::string word;
        bool ground;
        bool anywhere;
        std::string asset;
        std::string clip;
    };
    // The two flags are the two ways of being collected, at the end of a column or anywhere. Toys
    // 212 and 213 have neither, and no toy in the table has both.
    const std::vector<Case> cases = {
        {201, "baby_penguin", true, false, "", "dy_baby_penguin_1"},
        {204, "baby_penguin", true, false, "", "dy_baby_penguin_4"},
        {211, "", false, true, "dy_toy211", ""},
        {212, "", false, false, "", "dy_snowball"},
        {213, "ice_cream", false, false, "dy_toy213", ""},
        {214, "", false, true, "dy_toy214", ""},
        {215, "", false, true, "", "dy_bird"},
        {216, "", false, true, "dy_toy216", ""},
        {217, "anchor", false, true, "dy_toy217", ""},
        {218, "", false, true, "", ""},
        {219, "", false, true, "dy_toy219", ""},
        {220, "ice", false, true, "dy_ice_cube", ""},
        {221, "ice", false, true, "dy_toy221", ""},
    };
    for (const Case& c : cases) {
        GameObjectPtr toy = GameObjectFactory::createObject({c.type, nullptr});
        ASSERT_TRUE(toy && toy->asToy()) << c.type;
        EXPECT_EQ(toy->objectType(), c.type);
        EXPECT_EQ(toy->scoreEventName(), c.word) << c.type;
        EXPECT_EQ(toy->is(Capability::IGroundCollectedToy), c.ground) << c.type;
        EXPECT_EQ(toy->is(Capability::ICollectedToy), c.anywhere) << c.type;
        // The ground flag is used a second time here: in this table the toys collected at the end
        // of a column are also the ones that do not explode.
        EXPECT_EQ(toy->is(Capability::INotExplodingObject), c.ground) << c.type;
        EXPECT_EQ(toy->assetName(), c.asset) << c.type;
        EXPECT_EQ(toy->animationName(), c.clip) << c.type;
        EXPECT_EQ(toy->iconAssetName(), "icons/icon" + std::to_string(c.type));
    }
    // The bird stays dirty for as long as its flight lasts, while toy 212 takes a fixed time of 1.
    EXPECT_DOUBLE_EQ(GameObjectFactory::createObject({215, nullptr})->timeForDirty(), ToyBird::FLIGHT_TIME);
    EXPECT_DOUBLE_EQ(GameObjectFactory::createObject({212, nullptr})->timeForDirty(), 1);
}

TEST_F(ToysTest, ABabyPenguinIsCollectedWhereItsColumnEndsAndScoresItsWord) {
    struct Case {
        const char* board;
        std::vector<std::string> rows;
        platform::Value settings;
        bool collected;
    };
    // The end of a column is its last cell that is not a hole, on the side things fall to: with
    // the bottom cell a hole it is the row above, and with antigravity it is the top row. A
    // penguin resting on a cube has not reached it.
    const std::vector<Case> cases = {
        {"on the bottom row", {"1 2", "201 3"}, platform::Value::object(), true},
        {"above a hole of the bottom row", {"1 2", "202 3", "9 4"}, platform::Value::object(), true},
        {"falling upwards, on the top row", {"203 2", "1 3"}, {{"antigravity", true}}, true},
        {"on a cube", {"204 2", "1 3"}, platform::Value::object(), false},
    };
    for (const Case& c : cases) {
        heard.clear();
        playLevel(c.rows, {{GameConsts::OBJECT_COLOR_RED, 5}}, 10, c.settings);
        GameObjectPtr penguin;
        // The penguin stands in a different cell from case to case, so it is searched for by type;
        // empty cells are skipped.
        for (const GameObjectPtr& object : GameFieldView::objects())
            if (object && GameConsts::isBabyPenguin(object->objectType()))
                penguin = object;
        ASSERT_TRUE(penguin) << c.board;
        frames(3);
        EXPECT_EQ(leaving(penguin), c.collected) << c.board;
        // Leaves time for the word to be heard, and in the last case shows that the penguin is not
        // collected late either.
        seconds(2);
        EXPECT_EQ(heardOf(ScoreEvent::BABY_PENGUIN).size(), c.collected ? 1u : 0u) << c.board;
    }
}

TEST_F(ToysTest, ABabyPenguinAboveAnEmptyCellWaitsUntilItLands) {
    // Two empty cells lie below the penguin, so it has to fall from row 0 to row 2 before its
    // column ends under it.
    playLevel({"201 2", "0 3", "0 4"}, {{GameConsts::OBJECT_COLOR_RED, 5}}, 10);
    GameObjectPtr penguin = GameFieldView::getObjectFromCell(0, 0);
    ASSERT_TRUE(penguin);
    frames(1);
    EXPECT_FALSE(leaving(penguin)) << "still falling";
    // The limit of 120 frames ends the wait for a penguin that is never collected, and the check
    // after the loop then fails.
    for (int i = 0; i < 120 && !leaving(penguin); ++i)
        frames(1);
    EXPECT_TRUE(leaving(penguin));
    EXPECT_EQ(penguin->getCellY(), 2) << "collected on the lowest cell";
}

TEST_F(ToysTest, ARowBombThroughABabyPenguinLeavesIt) {
    playLevel({"1 2 3", "100 201 4", "2 3 4"}, {{GameConsts::OBJECT_COLOR_RED, 5}}, 10);
    settle();
    GameObjectPtr penguin = GameFieldView::getObjectFromCell(1, 1);
    // This cube is the witness that the blast went on past the penguin; without it, a blast that
    // stopped short would pass the test too.
    GameObjectPtr beyond = GameFieldView::getObjectFromCell(2, 1);
    ASSERT_TRUE(penguin && GameConsts::isBabyPenguin(penguin->objectType()));
    tap(0, 1);
    for (int i = 0; i < 60; ++i) {
        frames(1);
        // Checked in every frame, since a state that lasted only briefly could be missed at the
        // end. The cube below the penguin keeps it from being collected at the end of its column.
        EXPECT_FALSE(penguin->isExploded() || leaving(penguin));
    }
    EXPECT_TRUE(leaving(beyond)) << "the blast went through to the cube beyond it";
    EXPECT_EQ(GameFieldView::getObjectFromCell(1, 1), penguin);
}

TEST_F(ToysTest, ABirdIsCollectedInTheFrameItLandsNotWhileItFalls) {
    playLevel({"215 2", "0 3", "0 4"}, {{Id::OBJECT_TOY_BIRD, 1}}, 10);
    GameObjectPtr bird = GameFieldView::getObjectFromCell(0, 0);
    ASSERT_TRUE(bird);
    // The bird hangs over two empty cells, so it is marked as unsettled from the start and the
    // first frames count as falling.
    bird->setIsStable(false);
    bool landedBefore = false;
    for (int i = 0; i < 120 && !leaving(bird); ++i) {
        landedBefore = bird->isStable();
        frames(1);
        if (!leaving(bird)) {
            // Fails only if the bird was stable before the frame and still rests uncollected on
            // row 2 after it. The frame that brings it down does not count, because landedBefore
            // was read before that frame ran.
            EXPECT_FALSE(bird->isStable() && bird->getCellY() == 2 && landedBefore)
                << "rested a frame uncollected";
        }
    }
    EXPECT_TRUE(leaving(bird));
    EXPECT_EQ(bird->getCellY(), 2);
}

TEST_F(ToysTest, TheChameleonTokenHasNoLookAndItsGoalShowsItsIcon) {
    withView();
    // The icon checked at the end is a picture, so the atlas has to be loaded before the token is
    // made.
    loadBoardAtlas();
    GameObjectPtr token = GameObjectFactory::createObject({Id::OBJECT_TOY_CHAMELEON_CUBE_COMMON, nullptr});
    // The token does have a view, but with neither an image nor an animation in it there is
    // nothing to draw on the board.
    ASSERT_TRUE(token && token->view());
    EXPECT_EQ(token->image(), nullptr);
    EXPECT_EQ(token->animation(), nullptr);
    ASSERT_TRUE(token->imageIcon()) << "icons/icon218";
}

}  // namespace
}  // namespace dromly::testing
