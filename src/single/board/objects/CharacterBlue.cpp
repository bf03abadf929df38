/*
 * Hands the character base a fixed description of the blue penguin: its type, colour, name and the
 * numbers that go with them.
 */
#include "single/board/objects/CharacterBlue.h"

#include "single/board/types/GameConsts.h"

namespace dromly {

CharacterBlue::CharacterBlue()
    : AbstractCharacter({GameObjectId::OBJECT_CHARACTER_BLUE,
                         GameConsts::OBJECT_COLOR_BLUE,
                         "dy_blue_penguin",
                         123,
                         164,
                         {},
                         3}) {}

}  // namespace dromly
