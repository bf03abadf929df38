#pragma once

#include <cstdint>

#include "single/board/objects/AbstractTaskItemBlockIce.h"

namespace dromly {

// An ice block holding a jewel cube: the jewel of its colour under the ice,
// freed into the jewel cube when the ice breaks.
class AbstractTaskItemBlockIceMarked : public AbstractTaskItemBlockIce {
public:
    void createChildren() override;
    // The jewel cube of the block's colour.
    int32_t reincarnateObjectType() const override;

protected:
    explicit AbstractTaskItemBlockIceMarked(int32_t type) : AbstractTaskItemBlockIce(type) {}
};

}  // namespace dromly
