/*
 * Turns a numeric type id into an initialised board object and picks concrete ids from colour
 * families for the level being played. Creation looks up a recipe in one shared table, runs its
 * maker, applies the recipe's flags, then calls `init`, so the flags are already in force when the
 * object initialises itself. The random draws take a different path: a level's sorted colour list
 * is mapped onto a family by position, and one of the resulting ids is drawn. The table is built
 * on first use and lives as long as the process, so a type registered or withdrawn stays that way
 * until it is restored.
 */
#include "single/board/managers/GameObjectFactory.h"

#include <algorithm>
#include <cmath>

#include "core/utils/LogUtil.h"
#include "core/utils/MathUtil.h"
#include "core/utils/StringUtil.h"
#include "core/utils/ValueConvert.h"
#include "single/Context.h"
#include "single/board/objects/AbstractBlock.h"
#include "single/board/objects/BlockBlue.h"
#include "single/board/objects/BlockChameleonBlue.h"
#include "single/board/objects/BlockChameleonGreen.h"
#include "single/board/objects/BlockChameleonPurple.h"
#include "single/board/objects/BlockChameleonRandom.h"
#include "single/board/objects/BlockChameleonRed.h"
#include "single/board/objects/BlockChameleonYellow.h"
#include "single/board/objects/BlockGreen.h"
#include "single/board/objects/BlockHole.h"
#include "single/board/objects/BlockJelly.h"
#include "single/board/objects/BlockPurple.h"
#include "single/board/objects/BlockRandom.h"
#include "single/board/objects/BlockRed.h"
#include "single/board/objects/BlockTimeBombBlue.h"
#include "single/board/objects/BlockTimeBombGreen.h"
#include "single/board/objects/BlockTimeBombPurple.h"
#include "single/board/objects/BlockTimeBombRandom.h"
#include "single/board/objects/BlockTimeBombRed.h"
#include "single/board/objects/BlockTimeBombYellow.h"
#include "single/board/objects/BlockYellow.h"
#include "single/board/objects/BombAreaBomb.h"
#include "single/board/objects/BombColorBomb.h"
#include "single/board/objects/BombColumnBomb.h"
#include "single/board/objects/BombCrossBomb.h"
#include "single/board/objects/BombRowBomb.h"
#include "single/board/objects/CharacterBlue.h"
#include "single/board/objects/CharacterGreen.h"
#include "single/board/objects/CharacterPurple.h"
#include "single/board/objects/CharacterRed.h"
#include "single/board/objects/CharacterYellow.h"
#include "single/board/objects/MarkPenguin.h"
#include "single/board/objects/TaskItemBasket1x.h"
#include "single/board/objects/TaskItemBasket2x.h"
#include "single/board/objects/TaskItemBearMinion.h"
#include "single/board/objects/TaskItemBlockAnchorBlue.h"
#include "single/board/objects/TaskItemBlockAnchorGreen.h"
#include "single/board/objects/TaskItemBlockAnchorMarkedBlue.h"
#include "single/board/objects/TaskItemBlockAnchorMarkedGreen.h"
#include "single/board/objects/TaskItemBlockAnchorMarkedPurple.h"
#include "single/board/objects/TaskItemBlockAnchorMarkedRandom.h"
#include "single/board/objects/TaskItemBlockAnchorMarkedRed.h"
#include "single/board/objects/TaskItemBlockAnchorMarkedYellow.h"
#include "single/board/objects/TaskItemBlockAnchorPurple.h"
#include "single/board/objects/TaskItemBlockAnchorRandom.h"
#include "single/board/objects/TaskItemBlockAnchorRed.h"
#include "single/board/objects/TaskItemBlockAnchorYellow.h"
#include "single/board/objects/TaskItemBlockIceBlue.h"
#include "single/board/objects/TaskItemBlockIceGreen.h"
#include "single/board/objects/TaskItemBlockIceMarkedBlue.h"
#include "single/board/objects/TaskItemBlockIceMarkedGreen.h"
#include "single/board/objects/TaskItemBlockIceMarkedPurple.h"
#include "single/board/objects/TaskItemBlockIceMarkedRandom.h"
#include "single/board/objects/TaskItemBlockIceMarkedRed.h"
#include "single/board/objects/TaskItemBlockIceMarkedYellow.h"
#include "single/board/objects/TaskItemBlockIcePurple.h"
#include "single/board/objects/TaskItemBlockIceRandom.h"
#include "single/board/objects/TaskItemBlockIceRed.h"
#include "single/board/objects/TaskItemBlockIceYellow.h"
#include "single/board/objects/TaskItemBodyPart.h"
#include "single/board/objects/TaskItemBoss.h"
#include "single/board/objects/TaskItemCage.h"
#include "single/board/objects/TaskItemCone.h"
#include "single/board/objects/TaskItemIceCreamMachine.h"
#include "single/board/objects/TaskItemIgloo.h"
#include "single/board/objects/TaskItemIgloo2.h"
#include "single/board/objects/TaskItemMysteryBlue.h"
#include "single/board/objects/TaskItemMysteryGreen.h"
#include "single/board/objects/TaskItemMysteryPurple.h"
#include "single/board/objects/TaskItemMysteryRandom.h"
#include "single/board/objects/TaskItemMysteryRed.h"
#include "single/board/objects/TaskItemMysteryYellow.h"
#include "single/board/objects/TaskItemOil.h"
#include "single/board/objects/TaskItemOilFish.h"
#include "single/board/objects/TaskItemOilRig.h"
#include "single/board/objects/TaskItemShip.h"
#include "single/board/objects/TaskItemSnowball.h"
#include "single/board/objects/TaskItemSnowballs.h"
#include "single/board/objects/TaskItemStone1x.h"
#include "single/board/objects/TaskItemStone2x.h"
#include "single/board/objects/TaskItemStone3x.h"
#include "single/board/objects/TaskItemStone4x.h"
#include "single/board/objects/TaskItemStone5x.h"
#include "single/board/objects/ToyAnchorCubeCommon.h"
#include "single/board/objects/ToyBabyPenguin1.h"
#include "single/board/objects/ToyBabyPenguin2.h"
#include "single/board/objects/ToyBabyPenguin3.h"
#include "single/board/objects/ToyBabyPenguin4.h"
#include "single/board/objects/ToyBird.h"
#include "single/board/objects/ToyChameleonCubeCommon.h"
#include "single/board/objects/ToyFish.h"
#include "single/board/objects/ToyIceCream.h"
#include "single/board/objects/ToyIceCubeCommon.h"
#include "single/board/objects/ToyIgloo.h"
#include "single/board/objects/ToyIgloo2.h"
#include "single/board/objects/ToyMysteryCrateCommon.h"
#include "single/board/objects/ToySnowman.h"
#include "single/board/objects/ToyTimeBombCommon.h"
#include "single/board/runtime/BoardRuntime.h"
#include "single/board/types/GameConsts.h"
#include "single/model/LevelsModel.h"
#include "single/model/UserModel.h"

