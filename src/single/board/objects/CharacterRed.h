#pragma once

#include "single/board/objects/AbstractCharacter.h"

namespace dromly {

// The red penguin: it throws the column bomb.
class CharacterRed : public AbstractCharacter {
public:
    CharacterRed();
};

}  // namespace dromly
