#pragma once

#include "single/board/objects/AbstractCharacter.h"

namespace dromly {

// The green penguin: it throws the area bomb.
class CharacterGreen : public AbstractCharacter {
public:
    CharacterGreen();
};

}  // namespace dromly
