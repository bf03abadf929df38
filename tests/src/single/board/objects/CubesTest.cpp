// Cubes, jewel cubes, the hole, jelly and the jewel token: what each kind
// is, the random cube's draw, the cube pictures and their highlight.
#include <gtest/gtest.h>

#include <map>

#include "core/utils/RandomSource.h"
#include "platform/anim/GAFClip.h"
#include "single/board/objects/AbstractBlock.h"
#include "single/board/objects/BlockJelly.h"
#include "single/board/runtime/GafClipPort.h"
#include "tests/src/single/board/LevelFixture.h"

namespace dromly::testing {
namespace {

using Id = GameObjectId;
using platform::Value;

// Builds single objects through the factory on a nearly empty board, or starts small levels when
// cells and penguins matter. Appearance is judged by the timeline label a clip stands on, and
// absent pictures by what was logged.
class CubesTest : public LevelFixture {
protected:
    // A board with the level's colours, nothing built on it.
    void startBoard(const Value& colours = {1, 2, 3, 4, 5}) { startLevel({"0"}, {{"objectTypes", colours}}); }

    // The object comes straight from the factory and is not put into a cell, so tests that need a
    // cube on the board start a level instead.
    GameObjectPtr make(int32_t type) { return GameObjectFactory::createObject({type, objectsLayer}); }

