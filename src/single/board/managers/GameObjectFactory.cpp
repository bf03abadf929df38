#include "single/board/managers/GameObjectFactory.h"

#include <algorithm>
#include <cmath>

#include "core/utils/MathUtil.h"
#include "core/utils/StringUtil.h"
#include "core/utils/ValueConvert.h"
#include "single/Context.h"
#include "single/board/objects/AbstractBlock.h"
#include "single/board/objects/BlockBlue.h"
#include "single/board/objects/BlockGreen.h"
#include "single/board/objects/BlockHole.h"
#include "single/board/objects/BlockJelly.h"
#include "single/board/objects/BlockPurple.h"
#include "single/board/objects/BlockRandom.h"
#include "single/board/objects/BlockRed.h"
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
#include "single/board/types/GameConsts.h"
#include "single/model/LevelsModel.h"
#include "single/model/UserModel.h"

namespace dromly {

namespace {

using Id = GameObjectId;

template <class T>
GameObjectPtr make() {
    return std::make_shared<T>();
}

// A whole number from a number or a text of one; 0 for anything else, which
// no class answers to.
int32_t wholeType(const platform::Value& type) {
    const double number = ValueConvert::toNumber(type);
    return std::isfinite(number) ? ValueConvert::toInt32(number) : Id::OBJECT_NONE;
}

}  // namespace

GameObjectFactory::Table GameObjectFactory::defaultTable() {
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
        {Id::OBJECT_MARK_CRAB, {make<MarkPenguin>}},
        {Id::OBJECT_CHARACTER_RED, {make<CharacterRed>}},
        {Id::OBJECT_CHARACTER_YELLOW, {make<CharacterYellow>}},
        {Id::OBJECT_CHARACTER_GREEN, {make<CharacterGreen>}},
        {Id::OBJECT_CHARACTER_BLUE, {make<CharacterBlue>}},
        {Id::OBJECT_CHARACTER_PURPLE, {make<CharacterPurple>}},
    };
}

GameObjectFactory::Table& GameObjectFactory::table() {
    static Table classes = defaultTable();
    return classes;
}

GameObjectPtr GameObjectFactory::createObject(AbstractGameObject::ObjectData record) {
    auto recipe = table().find(record.objectType);
    if (recipe == table().end())
        return nullptr;
    GameObjectPtr object = recipe->second.make();
    if (!object)
        return nullptr;
    if (recipe->second.jewel)
        attachJewel(*object);
    object->init(std::move(record));
    // The jewel mark is the whole picture of a jewel cube.
    if (recipe->second.jewel && object->image())
        object->image()->setVisible(false);
    return object;
}

GameObjectPtr GameObjectFactory::createObject(platform::Value& record,
                                              platform::DisplayObjectContainerPtr layer) {
    int32_t type = Id::OBJECT_NONE;
    if (record.is_object()) {
        type = wholeType(record.value("objectType", platform::Value()));
        record["objectType"] = type;
    }
    return createObject(AbstractGameObject::ObjectData{type, std::move(layer)});
}

bool GameObjectFactory::buildsType(int32_t type) {
    return table().contains(type);
}

// A random jewel cube has drawn its colour by now, so the colour tells
// which jewel it carries.
void GameObjectFactory::attachJewel(AbstractGameObject& object) {
    object.addMarkAnimation(JEWEL_CLIP_PREFIX + std::to_string(object.objectColor()), AbstractBlock::BUNDLE,
                            Id::OBJECT_MARK_CRAB, JEWEL_REST_LABEL);
}

int32_t GameObjectFactory::getRandomObjectInGroup(const std::vector<int32_t>& family, int32_t level) {
    if (level == -1)
        level = Context::userModel().currentLevel();
    const LevelsModel::Levels& levels = Context::levelsModel().levels();
    if (level < 0 || static_cast<size_t>(level) >= levels.size() || !levels[static_cast<size_t>(level)])
        return Id::OBJECT_NONE;
    LevelVO& record = *levels[static_cast<size_t>(level)];
    std::vector<int32_t> colors = record.objectTypes();
    std::sort(colors.begin(), colors.end());
    record.setObjectTypes(colors);
    return getRandomObjectFromArray(filterByColors(family, colors));
}

std::vector<int32_t> GameObjectFactory::filterByColors(const std::vector<int32_t>& family,
                                                       const std::vector<int32_t>& colors) {
    std::vector<int32_t> members;
    for (int32_t color : colors) {
        if (color >= 1 && static_cast<size_t>(color) <= family.size())
            members.push_back(family[static_cast<size_t>(color - 1)]);
    }
    return members;
}

int32_t GameObjectFactory::getRandomObjectFromArray(const std::vector<int32_t>& list) {
    if (list.empty())
        return Id::OBJECT_NONE;
    return list[static_cast<size_t>(MathUtil::randomInt(0, static_cast<int32_t>(list.size()) - 1))];
}

std::string GameObjectFactory::getIconAssetNameById(int32_t type) {
    return assetNameById("icons/icon", type);
}

std::string GameObjectFactory::assetNameById(const std::string& prefix, int32_t type) {
    return prefix + StringUtil::addLeadingZeros(static_cast<uint32_t>(type), GameConsts::ID_DIGITS);
}

void GameObjectFactory::registerType(int32_t type, Maker maker) {
    table()[type] = Recipe{std::move(maker)};
}

void GameObjectFactory::unregisterType(int32_t type) {
    Table defaults = defaultTable();
    auto recipe = defaults.find(type);
    if (recipe == defaults.end())
        table().erase(type);
    else
        table()[type] = recipe->second;
}

}  // namespace dromly
