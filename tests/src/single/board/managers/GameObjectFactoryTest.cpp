// The object factory (type ids to classes, jewel cubes, family draws, icon
// names), the level's colours as the character manager answers them, and
// the bags of the rate manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "core/utils/RandomSource.h"
#include "single/board/managers/RateManager.h"
#include "single/board/objects/AbstractCharacter.h"
#include "single/board/objects/BlockPurple.h"
#include "single/board/objects/BlockRandom.h"
#include "single/board/objects/BombRowBomb.h"
#include "single/board/objects/MarkPenguin.h"
#include "tests/src/single/board/LevelFixture.h"

namespace dromly::testing {
namespace {

using Id = GameObjectId;
using platform::Value;

// Plays a level of a single cell, so that the list of colours is what differs from test to test.
class GameObjectFactoryTest : public LevelFixture {
protected:
    void startBoard(const Value& colours) { startLevel({"0"}, {{"objectTypes", colours}}); }
};

// createObject() writes the number it read back into the record: "5" and 5.7 both become 5, while
// text that is not wholly a number, or a null, becomes 0 and builds no object.
TEST_F(GameObjectFactoryTest, ARecordsTypeIsReadAsAWholeNumberAndStoredBack) {
    startBoard({1, 2, 3, 4, 5});
    struct Case {
        Value type;
        int32_t stored;
        bool purple;
    };
    const std::vector<Case> cases = {
        {"5", 5, true},   {5, 5, true},         {5.7, 5, true},
        {"5x", 0, false}, {"purple", 0, false}, {Value(), 0, false},
    };
    for (const Case& c : cases) {
        Value record = {{"objectType", c.type}};
        GameObjectPtr object = GameObjectFactory::createObject(record);
        EXPECT_EQ(dynamic_cast<BlockPurple*>(object.get()) != nullptr, c.purple) << c.type;
        EXPECT_EQ(record["objectType"], Value(c.stored)) << c.type;
        if (object) {
            EXPECT_EQ(object->objectData().objectType, 5);
        }
    }
}

// The expected set is assembled from single ids and ranges and then compared with every known id.
// In the first loop a range spans six ids, such as 501 to 506, except that 201 runs to 204 and 211
// to 221. A type newly added to the factory's table has to be added here too, or the comparison
// fails.
TEST_F(GameObjectFactoryTest, TheTableBuildsTheKindsOfThisRoundAndNothingElse) {
    startBoard({1, 2, 3, 4, 5});
    // With the obstacle and body kinds the tests add.
    std::set<int32_t> built = {1,   2,   3,   4,   5,   6,   8,   9,    11,   12,   13,   14,
                               15,  16,  100, 101, 102, 103, 104, 300,  400,  401,  402,  403,
                               405, 406, 407, 408, 409, 410, 411, 412,  413,  414,  420,  421,
                               422, 423, 424, 425, 426, 427, 431, 1001, 1002, 1003, 1004, 1005};
    // The baby penguins, toys and tokens, the anchored cubes, the time bombs
    // and the chameleons.
    for (int32_t first : {201, 211, 431, 501, 521, 551})
        for (int32_t type = first; type <= first + (first == 211 ? 10 : first == 201 ? 3 : 5); ++type)
            built.insert(type);
    // The ice blocks, plain and holding a jewel, and their random members;
    // the oil holding a jewel of each colour.
    for (int32_t type = 561; type <= 565; ++type)
        built.insert(type);
    for (int32_t first : {531, 541})
        for (int32_t type = first; type <= first + 5; ++type)
            built.insert(type);
    // The mystery crates and their random member.
    for (int32_t type = 441; type <= 446; ++type)
        built.insert(type);
    // Both directions are checked, ids that must be built and ids that must not, and buildsType()
    // has to agree with what createObject() really returns.
    for (int32_t type : GameObjectId::getGameObjectIDs()) {
        GameObjectPtr object = GameObjectFactory::createObject({type, nullptr});
        EXPECT_EQ(object != nullptr, built.contains(type)) << type;
        EXPECT_EQ(GameObjectFactory::buildsType(type), built.contains(type)) << type;
    }
    // Some of these sit right beside a built range: 205 follows 201 to 204, and 520 precedes 521.
    // Zero, negative and very large ids must give null as well.
    for (int32_t type : {7, 121, 205, 520, 0, -1, 99999})
        EXPECT_EQ(GameObjectFactory::createObject({type, nullptr}), nullptr) << type;
    EXPECT_TRUE(dynamic_cast<BombRowBomb*>(GameObjectFactory::createObject({100, nullptr}).get()));
    EXPECT_TRUE(dynamic_cast<MarkPenguin*>(GameObjectFactory::createObject({300, nullptr}).get()));
    struct Penguin {
        int32_t type;
        int32_t color;
    };
    for (const Penguin& penguin :
         {Penguin{1001, 1}, Penguin{1002, 2}, Penguin{1003, 3}, Penguin{1004, 4}, Penguin{1005, 5}}) {
        // The character keeps its own type, and its colour is the last digit of that type: 1003
        // has colour 3.
        GameObjectPtr made = GameObjectFactory::createObject({penguin.type, nullptr});
        ASSERT_TRUE(dynamic_cast<AbstractCharacter*>(made.get())) << penguin.type;
        EXPECT_EQ(made->objectType(), penguin.type);
        EXPECT_EQ(made->objectColor(), penguin.color) << penguin.type;
    }
}

TEST_F(GameObjectFactoryTest, JewelCubesAreThePlainCubeOfTheirColourCarryingTheJewel) {
    withView();
    startBoard({2, 4});
    // The jewel types map to cube types by taking off 10, so 13 becomes a cube of type 3 and
    // colour 3. This holds although the level lists just colours 2 and 4: a fixed type does not
    // look at the level's colours.
    for (int32_t type = 11; type <= 15; ++type) {
        GameObjectPtr cube = GameObjectFactory::createObject({type, objectsLayer});
        EXPECT_EQ(cube->objectType(), type - 10);
        EXPECT_EQ(cube->objectColor(), type - 10);
        EXPECT_EQ(cube->markObjectType(), Id::OBJECT_MARK_CRAB);
        ASSERT_TRUE(cube->markAnimation());
        EXPECT_EQ(cube->markAnimation()->name(), "dy_jewel" + std::to_string(type - 10));
        // The cube's own image is hidden, as the jewel animation is drawn in its place.
        EXPECT_FALSE(cube->image()->visible());
    }
    // The random jewel cube does keep to the level's colours. A fixed seed makes the draws
    // repeatable, and forty of them are enough for both 2 and 4 to turn up, so the set can be
    // compared exactly.
    RandomSource::seed(5);
    std::set<int32_t> drawn;
    for (int i = 0; i < 40; ++i) {
        GameObjectPtr cube = GameObjectFactory::createObject({Id::OBJECT_BLOCK_RANDOM_MARKED, objectsLayer});
        ASSERT_TRUE(dynamic_cast<BlockRandom*>(cube.get()));
        drawn.insert(cube->objectType());
        EXPECT_EQ(cube->markObjectType(), Id::OBJECT_MARK_CRAB);
        EXPECT_EQ(cube->markAnimation()->name(), "dy_jewel" + std::to_string(cube->objectColor()));
        EXPECT_FALSE(cube->image()->visible());
        EXPECT_TRUE(cube->markAnimation()->visible());
    }
    EXPECT_EQ(drawn, (std::set<int32_t>{2, 4}));
}

// With two colours, 400 draws give about 200 each, so the bound of 150 leaves wide room for chance
// yet would catch a draw that favours one colour.
TEST_F(GameObjectFactoryTest, AFamilyDrawKeepsToTheLevelsColoursAndSortsThem) {
    startBoard({4, 1});
    RandomSource::seed(99);
    std::map<int32_t, int> drawn;
    for (int i = 0; i < 400; ++i)
        ++drawn[GameObjectFactory::getRandomObjectInGroup(GameConsts::ICE_BLOCKS)];
    // The size is compared before the two lookups below, because operator[] on a map inserts a
    // missing key and would hide a colour that was never drawn.
    EXPECT_EQ(drawn.size(), 2u);
    EXPECT_GT(drawn[Id::OBJECT_BLOCK_ICE_RED], 150);
    EXPECT_GT(drawn[Id::OBJECT_BLOCK_ICE_BLUE], 150);
    // The draw has a side effect: it sorts the level's own colour list, which started as 4, 1.
    // Code that needs the original order has to read it before a draw.
    EXPECT_EQ(Context::levelsModel().getLevel(LEVEL)->objectTypes(), (std::vector<int32_t>{1, 4}));

    // A level that does not exist and a level without colours both give 0 instead of a type.
    EXPECT_EQ(GameObjectFactory::getRandomObjectInGroup(GameConsts::ANCHOR_BLOCKS, 77), 0) << "no such level";
    startBoard(Value::array());
    EXPECT_EQ(GameObjectFactory::getRandomObjectInGroup(GameConsts::MYSTERY_BLOCKS, LEVEL), 0);
}

// The result follows the order of the colours asked for, not that of the family: 5, 2 gives 505,
// 502. Colours without a member to take, here 0 and 6, are left out without a gap, so only 532
// remains for 2.
TEST_F(GameObjectFactoryTest, FilterByColoursTakesEachColoursMemberInTheColoursOrder) {
    EXPECT_EQ(GameObjectFactory::filterByColors(GameConsts::REGULAR_BLOCKS, {3, 1}),
              (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(GameObjectFactory::filterByColors(GameConsts::TIME_BOMB_BLOCKS, {5, 2}),
              (std::vector<int32_t>{505, 502}));
    EXPECT_EQ(GameObjectFactory::filterByColors(GameConsts::ICE_BLOCKS, {0, 6, 2}),
              (std::vector<int32_t>{532}));
    // An empty list gives 0, and a list of one gives its element whatever the random source holds.
    EXPECT_EQ(GameObjectFactory::getRandomObjectFromArray({}), 0);
    EXPECT_EQ(GameObjectFactory::getRandomObjectFromArray({7}), 7);
}

// Three digits are a minimum, not a limit: 7 becomes 007, while 1001 keeps all four. An object's
// own icon name follows the same pattern.
TEST_F(GameObjectFactoryTest, IconNamesPadTheIdToThreeDigits) {
    const std::map<int32_t, std::string> icons = {
        {7, "icons/icon007"}, {9, "icons/icon009"}, {100, "icons/icon100"}, {1001, "icons/icon1001"}};
    for (const auto& [type, icon] : icons)
        EXPECT_EQ(GameObjectFactory::getIconAssetNameById(type), icon);
    startBoard({1});
    EXPECT_EQ(GameObjectFactory::createObject({8, nullptr})->iconAssetName(), "icons/icon008");
}

TEST_F(GameObjectFactoryTest, ObjectsJoinTheLayerOfTheirRecord) {
    withView();
    startBoard({1});
    GameObjectPtr cube = GameObjectFactory::createObject({1, objectsLayer});
    EXPECT_EQ(cube->displayObject()->parent(), objectsLayer.get());
    // Without a layer the object still gets its display object, which simply has no parent.
    GameObjectPtr loose = GameObjectFactory::createObject({1, nullptr});
    EXPECT_EQ(loose->displayObject()->parent(), nullptr);
}

TEST_F(GameObjectFactoryTest, TheLevelsColoursAreItsCubeColoursInItsOrder) {
    struct Case {
        Value colours;
        std::vector<int32_t> active;
        int lines;
    };
    // In the second case 9 and 0 are not cube colours; each is dropped with one log line, which
    // makes two. The first case shows that the list is not sorted.
    const std::vector<Case> cases = {
        {{3, 1, 5}, {3, 1, 5}, 0},
        {{2, 9, 0, 4}, {2, 4}, 2},
        {Value::array(), {}, 0},
    };
    for (const Case& c : cases) {
        // The log is emptied for each case, since the lines are counted and those of the case
        // before would add up.
        console.clear();
        startBoard(c.colours);
        EXPECT_EQ(characters().levelActiveColors(), c.active) << c.colours;
        EXPECT_EQ(countLogged("has no cube colour"), c.lines) << c.colours;
        for (int32_t colour = 1; colour <= 5; ++colour) {
            const bool active = std::find(c.active.begin(), c.active.end(), colour) != c.active.end();
            EXPECT_EQ(characters().isActiveLevelColor(colour), active) << c.colours << " " << colour;
            EXPECT_FALSE(characters().isCharacterByColorVisible(colour)) << "no penguin stands yet";
        }
    }
    Context::userModel().setCurrentLevel(LEVEL + 1);
    // A new controller is made after the current level has changed, so that the colours are asked
    // for the missing level and not for the last one played.
    controller = std::make_unique<GameController>();
    EXPECT_TRUE(characters().levelActiveColors().empty()) << "a level the catalogue does not have";
}

TEST_F(GameObjectFactoryTest, RateListsBecomeBagsOfTypes) {
    // Each record adds its type as many times as its rate, cut to a whole number: 2.9 gives two of
    // 406. A missing rate or a negative one adds nothing, a missing type counts as 0 and so adds
    // two zeros, and an entry that is no record is skipped.
    const Value rates = {{{"objectType", 406}, {"rate", 2.9}},
                         {{"objectType", 409}, {"rate", 1}},
                         {{"objectType", 201}},
                         {{"rate", 2}},
                         {{"objectType", 420}, {"rate", -3}},
                         "not a record"};
    EXPECT_EQ(RateManager::createArrayByRate(rates), (std::vector<int32_t>{406, 406, 409, 0, 0}));
    RandomSource::seed(3);
    std::set<std::vector<int32_t>> orders;
    for (int i = 0; i < 30; ++i) {
        std::vector<int32_t> bag = RateManager::createBossThrow(rates);
        // The order is stored before the bag is sorted. Sorting then allows the contents to be
        // compared, which must be the same five types every time. Two pairs among five leave 30
        // possible orders, so more than three in 30 bags is a modest demand.
        orders.insert(bag);
        std::sort(bag.begin(), bag.end());
        EXPECT_EQ(bag, (std::vector<int32_t>{0, 0, 406, 406, 409}));
    }
    EXPECT_GT(orders.size(), 3u) << "shuffled";
    EXPECT_TRUE(RateManager::createShuffledArrayByRate(Value()).empty());
    // The length of the bag is capped at 10000, however large the rate is.
    EXPECT_EQ(RateManager::createArrayByRate({{{"objectType", 1}, {"rate", 1e12}}}).size(), 10000u)
        << "a corrupt rate does not fill the memory";
}

}  // namespace
}  // namespace dromly::testing
