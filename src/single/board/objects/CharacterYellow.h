#pragma once

#include "single/board/objects/AbstractCharacter.h"

namespace dromly {

// The yellow penguin: it throws the cross bomb.
class CharacterYellow : public AbstractCharacter {
public:
    CharacterYellow();
};

}  // namespace dromly