namespace dromly {

namespace {

using Id = GameObjectId;

// Gives a class the no-argument shape a `Maker` needs, so the table can hold plain function
// pointers. T must be default-constructible and convertible to the base object pointer.
template <class T>
GameObjectPtr make() {
    return std::make_shared<T>();
}

// The jewel colour is a template argument because a `Maker` takes none at run time. Each colour
// thus becomes a separate function, while the plain oil fish goes through `make` and the class's
// default constructor.
template <int32_t JewelColor>
GameObjectPtr makeOilFish() {
    return std::make_shared<TaskItemOilFish>(JewelColor);
}

// A whole number from a number or a text of one; 0 for anything else, which
// no class answers to.
int32_t wholeType(const platform::Value& type) {
    // The conversion to an integer comes only after the finite check, since NaN and infinity have
    // no integer value. Either of them ends up as `OBJECT_NONE`, for which the default table has
    // no entry.
    const double number = ValueConvert::toNumber(type);
    return std::isfinite(number) ? ValueConvert::toInt32(number) : Id::OBJECT_NONE;
}

}  // namespace

// Builds a fresh copy on each call. `table` keeps one of them as the live table, and
// `unregisterType` makes another to look up the original recipes, so this list must not depend on
// what was registered since.
GameObjectFactory::Table GameObjectFactory::defaultTable() {
    // The flags are positional, in the order jewel, jewelHeld, mirrored, and those left out are
    // false. `{make<BlockRed>, true}` is thus the red cube's class with a jewel attached by the
    // factory, `false, true` marks an obstacle whose class brings its own jewel cube, and `false,
    // false, true` is the ship's class turned round. Reordering the fields of `Recipe` would
    // silently change the meaning of these rows.
    return {
        {Id::OBJECT_BLOCK_RED, {make<BlockRed>}},
        {Id::OBJECT_BLOCK_YELLOW, {make<BlockYellow>}},
        {Id::OBJECT_BLOCK_GREEN, {make<BlockGreen>}},
        {Id::OBJECT_BLOCK_BLUE, {make<BlockBlue>}},
        {Id::OBJECT_BLOCK_PURPLE, {make<BlockPurple>}},
        {Id::OBJECT_BLOCK_RANDOM, {make<BlockRandom>}},
        {Id::OBJECT_BLOCK_JELLY, {make<BlockJelly>}},
        {Id::OBJECT_BLOCK_HOLE, {make<BlockHole>}},
        {Id::OBJECT_BLOCK_RED_MARKED, {make<BlockRed>, true}},
        {Id::OBJECT_BLOCK_YELLOW_MARKED, {make<BlockYellow>, true}},
        {Id::OBJECT_BLOCK_GREEN_MARKED, {make<BlockGreen>, true}},
        {Id::OBJECT_BLOCK_BLUE_MARKED, {make<BlockBlue>, true}},
        {Id::OBJECT_BLOCK_PURPLE_MARKED, {make<BlockPurple>, true}},
        {Id::OBJECT_BLOCK_RANDOM_MARKED, {make<BlockRandom>, true}},
        {Id::OBJECT_BOMB_ROW_BOMB, {make<BombRowBomb>}},
        {Id::OBJECT_BOMB_COLUMN_BOMB, {make<BombColumnBomb>}},
        {Id::OBJECT_BOMB_CROSS_BOMB, {make<BombCrossBomb>}},
        {Id::OBJECT_BOMB_AREA_BOMB, {make<BombAreaBomb>}},
        {Id::OBJECT_BOMB_COLOR_BOMB, {make<BombColorBomb>}},
        {Id::OBJECT_TOY_BABY_PENGUIN1, {make<ToyBabyPenguin1>}},
        {Id::OBJECT_TOY_BABY_PENGUIN2, {make<ToyBabyPenguin2>}},
        {Id::OBJECT_TOY_BABY_PENGUIN3, {make<ToyBabyPenguin3>}},
        {Id::OBJECT_TOY_BABY_PENGUIN4, {make<ToyBabyPenguin4>}},
        {Id::OBJECT_TOY_IGLOO2, {make<ToyIgloo2>}},
        {Id::OBJECT_TOY_SNOWMAN, {make<ToySnowman>}},
        {Id::OBJECT_TOY_ICE_CREAM, {make<ToyIceCream>}},
        {Id::OBJECT_TOY_IGLOO, {make<ToyIgloo>}},
        {Id::OBJECT_TOY_BIRD, {make<ToyBird>}},
        {Id::OBJECT_TOY_MYSTERY_CRATE_COMMON, {make<ToyMysteryCrateCommon>}},
        {Id::OBJECT_TOY_ANCHOR_CUBE_COMMON, {make<ToyAnchorCubeCommon>}},
        {Id::OBJECT_TOY_CHAMELEON_CUBE_COMMON, {make<ToyChameleonCubeCommon>}},
        {Id::OBJECT_TOY_TIME_BOMB_COMMON, {make<ToyTimeBombCommon>}},
        {Id::OBJECT_TOY_ICE_CUBE_COMMON, {make<ToyIceCubeCommon>}},
        {Id::OBJECT_TOY_FISH, {make<ToyFish>}},
        {Id::OBJECT_BLOCK_RED_TIME_BOMB, {make<BlockTimeBombRed>}},
        {Id::OBJECT_BLOCK_YELLOW_TIME_BOMB, {make<BlockTimeBombYellow>}},
        {Id::OBJECT_BLOCK_GREEN_TIME_BOMB, {make<BlockTimeBombGreen>}},
        {Id::OBJECT_BLOCK_BLUE_TIME_BOMB, {make<BlockTimeBombBlue>}},
        {Id::OBJECT_BLOCK_PURPLE_TIME_BOMB, {make<BlockTimeBombPurple>}},
        {Id::OBJECT_BLOCK_RANDOM_TIME_BOMB, {make<BlockTimeBombRandom>}},
        {Id::OBJECT_BLOCK_CHAMELEON_RED, {make<BlockChameleonRed>}},
        {Id::OBJECT_BLOCK_CHAMELEON_YELLOW, {make<BlockChameleonYellow>}},
        {Id::OBJECT_BLOCK_CHAMELEON_GREEN, {make<BlockChameleonGreen>}},
        {Id::OBJECT_BLOCK_CHAMELEON_BLUE, {make<BlockChameleonBlue>}},
        {Id::OBJECT_BLOCK_CHAMELEON_PURPLE, {make<BlockChameleonPurple>}},
        {Id::OBJECT_BLOCK_CHAMELEON_RANDOM, {make<BlockChameleonRandom>}},
        {Id::OBJECT_TASKITEM_IGLOO, {make<TaskItemIgloo>}},
        {Id::OBJECT_TASKITEM_IGLOO2, {make<TaskItemIgloo2>}},
        {Id::OBJECT_TASKITEM_CAGE, {make<TaskItemCage>}},
        {Id::OBJECT_TASKITEM_SNOWBALL, {make<TaskItemSnowball>}},
        {Id::OBJECT_TASKITEM_SNOWBALLS, {make<TaskItemSnowballs>}},
        {Id::OBJECT_TASKITEM_BASKET_1X, {make<TaskItemBasket1x>}},
        {Id::OBJECT_TASKITEM_BASKET_2X, {make<TaskItemBasket2x>}},
        {Id::OBJECT_TASKITEM_ICECREAM_MACHINE, {make<TaskItemIceCreamMachine>}},
        {Id::OBJECT_TASKITEM_CONE, {make<TaskItemCone>}},
        {Id::OBJECT_TASKITEM_BEAR_MINION, {make<TaskItemBearMinion>}},
        {Id::OBJECT_TASKITEM_SHIP, {make<TaskItemShip>}},
        {Id::OBJECT_TASKITEM_SHIP_MIRRORED, {make<TaskItemShip>, false, false, true}},
        {Id::OBJECT_BLOCK_ICE_RED, {make<TaskItemBlockIceRed>}},
        {Id::OBJECT_BLOCK_ICE_YELLOW, {make<TaskItemBlockIceYellow>}},
        {Id::OBJECT_BLOCK_ICE_GREEN, {make<TaskItemBlockIceGreen>}},
        {Id::OBJECT_BLOCK_ICE_BLUE, {make<TaskItemBlockIceBlue>}},
        {Id::OBJECT_BLOCK_ICE_PURPLE, {make<TaskItemBlockIcePurple>}},
        {Id::OBJECT_BLOCK_ICE_RANDOM, {make<TaskItemBlockIceRandom>}},
        {Id::OBJECT_BLOCK_ICE_MARKED_RED, {make<TaskItemBlockIceMarkedRed>, false, true}},
        {Id::OBJECT_BLOCK_ICE_MARKED_YELLOW, {make<TaskItemBlockIceMarkedYellow>, false, true}},
        {Id::OBJECT_BLOCK_ICE_MARKED_GREEN, {make<TaskItemBlockIceMarkedGreen>, false, true}},
        {Id::OBJECT_BLOCK_ICE_MARKED_BLUE, {make<TaskItemBlockIceMarkedBlue>, false, true}},
        {Id::OBJECT_BLOCK_ICE_MARKED_PURPLE, {make<TaskItemBlockIceMarkedPurple>, false, true}},
        {Id::OBJECT_BLOCK_ICE_MARKED_RANDOM, {make<TaskItemBlockIceMarkedRandom>, false, true}},
        {Id::OBJECT_TASKITEM_STONE_5X, {make<TaskItemStone5x>}},
        {Id::OBJECT_TASKITEM_STONE_4X, {make<TaskItemStone4x>}},
        {Id::OBJECT_TASKITEM_STONE_3X, {make<TaskItemStone3x>}},
        {Id::OBJECT_TASKITEM_STONE_2X, {make<TaskItemStone2x>}},
        {Id::OBJECT_TASKITEM_STONE_1X, {make<TaskItemStone1x>}},
        {Id::OBJECT_TASKITEM_MYSTERY_RED, {make<TaskItemMysteryRed>}},
        {Id::OBJECT_TASKITEM_MYSTERY_YELLOW, {make<TaskItemMysteryYellow>}},
        {Id::OBJECT_TASKITEM_MYSTERY_GREEN, {make<TaskItemMysteryGreen>}},
        {Id::OBJECT_TASKITEM_MYSTERY_BLUE, {make<TaskItemMysteryBlue>}},
        {Id::OBJECT_TASKITEM_MYSTERY_PURPLE, {make<TaskItemMysteryPurple>}},
        {Id::OBJECT_TASKITEM_MYSTERY_RANDOM, {make<TaskItemMysteryRandom>}},
        {Id::OBJECT_BLOCK_ANCHOR_RED, {make<TaskItemBlockAnchorRed>}},
        {Id::OBJECT_BLOCK_ANCHOR_YELLOW, {make<TaskItemBlockAnchorYellow>}},
        {Id::OBJECT_BLOCK_ANCHOR_GREEN, {make<TaskItemBlockAnchorGreen>}},
        {Id::OBJECT_BLOCK_ANCHOR_BLUE, {make<TaskItemBlockAnchorBlue>}},
        {Id::OBJECT_BLOCK_ANCHOR_PURPLE, {make<TaskItemBlockAnchorPurple>}},
        {Id::OBJECT_BLOCK_ANCHOR_RANDOM, {make<TaskItemBlockAnchorRandom>}},
        {Id::OBJECT_BLOCK_ANCHOR_MARKED_RED, {make<TaskItemBlockAnchorMarkedRed>, false, true}},
        {Id::OBJECT_BLOCK_ANCHOR_MARKED_YELLOW, {make<TaskItemBlockAnchorMarkedYellow>, false, true}},
        {Id::OBJECT_BLOCK_ANCHOR_MARKED_GREEN, {make<TaskItemBlockAnchorMarkedGreen>, false, true}},
        {Id::OBJECT_BLOCK_ANCHOR_MARKED_BLUE, {make<TaskItemBlockAnchorMarkedBlue>, false, true}},
        {Id::OBJECT_BLOCK_ANCHOR_MARKED_PURPLE, {make<TaskItemBlockAnchorMarkedPurple>, false, true}},
        {Id::OBJECT_BLOCK_ANCHOR_MARKED_RANDOM, {make<TaskItemBlockAnchorMarkedRandom>, false, true}},
        {Id::OBJECT_TASKITEM_OIL, {make<TaskItemOil>}},
        {Id::OBJECT_TASKITEM_OIL_FISH, {make<TaskItemOilFish>}},
        {Id::OBJECT_TASKITEM_OIL_JEWEL_RED, {makeOilFish<GameConsts::OBJECT_COLOR_RED>}},
        {Id::OBJECT_TASKITEM_OIL_JEWEL_YELLOW, {makeOilFish<GameConsts::OBJECT_COLOR_YELLOW>}},
        {Id::OBJECT_TASKITEM_OIL_JEWEL_GREEN, {makeOilFish<GameConsts::OBJECT_COLOR_GREEN>}},
        {Id::OBJECT_TASKITEM_OIL_JEWEL_BLUE, {makeOilFish<GameConsts::OBJECT_COLOR_BLUE>}},
        {Id::OBJECT_TASKITEM_OIL_JEWEL_PURPLE, {makeOilFish<GameConsts::OBJECT_COLOR_PURPLE>}},
        {Id::OBJECT_TASKITEM_OIL_RIG, {make<TaskItemOilRig>}},
        {Id::OBJECT_TASKITEM_BOSS, {make<TaskItemBoss>}},
        {Id::OBJECT_TASKITEM_BODY_PART, {make<TaskItemBodyPart>}},
        {Id::OBJECT_MARK_CRAB, {make<MarkPenguin>}},
        {Id::OBJECT_CHARACTER_RED, {make<CharacterRed>}},
        {Id::OBJECT_CHARACTER_YELLOW, {make<CharacterYellow>}},
        {Id::OBJECT_CHARACTER_GREEN, {make<CharacterGreen>}},
        {Id::OBJECT_CHARACTER_BLUE, {make<CharacterBlue>}},
        {Id::OBJECT_CHARACTER_PURPLE, {make<CharacterPurple>}},
    };
}

// Built at the first call, which avoids depending on the order in which static objects of other
// sources are initialised. It is returned by reference, so edits made through it are seen by later
// creations.
GameObjectFactory::Table& GameObjectFactory::table() {
    static Table classes = defaultTable();
    return classes;
}

// Takes the record by value so that it can be handed on to `init` without another copy. The result
// is null when the id has no recipe or its maker yields nothing, so callers have to check it.
GameObjectPtr GameObjectFactory::createObject(AbstractGameObject::ObjectData record) {
    // `find` is used rather than `[]`, which would insert an empty recipe for an unknown id.
    // `buildsType` would then answer true for it, and the next step would call an empty maker.
    auto recipe = table().find(record.objectType);
    if (recipe == table().end())
        return nullptr;
    // A registered maker is free to return null, and the steps below dereference the object.
    GameObjectPtr object = recipe->second.make();
    if (!object)
        return nullptr;
    // Comes before `init`, so the colour must already be known from construction alone. A class
    // that chose its colour in `init` would get the wrong jewel clip.
    if (recipe->second.jewel)
        attachJewel(*object);
    // Also set ahead of `init`, so that whatever is set up there already finds the object
    // mirrored.
    if (recipe->second.mirrored)
        object->setIsMirrored(true);
    // The record is moved from here and must not be read below. The recipe iterator, however, is
    // still needed afterwards, so nothing reached from `init` may erase this entry or add new
    // types to the table, as a rehash would invalidate it. Hiding the picture has to wait until
    // after this call, and it is skipped for an object that has no image.
    object->init(std::move(record));
    // The jewel mark is the whole picture of a jewel cube, and with the clip
    // over it of the obstacles that hold one.
    if ((recipe->second.jewel || recipe->second.jewelHeld) && object->image())
        object->image()->setVisible(false);
    return object;
}

// Normalises the type in the caller's record, then goes through the other overload. The record is
// taken by reference because the caller is meant to see the number written back.
GameObjectPtr GameObjectFactory::createObject(platform::Value& record,
                                              platform::DisplayObjectContainerPtr layer) {
    // Stays at this value when the record is not an object, in which case the record is left
    // untouched and the lookup runs with type 0.
    int32_t type = Id::OBJECT_NONE;
    if (record.is_object()) {
        // A missing `objectType` is read as an empty value instead of failing, and goes through
        // the same conversion as any other.
        type = wholeType(record.value("objectType", platform::Value()));
        // Written back before the lookup, so the record changes even when no object comes of it. A
        // text "12" becomes the number 12, and a record without the key gains one.
        record["objectType"] = type;
    }
    // Only the type and the layer travel on; other fields of the record are not passed to the
    // object here.
    return createObject(AbstractGameObject::ObjectData{type, std::move(layer)});
}

// Answers from the live table, so registered and withdrawn types count. True means that a recipe
// exists, not that its maker will return an object.
bool GameObjectFactory::buildsType(int32_t type) {
    return table().contains(type);
}

// A random jewel cube has drawn its colour by now, so the colour tells
// which jewel it carries.
void GameObjectFactory::attachJewel(AbstractGameObject& object) {
    // The clip name is the prefix followed directly by the colour number, without padding: colour
    // 3 gives "dy_jewel3". The same mark type is used for all colours, so the clip name alone
    // tells the jewels apart.
    object.addMarkAnimation(JEWEL_CLIP_PREFIX + std::to_string(object.objectColor()), AbstractBlock::BUNDLE,
                            Id::OBJECT_MARK_CRAB, JEWEL_REST_LABEL);
}

namespace {

// The level's colour list, sorted for good; none for a level not loaded.
std::vector<int32_t> sortedLevelColors(int32_t level) {
    // -1 is the only negative with a meaning, and it is resolved first. Other negatives fall
    // through to the range check and give an empty list.
    if (level == -1)
        level = Context::userModel().currentLevel();
    const LevelsModel::Levels& levels = Context::levelsModel().levels();
    // The order matters: the sign is tested before the cast, which would turn a negative into a
    // huge index, and the bounds before the slot is read. With 50 levels the last valid index is
    // 49. A slot may also be null, which counts as a level without colours.
    if (level < 0 || static_cast<size_t>(level) >= levels.size() || !levels[static_cast<size_t>(level)])
        return {};
    LevelVO& record = *levels[static_cast<size_t>(level)];
    // Works on a copy and stores it back once sorted, so later readers of this level see ascending
    // order too. Duplicates are kept.
    std::vector<int32_t> colors = record.objectTypes();
    std::sort(colors.begin(), colors.end());
    record.setObjectTypes(colors);
    return colors;
}

}  // namespace

// With the family {11, 12, 13, 14, 15} and level colours {4, 1}, the list is sorted to {1, 4},
// filtered to {11, 14}, and one of these two is drawn. A colour listed twice in the level appears
// twice in the filtered list and is drawn twice as often. The result is also 0 when the level has
// colours but the family has no member for them.
int32_t GameObjectFactory::getRandomObjectInGroup(const std::vector<int32_t>& family, int32_t level) {
    return getRandomObjectFromArray(filterByColors(family, sortedLevelColors(level)));
}

// The same selection as for a draw, without the draw itself, so it shows what
// `getRandomObjectInGroup` can return for the current level. It sorts the level's stored list as
// well.
std::vector<int32_t> GameObjectFactory::levelFamilyMembers(const std::vector<int32_t>& family) {
    return filterByColors(family, sortedLevelColors(-1));
}

// Wraps the plain draw so that a non-empty family of valid ids yields a usable member even when
// the level offers none. Only an empty family still gives 0.
int32_t GameObjectFactory::drawFamilyMember(const std::vector<int32_t>& family) {
    const int32_t member = getRandomObjectInGroup(family);
    // The empty family has to leave here, because `front()` below is undefined on an empty vector.
    if (member != Id::OBJECT_NONE || family.empty())
        return member;
    // A member without a colour would match nothing and count for nothing.
    if (BoardRuntime::firstReport("family without colours/" + std::to_string(family.front())))
        LogUtil::log("GameObjectFactory", "the level has no cube colours, a random", family.front(),
                     "takes red");
    // Returned whether or not the message was logged; the report check limits the log, not the
    // fallback.
    return family.front();
}

// Depends on position alone: a family must list its ids in colour order, with the member for
// colour 1 first. The output follows the order of `colors`, including repeats, and may be shorter
// than it.
std::vector<int32_t> GameObjectFactory::filterByColors(const std::vector<int32_t>& family,
                                                       const std::vector<int32_t>& colors) {
    std::vector<int32_t> members;
    for (int32_t color : colors) {
        // Colours count from 1 and indexes from 0. For a family of five, colours 1 to 5 map to
        // indexes 0 to 4, while 0 and 6 are skipped. Testing the lower bound first keeps a
        // negative from being cast to a large unsigned number.
        if (color >= 1 && static_cast<size_t>(color) <= family.size())
            members.push_back(family[static_cast<size_t>(color - 1)]);
    }
    return members;
}

// Draws by position, so an id that occurs several times in the list is proportionally more likely.
int32_t GameObjectFactory::getRandomObjectFromArray(const std::vector<int32_t>& list) {
    if (list.empty())
        return Id::OBJECT_NONE;
    // The upper bound passed is the last index: five elements ask for a number from 0 to 4. The
    // empty list was turned away above, as it would give an upper bound of -1.
    return list[static_cast<size_t>(MathUtil::randomInt(0, static_cast<int32_t>(list.size()) - 1))];
}

// Type 7 gives "icons/icon007". Only the name is composed; whether such a picture exists is not
// checked.
std::string GameObjectFactory::getIconAssetNameById(int32_t type) {
    return assetNameById("icons/icon", type);
}

// The cast to unsigned expects an id of zero or more; -1 would come out as 4294967295 in the name.
// Ids longer than the padding width keep all their digits.
std::string GameObjectFactory::assetNameById(const std::string& prefix, int32_t type) {
    return prefix + StringUtil::addLeadingZeros(static_cast<uint32_t>(type), GameConsts::ID_DIGITS);
}

// Replaces the entire recipe, so the flags return to false: a maker registered for a marked cube's
// id gets no jewel and its image is not hidden. The maker must be callable, since calling an empty
// `std::function` throws. The change outlives the caller and has to be undone with
// `unregisterType`.
void GameObjectFactory::registerType(int32_t type, Maker maker) {
    table()[type] = Recipe{std::move(maker)};
}

// Erasing an id that is not in the table does nothing, so withdrawing twice is harmless. From then
// on `buildsType` is false and `createObject` returns null for the type.
void GameObjectFactory::withdrawType(int32_t type) {
    table().erase(type);
}

// Undoes both a registration and a withdrawal. It compares with a newly built default table,
// because the live one no longer holds the recipe that was replaced or erased.
void GameObjectFactory::unregisterType(int32_t type) {
    Table defaults = defaultTable();
    auto recipe = defaults.find(type);
    // An id unknown to the defaults was purely an addition and is removed. Otherwise the whole
    // default recipe is copied back, flags included, so a marked cube regains its jewel.
    if (recipe == defaults.end())
        table().erase(type);
    else
        table()[type] = recipe->second;
}

}  // namespace dromly