    // The frame a drawn clip shows, as the label that starts there.
    static std::string labelShown(ClipPort* clip) {
        // The cast gives null for a null clip as well as for another kind of port, so both read as
        // not drawn.
        auto* port = dynamic_cast<GafClipPort*>(clip);
        if (!port)
            return "(not drawn)";
        const platform::GAFClip& gaf = *port->clip();
        // A label matches only on the exact frame where it starts. A clip that has played on
        // beyond that frame is reported by its frame number, so this suits clips standing still.
        for (const auto& [label, frame] : gaf.timeline().labels()) {
            if (frame == gaf.currentFrame())
                return label;
        }
        return "frame " + std::to_string(gaf.currentFrame());
    }
};

TEST_F(CubesTest, EachKindIsItsTypeColourAndCapabilities) {
    startBoard();
    // The plain cubes share this one set, while jelly, hole and mark have none. The set also
    // serves below to tell which rows are cubes.
    const Capabilities cube = {Capability::IMatchingObject, Capability::IMatchNearObject,
                               Capability::IOnExplodeObject, Capability::IReshuffleObject,
                               Capability::IReshuffleCheckObject};
    struct Case {
        int32_t type;
        int32_t color;
        Capabilities capabilities;
        std::string score;
    };
    const std::vector<Case> cases = {
        {1, 1, cube, "cube"},
        {2, 2, cube, "cube"},
        {3, 3, cube, "cube"},
        {4, 4, cube, "cube"},
        {5, 5, cube, "cube"},
        {Id::OBJECT_BLOCK_JELLY, 0, {}, "jelly"},
        {Id::OBJECT_BLOCK_HOLE, 0, {}, ""},
        {Id::OBJECT_MARK_CRAB, 0, {}, ""},
    };
    for (const Case& c : cases) {
        GameObjectPtr object = make(c.type);
        // A null object would be dereferenced by the checks that follow, so the test stops here
        // and names the type.
        ASSERT_TRUE(object) << c.type;
        EXPECT_EQ(object->objectType(), c.type);
        EXPECT_EQ(object->objectColor(), c.color) << c.type;
        EXPECT_EQ(object->capabilities(), c.capabilities) << c.type;
        EXPECT_EQ(object->scoreEventName(), c.score) << c.type;
        // Ties the two views together: an object answers asBlock exactly when its row holds the
        // cube set. Jelly, with no capabilities, must therefore give null.
        EXPECT_EQ(object->asBlock() != nullptr, c.capabilities == cube) << c.type;
        EXPECT_EQ(object->markObjectType(), 0) << c.type;
    }
}

TEST_F(CubesTest, PicturesAreNamedAfterTheType) {
    startBoard();
    // Type numbers are padded to three digits, so 1 becomes dy_block001. The crab mark has a
    // prefix of its own, and jelly is named among the blocks.
    const std::map<int32_t, std::string> names = {{1, "dy_block001"},
                                                  {5, "dy_block005"},
                                                  {Id::OBJECT_BLOCK_JELLY, "dy_block008"},
                                                  {Id::OBJECT_MARK_CRAB, "dy_mark300"}};
    for (const auto& [type, name] : names) {
        GameObjectPtr object = make(type);
        EXPECT_EQ(object->assetName(), name);
        EXPECT_EQ(object->animationAtlasName(), "game_objects1") << name;
    }
    EXPECT_EQ(make(1)->animationName(), "") << "a cube has no clip, only its picture";
    EXPECT_EQ(make(Id::OBJECT_BLOCK_JELLY)->finalAnimationName(), "state2");
    EXPECT_EQ(make(Id::OBJECT_BLOCK_HOLE)->assetName(), "");
}

TEST_F(CubesTest, AHoleNeverMovesAndShowsNoDifficultyText) {
    startBoard();
    GameObjectPtr hole = make(Id::OBJECT_BLOCK_HOLE);
    EXPECT_TRUE(hole->isFixed());
    EXPECT_TRUE(hole->isStable());
    EXPECT_FALSE(hole->rigEnabled());
}

TEST_F(CubesTest, RandomCubesTakeOnlyTheLevelsColours) {
    struct Case {
        Value colours;
        std::map<int32_t, int> atLeast;
    };
    // With two colours 1000 draws should give about 500 each, and a floor of 400 leaves room for
    // chance. With a single colour all 1000 must be that one.
    const std::vector<Case> cases = {
        {{2, 4}, {{2, 400}, {4, 400}}},
        {{3}, {{3, 1000}}},
    };
    RandomSource::seed(2024);
    for (const Case& c : cases) {
        startBoard(c.colours);
        std::map<int32_t, int> drawn;
        for (int i = 0; i < 1000; ++i) {
            GameObjectPtr cube = make(Id::OBJECT_BLOCK_RANDOM);
            EXPECT_EQ(cube->objectType(), cube->objectColor())
                << "a random cube is a plain cube of its colour";
            ++drawn[cube->objectType()];
        }
        // A colour outside the level's list would add a key and make the size differ. The size is
        // checked before the loop below, since drawn[colour] would itself insert a key for a
        // colour never drawn.
        EXPECT_EQ(drawn.size(), c.atLeast.size()) << c.colours;
        for (const auto& [colour, least] : c.atLeast)
            EXPECT_GE(drawn[colour], least) << c.colours << " colour " << colour;
    }
}

TEST_F(CubesTest, ARandomCubeOnALevelWithoutColoursLogsOnceAndTakesRed) {
    startBoard(Value::array());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(make(Id::OBJECT_BLOCK_RANDOM)->objectColor(), GameConsts::OBJECT_COLOR_RED);
    // Three cubes were made without colours, so a count of one shows that the message is not
    // repeated for each of them.
    EXPECT_EQ(countLogged("no cube colours"), 1);
}

TEST_F(CubesTest, AHighlightIsIgnoredWhereTappingWouldChargeNoVisiblePenguin) {
    // A penguin of 0 means that none is put on the podium. The set function alters each cube just
    // before its highlight is tried, and taken is the answer expected from both cubes.
    struct Case {
        const char* state;
        int32_t penguin;
        std::function<void(AbstractGameObject&)> set;
        bool taken;
    };
    const auto nothing = [](AbstractGameObject&) {};
    const std::vector<Case> cases = {
        {"on the board, its penguin there", 1, nothing, true},
        {"leaving the board", 1, [](AbstractGameObject& o) { o.setIsDirty(true); }, false},
        {"off the board", 1, [](AbstractGameObject& o) { o.setIsOnBoard(false); }, false},
        {"another colour's penguin only", 2, nothing, false},
        {"no penguin at all", 0, nothing, false},
    };
    for (const Case& c : cases) {
        // Each case starts the level afresh, so a cube marked as leaving or a penguin put up
        // earlier does not carry over.
        GameFieldView& board = startLevel({"1 11"});
        if (c.penguin)
            standPenguin(c.penguin);
        // The cells hold a plain cube and a jewel cube of the same colour, so both kinds go
        // through each state. The mark type in the failure message tells them apart.
        const GameFieldView::Objects cubes = {GameFieldView::getObjectFromCell(0, 0),
                                              GameFieldView::getObjectFromCell(1, 0)};
        for (const GameObjectPtr& cube : cubes) {
            c.set(*cube);
            cube->setIsHighlight(true);
            EXPECT_EQ(cube->isHighlight(), c.taken) << c.state << ", " << cube->markObjectType();
        }
        // Clearing must reach the cubes that took the highlight; for the refused ones it has to
        // leave things as they were.
        board.clearHighlights();
        for (const GameObjectPtr& cube : cubes)
            EXPECT_FALSE(cube->isHighlight()) << c.state;
    }
}

TEST_F(CubesTest, APenguinHiddenOnThePodiumLightsNothing) {
    withView();
    startLevel({"1"});
    CharacterPtr penguin = penguinOf(1);
    // The penguin is hidden before it is put on the podium, so the first attempt meets one that is
    // present but invisible.
    penguin->displayObject()->setVisible(false);
    CharacterManagerTestAccess::standOnPodium(characters(), penguin);
    GameObjectPtr cube = GameFieldView::getObjectFromCell(0, 0);
    cube->setIsHighlight(true);
    EXPECT_FALSE(cube->isHighlight());
    // Only the visibility changes here; the penguin is not put up again. The highlight succeeding
    // now shows that visibility is looked up when the highlight is set.
    penguin->displayObject()->setVisible(true);
    cube->setIsHighlight(true);
    EXPECT_TRUE(cube->isHighlight());
}

TEST_F(CubesTest, APlainCubeLightsItsPictureAndAJewelCubeItsJewel) {
    withView();
    startLevel({"3 13"});
    standPenguin(3);
    GameObjectPtr plain = GameFieldView::getObjectFromCell(0, 0);
    GameObjectPtr jewel = GameFieldView::getObjectFromCell(1, 0);
    // The plain cube is judged by its image and the jewel cube by its mark clip, so both must
    // exist before their labels are read.
    ASSERT_TRUE(plain->image() && jewel->markAnimation());
    EXPECT_EQ(labelShown(plain->image()), "cube");
    EXPECT_TRUE(plain->image()->visible());
    EXPECT_EQ(labelShown(jewel->markAnimation()), "state1");
    EXPECT_FALSE(jewel->image()->visible()) << "the jewel is the whole picture";

    plain->setIsHighlight(true);
    jewel->setIsHighlight(true);
    EXPECT_EQ(labelShown(plain->image()), "highlight");
    EXPECT_EQ(labelShown(jewel->markAnimation()), "highlight");
    EXPECT_EQ(labelShown(jewel->image()), "cube") << "a jewel cube's own picture stays as it was";

    // Switching off has to bring back the resting labels, which differ between the two: "cube" for
    // the picture and "state1" for the jewel.
    plain->setIsHighlight(false);
    jewel->setIsHighlight(false);
    EXPECT_EQ(labelShown(plain->image()), "cube");
    EXPECT_EQ(labelShown(jewel->markAnimation()), "state1");
    EXPECT_FALSE(logged("missing")) << "every picture and label the cubes name exists";
}

TEST_F(CubesTest, JellyRestsWholeAndBreaksAsItGoes) {
    withView();
    startLevel({"j1"});
    // Jelly is fetched with a getter of its own, apart from the one used for cubes.
    GameObjectPtr tile = GameFieldView::getJellyFromCell(0, 0);
    ASSERT_TRUE(tile->animation());
    EXPECT_EQ(labelShown(tile->animation()), "state1");
    EXPECT_TRUE(tile->animation()->display()->visible());
    bool broken = false;
    // The callback writes to a local variable by reference, which is sound because the frames that
    // trigger it run before the test returns.
    tile->playAnimationSequence(BlockJelly::BREAK_SEQUENCE, false, false, [&] { broken = true; });
    // The break has 30 frames to finish; a sequence that looped or lost its callback would leave
    // the flag false.
    frames(30);
    EXPECT_TRUE(broken) << "the break ends, so a rule waiting on it goes on";
    EXPECT_FALSE(logged("missing"));
}

TEST_F(CubesTest, EveryPictureOfThisRoundIsInTheBundle) {
    withView();
    startBoard();
    // The objects are dropped as soon as they are made: building them with a view is enough to
    // have missing pictures, clips or labels logged.
    for (int32_t type : {1, 2, 3, 4, 5, 6, 8, 11, 12, 13, 14, 15, 16, 300})
        make(type);
    EXPECT_FALSE(logged("missing")) << "no clip, picture or label is missing";
    EXPECT_FALSE(logged("no clip"));
    // The icons are looked up by name in the assets manager and not through objects, so this atlas
    // is loaded before the loop asks for them.
    loadBoardAtlas();
    for (const char* icon : {"icons/icon001", "icons/icon002", "icons/icon003", "icons/icon004",
                             "icons/icon005", "icons/icon008", "icons/icon300"}) {
        EXPECT_FALSE(Context::assetsManager().getTextures(icon).empty()) << icon;
    }
}

}  // namespace
}  // namespace dromly::testing
