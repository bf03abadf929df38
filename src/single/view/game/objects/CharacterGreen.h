#pragma once

#include "single/view/game/objects/AbstractCharacter.h"

namespace dromly {

// The green penguin: it throws the area bomb.
class CharacterGreen : public AbstractCharacter {
public:
    CharacterGreen();
};

}  // namespace dromly
