#pragma once

#include <cstdint>
#include <vector>

#include "single/view/game/objects/AbstractGameObject.h"

namespace dromly {

class GameFieldView;

// The five penguins below the board and their charge counters, for one
// level. It also answers the level's cube colours to the rest of the board:
// the refill, the random cubes and the registry read them here.
class CharacterManager {
public:
    explicit CharacterManager(GameFieldView* gameFieldView);
    CharacterManager(const CharacterManager&) = delete;
    CharacterManager& operator=(const CharacterManager&) = delete;

    // Takes the colours of the level being played. Called once, right after
    // the manager is made.
    void init();

    // The level's cube colours, in the level's order.
    const std::vector<int32_t>& levelActiveColors() const { return _levelColors; }
    bool isActiveLevelColor(int32_t color) const;
    // The penguin of that colour stands on the podium and is visible.
    bool isCharacterByColorVisible(int32_t color) const;

    void dispose();

private:
    // Tests stand penguins on the podium of their own.
    friend class CharacterManagerTestAccess;

    GameFieldView* _gameFieldView;
    std::vector<int32_t> _levelColors;
    // The penguins on the podium, left to right.
    std::vector<GameObjectPtr> _characters;
};

}  // namespace dromly
