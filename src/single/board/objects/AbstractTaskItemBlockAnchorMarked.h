#pragma once

#include "single/board/objects/AbstractTaskItemBlockAnchor.h"

namespace dromly {

// An anchored jewel: the anchor holds a jewel cube of its colour, which its
// hit frees.
class AbstractTaskItemBlockAnchorMarked : public AbstractTaskItemBlockAnchor {
public:
    void createChildren() override;

protected:
    explicit AbstractTaskItemBlockAnchorMarked(int32_t color);
    static int32_t drawColor();
    int32_t freedType() const override;
};

}  // namespace dromly
