/*
 * Supplies the yellow penguin's fixed settings to AbstractCharacter, including an explicit point,
 * and adds no behaviour.
 */
#include "single/board/objects/CharacterYellow.h"

#include "single/board/types/GameConsts.h"

namespace dromly {

CharacterYellow::CharacterYellow()
    : AbstractCharacter({GameObjectId::OBJECT_CHARACTER_YELLOW, GameConsts::OBJECT_COLOR_YELLOW,
                         "dy_yellow_penguin", 100, 154, platform::Point(1, -2), 4}) {}

}  // namespace dromly
