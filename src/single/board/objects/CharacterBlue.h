#pragma once

#include "single/board/objects/AbstractCharacter.h"

namespace dromly {

// The blue penguin, first on the podium: it throws the row bomb.
class CharacterBlue : public AbstractCharacter {
public:
    CharacterBlue();
};

}  // namespace dromly
