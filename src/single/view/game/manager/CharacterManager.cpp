/*
 * Turns the current level's colour ids into a list of cube types and answers colour and penguin
 * queries. Until init has run the colour list is empty, so no colour counts as active; dispose
 * brings that state back and releases the penguins too.
 */
#include "single/view/game/manager/CharacterManager.h"

#include <algorithm>

#include "core/utils/LogUtil.h"
#include "platform/display/Sprite.h"
#include "single/Context.h"
#include "single/model/LevelsModel.h"
#include "single/model/UserModel.h"
#include "single/view/game/data/GameConsts.h"

namespace dromly {

CharacterManager::CharacterManager(GameFieldView* gameFieldView) : _gameFieldView(gameFieldView) {}

void CharacterManager::init() {
    // Clearing first lets a repeated init replace the list instead of doubling it; a level without
    // a record leaves it empty.
    _levelColors.clear();
    const int32_t level = Context::userModel().currentLevel();
    std::shared_ptr<const LevelVO> record = Context::levelsModel().getLevel(level);
    if (!record)
        return;
    // Colour t is the t-th plain cube, whose type id is the colour id.
    for (int32_t color : record->objectTypes()) {
        // Ids count from 1: with five cubes, 1 to 5 pass and map to indexes 0 to 4. Testing below
        // 1 stops id 0 from reaching index -1. A bad id is skipped and the remaining colours still
        // load.
        if (color < 1 || static_cast<size_t>(color) > GameConsts::REGULAR_BLOCKS.size()) {
            LogUtil::log("CharacterManager", "level", level, "has no cube colour", color);
            continue;
        }
        _levelColors.push_back(GameConsts::REGULAR_BLOCKS[static_cast<size_t>(color - 1)]);
    }
}

bool CharacterManager::isActiveLevelColor(int32_t color) const {
    return std::find(_levelColors.begin(), _levelColors.end(), color) != _levelColors.end();
}

bool CharacterManager::isCharacterByColorVisible(int32_t color) const {
    for (const GameObjectPtr& character : _characters) {
        if (character->objectColor() != color)
            continue;
        // Without a view the penguin counts as shown.
        const platform::Sprite* node = character->displayObject();
        // The first penguin of the colour decides; a later one of the same colour is not looked
        // at.
        return !node || node->visible();
    }
    return false;
}

void CharacterManager::dispose() {
    for (const GameObjectPtr& character : _characters)
        character->dispose();
    _characters.clear();
    _levelColors.clear();
    _gameFieldView = nullptr;
}

}  // namespace dromly
