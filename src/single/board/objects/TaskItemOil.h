#pragma once

#include "single/board/objects/AbstractTaskItemOil.h"

namespace dromly {

// A plain blob of oil: its last hit sends it to the oil goal, or it is seen
// breaking and shrinks away.
class TaskItemOil : public AbstractTaskItemOil {
public:
    TaskItemOil();

    bool wantBeDisposed() const override { return checkMaxMatchCount(); }

protected:
    void incMatchCount() override;
};

}  // namespace dromly
