#pragma once

#include "single/board/objects/TaskItemBasket1x.h"

namespace dromly {

// A fish basket of two layers: every member of a group touching it takes
// one off. The first hit opens the top layer and leaves a one-layer basket;
// a blast that breaks it sends it off at once, jelly and all, and its fish
// still follows a moment later.
class TaskItemBasket2x : public TaskItemBasket1x {
public:
    TaskItemBasket2x();

    bool disposeAfterExplode() const override { return checkMaxMatchCount(); }

protected:
    void incMatchCount() override;
};

}  // namespace dromly
