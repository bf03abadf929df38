#pragma once

#include "single/board/objects/AbstractCharacter.h"

namespace dromly {

// The purple penguin, last to join: it throws the colour bomb.
class CharacterPurple : public AbstractCharacter {
public:
    CharacterPurple();
};

}  // namespace dromly
