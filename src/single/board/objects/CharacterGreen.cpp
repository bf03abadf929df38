/*
 * Hands AbstractCharacter the green penguin's fixed settings and adds nothing more; the sixth
 * entry stays empty where the purple penguin gives a point.
 */
#include "single/board/objects/CharacterGreen.h"

#include "single/board/types/GameConsts.h"

namespace dromly {

CharacterGreen::CharacterGreen()
    : AbstractCharacter({GameObjectId::OBJECT_CHARACTER_GREEN,
                         GameConsts::OBJECT_COLOR_GREEN,
                         "dy_green_penguin",
                         105,
                         158,
                         {},
                         3}) {}

}  // namespace dromly
