#pragma once

#include "single/board/objects/AbstractGameObject.h"

namespace dromly {

// A cell that takes no part in play: it never moves, falling objects pass
// through it, and it has no picture (the board frame is drawn around it).
class BlockHole : public AbstractGameObject {
public:
    BlockHole();

    void createChildren() override;
};

}  // namespace dromly
