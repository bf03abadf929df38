#pragma once

#include "single/board/objects/AbstractMark.h"

namespace dromly {

// The jewel that marked cubes carry, as the picture of the jewel goal.
class MarkPenguin : public AbstractMark {
public:
    MarkPenguin();
};

}  // namespace dromly
